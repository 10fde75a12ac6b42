// The tools as the add-on makes them: their titles, what they are made with, and which menu
// command each one takes.

#include "framework/base/event.h"
#include "host/environment_store.h"
#include "host/host.h"
#include "platform/io/file.h"
#include "platform/io/location.h"
#include "support/host_fixture.h"
#include "tools/boundary/boundary_dlg.h"
#include "tools/boundary/create_boundary.h"
#include "tools/boundary/create_mesh.h"
#include "tools/boundary/daylight_indicator.h"
#include "tools/boundary/mesh_import_dlg.h"
#include "tools/boundary/north_updater.h"
#include "tools/mass/convert_model.h"
#include "tools/mass/floor_space_ratio.h"
#include "tools/mass/preference_dlg.h"
#include "tools/mass/project_data.h"
#include "tools/mass/update_area_stamps.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace
{

using Archi_frame::Archi_task;

// Sends menu and import commands to the tools and reads the effect from the host's record of calls
// and undo steps, then checks the state in which tools and dialogs are made. The table pairs a
// title with the menu items a tool accepts and a function that makes it, and one loop tries the
// same range of items on each entry. Steps pile up in the host during a test, so the checks
// compare their number before and after a command. Tools that ask for a click take it from a queue
// of answers, which has to be filled before the command is sent.
struct Tool_case
{
    const char* title;
    std::set<std::int16_t> items; // the items of menu 32500 it takes
    // A function and not a finished tool, because the table is built before the fixture has
    // prepared a host.
    std::function<std::unique_ptr<Archi_task>()> make;
};

// Gives a function that makes a Tool and hands it over as its base class. Tool must therefore
// derive from Archi_task and have a constructor without arguments.
template <class Tool> std::function<std::unique_ptr<Archi_task>()> maker()
{
    return [] { return std::make_unique<Tool>(); };
}

// No item appears twice, and 7 and 11 belong to none of these tools. The mesh import has an empty
// set because it answers import events, not menu commands. A new tool needs a line here, or the
// loop below does not try it.
const Tool_case tool_cases[] = {
    {"Boundary Dialog", {1, 2}, maker<boundary_dlg>()},
    {"Create Mesh", {3}, maker<create_mesh>()},
    {"Create Boundary from Mesh", {4}, maker<create_boundary>()},
    {"Daylight Indicator", {5}, maker<daylight_indicator>()},
    {"North Update", {6}, maker<north_updater>()},
    {"Zuzi vo Vedev", {8}, maker<convert_model>()},
    {"Update Area Stamps", {9}, maker<update_area_stamps>()},
    {"Floor Space Ratio", {10}, maker<floor_space_ratio>()},
    {"Preference Dialog", {12}, maker<preference_dlg>()},
    {"Mesh Import Dialog", {}, maker<mesh_import_dlg>()},
};

class Tools : public Host_fixture
{
  protected:
    // Answers whether the tool took the command.
    bool command(Archi_task& tool, std::uint16_t menu, std::int16_t item)
    {
        // The event points to this record, so both live just for the one command.
        platform::api::Menu_record record;
        record.menu_list_id = menu;
        record.item = item;
        Archi_frame::Archi_menu_event event(&record);
        return tool.menu_command(event);
    }
};

// Each tool takes exactly its own items of menu 32500 and runs each inside one closed step named
// by its title; every other command, and every item of another menu, is left to the next
// listener without a word to the host.
TEST_F(Tools, EachToolTakesOnlyItsOwnCommandAndRunsItInAStepNamedByItsTitle)
{
    for (const Tool_case& c : tool_cases)
    {
        SCOPED_TRACE(c.title);
        // One tool serves all the items of its entry, so the boundary dialog gets item 2 after it
        // has already taken item 1.
        std::unique_ptr<Archi_task> tool = c.make();
        EXPECT_EQ(tool->name(), c.title);
        // Reaches past both ends of the items in use: -1 and 0 below, 13 above.
        for (std::int16_t item = -1; item <= 13; ++item)
        {
            SCOPED_TRACE(item);
            // Cleared for each item, so the check for no calls covers the two commands sent for
            // this item alone.
            host().clear_calls();
            const std::size_t steps = host().undo_steps().size();
            // The same item under a neighbouring menu number must be refused even when the tool
            // owns it in menu 32500. It is sent after the steps are counted, so a step opened by
            // mistake would show below.
            EXPECT_FALSE(command(*tool, 32501, item));
            const bool own = c.items.count(item) != 0;
            EXPECT_EQ(command(*tool, 32500, item), own);
            if (!own)
            {
                EXPECT_TRUE(host().calls().empty());
                continue;
            }
            // The title is a const char pointer; without the std::string the comparison would be
            // between addresses and not texts.
            if (c.title == std::string("Preference Dialog"))
            {
                // The preferences open no step around their dialog; cancelled, they open none.
                EXPECT_EQ(host().undo_steps().size(), steps);
                continue;
            }
            if (c.title == std::string("Boundary Dialog"))
            {
                // Only each palette press is a step; the start, the click cancelled, makes none.
                EXPECT_EQ(host().undo_steps().size(), steps);
                continue;
            }
            // An assertion that ends the test, because back() below must not be called on an empty
            // list.
            ASSERT_EQ(host().undo_steps().size(), steps + 1);
            // Place North Arrow names its step after its run, not after its title.
            EXPECT_EQ(host().undo_steps().back().name,
                      c.title == std::string("North Update") ? "Place North Arrow" : c.title);
            EXPECT_TRUE(host().undo_steps().back().closed);
        }
    }
}

TEST_F(Tools, AToolRunsAlsoWhenTheHostRefusesItsStep)
{
    convert_model tool;
    // Applies to the next step asked for, which is the one the command opens.
    host().refuse_next_undo_step(0x81060003u);
    EXPECT_TRUE(command(tool, 32500, 8));
    EXPECT_TRUE(host().undo_steps().empty());
    EXPECT_EQ(host().count_calls(platform::api::slot_host_close_undo_step), 0u)
        << "a refused step is not closed";
}

TEST_F(Tools, TheSurveyTakesUpTheModeOfItsMenuItem)
{
    // The mode is taken once the start point is clicked.
    boundary_dlg survey;
    // A reference to the host's own queue, so answers added here are the ones the survey receives.
    auto& inputs = host::environment_store(host()).inputs;
    EXPECT_EQ(survey.get_mode(), boundary_dlg::mode_objects);
    inputs.push_back(host::Input_answer::point(0, 0));
    // Item 2 is tried first: a new survey is already in the mode of item 1, so only item 2 can
    // show that the mode changes.
    EXPECT_TRUE(command(survey, 32500, 2));
    EXPECT_EQ(survey.get_mode(), boundary_dlg::mode_lines);
    // Ends the first survey before the second start, which needs a click of its own from the
    // queue.
    survey.close_modeless();
    inputs.push_back(host::Input_answer::point(0, 0));
    EXPECT_TRUE(command(survey, 32500, 1));
    EXPECT_EQ(survey.get_mode(), boundary_dlg::mode_objects);
}

TEST_F(Tools, TheWizardTakesUpImportsOfTheXyzTypeThatNameAFileAndPassesThemOn)
{
    mesh_import_dlg wizard;
    EXPECT_EQ(wizard.get_file(), nullptr);
    // The record keeps just a pointer to this location, so it has to outlive the imports.
    const IO::Location location("C:\\Survey\\site.xyz");
    platform::api::Import_record record;
    record.file_type_reference = 1;
    record.location = &location;
    Archi_frame::Archi_import_event event(&record);

    EXPECT_FALSE(wizard.import_file(event)) << "the event goes on to the other listeners";
    ASSERT_EQ(host().undo_steps().size(), 1u);
    EXPECT_EQ(host().undo_steps()[0].name, "Mesh Import Dialog");
    EXPECT_TRUE(host().undo_steps()[0].closed);
    ASSERT_NE(wizard.get_file(), nullptr);
    // Compares the locations by value; the wizard need not hold the same object.
    EXPECT_TRUE(wizard.get_file()->GetLocation() == location);

    const std::size_t steps = host().undo_steps().size();
    // The event refers to the record, so a change to the record changes what the same event
    // carries. Three imports follow that must open no step: another file type, the right type
    // without a location, and an event without a record.
    record.file_type_reference = 2;
    EXPECT_FALSE(wizard.import_file(event));
    record.file_type_reference = 1;
    record.location = nullptr;
    EXPECT_FALSE(wizard.import_file(event));
    Archi_frame::Archi_import_event without_record;
    EXPECT_FALSE(wizard.import_file(without_record));
    EXPECT_EQ(host().undo_steps().size(), steps) << "nothing to import: no step";
}

TEST(ToolConstruction, DialogsAreMadeOnTheirResourcesClosedAndNotAsPages)
{
    // An array, since the unique pointers cannot be copied out of an initializer list into a
    // vector. The first three dialogs are also tools in the table above; the last two belong to a
    // tool. Resource 32500 is a dialog here and has nothing to do with the menu of that number.
    const std::pair<std::unique_ptr<Archi_frame::Archi_dialog>, std::int16_t> dialogs[] = {
        {std::make_unique<boundary_dlg>(), 32503},
        {std::make_unique<mesh_import_dlg>(), 32500},
        {std::make_unique<preference_dlg>(), 32514},
        {std::make_unique<convert_model_dlg>(), 32510},
        {std::make_unique<floor_space_ratio_dlg>(), 32511},
    };
    for (const auto& [dialog, resource] : dialogs)
    {
        SCOPED_TRACE(dialog->name());
        EXPECT_EQ(dialog->get_resource_id(), resource);
        // A dialog that has not been opened has id 0.
        EXPECT_EQ(dialog->get_id(), 0);
        EXPECT_FALSE(dialog->is_page());
    }
    // These dialogs carry names of their own, which differ from the titles of the tools that use
    // them.
    EXPECT_EQ(convert_model_dlg().name(), "Zuzi Vo Vedev Dialog");
    EXPECT_EQ(floor_space_ratio_dlg().name(), "Floor Space Ratio Dialog");
}

TEST(ToolConstruction, MembersStartAsTheToolsExpectThem)
{
    // Const, so the dialog is reached through the read-only accessor and the check cannot alter
    // it.
    const floor_space_ratio ratio_tool;
    const floor_space_ratio_dlg& ratio = ratio_tool.get_dialog();
    EXPECT_EQ(ratio.get_ratio(), 0.5);
    EXPECT_EQ(ratio.get_story_count(), 1);
    EXPECT_EQ(ratio.get_floor_height(), 3.0);
    EXPECT_EQ(ratio.get_width(), 10.0);
    EXPECT_EQ(ratio.get_depth(), 10.0);
    EXPECT_EQ(ratio.get_as_zones(), 0);
    EXPECT_EQ(ratio.get_floor_area(), 0.0);
    EXPECT_EQ(ratio.get_site_area(), 0.0);

    const convert_model convert_tool;
    EXPECT_EQ(convert_tool.get_dialog().get_use_zones(), 0);
    EXPECT_EQ(convert_tool.get_dialog().get_current_story_only(), 0);
    // The tool's own dialog is made on the same resource as the separate one in the previous test.
    EXPECT_EQ(convert_tool.get_dialog().get_resource_id(), 32510);

    const boundary_dlg survey;
    EXPECT_EQ(survey.get_survey().current, Archi_frame::Archi_point(0, 0, 0));
    EXPECT_EQ(survey.get_survey().start, Archi_frame::Archi_point(0, 0, 0));
    // Both pointers are null until the survey has something to hold.
    EXPECT_EQ(survey.get_edge(), nullptr);
    EXPECT_EQ(survey.get_template(), nullptr);

    EXPECT_FALSE(north_updater().is_turning());
    EXPECT_EQ(daylight_indicator().get_envelope_material(), 0);

    const project_data data;
    EXPECT_TRUE(data.get_flag());
    EXPECT_EQ(data.get_store_in_project(), 1);
    // The version that describe() gives the tree. Stored data with another version is replaced, so
    // raising this number discards what projects hold.
    EXPECT_EQ(data.get_version(), 100);
}

} // namespace
