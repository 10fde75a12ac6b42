// Real survey files through the whole wizard: for each file and each way a user sets it up, the
// alerts and a digest of every byte of the mesh made (its outline, heights and level points) stay
// what they were when the import was first checked on them. The files are read where the
// project's shared data lies; the test is skipped where it does not.

#include "tools/mesh_import_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace mesh_import_fixture;

// The folder of the real survey files, found beside the project's root above the working folder.
std::optional<std::filesystem::path> survey_folder()
{
    std::error_code error;
    for (std::filesystem::path at = std::filesystem::current_path(error); !at.empty();
         at = at.parent_path())
    {
        if (std::filesystem::exists(at / "CMakePresets.json", error))
        {
            const std::filesystem::path folder = at / ".." / "shared" / "data" / "xyz";
            if (std::filesystem::is_directory(folder, error))
                return folder;
            return std::nullopt;
        }
        if (at == at.parent_path())
            break;
    }
    return std::nullopt;
}

std::uint64_t fnv(const std::string& bytes, std::uint64_t hash = 1469598103934665603ull)
{
    for (const char c : bytes)
    {
        hash ^= std::uint8_t(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

class SurveyFiles : public MeshImport
{
  protected:
    // The alerts and, for each mesh, its record's levels and its memo's sizes and bytes.
    std::string digest(std::size_t meshes_before) const
    {
        std::ostringstream out;
        for (const std::string& message : alert_messages())
            out << "alert " << message << "\n";
        const auto found = meshes();
        for (std::size_t k = meshes_before; k < found.size(); ++k)
        {
            const host::Stored_element* mesh = found[k];
            const el::Mesh_record record = mesh_record(*mesh);
            out << "mesh " << record.value_144 << " " << record.level;
            for (const std::size_t field : {0, 7, 8})
            {
                const std::string bytes = mesh->memo.fields[field].value_or("");
                out << " " << bytes.size() << ":" << std::hex << fnv(bytes) << std::dec;
            }
            out << "\n";
        }
        return out.str();
    }
};

struct Survey_case
{
    const char* file;
    std::vector<Action> actions;
    std::string expected;
};

TEST_F(SurveyFiles, EachFileGivesTheMeshesAndMessagesItAlwaysGave)
{
    const std::optional<std::filesystem::path> folder = survey_folder();
    if (!folder)
        GTEST_SKIP() << "no shared survey files beside the project";
    const auto hull = Action::set_value_of(W::item_perimeter, 2);
    const auto from_row_2 = Action::set_value_of(W::item_start_row, 2);
    const auto offset = Action::click_on(W::item_offset_button);
    // meuse.txt: the elevation is its seventh column.
    const auto meuse_z =
        std::vector<Action>{from_row_2, Action::set_value_of(13, 1), Action::set_value_of(17, 4)};
    std::vector<Action> meuse_hull = meuse_z;
    meuse_hull.push_back(hull);
    meuse_hull.push_back(offset);
    const Survey_case cases[] = {
        {"Table_5_11.txt",
         {},
         "mesh 0 0 96:f696a3358255af7e 48:902dca9c47fa0dc3 1664:10f7da3e431d4399\n"},
        {"Table_5_11.txt",
         {hull},
         "mesh 0 0 272:25396d3c787c430d 136:f15c5115137197e3 1664:10f7da3e431d4399\n"},
        {"crlf_test2.txt",
         {from_row_2},
         "mesh 0 0 96:d6fae849c31a3b25 48:902dca9c47fa0dc3 320:1149f94fccb8f26f\n"},
        {"crlf_test2.txt",
         {from_row_2, hull, offset},
         "mesh 0 0 160:926c6f942b1b4585 80:c3b584ef67d3af43 320:726b013b14919522\n"},
        {"meuse.txt", meuse_z,
         "mesh 0 0 96:92ee20907080b270 48:902dca9c47fa0dc3 4960:fd23414ab0236d7b\n"},
        {"meuse.txt", meuse_hull,
         "mesh 0 0 224:27db1a1f139428b7 112:43899d1d0dde10c3 4960:393597d61fed6d8a\n"},
        {"utm17_3.txt",
         {from_row_2},
         "alert A column hasn't been specified for the Y coordinate.\n"},
        {"utm17_3.txt",
         {from_row_2, Action::click_on(W::item_space), Action::click_on(W::item_merge)},
         "alert A column hasn't been specified for the Z coordinate.\n"},
        {"utm17_3.txt",
         {from_row_2, Action::click_on(W::item_space), Action::click_on(W::item_merge),
          Action::set_value_of(15, 4)},

         "alert Line 5 contains invalid coordinate data.\r\n\r\nLine Data: \"289814.15 , "
         "4320978.61 , 170.76,27\"\n"},
        {"tut_ship.xyz", {}, "alert A column hasn't been specified for the Z coordinate.\n"},
        {"tut_ship.xyz",
         {Action::set_value_of(12, 3), Action::set_value_of(13, 4)},
         "alert Line 1 contains invalid coordinate data.\r\n\r\nLine Data: \"245.00891\t27.49555\t "
         " -636.0\"\n"},
        {"tut_ship.xyz",
         {Action::click_on(W::item_space), Action::click_on(W::item_merge)},
         "alert A column hasn't been specified for the Y coordinate.\n"},
    };
    for (const Survey_case& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::ifstream in(*folder / c.file, std::ios::binary);
        const std::string content{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
        ASSERT_FALSE(content.empty());
        host().clear_alerts();
        const std::size_t before = meshes().size();
        import(content, c.actions);
        EXPECT_EQ(digest(before), c.expected);
    }
}

} // namespace
