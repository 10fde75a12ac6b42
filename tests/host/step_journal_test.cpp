// An undone step takes back everything it changed together: the elements with their links and
// solid links, the groups, the add-on data stored in the project and the story in view; a
// later step's state and changes before the step stay.

#include "host/element_links.h"
#include "host/element_store.h"
#include "host/groups.h"
#include "host/host.h"
#include "host/project_store.h"
#include "host/scenario.h"
#include "host/scenario_elements.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

namespace api = platform::api;
namespace pr = platform::api::project;
namespace el = platform::api::element;

// Changes several of the host's stores inside an undo step, undoes it and checks that each store
// is back where it was when the step opened. SetUp makes a terrain and an object joined by a link,
// some add-on data and two stories, then clears the journal so that this state is the baseline.
// The tests open a step, change the stores directly or through the dispatcher, close the step and
// call undo, which goes through the scenario player. Steps must be closed before they are undone.
class StepJournal : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        host::project_store(host).set_stories({{0, 0.0, "Ground"}, {1, 3.0, "First"}}, 0);
        terrain = make(19);
        object = make(6);
        host::element_links_store(host).link(terrain, object, 6);
        host::project_store(host).addon_data[""] = {100, 0x5757, "kept"};
        // Without this the elements made above would still be in the journal, and the tests could
        // not take this state as their starting point.
        host::element_store(host).forget_journal();
    }

    // create writes the new guid into the record it is given, which is where the return value
    // comes from.
    api::Host_guid make(std::uint32_t type)
    {
        el::Element_record record;
        record.header.type = type;
        EXPECT_EQ(host::element_store(host).create(record, nullptr), 0u);
        return record.header.guid;
    }
    // The header must carry the type the element was made with as well as its guid: 6 for object,
    // 19 for terrain.
    void remove(const api::Host_guid& guid, std::uint32_t type)
    {
        api::Element_header header{};
        header.type = type;
        header.guid = guid;
        EXPECT_EQ(host::element_store(host).remove(header), 0u);
    }
    // Command 0 makes the story at index current. It goes through the host's dispatcher slot, as a
    // call from the module would, and not straight to the store.
    api::Host_result go_to_story(std::int16_t index)
    {
        pr::Story_command record;
        record.command = 0;
        record.index = index;
        auto dispatch =
            api::slot_cast<api::host_dispatcher_fn>(host.slot(api::slot_host_environment_call));
        return dispatch(0, api::fourcc("CSTO"), &record, nullptr, nullptr);
    }
    std::int16_t current_story()
    {
        pr::Story_info info;
        EXPECT_EQ(host::project_store(host).get_stories(&info), 0u);
        // get_stories hands over a handle even though only the current index is wanted, and the
        // caller has to kill it.
        BMKillHandle(&info.stories);
        return info.current;
    }
    // Gives the name of the step that was undone, or an empty string if the player reports none.
    std::string undo()
    {
        host::Scenario_step step;
        step.kind = host::Scenario_step::Kind::undo;
        nlohmann::ordered_json out;
        EXPECT_EQ(host::play_element_step(host, step, out), 0u);
        return out["undone"].is_string() ? out["undone"].get<std::string>() : "";
    }
    std::size_t link_count() { return host::element_links_store(host).links.size(); }

    host::Host host;
    api::Host_guid terrain{};
    api::Host_guid object{};
};

TEST_F(StepJournal, UndoingAStepThatMadeLinkedElementsLeavesNoLinkBehind)
{
    ASSERT_EQ(host.open_undo_step(0, "Envelope"), 0u);
    const api::Host_guid envelope = make(19);
    host::Element_links_store& links = host::element_links_store(host);
    links.link(terrain, envelope, 10);
    // The pair is linked already, so the count does not grow: the value goes from 6 to 7 and undo
    // must bring back the 6, not drop the link.
    links.link(terrain, object, 7); // an existing link's value replaced
    links.solid_links.push_back({envelope, terrain, api::fourcc("SSUD"), 0});
    host::group_store(host).groups.push_back({envelope, {terrain, envelope}, std::nullopt});
    // One entry is changed and one is added, since undo has to restore the first and remove the
    // second.
    host::project_store(host).addon_data[""].bytes = "changed";
    host::project_store(host).addon_data["Other"] = {1, 0, "new"};
    ASSERT_EQ(go_to_story(1), 0u);
    ASSERT_EQ(host.close_undo_step(0), 0u);

    EXPECT_EQ(undo(), "Envelope");
    EXPECT_EQ(host::element_store(host).find(envelope), nullptr);
    ASSERT_EQ(link_count(), 1u);
    EXPECT_EQ(host::element_links_store(host).find(terrain, object)->value, 6u);
    EXPECT_TRUE(host::element_links_store(host).solid_links.empty());
    EXPECT_TRUE(host::group_store(host).groups.empty());
    ASSERT_EQ(host::project_store(host).addon_data.size(), 1u);
    EXPECT_EQ(host::project_store(host).addon_data[""].bytes, "kept");
    EXPECT_EQ(current_story(), 0) << "going to a story is part of the step";
}

TEST_F(StepJournal, UndoingADeleteBringsTheElementBackWithItsLinks)
{
    ASSERT_EQ(host.open_undo_step(0, "Delete"), 0u);
    remove(object, 6);
    ASSERT_EQ(host.close_undo_step(0), 0u);
    // The test removes only the element; the link to terrain goes as a result, and undo has to
    // bring back both.
    EXPECT_EQ(link_count(), 0u) << "a deleted element's links go with it";

    undo();
    // The element returns under the guid it had before, so the restored link still finds it.
    ASSERT_NE(host::element_store(host).find(object), nullptr);
    ASSERT_NE(host::element_links_store(host).find(terrain, object), nullptr);
}

// The link count tells the states apart: 1 at the start, 2 after the first step and 3 after the
// second. Undoing must pass through 2 and then 1.
TEST_F(StepJournal, StepsGoBackLastFirstEachToWhatItFound)
{
    ASSERT_EQ(host.open_undo_step(0, "First"), 0u);
    ASSERT_EQ(go_to_story(1), 0u);
    const api::Host_guid first = make(6);
    host::element_links_store(host).link(terrain, first, 1);
    ASSERT_EQ(host.close_undo_step(0), 0u);
    // A change after the step closed belongs to it, as the host's own element changes do.
    host::project_store(host).addon_data["After"] = {1, 0, "x"};
    ASSERT_EQ(host.open_undo_step(0, "Second"), 0u);
    const api::Host_guid second = make(6);
    host::element_links_store(host).link(first, second, 2);
    ASSERT_EQ(host.close_undo_step(0), 0u);

    EXPECT_EQ(undo(), "Second");
    EXPECT_EQ(link_count(), 2u);
    EXPECT_NE(host::element_links_store(host).find(terrain, first), nullptr);
    EXPECT_EQ(current_story(), 1);
    // The entry was there when the second step opened, so undoing that step keeps it; it goes with
    // the first.
    EXPECT_EQ(host::project_store(host).addon_data.count("After"), 1u);
    EXPECT_EQ(undo(), "First");
    EXPECT_EQ(link_count(), 1u);
    EXPECT_EQ(current_story(), 0);
    EXPECT_EQ(host::project_store(host).addon_data.count("After"), 0u);
}

} // namespace
