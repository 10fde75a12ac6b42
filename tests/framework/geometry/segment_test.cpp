/*
 * Checks plane geometry on segments whose points also carry a height: measures, relations between
 * two segments, point containment, union, distance and crossings. Most relations are decided in
 * plan and within a tolerance of a few decimals, so many cases sit just inside and just outside
 * that tolerance. Directions near +x get extra cases, since the polar angle jumps there between
 * zero and a full turn. Results come back in three ways that callers must tell apart: a plain
 * value, a bool with an output segment, or an exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "expect_point.h"
#include "framework/geometry/err.h"
#include "framework/geometry/line_equation.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/segment.h"

using namespace Archi_frame;
using geometry_test::near_point;

namespace
{

constexpr double pi = std::numbers::pi;

// Both ends lie at height 0; tests that depend on z build their segments from points instead.
Archi_segment seg(double x1, double y1, double x2, double y2)
{
    return Archi_segment(Archi_point(x1, y1, 0), Archi_point(x2, y2, 0));
}

TEST(Segment, Measures)
{
    // The plan length is 5 by the 3-4-5 triangle, and the height difference of 10 does not enter
    // it. The direction divides all three differences by that plan length, so its z is 10 / 5 = 2
    // and it is not a unit vector in space.
    const Archi_segment s(Archi_point(0, 0, 0), Archi_point(3, 4, 10));
    EXPECT_DOUBLE_EQ(s.length(), 5);
    EXPECT_TRUE(near_point(s.direction(), Archi_point(0.6, 0.8, 2)));
    EXPECT_TRUE(near_point(s.direction_2d(), Archi_point(0.6, 0.8, 0)));
    // The normal is the plan direction turned a quarter clockwise: (0.6, 0.8) becomes (0.8, -0.6).
    EXPECT_TRUE(near_point(s.normal_vector(), Archi_point(0.8, -0.6, 0)));
    EXPECT_EQ(s.mid_point(), Archi_point(1.5, 2, 5));
    EXPECT_EQ(s.get_min(2), 0);
    EXPECT_EQ(s.get_max(1), 4);
    // Axis 3 does not exist and yields 0 rather than an error.
    EXPECT_EQ(s.get_max(3), 0);
    Archi_segment longer = s;
    // Extending moves the end by 5 times the direction, z included: (3, 4, 10) + 5 * (0.6, 0.8, 2)
    // = (6, 8, 20).
    longer.extend(5);
    EXPECT_TRUE(near_point(longer.get_end(), Archi_point(6, 8, 20)));
    EXPECT_NEAR(Archi_polar(s).distance, 5, 1e-12);
}

TEST(Segment, ZeroLength)
{
    // With no length there is no direction to divide out: the plan version answers with a zero
    // vector, the spatial one with NaN, and the distance throws. Callers that may hold such a
    // segment must check before using the last two.
    const Archi_segment s(Archi_point(2, 2, 0), Archi_point(2, 2, 0));
    EXPECT_EQ(s.direction_2d(), Archi_point(0, 0, 0));
    EXPECT_TRUE(std::isnan(s.direction().get_x()));
    EXPECT_EQ(s.length(), 0);
    EXPECT_THROW(s.distance_to(Archi_point(0, 0, 0)), Bad_line);
    // The single point is both ends at once, so it is contained only when ends are included.
    EXPECT_TRUE(s.contains(Archi_point(2, 2, 0), true, 5));
    EXPECT_FALSE(s.contains(Archi_point(2, 2, 0), false, 5));
    EXPECT_FALSE(s.contains(Archi_point(3, 2, 0), true, 5));
}

TEST(Segment, TransformsAndRounding)
{
    Archi_segment s = seg(1, 0, 2, 0);
    EXPECT_EQ((s + Archi_point(1, 1, 1)).get_start(), Archi_point(2, 1, 1));
    EXPECT_EQ((s - Archi_point(1, 1, 1)).get_end(), Archi_point(1, -1, -1));
    // Multiplying by a rotation of a quarter turn takes (2, 0) to (0, -2), which is clockwise.
    EXPECT_TRUE(near_point((s * Archi_matrix::rotation(pi / 2)).get_end(), Archi_point(0, -2, 0)));
    s.reverse();
    EXPECT_EQ(s.get_start(), Archi_point(2, 0, 0));
    Archi_segment r(Archi_point(1.23456, 0, 0), Archi_point(0, 9.87654, 0));
    r.round(2);
    EXPECT_DOUBLE_EQ(r.get_start().get_x(), 1.23);
    EXPECT_DOUBLE_EQ(r.get_end().get_y(), 9.88);
}

TEST(Segment, EqualityInEitherOrder)
{
    const Archi_segment s(Archi_point(0, 0, 0), Archi_point(1, 2, 3));
    // The ends are swapped and one is off by 0.0000004, which vanishes in the comparison. Since
    // equality ignores direction, tests that care about it must compare start and end separately.
    EXPECT_EQ(s, Archi_segment(Archi_point(1, 2, 3), Archi_point(0.0000004, 0, 0)));
    EXPECT_NE(s, Archi_segment(Archi_point(1, 2, 0), Archi_point(0, 0, 0)));
    EXPECT_TRUE(s.equal_2d(Archi_segment(Archi_point(1, 2, 0), Archi_point(0, 0, 0))));
    EXPECT_FALSE(s.equal_2d(seg(1, 2, 0, 1)));
}

TEST(Segment, HorizontalAndVerticalAtThreeDecimals)
{
    // The difference across is rounded to three decimals: 0.0004 becomes 0, while 0.0006 becomes
    // 0.001 and counts.
    EXPECT_TRUE(seg(0, 0, 10, 0.0004).is_horizontal());
    EXPECT_FALSE(seg(0, 0, 10, 0.0006).is_horizontal());
    EXPECT_TRUE(seg(0, 0, -0.0004, 10).is_vertical());
    EXPECT_TRUE(seg(0, 0, 1, 1).is_oblique());
    EXPECT_FALSE(seg(0, 0, 1, 0).is_oblique());
}

// One segment to hold against a base along +x, with the answer expected whichever of the two is
// asked.
struct parallel_case
{
    Archi_segment other;
    bool parallel;
};

TEST(Segment, ParallelHasTheSameToleranceOnBothSidesOfPlusX)
{
    const Archi_segment base = seg(0, 0, 1, 0);
    // Opposite directions are parallel too, and so is a segment without length, which has no
    // direction to contradict. The tolerance ends at 0.0005 on either side of the axis.
    const parallel_case cases[] = {
        {seg(5, 5, 3, 5), true},
        {seg(0, 0, 1, -0.0004), true},
        {seg(0, 0, 1, 0.00005), true},
        // Just above +x the polar angle is near a full turn; it is as parallel as just below.
        {seg(0, 0, 1, 0.0004), true},
        {seg(0, 0, -1, 0.0004), true},
        {seg(0, 0, -1, -0.0004), true},
        {seg(0, 0, 1, -0.0005), false},
        {seg(0, 0, 1, 0.0005), false},
        {seg(0, 0, 1, 0.0006), false},
        {seg(0, 0, 1, 1), false},
        {seg(3, 3, 3, 3), true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(base.is_parallel(c.other), c.parallel)
            << c.other.get_end().get_x() << ", " << c.other.get_end().get_y();
        // The relation must be symmetric, so the same answer is expected with the roles exchanged.
        EXPECT_EQ(c.other.is_parallel(base), c.parallel);
    }
}

TEST(Segment, PerpendicularAndCollinear)
{
    const Archi_segment base = seg(0, 0, 1, 0);
    EXPECT_TRUE(base.is_perpendicular(seg(0, 0, 0, 1)));
    EXPECT_TRUE(base.is_perpendicular(seg(5, 5, 5, -3)));
    EXPECT_FALSE(base.is_perpendicular(seg(0, 0, 1, 1)));
    EXPECT_TRUE(base.is_collinear(seg(2, 0, 3, 0)));
    EXPECT_TRUE(base.is_collinear(seg(1, 0, 3, 0)));
    // A zero-length segment on the line is collinear with it; the next case is parallel but lies
    // one unit off the line.
    EXPECT_TRUE(base.is_collinear(seg(1, 0, 1, 0)));
    EXPECT_FALSE(base.is_collinear(seg(2, 1, 3, 1)));
}

// A point to hold against a segment from 0 to 10 on the x axis, and whether the two ends count as
// inside.
struct contains_case
{
    Archi_point point;
    bool include_ends;
    bool inside;
};

TEST(Segment, ContainsAPoint)
{
    const Archi_segment s = seg(0, 0, 10, 0);
    // Across the line five places count: 0.000004 rounds to 0 and is on it, 0.00001 is off. Along
    // the line the limits are finer: 10.0000004 still is the end, so it is inside only with ends
    // included, while 10.000001 and -0.0000006 are already past them. The height of 99 plays no
    // part.
    const contains_case cases[] = {
        {{5, 0.000004, 0}, false, true},   {{5, 0.00001, 0}, false, false},
        {{0, 0, 0}, false, false},         {{0, 0, 0}, true, true},
        {{10.0000004, 0, 0}, true, true},  {{10.0000004, 0, 0}, false, false},
        {{-0.0000006, 0, 0}, true, false}, {{10.000001, 0, 0}, true, false},
        {{5, 0, 99}, false, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(s.contains(c.point, c.include_ends, 5), c.inside)
            << c.point.get_x() << ", " << c.point.get_y();
    }
    // The across-precision is the caller's.
    EXPECT_TRUE(s.contains(Archi_point(5, 0.004, 0), false, 2));
    // A slanted segment is turned onto +x first.
    EXPECT_TRUE(seg(1, 1, 4, 5).contains(Archi_point(2.5, 3, 0), false, 6));
    // This point is on the same line, but 7.5 from the start of a segment only 5 long.
    EXPECT_FALSE(seg(1, 1, 4, 5).contains(Archi_point(5.5, 7, 0), false, 6));
    EXPECT_TRUE(s.contains(seg(2, 0, 10, 0)));
    EXPECT_FALSE(s.contains(seg(2, 0, 11, 0)));
}

TEST(Segment, ContainsByAngleAlikeOnBothSidesOfPlusX)
{
    const Archi_segment s = seg(0, 0, 2, 0);
    EXPECT_TRUE(s.contains_by_angle(Archi_point(1, 0, 0), false));
    // Here the sideways tolerance is an angle seen from the start: at distance 1 an offset of
    // 0.0004 is about 0.0004 radians and passes, and 0.0006 does not.
    EXPECT_TRUE(s.contains_by_angle(Archi_point(1, -0.0004, 0), false));
    EXPECT_TRUE(s.contains_by_angle(Archi_point(1, 0.0004, 0), false));
    EXPECT_FALSE(s.contains_by_angle(Archi_point(1, 0.0006, 0), false));
    EXPECT_FALSE(s.contains_by_angle(Archi_point(1, -0.0006, 0), false));
    // The angle is right but the distance of 3 exceeds the length of 2; the next point is near
    // enough but lies the opposite way.
    EXPECT_FALSE(s.contains_by_angle(Archi_point(3, 0, 0), false));
    EXPECT_FALSE(s.contains_by_angle(Archi_point(-1, 0, 0), false));
    EXPECT_TRUE(s.contains_by_angle(Archi_point(0, 0, 0), true));
    EXPECT_FALSE(s.contains_by_angle(Archi_point(2, 0, 0), false));
    // Elsewhere the test is the same as before: a segment pointing up.
    const Archi_segment up = seg(0, 0, 0, 2);
    EXPECT_TRUE(up.contains_by_angle(Archi_point(0.0004, 1, 0), false));
    EXPECT_TRUE(up.contains_by_angle(Archi_point(-0.0004, 1, 0), false));
}

TEST(Segment, OverlapsAndOverlap)
{
    const Archi_segment s = seg(0, 0, 10, 0);
    // Sharing only an end point is no overlap; some length must be common. Direction does not
    // matter, as the reversed copy two lines below shows.
    EXPECT_FALSE(s.overlaps(seg(10, 0, 20, 0), 5));
    EXPECT_TRUE(s.overlaps(seg(5, 0, 20, 0), 5));
    EXPECT_TRUE(s.overlaps(seg(10, 0, 0, 0), 5));
    EXPECT_FALSE(s.overlaps(seg(5, 1, 20, 1), 5));
    EXPECT_FALSE(s.overlaps(seg(5, 0, 5, 5), 5));
    Archi_segment out;
    ASSERT_TRUE(s.overlap(seg(5, 0, 20, 0), out));
    EXPECT_EQ(out, seg(5, 0, 10, 0));
    ASSERT_TRUE(s.overlap(seg(2, 0, 3, 0), out));
    EXPECT_EQ(out, seg(2, 0, 3, 0));
    // The common part is the same whichever segment is asked.
    ASSERT_TRUE(seg(2, 0, 3, 0).overlap(s, out));
    EXPECT_EQ(out, seg(2, 0, 3, 0));
    EXPECT_FALSE(s.overlap(seg(10, 0, 20, 0), out));
    EXPECT_FALSE(s.overlap(seg(0, 0, 0, 5), out));
}

TEST(Segment, UniteJoinsCollinearSegments)
{
    const Archi_segment s = seg(0, 0, 10, 0);
    Archi_segment out;
    ASSERT_TRUE(s.unite(seg(10, 0, 20, 0), out));
    EXPECT_EQ(out, seg(0, 0, 20, 0));
    ASSERT_TRUE(s.unite(seg(-5, 0, 3, 0), out));
    EXPECT_EQ(out.get_start(), Archi_point(-5, 0, 0));
    EXPECT_EQ(out.get_end(), Archi_point(10, 0, 0));
    // The union keeps the direction of the segment it is called on. This one runs towards -x, so
    // the far end at 20 becomes the start. Start and end are compared one by one because segment
    // equality would accept either order.
    ASSERT_TRUE(seg(10, 0, 0, 0).unite(seg(5, 0, 20, 0), out));
    EXPECT_EQ(out.get_start(), Archi_point(20, 0, 0));
    EXPECT_EQ(out.get_end(), Archi_point(0, 0, 0));
    ASSERT_TRUE(seg(0, 0, 3, 4).unite(seg(6, 8, 3, 4), out));
    EXPECT_EQ(out, seg(0, 0, 6, 8));

    // A failed union leaves the output as it was. The first attempt is parallel but off the line,
    // the second is on the line but leaves a gap from 10 to 11.
    Archi_segment untouched = seg(7, 7, 8, 8);
    EXPECT_FALSE(s.unite(seg(0, 1, 10, 1), untouched));
    EXPECT_FALSE(s.unite(seg(11, 0, 20, 0), untouched));
    EXPECT_EQ(untouched, seg(7, 7, 8, 8));
}

TEST(Segment, UniteKeepsEveryPartDespiteTinyNoiseAcrossTheLine)
{
    // The other segment reaches back past this one's start, a millionth below the line: the
    // union must still start at its far end.
    const Archi_segment s = seg(0, 0, 10, 0);
    // The noise is tried on both sides of the line, as points just below and just above it have
    // very different polar angles. Taking 0 for the start would lose five units of the union.
    const Archi_point below(-5, -0.000001, 0);
    const Archi_point above(-5, 0.000001, 0);
    Archi_segment out;
    ASSERT_TRUE(s.unite(Archi_segment(below, Archi_point(5, 0, 0)), out));
    EXPECT_EQ(out.get_start(), below);
    EXPECT_EQ(out.get_end(), Archi_point(10, 0, 0));
    ASSERT_TRUE(s.unite(Archi_segment(above, Archi_point(5, 0, 0)), out));
    EXPECT_EQ(out.get_start(), above);
    EXPECT_EQ(out.get_end(), Archi_point(10, 0, 0));
    // A degenerate segment on the other one takes the other's direction.
    ASSERT_TRUE(seg(5, 0, 5, 0).unite(s, out));
    EXPECT_EQ(out, s);
}

TEST(Segment, AlongOrderUsesThePositionAlongTheDirection)
{
    // Points are ordered by how far along the direction they lie, so -5 comes before 0 whatever
    // the small offset across.
    const Archi_segment::along_order order(Archi_point(0, 0, 0), Archi_point(1, 0, 0));
    EXPECT_TRUE(order(Archi_point(-5, -0.000001, 0), Archi_point(0, 0, 0)));
    EXPECT_TRUE(order(Archi_point(-5, 0.000001, 0), Archi_point(0, 0, 0)));
    EXPECT_TRUE(order(Archi_point(2, 0, 0), Archi_point(3, 0, 0)));
    EXPECT_FALSE(order(Archi_point(3, 0, 0), Archi_point(2, 0, 0)));
}

TEST(Segment, DistanceToAPoint)
{
    const Archi_segment s(Archi_point(0, 0, 0), Archi_point(10, 0, 0));
    // Beside the segment the height is ignored: 3, although the point is 7 higher.
    EXPECT_DOUBLE_EQ(s.distance_to(Archi_point(5, 3, 7)), 3);
    EXPECT_DOUBLE_EQ(s.distance_to(Archi_point(-3, 4, 0)), 5);
    // Past an end the distance goes to that end point in space, height included: differences of 3,
    // 4 and 12 give 13.
    EXPECT_DOUBLE_EQ(s.distance_to(Archi_point(13, 4, 12)), 13);
    EXPECT_DOUBLE_EQ(s.distance_to(Archi_point(0, 2, 0)), 2);
    EXPECT_DOUBLE_EQ(s.distance_to(Archi_point(10, -2, 0)), 2);
    EXPECT_NEAR(seg(0, 0, 4, 4).distance_to(Archi_point(0, 4, 0)), std::sqrt(8.0), 1e-12);
}

TEST(Segment, Crossings)
{
    const Archi_segment a = seg(0, 0, 10, 10);
    EXPECT_TRUE(near_point(a.intersect(seg(0, 10, 10, 0)), Archi_point(5, 5, 0)));
    // The two lines would meet at (5, 5), but this segment stops at x = 4.
    EXPECT_THROW(a.intersect(seg(0, 10, 4, 6)), No_intersect_err);
    EXPECT_THROW(a.intersect(seg(0, 1, 10, 11)), No_intersect_err);
    // A segment without length gives no line and throws a different error from a missed crossing.
    // The bool query further down answers false for both cases, so it needs no handler.
    EXPECT_THROW(a.intersect(seg(3, 3, 3, 3)), Bad_line);
    EXPECT_TRUE(a.intersects(seg(0, 10, 10, 0)));
    EXPECT_FALSE(a.intersects(seg(0, 10, 4, 6)));
    EXPECT_FALSE(seg(0, 10, 4, 6).intersects(a));
    EXPECT_FALSE(a.intersects(seg(0, 1, 10, 11)));
    EXPECT_FALSE(a.intersects(seg(3, 3, 3, 3)));
    // Touching at an end counts as a crossing.
    EXPECT_TRUE(a.intersects(seg(10, 10, 20, 0)));
    // The line has no ends: its two points span x from 0 to 1, yet it meets the segment at x = 4.
    // The segment's own ends still count, so one that stops at (1, 1) never reaches y = 4.
    const Archi_line_equation across(Archi_point(0, 4, 0), Archi_point(1, 4, 0));
    EXPECT_TRUE(near_point(a.intersect_line(across), Archi_point(4, 4, 0)));
    EXPECT_THROW(seg(0, 0, 1, 1).intersect_line(across), No_intersect_err);
}

} // namespace
