// The envelope outline before the boundary objects take their data: straight sides stripped of
// crossing points whose heights lie on the side's height line (within 0.01), corners kept, and
// the outline started at a true corner.

#include "support/host_fixture.h"
#include "tools/boundary/daylight_indicator.h"

#include "framework/geometry/polygon.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

Archi_polygon polygon_of(const std::vector<Archi_point>& points)
{
    Archi_polygon polygon(false, 5);
    for (const Archi_point& point : points)
        polygon.add_vertex(point);
    return polygon;
}

std::vector<Archi_point> points_of(const Archi_polygon& polygon)
{
    std::vector<Archi_point> points;
    for (std::int32_t i = 0; i < polygon.vertex_count(0); ++i)
        points.push_back(polygon.get_vertex(i));
    return points;
}

void expect_points(const std::vector<Archi_point>& got, const std::vector<Archi_point>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << "vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << "vertex " << i;
        EXPECT_NEAR(got[i].z, want[i].z, 1e-9) << "vertex " << i;
    }
}

using DaylightOutline = Host_fixture;

// A 10 by 10 square (clockwise from the origin) whose south side holds a crossing point at
// x = 5, raised above the straight height line between the corners by `rise`.
struct Rise_case
{
    double rise;
    bool crossings_kept;
};

class DaylightOutlineRise : public Host_fixture, public ::testing::WithParamInterface<Rise_case>
{
};

TEST_P(DaylightOutlineRise, CrossingPointsStayOnlyWhenTheyLeaveTheHeightLineByMoreThanACentimetre)
{
    const double rise = GetParam().rise;
    // The south side runs from height 0 at x = 0 to 1 at x = 10.
    Archi_polygon polygon =
        polygon_of({{0, 0, 0}, {0, 10, 0}, {10, 10, 1}, {10, 0, 1}, {5, 0, 0.5 + rise}});
    daylight_indicator::simplify_outline(polygon);
    std::vector<Archi_point> want = {{0, 0, 0}, {0, 10, 0}, {10, 10, 1}, {10, 0, 1}};
    if (GetParam().crossings_kept)
        want.push_back({5, 0, 0.5 + rise});
    expect_points(points_of(polygon), want);
}

INSTANTIATE_TEST_SUITE_P(Rises, DaylightOutlineRise,
                         ::testing::Values(Rise_case{0.0, false}, Rise_case{0.009, false},
                                           Rise_case{0.011, true}, Rise_case{-0.011, true}));

TEST_F(DaylightOutline, EachPointIsJudgedFromTheLastKeptOne)
{
    // From (10, 0) the line to (3, 0) passes (7, 0) within 0.01, so it goes; the line on to the
    // corner passes (7, 0) 0.011 off, so (3, 0) stays.
    Archi_polygon polygon =
        polygon_of({{0, 0, 0}, {0, 10, 0}, {10, 10, 1}, {10, 0, 1}, {7, 0, 0.711}, {3, 0, 0.311}});
    daylight_indicator::simplify_outline(polygon);
    expect_points(points_of(polygon),
                  {{0, 0, 0}, {0, 10, 0}, {10, 10, 1}, {10, 0, 1}, {3, 0, 0.311}});
}

TEST_F(DaylightOutline, AKinkInTheProfileIsKeptAndThePointsAroundItJudgedFromIt)
{
    // The south side rises to 2 at x = 5 and falls back: x = 5 stays, x = 2.5 and x = 7.5 lie
    // on the lines from the corners to it and go.
    Archi_polygon polygon = polygon_of(
        {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {7.5, 0, 1}, {5, 0, 2}, {2.5, 0, 1}});
    daylight_indicator::simplify_outline(polygon);
    expect_points(points_of(polygon), {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {5, 0, 2}});
}

TEST_F(DaylightOutline, RunsShareTheirCornersAndTheLastEndsAtTheFirstVertex)
{
    const Archi_polygon polygon =
        polygon_of({{0, 0, 0}, {0, 5, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}});
    const auto runs = daylight_indicator::split_straight_runs(polygon);
    ASSERT_EQ(runs.size(), 4u);
    expect_points(runs[0], {{0, 0, 0}, {0, 5, 0}, {0, 10, 0}});
    expect_points(runs[1], {{0, 10, 0}, {10, 10, 0}});
    expect_points(runs[3], {{10, 0, 0}, {0, 0, 0}});
}

TEST_F(DaylightOutline, HeightsOverAZeroSpanAreLinearOnlyAtTheStartsHeight)
{
    // Ends on one plan point give no slope: no division by zero, the start's height rules.
    const std::vector<Archi_point> run = {{1, 1, 0}, {1, 1, 0.005}, {1, 1, 3}};
    EXPECT_TRUE(daylight_indicator::heights_linear(run, 0, 2));
    const std::vector<Archi_point> off = {{1, 1, 0}, {1, 1, 0.5}, {1, 1, 3}};
    EXPECT_FALSE(daylight_indicator::heights_linear(off, 0, 2));
}

TEST_F(DaylightOutline, AnOutlineStartingMidSideStartsAtTheNextCornerAfterPreparation)
{
    // Counter-clockwise from the middle of the south side; prepared it runs clockwise and
    // starts at a corner.
    Archi_polygon polygon = polygon_of({{5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
    daylight_indicator::start_at_corner(polygon);
    EXPECT_EQ(polygon.compute_orientation(), 1u);
    const Archi_point first = polygon.get_vertex(0);
    const bool corner = (first.x == 0 || first.x == 10) && (first.y == 0 || first.y == 10);
    EXPECT_TRUE(corner) << first.x << ", " << first.y;
    EXPECT_EQ(polygon.vertex_count(0), 5);
}

} // namespace
