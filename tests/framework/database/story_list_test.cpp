/*
 * Each test first arranges the host's answer, either by setting stories on the project store or by
 * registering its own handler for the "GSTO" environment call, and then declares an
 * Archi_story_list, whose constructor does the loading. The order matters, since a list built
 * earlier would hold the earlier answer until load() is called again. The tests then follow that
 * answer into the list's count, its current story and its lookups by position and by story index.
 */
#include "framework/database/story_list.h"

#include "framework/base/host_api_project.h"
#include "host/project_store.h"
#include "platform/api/fourcc.h"
#include "platform/api/slots.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using Archi_frame::Archi_story_list;
namespace api = platform::api;

class Story_list : public Host_fixture
{
  protected:
    host::Project_store& project() { return host::project_store(host()); }
};

TEST_F(Story_list, ReadsTheStoriesAndTheCurrentOne)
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
    // The same address, not just equal values: the current story is the list's own element. Index
    // 0 sits at position 1 because the basement, index -1, comes first.
    EXPECT_EQ(&stories.get_current(), &stories.get_at(1));
    EXPECT_EQ(stories.find_by_index(2).get_level(), 6.0);
    EXPECT_EQ(&stories.find_by_index(2), &stories.get_at(3));
    // The host's story names hold at most 47 characters.
    EXPECT_EQ(stories.get_at(3).get_name(), std::string(47, 'n'));
    EXPECT_EQ(stories.get_at(0).get_owner(), &stories);
    // An unknown index and the positions just past either end give a null story that can still be
    // asked for its index and name.
    for (const auto* story : {&stories.find_by_index(5), &stories.get_at(4), &stories.get_at(-1)})
    {
        EXPECT_TRUE(story->is_null());
        EXPECT_EQ(story->get_index(), 0);
        EXPECT_EQ(story->get_name(), "");
    }
    // Construction makes the single request; none of the lookups above goes back to the host.
    EXPECT_EQ(host().count_calls(api::slot_host_environment_call, api::fourcc("GSTO")), 1u);
}

TEST_F(Story_list, AHostThatRefusesGivesAnEmptyList)
{
    Archi_story_list stories; // the project has no stories: the host refuses
    EXPECT_EQ(stories.get_count(), 0);
    EXPECT_TRUE(stories.get_current().is_null());
    EXPECT_FALSE(stories.load());
}

TEST_F(Story_list, AnAnswerWithFewerRecordsThanItsRangeIsRefused)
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
                             return api::err_ok;
                         });
    Archi_story_list stories;
    // The two records that did arrive are dropped too, so the count is 0 and not 2.
    EXPECT_EQ(stories.get_count(), 0);
    EXPECT_TRUE(stories.get_current().is_null());
    EXPECT_FALSE(stories.load());
}

TEST_F(Story_list, ReloadingForgetsTheOldCurrentPosition)
{
    project().set_stories({{0, 0.0, "G"}, {1, 3.0, "F1"}, {2, 6.0, "F2"}}, 2);
    Archi_story_list stories;
    EXPECT_EQ(stories.get_current().get_index(), 2);
    // The host names a current story the list does not hold: the old position (which still
    // holds a story) is not the current one any more.
    project().set_stories({{0, 0.0, "G"}, {1, 3.0, "F1"}, {2, 6.0, "F2"}}, 7);
    // The same list object is loaded again, so its position 2 from the first load has to be
    // cleared.
    ASSERT_TRUE(stories.load());
    EXPECT_EQ(stories.get_count(), 3);
    // A current index outside 0 to 2 does not fail the load; the stories stay and only the current
    // one is null.
    EXPECT_TRUE(stories.get_current().is_null());
}

} // namespace
