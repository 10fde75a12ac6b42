/*
 * Runs Archi_story_list and its stories against the simulated host's project. Building a list
 * reads the stories with a GSTO call, so the project must be filled first. A story sends its
 * changes as CSTO commands and, once the host accepts one, has its owning list read everything
 * again, which replaces the stories in it. A detached copy has no owner, so it sends the same
 * commands but reloads nothing.
 */
#include "framework/base/story_list.h"

#include "framework/base/host_api_project.h"
#include "host/project_store.h"
#include "host/story_commands.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using Archi_frame::Archi_story;
using Archi_frame::Archi_story_list;
namespace api = platform::api;

class StoryList : public Host_fixture
{
  protected:
    host::Project_store& project() { return host::project_store(host()); }
    // The indices run from -1 to 2 while the list positions run from 0 to 3, so a mix-up of the
    // two shows. The current story has index 0 and stands at position 1.
    void four_stories()
    {
        project().set_stories({{-1, -3.0, "Basement"},
                               {0, 0.0, "Ground Floor"},
                               {1, 3.0, "First Floor"},
                               {2, 6.0, "Second"}},
                              0);
    }
    // A reference to the host's own log, in sending order, so it keeps growing as the test goes
    // on.
    std::vector<api::project::Story_command>& sent() { return host::story_commands(host()); }
    // Replaces the host's answer to story commands alone. Reading the stories still works, so a
    // list can be loaded before or after this.
    void refuse_commands()
    {
        host().register_code(api::slot_host_environment_call, api::fourcc("CSTO"),
                             [](void*, void*, void*) { return api::err_bad_argument; });
    }
};

TEST_F(StoryList, ReadsTheStoriesAndTheCurrentOne)
{
    project().set_stories({{-1, -3.0, "Basement"},
                           {0, 0.0, "Ground Floor"},
                           {1, 3.0, "First"},
                           {2, 6.0, std::string(60, 'n')}},
                          0);
    Archi_story_list stories;
    ASSERT_EQ(stories.get_count(), 4);
    EXPECT_EQ(stories.get_current().get_index(), 0);
    EXPECT_EQ(stories.get_current().get_name(), "Ground Floor");
    // Comparing addresses shows that the current story is the one in the list and not a copy of
    // it.
    EXPECT_EQ(&stories.get_current(), &stories.get_at(1));
    EXPECT_EQ(stories.find_by_index(2).get_level(), 6.0);
    EXPECT_EQ(&stories.find_by_index(2), &stories.get_at(3));
    // The host's story names hold at most 47 characters.
    EXPECT_EQ(stories.get_at(3).get_name(), std::string(47, 'n'));
    EXPECT_EQ(stories.get_at(0).get_owner(), &stories);
    // An unknown index and positions past either end all give the empty story. Its index of 0 is
    // also a real story's index, so is_null is the way to tell them apart.
    for (const auto* story : {&stories.find_by_index(5), &stories.get_at(4), &stories.get_at(-1)})
    {
        EXPECT_TRUE(story->is_null());
        EXPECT_EQ(story->get_index(), 0);
        EXPECT_EQ(story->get_name(), "");
    }
    // The constructor reads the host once, and none of the lookups above asks it again.
    EXPECT_EQ(host().count_calls(api::slot_host_environment_call, api::fourcc("GSTO")), 1u);
}

TEST_F(StoryList, AHostThatRefusesGivesAnEmptyList)
{
    Archi_story_list stories; // the project has no stories: the host refuses
    EXPECT_EQ(stories.get_count(), 0);
    EXPECT_TRUE(stories.get_current().is_null());
    EXPECT_FALSE(stories.load());
}

TEST_F(StoryList, AnAnswerWithFewerRecordsThanItsRangeIsRefused)
{
    // The range -1 to 2 calls for four records; the handle holds two.
    host().register_code(api::slot_host_environment_call, api::fourcc("GSTO"),
                         [](void* p1, void*, void*)
                         {
                             auto* info = static_cast<api::project::Story_info*>(p1);
                             info->first = -1;
                             info->last = 2;
                             info->current = 2;
                             info->stories =
                                 BMAllocateHandle(2 * sizeof(api::project::Story_record), 2, 0);
                             // The host claims success, so the refusal has to come from comparing
                             // the handle's size with the range.
                             return api::err_ok;
                         });
    Archi_story_list stories;
    EXPECT_EQ(stories.get_count(), 0);
    EXPECT_TRUE(stories.get_current().is_null());
    EXPECT_FALSE(stories.load());
}

TEST_F(StoryList, ReloadingForgetsTheOldCurrentPosition)
{
    project().set_stories({{0, 0.0, "G"}, {1, 3.0, "F1"}, {2, 6.0, "F2"}}, 2);
    Archi_story_list stories;
    EXPECT_EQ(stories.get_current().get_index(), 2);
    // The host names a current story the list does not hold: the old position (which still
    // holds a story) is not the current one any more.
    project().set_stories({{0, 0.0, "G"}, {1, 3.0, "F1"}, {2, 6.0, "F2"}}, 7);
    // The load itself succeeds: a current story that cannot be found does not make the list
    // invalid.
    ASSERT_TRUE(stories.load());
    EXPECT_EQ(stories.get_count(), 3);
    EXPECT_TRUE(stories.get_current().is_null());
}

TEST_F(StoryList, FindsAStoryByNameWhateverItsCase)
{
    four_stories();
    Archi_story_list stories;
    EXPECT_EQ(&stories.find_by_name("first floor"), &stories.get_at(2));
    EXPECT_TRUE(stories.find_by_name("Attic").is_null());
}

TEST_F(StoryList, GoingToAStoryReloadsTheListThatHoldsIt)
{
    four_stories();
    Archi_story_list stories;
    // The reload replaces the story the command runs on (ASan sees any touch after it).
    ASSERT_TRUE(stories.get_at(3).go_to());
    EXPECT_EQ(stories.get_current().get_index(), 2);
    EXPECT_EQ(&stories.get_current(), &stories.get_at(3));
    // One read came from the constructor and one from the reload after the command.
    EXPECT_EQ(host().count_calls(api::slot_host_environment_call, api::fourcc("GSTO")), 2u);
}

TEST_F(StoryList, InsertingOnTopAddsAStoryAboveTheHighest)
{
    four_stories();
    Archi_story_list stories;
    const std::string long_name(40, 'x');
    // The new story's own index is not used: the command carries index 2, that of the story it is
    // inserted above. Its level counts from that story, so 6.0 and 3.5 give 9.5, and 31 of the 40
    // characters of the name are sent.
    ASSERT_TRUE(
        stories.get_at(stories.get_count() - 1).insert_above(Archi_story(0, 3.5, long_name)));
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].command, 2);
    EXPECT_EQ(sent()[0].index, 2);
    EXPECT_EQ(sent()[0].level, 3.5);
    EXPECT_EQ(std::string(sent()[0].name), std::string(31, 'x'));
    ASSERT_EQ(stories.get_count(), 5);
    EXPECT_EQ(stories.get_at(4).get_index(), 3);
    EXPECT_EQ(stories.get_at(4).get_level(), 9.5);
    EXPECT_EQ(stories.get_at(4).get_name(), std::string(31, 'x'));
    EXPECT_EQ(stories.get_current().get_index(), 0);
}

TEST_F(StoryList, InsertingInTheMiddleMovesTheStoriesAboveUp)
{
    project().set_stories({{-1, -3.0, "B"}, {0, 0.0, "G"}, {1, 3.0, "F1"}}, 1);
    Archi_story_list stories;
    // Inserted above index 0, the new story takes index 1 and F1 moves from 1 to 2. The current
    // story follows F1 itself, not the number 1.
    ASSERT_TRUE(stories.get_at(1).insert_above(Archi_story(0, 1.5, "Mezzanine")));
    ASSERT_EQ(stories.get_count(), 4);
    EXPECT_EQ(stories.get_at(2).get_name(), "Mezzanine");
    EXPECT_EQ(stories.get_at(2).get_index(), 1);
    EXPECT_EQ(stories.get_at(3).get_name(), "F1");
    EXPECT_EQ(stories.get_at(3).get_index(), 2);
    // The current story moved up with the others.
    EXPECT_EQ(stories.get_current().get_name(), "F1");
}

TEST_F(StoryList, SettingALevelChangesTheStoryAndReloads)
{
    four_stories();
    Archi_story_list stories;
    ASSERT_TRUE(stories.get_at(2).set_level(3.25));
    EXPECT_EQ(stories.get_at(2).get_level(), 3.25);
    // A detached copy takes the level itself and reloads no list.
    Archi_story copy(stories.get_at(3), true);
    EXPECT_EQ(copy.get_owner(), nullptr);
    // The host receives the new level and the copy stores it, but the list shows 6.0 until it is
    // loaded again.
    ASSERT_TRUE(copy.set_level(7.0));
    EXPECT_EQ(copy.get_level(), 7.0);
    EXPECT_EQ(stories.get_at(3).get_level(), 6.0);
    ASSERT_TRUE(stories.load());
    EXPECT_EQ(stories.get_at(3).get_level(), 7.0);
}

TEST_F(StoryList, ADetachedCopyInsertsWithoutReloadingAList)
{
    four_stories();
    Archi_story_list stories;
    Archi_story copy(stories.get_at(3), true);
    // The count is taken just before the insertion, so the comparison below covers that call
    // alone. The list still says four stories although the host has been sent a fifth.
    const auto reads = host().count_calls(api::slot_host_environment_call, api::fourcc("GSTO"));
    ASSERT_TRUE(copy.insert_above(Archi_story(0, 3.0, "")));
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_EQ(stories.get_count(), 4);
    EXPECT_EQ(host().count_calls(api::slot_host_environment_call, api::fourcc("GSTO")), reads);
    // The plain copy keeps its owner.
    EXPECT_EQ(Archi_story(stories.get_at(0), false).get_owner(), &stories);
}

TEST_F(StoryList, TheHostOwnCommandsSendTheirFields)
{
    four_stories();
    Archi_story_list stories;
    ASSERT_TRUE(stories.get_at(1).story_command_1());
    // The command goes to index -1, the story it is called on, with the level and name of the
    // argument. The argument's index of 5 is not sent.
    ASSERT_TRUE(stories.get_at(0).story_command_3(Archi_story(5, 2.5, "Roof")));
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0].command, 1);
    EXPECT_EQ(sent()[0].index, 0);
    EXPECT_EQ(sent()[1].command, 3);
    EXPECT_EQ(sent()[1].index, -1);
    EXPECT_EQ(sent()[1].level, 2.5);
    EXPECT_EQ(std::string(sent()[1].name), "Roof");
    EXPECT_EQ(stories.get_count(), 4);
}

TEST_F(StoryList, TheEmptyStoryRefusesItsCommandsButGoesToIndexZero)
{
    four_stories();
    Archi_story_list stories;
    // This is a copy, so the commands below do not run on the empty story that the list hands out.
    Archi_story empty = stories.find_by_index(9);
    ASSERT_TRUE(empty.is_null());
    EXPECT_FALSE(empty.story_command_1());
    EXPECT_FALSE(empty.insert_above(Archi_story(0, 3.0, "")));
    EXPECT_FALSE(empty.story_command_3(Archi_story(0, 3.0, "")));
    EXPECT_TRUE(sent().empty());
    // Going to a story needs only an index, and the empty story's index is 0, so the command is
    // sent and accepted.
    EXPECT_TRUE(empty.go_to());
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].command, 0);
    EXPECT_EQ(sent()[0].index, 0);
    // A new level sent through the shared empty story leaves nothing in it.
    ASSERT_TRUE(stories.find_by_index(9).set_level(4.0));
    EXPECT_EQ(stories.find_by_name("none").get_level(), 0.0);
    EXPECT_TRUE(stories.get_at(-1).is_null());
}

TEST_F(StoryList, ANegativeStoryRefusesANewLevel)
{
    four_stories();
    Archi_story_list stories;
    // Position 0 holds the story with index -1. The refusal happens before anything is sent, so
    // both the log and the level stay as they were.
    EXPECT_FALSE(stories.get_at(0).set_level(-2.0));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(stories.get_at(0).get_level(), -3.0);
}

TEST_F(StoryList, ARefusedCommandLeavesListAndStoryAsTheyWere)
{
    four_stories();
    Archi_story_list stories;
    refuse_commands();
    // Holding this reference is valid only because every command below is refused. An accepted one
    // would reload the list and replace the story it refers to.
    const Archi_story& story = stories.get_at(2);
    EXPECT_FALSE(stories.get_at(2).go_to());
    EXPECT_FALSE(stories.get_at(2).set_level(9.0));
    EXPECT_FALSE(stories.get_at(2).insert_above(Archi_story(0, 3.0, "")));
    EXPECT_EQ(&story, &stories.get_at(2));
    EXPECT_EQ(story.get_level(), 3.0);
    EXPECT_EQ(stories.get_count(), 4);
    EXPECT_EQ(stories.get_current().get_index(), 0);
}

TEST_F(StoryList, ACurrentStoryLostInAReloadAnswersTheEmptyStory)
{
    four_stories();
    Archi_story_list stories;
    // Every story is gone by the time the command's reload reads them.
    host().register_code(api::slot_host_environment_call, api::fourcc("CSTO"),
                         [this](void*, void*, void*)
                         {
                             project().set_stories({}, 0);
                             return api::err_ok;
                         });
    // The answer is that of the command, which the host accepted, even though the reload after it
    // came back empty.
    EXPECT_TRUE(stories.get_at(1).go_to());
    EXPECT_EQ(stories.get_count(), 0);
    EXPECT_TRUE(stories.get_current().is_null());
}

} // namespace
