// The view markers' databases: sections and elevations standing in the project are listed with
// the windows they name, a detail in the project has one of its own, a worksheet placed with
// its marker opens one, and deleting the marker closes it (the floor plan becomes current
// again); an undone delete brings it back.

#include "host/element_store.h"
#include "host/environment_store.h"
#include "host/host.h"
#include "host/scenario.h"
#include "host/scenario_elements.h"
#include "host/view_databases.h"
#include "platform/api/cut_plane_records.h"
#include "platform/api/fourcc.h"
#include "platform/api/slot_functions.h"
#include "platform/api/slots.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;
namespace env = platform::api::environment;

// Each test gets a fresh host. The database calls go through the host's function slots, while
// markers are put into and removed from its element store directly, so a test can compare what the
// lists answer with what view_database_of derives from a marker's record.
class ViewDatabases : public ::testing::Test
{
  protected:
    // The array of five is four letters and the terminator, so a code of another length doesn't
    // compile.
    api::Host_result call(const char (&code)[5], void* p1)
    {
        auto dispatch =
            api::slot_cast<api::host_dispatcher_fn>(host.slot(api::slot_host_database_call));
        return dispatch(0, api::fourcc(code), p1, nullptr, nullptr);
    }
    // The database identifiers a list code answers, as (i16 @8, i16 @10, u32 @12).
    std::vector<env::Database_info> list(const char (&code)[5], std::uint32_t kind)
    {
        // The host hands over a block that the caller must free. A null block counts as an empty
        // list.
        GSPtr block = nullptr;
        EXPECT_EQ(call(code, &block), 0u);
        std::vector<env::Database_info> out;
        if (block == nullptr)
            return out;
        // Entries are 8 bytes each, and the bound leaves out an incomplete one at the end: 20
        // bytes would give the entries at 0 and 8.
        for (GSSize at = 0; at + 8 <= BMGetPtrSize(block); at += 8)
        {
            env::Database_info info;
            // The entries carry no type, so it comes from the caller, who knows which kind the
            // code lists.
            info.type = kind;
            // Fills bytes 8 to 15 of the record in one copy: the two 16-bit identifiers and the
            // 32-bit index.
            std::memcpy(reinterpret_cast<std::uint8_t*>(&info) + 8, block + at, 8);
            out.push_back(info);
        }
        // Without this, the live pointer counts at the end of the tests would not match.
        BMKillPtr(&block);
        return out;
    }
    // A marker as the project holds it; sections and elevations name their window.
    el::Element_record marker(std::uint32_t type, std::int32_t window = 0)
    {
        el::Element_record record;
        record.header.type = type;
        if (window != 0)
        {
            // The link holds a 16-bit kind at +2 and the 32-bit window at +4. marker(25, 7) writes
            // 2 and 7, which come back as id_10 and index; marker(33, 3) writes 10 and 3.
            const std::int16_t kind = type == 25 ? 2 : 10;
            std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + el::cut_plane_link_offset + 2,
                        &kind, sizeof kind);
            std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + el::cut_plane_link_offset + 4,
                        &window, sizeof window);
        }
        EXPECT_EQ(host::element_store(host).create(record, nullptr, false), 0u);
        return record;
    }
    // Compares the four identifying fields, so a difference elsewhere in the records doesn't
    // matter.
    static bool same(const env::Database_info& a, const env::Database_info& b)
    {
        return a.type == b.type && a.id_8 == b.id_8 && a.id_10 == b.id_10 && a.index == b.index;
    }

    // Must stay above host: members are initialised in order, so the count is taken before the
    // host exists, and a pointer the host still holds when a test compares shows up as a
    // difference.
    std::int64_t pointers_before = BMLivePtrCount();
    host::Host host;
};

TEST_F(ViewDatabases, SectionsAndElevationsInTheProjectAreListedWithTheirOwnDatabases)
{
    // Sections are expected back in the order they are created here, 7 before 8.
    const el::Element_record section = marker(25, 7);
    const el::Element_record other = marker(25, 8);
    const el::Element_record elevation = marker(33, 3);
    const el::Element_record detail = marker(32);
    const auto sections = list("GSDI", env::window_section);
    const auto elevations = list("GEDI", env::window_elevation);
    ASSERT_EQ(sections.size(), 2u);
    ASSERT_EQ(elevations.size(), 1u);
    EXPECT_TRUE(same(sections[0], host::view_database_of(section)));
    EXPECT_TRUE(same(sections[1], host::view_database_of(other)));
    EXPECT_TRUE(same(elevations[0], host::view_database_of(elevation)));
    EXPECT_EQ(sections[0].index, 7);
    EXPECT_EQ(sections[0].id_10, 2);
    EXPECT_EQ(sections[1].index, 8);
    EXPECT_EQ(elevations[0].index, 3);
    // A detail standing in the project has a database of its own too.
    const auto details = list("GDDI", 3);
    ASSERT_EQ(details.size(), 1u);
    // This marker was given no window, so the index checked here comes from the host.
    EXPECT_NE(details[0].index, 0);
    EXPECT_TRUE(same(details[0], host::view_database_of(detail)));
    EXPECT_TRUE(list("GWDI", env::database_worksheet).empty());
    EXPECT_EQ(BMLivePtrCount(), pointers_before);
}

TEST_F(ViewDatabases, AWorksheetsDatabaseOpensWithItsMarkerAndClosesWhenItIsDeleted)
{
    const auto place =
        api::slot_cast<el::host_element_create_marked_fn>(host.slot(api::slot_host_element_create_marked));
    el::Element_record worksheet;
    worksheet.header.type = 35;
    auto block = std::make_unique<el::Marker_block>();
    block->marker.header.type = 6;
    block->records = 1;
    // Placing and deleting get an undo step each, so that the single undo further down takes back
    // the delete and leaves the placement standing.
    ASSERT_EQ(host.open_undo_step(0, "Worksheet"), 0u);
    ASSERT_EQ(place(&worksheet, nullptr, 1, block.get()), 0u);
    ASSERT_EQ(host.close_undo_step(0), 0u);
    auto worksheets = list("GWDI", env::database_worksheet);
    ASSERT_EQ(worksheets.size(), 1u);
    // Taken while the marker stands, as the value that the list must answer again after the undo.
    env::Database_info own = host::view_database_of(worksheet);
    EXPECT_TRUE(same(worksheets[0], own));

    // Makes the worksheet current first, so that the delete removes the database in use and the
    // floor plan check below shows a real change.
    ASSERT_EQ(call("CDAT", &own), 0u);
    EXPECT_TRUE(same(host::environment_store(host).database, own));
    ASSERT_EQ(host.open_undo_step(0, "Delete"), 0u);
    ASSERT_EQ(host::element_store(host).remove(worksheet.header), 0u);
    ASSERT_EQ(host.close_undo_step(0), 0u);
    EXPECT_TRUE(list("GWDI", env::database_worksheet).empty()) << "closed with its marker";
    EXPECT_EQ(host::environment_store(host).database.type, env::database_floor_plan);

    // The undo is played as a scenario step, the way a scenario document would ask for it.
    host::Scenario_step undo;
    undo.kind = host::Scenario_step::Kind::undo;
    nlohmann::ordered_json out;
    ASSERT_EQ(host::play_element_step(host, undo, out), 0u);
    worksheets = list("GWDI", env::database_worksheet);
    ASSERT_EQ(worksheets.size(), 1u) << "the marker brings its database back";
    // The database must return with the same identifiers, not as a new one that happens to be
    // listed.
    EXPECT_TRUE(same(worksheets[0], own));
    EXPECT_EQ(BMLivePtrCount(), pointers_before);
}

// The example, played through the module: a worksheet placed with the host's tool opens its
// database, and undoing the placement closes it; the detail's stays.
TEST(ViewDatabasesExample, AWorksheetsDatabaseOpensAndClosesWithItsMarker)
{
    host::Scenario scenario;
    std::string error;
    const std::filesystem::path path =
        std::filesystem::path(LANDOVAR_SOURCE_DIR) / "examples" / "view-databases.json";
    ASSERT_TRUE(host::read_scenario_file(path.string(), scenario, error)) << error;
    nlohmann::ordered_json result;
    ASSERT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;
    // The first step places the worksheet and the second undoes it. Each carries its own list of
    // databases, so both states can be read after the run.
    const auto& placed = result["steps"][0];
    EXPECT_EQ(placed["undo_steps"], nlohmann::ordered_json::array({"Place Worksheet"}));
    ASSERT_EQ(placed["databases"]["worksheets"].size(), 1u);
    EXPECT_EQ(placed["databases"]["details"].size(), 1u) << "the detail's from the start";
    EXPECT_NE(placed["databases"]["worksheets"][0], placed["databases"]["details"][0]);
    const auto& undone = result["steps"][1];
    EXPECT_EQ(undone["undone"], "Place Worksheet");
    EXPECT_TRUE(undone["databases"]["worksheets"].empty());
    // The project at the end lists the same details as after the placement, so the undo closed the
    // worksheet's database and left the detail's as it was.
    EXPECT_EQ(result["project"]["databases"]["details"], placed["databases"]["details"]);
}

} // namespace
