// The add-on's own library folder, loaded into the project library when the host starts it.

#include "host/library_file.h"
#include "host/library_parts.h"
#include "host/module_library.h"
#include "host/project_store.h"
#include "platform/api/records.h"
#include "platform/gsroot/resources.h"
#include "tests/support/host_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace pr = platform::api::project;

namespace
{

// Loads the library folder kept in a module's resources into the project library and checks which
// parts arrive, at which index, and what is left after a refusal. Tests use either the add-on's
// own module or one written as text, which module_of registers so that TearDown can remove it
// before the base fixture goes down. The outcome is read back from the project store, whose parts
// are numbered from 1.
class ModuleLibrary : public Host_fixture
{
  protected:
    void TearDown() override
    {
        for (GSResModule module : added_modules)
            RSRemoveModule(module);
        Host_fixture::TearDown();
    }
    GSResModule module_of(const std::string& text)
    {
        const GSResModule module = RSAddModule(text);
        EXPECT_NE(module, rs_no_module);
        added_modules.push_back(module);
        return module;
    }
    std::int32_t part_count()
    {
        std::int32_t count = 0;
        host::project_store(host()).libpart_count(&count);
        return count;
    }
    std::vector<GSResModule> added_modules;
};

TEST_F(ModuleLibrary, TheAddOnBringsItsBoundaryElementAndNorthPictureAfterTheLoadedParts)
{
    // A part loaded beforehand tells appending from inserting: it must stay at index 1 while the
    // add-on's two parts take 2 and 3.
    host::Project_part tree;
    tree.name = u"Site Tree";
    host::add_library_part(host(), tree);

    std::string error;
    std::size_t added = 0;
    ASSERT_TRUE(host::load_module_library(host(), addon_module(), error, &added)) << error;
    EXPECT_EQ(added, 2u);
    ASSERT_EQ(part_count(), 3);

    const host::Project_store& store = host::project_store(host());
    EXPECT_EQ(store.part_at(1)->name, u"Site Tree"); // the loaded part keeps its index
    const host::Project_part& boundary = *store.part_at(2);
    EXPECT_EQ(boundary.name, u"Boundary Element");
    EXPECT_EQ(boundary.file_name, u"Boundary Element.gsm");
    EXPECT_EQ(boundary.type, 4u);
    // Its A side runs A factor metres, as the survey tool's template needs.
    EXPECT_TRUE(boundary.absolute_size);
    const host::Project_part& picture = *store.part_at(3);
    EXPECT_EQ(picture.file_name, u"north2.tif");
    EXPECT_EQ(picture.type, 11u);
    EXPECT_FALSE(picture.parameter_section);
}

TEST_F(ModuleLibrary, AModuleWithoutAFolderLoadsNothing)
{
    std::string error;
    // Starting from 7 shows that the 0 expected below was written by the loader and is not just
    // the initial value.
    std::size_t added = 7;
    EXPECT_TRUE(host::load_module_library(host(), module_of("strings 1 fixed\n\"x\"\nend\n"), error,
                                          &added));
    EXPECT_TRUE(host::load_module_library(host(), rs_no_module, error, &added));
    EXPECT_EQ(added, 0u);
    EXPECT_EQ(part_count(), 0);
}

TEST_F(ModuleLibrary, AFolderThatDoesNotFitIsRefusedWholeWithItsLine)
{
    struct Case
    {
        const char* text;
        const char* message_part;
    };
    // The first folder fails on its content, the second reads well but repeats an id. The loader's
    // message has to point at the line or the part.
    const Case cases[] = {
        {"library 128\npart \"A\"\ntype object\npart \"B\"\ncolour red\nend\n", "line 4"},
        {"library 128\npart \"A\"\nid \"{6C1D7E52-2B9A-4F0E-9D43-0B5A1E7C3F21}-"
         "{A4E0B8D6-57C1-4A2F-8E6B-3D9F0C1B2A75}\"\nend\n",
         "library part 1"},
    };
    // A loaded part holds the id the second folder gives again.
    host::Project_part loaded;
    loaded.name = u"Loaded";
    loaded.own_id = "{6C1D7E52-2B9A-4F0E-9D43-0B5A1E7C3F21}-{A4E0B8D6-57C1-4A2F-8E6B-3D9F0C1B2A75}";
    host::add_library_part(host(), loaded);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(host::load_module_library(host(), module_of(c.text), error));
        EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
        // The count stays at 1 in both rounds. In the first folder part A stands before the bad
        // line, yet it must not be added either.
        EXPECT_EQ(part_count(), 1);
    }
}

} // namespace
