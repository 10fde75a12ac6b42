#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "contour_shapes.h"
#include "expect_point.h"
#include "framework/geometry/arc_edge.h"
#include "framework/geometry/line_equation.h"
#include "framework/geometry/path.h"
#include "framework/geometry/polar.h"

using namespace Archi_frame;
using namespace geometry_test;

namespace
{

constexpr double pi = std::numbers::pi;
const double root3_2 = std::sqrt(3.0) / 2.0;

// The half circle of radius 1 about the origin from (1, 0) through (0, 1) to (-1, 0).
Archi_arc_edge upper_half()
{
    return arc(1, 0, -1, 0, pi);
}

::testing::AssertionResult points_are(const std::vector<Archi_point>& actual,
                                      const std::vector<Archi_point>& expected)
{
    if (actual.size() != expected.size())
    {
        return ::testing::AssertionFailure()
               << actual.size() << " points, expected " << expected.size();
    }
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        const auto same = near_point(actual[i], expected[i], 1e-9);
        if (!same)
        {
            return ::testing::AssertionFailure() << "point " << i << ": " << same.message();
        }
    }
    return ::testing::AssertionSuccess();
}

struct Meeting_case
{
    const char* name;
    Archi_arc_edge first;
    Archi_arc_edge second;
    bool extend;
    std::vector<Archi_point> expected;
};

class Meeting : public ::testing::TestWithParam<Meeting_case>
{
};

TEST_P(Meeting, FindsThePointsInOrder)
{
    const Meeting_case& c = GetParam();
    std::vector<Archi_point> points{pt(99, 99)};
    c.first.intersect(c.second, points, c.extend);
    EXPECT_TRUE(points_are(points, c.expected)) << c.name;
    EXPECT_EQ(c.first.intersects(c.second, c.extend), !c.expected.empty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, Meeting,
    ::testing::Values(
        Meeting_case{"line through the half circle: its ends count, farther along first",
                     straight(-2, 0, 2, 0),
                     upper_half(),
                     false,
                     {pt(1, 0), pt(-1, 0)}},
        Meeting_case{"the same with the arc first",
                     upper_half(),
                     straight(-2, 0, 2, 0),
                     false,
                     {pt(1, 0), pt(-1, 0)}},
        Meeting_case{"reversed line: farther along it first",
                     straight(2, 0, -2, 0),
                     upper_half(),
                     false,
                     {pt(-1, 0), pt(1, 0)}},
        Meeting_case{"tangent", straight(-2, 1, 2, 1), upper_half(), false, {pt(0, 1)}},
        Meeting_case{"short of the circle", straight(3, 0, 5, 0), upper_half(), false, {}},
        Meeting_case{"short of the circle, extended",
                     straight(3, 0, 5, 0),
                     upper_half(),
                     true,
                     {pt(1, 0), pt(-1, 0)}},
        Meeting_case{"second point outside the sweep",
                     straight(0, -2, 0, 2),
                     upper_half(),
                     false,
                     {pt(0, 1)}},
        Meeting_case{"outside the sweep, extended",
                     straight(0, -2, 0, 2),
                     upper_half(),
                     true,
                     {pt(0, 1), pt(0, -1)}},
        Meeting_case{"crossing straight edges",
                     straight(0, 0, 2, 2),
                     straight(0, 2, 2, 0),
                     false,
                     {pt(1, 1)}},
        Meeting_case{"straight edges apart", straight(0, 0, 1, 1), straight(3, 0, 2, 1), false, {}},
        Meeting_case{"straight edges apart, extended",
                     straight(0, 0, 1, 1),
                     straight(3, 0, 2, 1),
                     true,
                     {pt(1.5, 1.5)}},
        Meeting_case{"parallel", straight(0, 0, 2, 0), straight(0, 1, 2, 1), false, {}},
        Meeting_case{
            "collinear overlapping", straight(0, 0, 2, 0), straight(1, 0, 3, 0), false, {}},
        Meeting_case{"arcs with the same ends",
                     upper_half(),
                     arc(1, 0, -1, 0, pi / 2),
                     false,
                     {pt(1, 0), pt(-1, 0)}},
        Meeting_case{"arcs with the same ends crosswise",
                     upper_half(),
                     arc(-1, 0, 1, 0, 0.3),
                     false,
                     {pt(1, 0), pt(-1, 0)}},
        Meeting_case{"upper halves of two unit circles",
                     upper_half(),
                     arc(2, 0, 0, 0, pi),
                     false,
                     {pt(0.5, root3_2)}},
        Meeting_case{"the two unit circles, extended",
                     upper_half(),
                     arc(2, 0, 0, 0, pi),
                     true,
                     {pt(0.5, root3_2), pt(0.5, -root3_2)}},
        Meeting_case{"circles apart", upper_half(), arc(4, 0, 3, 0, pi), true, {}},
        Meeting_case{
            "one circle inside the other", upper_half(), arc(0.6, 0, -0.4, 0, pi), true, {}},
        Meeting_case{
            "circles touching from outside", upper_half(), arc(3, 0, 1, 0, -pi), true, {pt(1, 0)}},
        Meeting_case{"concentric circles", upper_half(), arc(0, 1, -1, 0, pi / 2), true, {}}));

TEST(EdgeIntersect, SweepTestTakesAHairBelowAFullTurnAsZero)
{
    // +x seen with a tiny negative y has a polar angle a hair below 2 pi; it is the direction of
    // angle 0 and lies on a sweep that starts there.
    const Archi_polar just_below(1, 2 * pi - 1e-12, 0);
    EXPECT_TRUE(just_below.is_between(Archi_polar(1, 0, 0), Archi_polar(1, pi, 0)));
    EXPECT_TRUE(Archi_polar(1, 0, 0).is_between(Archi_polar(1, pi, 0), just_below));
    EXPECT_FALSE(just_below.is_between(Archi_polar(1, 0.1, 0), Archi_polar(1, pi, 0)));
    // The same in use: the half circle's end (1, 0) turned into a frame along -x comes out a
    // rounding error below the x axis, and must still be found.
    std::vector<Archi_point> points;
    straight(2, 0, -2, 0).intersect(upper_half(), points, false);
    EXPECT_TRUE(points_are(points, {pt(-1, 0), pt(1, 0)}));
}

TEST(EdgeIntersect, CirclesTouchingInsideALargerOneMeetOnce)
{
    // The other circle (radius 2 about (1, 0)) holds this one and touches it at (-1, 0), behind
    // this centre as seen from the other's: counted once, not once for each side of the line of
    // centres.
    std::vector<Archi_point> points;
    upper_half().intersect(arc(3, 0, -1, 0, pi), points, false);
    EXPECT_TRUE(points_are(points, {pt(-1, 0)}));
    upper_half().intersect(arc(3, 0, -1, 0, pi), points, true);
    EXPECT_TRUE(points_are(points, {pt(-1, 0)}));
}

TEST(EdgeIntersect, ArcAndLine)
{
    std::vector<Archi_point> points;
    upper_half().intersect(Archi_line_equation(pt(-5, 0.5), pt(5, 0.5)), points, false);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(near_point(points[0], pt(root3_2, 0.5)));
    EXPECT_TRUE(near_point(points[1], pt(-root3_2, 0.5)));
    // Below the arc: only the whole circle meets the line.
    const Archi_line_equation low(pt(-5, -0.5), pt(5, -0.5));
    upper_half().intersect(low, points, false);
    EXPECT_TRUE(points.empty());
    upper_half().intersect(low, points, true);
    EXPECT_EQ(points.size(), 2u);
    // A straight edge meets a line only between its ends, unless extended.
    straight(0, 0, 1, 0).intersect(Archi_line_equation(pt(2, -1), pt(2, 1)), points, false);
    EXPECT_TRUE(points.empty());
    straight(0, 0, 1, 0).intersect(Archi_line_equation(pt(2, -1), pt(2, 1)), points, true);
    EXPECT_TRUE(points_are(points, {pt(2, 0)}));
}

TEST(EdgeIntersect, ArcPointsComeBackAtTheFrameHeight)
{
    // The frame's origin is the straight edge's start; found points take its height.
    std::vector<Archi_point> points;
    const Archi_arc_edge line(pt(-2, 0, 3), pt(2, 0, 3), 0.0);
    line.intersect(upper_half(), points, false);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(near_point(points[0], pt(1, 0, 3)));
}

TEST(EdgeOverlap, StraightPairs)
{
    EXPECT_TRUE(straight(0, 0, 2, 0).overlaps(straight(1, 0, 3, 0)));
    EXPECT_FALSE(straight(0, 0, 1, 0).overlaps(straight(1, 0, 3, 0)));
    EXPECT_FALSE(straight(0, 0, 2, 0).overlaps(straight(0, 1, 2, 1)));
    EXPECT_TRUE(straight(0, 0, 2, 0).lies_within(straight(2, 0, 1, 0)));
    EXPECT_FALSE(straight(1, 0, 2, 0).lies_within(straight(0, 0, 2, 0)));
}

TEST(EdgeOverlap, ArcsOnOneCircle)
{
    const Archi_arc_edge quarter = arc(0, 1, -1, 0, pi / 2);
    EXPECT_TRUE(upper_half().lies_within(quarter));
    EXPECT_FALSE(quarter.lies_within(upper_half()));
    // The quarter's radius, worked out from its chord, differs from the half circle's in the
    // last bits: the two still share a stretch.
    ASSERT_NE(quarter.radius(true), upper_half().radius(true));
    EXPECT_TRUE(upper_half().overlaps(quarter));
    EXPECT_TRUE(quarter.overlaps(upper_half()));
    // Pieces of one circle that only share an end, or lie on different circles.
    EXPECT_FALSE(arc(1, 0, 0, 1, pi / 2).overlaps(arc(0, 1, -1, 0, pi / 2)));
    EXPECT_TRUE(
        arc(1, 0, 0, 1, pi / 2).overlaps(arc(std::sqrt(0.5), std::sqrt(0.5), -1, 0, 3 * pi / 4)));
    EXPECT_FALSE(upper_half().overlaps(arc(2, 0, -2, 0, pi)));
    // The lower half has the same ends and circle but runs through the gap of the upper one.
    EXPECT_FALSE(upper_half().lies_within(arc(-1, 0, 1, 0, pi)));
}

TEST(EdgeOverlap, ArcAndStraightEdgeNever)
{
    EXPECT_FALSE(upper_half().overlaps(straight(1, 0, -1, 0)));
    EXPECT_FALSE(straight(1, 0, -1, 0).overlaps(upper_half()));
    EXPECT_FALSE(upper_half().lies_within(straight(1, 0, -1, 0)));
}

void expect_vertices(const Archi_path& path, const std::vector<Archi_path_point>& expected)
{
    ASSERT_EQ(path.vertex_count(), static_cast<std::int32_t>(expected.size()));
    EXPECT_FALSE(path.is_closed());
    for (std::int32_t i = 0; i < path.vertex_count(); ++i)
    {
        EXPECT_TRUE(near_point(path.get_vertex(i), expected[i])) << "vertex " << i;
        EXPECT_NEAR(path.get_vertex(i).get_angle(), expected[i].get_angle(), 1e-9)
            << "vertex " << i;
        EXPECT_EQ(path.get_vertex(i).get_vertex_id(), 0u);
    }
}

TEST(EdgeSplit, ArcAtAStraightEdge)
{
    expect_vertices(upper_half().split(straight(0, -2, 0, 2)),
                    {Archi_path_point(1, 0, 0, pi / 2), Archi_path_point(0, 1, 0, pi / 2),
                     Archi_path_point(-1, 0, 0, 0)});
    // A negative arc keeps negative pieces.
    expect_vertices(arc(-1, 0, 1, 0, -pi).split(straight(0, -2, 0, 2)),
                    {Archi_path_point(-1, 0, 0, -pi / 2), Archi_path_point(0, 1, 0, -pi / 2),
                     Archi_path_point(1, 0, 0, 0)});
}

TEST(EdgeSplit, MeetingPointsAreSortedAlongTheEdgeAndEndsLeftOut)
{
    // The cutting edge runs the other way and touches this edge's end: the points come out in
    // this edge's order and the end is not repeated.
    const Archi_arc_edge edge = straight(0, 0, 4, 0);
    const Archi_path pieces = edge.split(arc(3, 0, 1, 0, -pi));
    expect_vertices(pieces, {Archi_path_point(0, 0, 0, 0), Archi_path_point(1, 0, 0, 0),
                             Archi_path_point(3, 0, 0, 0), Archi_path_point(4, 0, 0, 0)});
    expect_vertices(edge.split(straight(4, -1, 4, 1)),
                    {Archi_path_point(0, 0, 0, 0), Archi_path_point(4, 0, 0, 0)});
}

TEST(EdgeSplit, WithoutMeetingPointsTheEdgeStaysWhole)
{
    Archi_arc_edge elevated(pt(1, 0, 2), pt(-1, 0, 2), pi);
    expect_vertices(elevated.split(straight(5, 5, 6, 6)),
                    {Archi_path_point(1, 0, 2, pi), Archi_path_point(-1, 0, 2, 0)});
}

TEST(EdgeSplit, AnElevatedArcMetAtItsStartGetsNoRepeatedVertex)
{
    // Both edges lie at height 3; the straight one passes through the arc's start (1, 0) and
    // through (0, 1). The meeting points are found in a frame at the straight edge's start and
    // carry its height; the start must still be recognised and left out, or the path would
    // repeat its first vertex.
    const Archi_arc_edge elevated(pt(1, 0, 3), pt(-1, 0, 3), pi);
    const Archi_path pieces = elevated.split(Archi_arc_edge(pt(2, -1, 3), pt(-1, 2, 3), 0.0));
    ASSERT_EQ(pieces.vertex_count(), 3);
    EXPECT_TRUE(near_point(pieces.get_vertex(0), pt(1, 0, 3)));
    EXPECT_NEAR(pieces.get_vertex(0).get_angle(), pi / 2, 1e-9);
    EXPECT_TRUE(pieces.get_vertex(1).equal_2d(pt(0, 1), 6));
    EXPECT_TRUE(near_point(pieces.get_vertex(2), pt(-1, 0, 3)));
}

TEST(EdgeSplit, AtOnePoint)
{
    expect_vertices(upper_half().split(pt(0, 1)),
                    {Archi_path_point(1, 0, 0, pi / 2), Archi_path_point(0, 1, 0, pi / 2),
                     Archi_path_point(-1, 0, 0, 0)});
    // At an end, or off the edge's area: the edge whole.
    expect_vertices(upper_half().split(pt(1, 0)),
                    {Archi_path_point(1, 0, 0, pi), Archi_path_point(-1, 0, 0, 0)});
    expect_vertices(upper_half().split(pt(-1, 0, 4)),
                    {Archi_path_point(1, 0, 0, pi), Archi_path_point(-1, 0, 0, 0)});
    expect_vertices(upper_half().split(pt(0, -0.5)),
                    {Archi_path_point(1, 0, 0, pi), Archi_path_point(-1, 0, 0, 0)});
    expect_vertices(straight(0, 0, 2, 0).split(pt(0.5, 0)),
                    {Archi_path_point(0, 0, 0, 0), Archi_path_point(0.5, 0, 0, 0),
                     Archi_path_point(2, 0, 0, 0)});
}

} // namespace
