// The floor area of Update Area Stamps: each zone counts once per story level from its bottom
// (its story's level plus its base) up to, not including, its top.

#include "tools/area_stamps_fixture.h"

#include "platform/api/slots.h"

#include <gtest/gtest.h>

namespace
{

using namespace area_test;

struct Level_case
{
    double bottom;
    double top;
    double level;
    bool counts;
};

TEST(AreaFloorLevels, ALevelCountsFromTheBottomUpToButNotIncludingTheTop)
{
    const Level_case cases[] = {
        {0.0, 3.0, 0.0, true},        {0.0, 3.0, 3.0, false},
        {0.0, 3.0, 1.5, true},        {0.5, 3.5, 0.0, false},
        {0.5, 3.5, 3.0, true},        {0.0, 3.0, 2.9999999, false}, // the top at 6 decimals
        {-0.0000004, 3.0, 0.0, true},                               // the bottom at 6 decimals
        {3.0, 3.0, 3.0, false},                                     // no height
        {0.0, 6.0, 3.0, true},        {0.0, 2.0, 3.0, false},
    };
    for (const Level_case& c : cases)
        EXPECT_EQ(update_area_stamps::counts_level(c.bottom, c.top, c.level), c.counts)
            << c.bottom << " to " << c.top << " at " << c.level;
}

class AreaFloor : public Area_stamps
{
  protected:
    double floor_area_of(const std::vector<Zone_spec>& zones)
    {
        for (const Zone_spec& spec : zones)
            zone(spec);
        const Host_guid stamp_guid = stamp();
        EXPECT_TRUE(run_tool());
        return number(stamp_guid, "floorArea");
    }
};

struct Floor_case
{
    const char* what;
    std::int16_t story;
    double base;
    double height;
    double area; // of a 10 x 10 zone, with stories at 0, 3 and 6 m
};

// The zone's body lies from its story's level plus its base up by its height; a one-story zone
// is cut at its floor only, whatever its story.
TEST_F(AreaFloor, EachZoneCountsOncePerStoryLevelItsBodySpans)
{
    const Floor_case cases[] = {
        {"one story high on story 0", 0, 0.0, 3.0, 100.0},
        {"one story high on story 1", 1, 0.0, 3.0, 100.0},
        {"one story high on the top story", 2, 0.0, 3.0, 100.0},
        {"two stories high", 0, 0.0, 6.0, 200.0},
        {"ending 1 m below the next level", 0, 0.0, 2.0, 100.0},
        {"based 0.5 m above its story", 0, 0.5, 3.0, 100.0},
        {"based 0.5 m above story 1, reaching past story 2", 1, 0.5, 3.0, 100.0},
        {"between two levels", 0, 0.5, 2.0, 0.0},
    };
    for (const Floor_case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        EXPECT_NEAR(
            floor_area_of({{"Room", 0, rectangle(0, 0, 10, 10), c.story, c.base, c.height}}),
            c.area, 1e-6);
    }
}

// The walk's order is the zones' order: a zone without an outline (and so without a body) ends
// the sum there, and the zones after it are not counted; the arrays are still written.
TEST_F(AreaFloor, AZoneWithoutOutlineEndsTheFloorAreaThere)
{
    EXPECT_NEAR(floor_area_of({{"First", 0, rectangle(0, 0, 10, 10)},
                               {"Empty", 0, {}},
                               {"Third", 0, rectangle(20, 0, 30, 10)}}),
                100.0, 1e-6);
}

TEST_F(AreaFloor, AZoneWhoseBodyCannotBeReadEndsTheFloorAreaAtOnce)
{
    zone({"First", 0, rectangle(0, 0, 10, 10)});
    const Host_guid stamp_guid = stamp();
    // The host answers no 3D model at all.
    set_slot(platform::api::slot_host_call_143, nullptr);
    ASSERT_TRUE(run_tool());
    EXPECT_EQ(number(stamp_guid, "floorArea"), 0.0);
    EXPECT_EQ(text_cell(stamp_guid, "zoneName", 0, 0), u"First");
}

TEST_F(AreaFloor, AProjectWithoutStoriesHasNoFloorArea)
{
    project().set_stories({}, 0);
    EXPECT_EQ(floor_area_of({{"Room", 0, rectangle(0, 0, 10, 10)}}), 0.0);
}

} // namespace
