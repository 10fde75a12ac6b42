/*
 * Tests lines of the form a * x + b * y + c = 0 that also carry a direction, and the sector test
 * in_sector(). Lines are built from two points and then asked for sides, containment, crossings
 * and derived lines, with tolerances pinned by values just inside and just outside them. Input
 * that defines no line is expected to throw Bad_line, and a missing crossing No_intersect_err.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "expect_point.h"
#include "framework/geometry/err.h"
#include "framework/geometry/line_equation.h"
#include "framework/geometry/segment.h"

using namespace Archi_frame;
using geometry_test::near_point;

namespace
{

constexpr double pi = std::numbers::pi;

struct line_case
{
    Archi_point p1;
    Archi_point p2;
    double a;
    double b;
    double c;
    double angle;
};

TEST(LineEquation, ThroughTwoPointsAndItsDirection)
{
    // The sloped lines here have a equal to the slope and b = -1: (0, 0) to (2, 1) gives a = 0.5,
    // and (1, 1) to (0, 2) gives a = -1 and c = 1 + 1 = 2. On the axis-parallel lines the sign
    // carries the direction, so leftwards gives b = 1 and downwards a = -1. Angles run
    // counterclockwise from 0, with downwards at 3 * pi / 2 rather than -pi / 2.
    const line_case cases[] = {
        {{0, 0, 0}, {2, 1, 0}, 0.5, -1, 0, std::atan(0.5)},
        {{0, 0, 0}, {2, 0, 0}, 0, -1, 0, 0},
        {{0, 0, 0}, {0, 3, 0}, 1, 0, 0, pi / 2},
        {{0, 0, 0}, {-1, 0, 0}, 0, 1, 0, pi},
        {{0, 0, 0}, {0, -1, 0}, -1, 0, 0, 3 * pi / 2},
        {{0, 0, 0}, {1, 1, 0}, 1, -1, 0, pi / 4},
        {{0, 2, 0}, {1, 3, 0}, 1, -1, 2, pi / 4},
        {{1, 1, 0}, {0, 2, 0}, -1, -1, 2, 3 * pi / 4},
    };
    for (const auto& c : cases)
    {
        const Archi_line_equation line(c.p1, c.p2);
        // EXPECT_DOUBLE_EQ treats 0 and -0 as equal, so the sign of a zero coefficient does not
        // matter here.
        EXPECT_DOUBLE_EQ(line.get_a(), c.a);
        EXPECT_DOUBLE_EQ(line.get_b(), c.b);
        EXPECT_DOUBLE_EQ(line.get_c(), c.c);
        EXPECT_NEAR(line.angle(), c.angle, 1e-12);
    }
    const Archi_line_equation from_segment(
        Archi_segment(Archi_point(0, 0, 0), Archi_point(2, 1, 0)));
    EXPECT_DOUBLE_EQ(from_segment.get_a(), 0.5);
}

TEST(LineEquation, CoincidentPointsMakeNoLine)
{
    // These two checks pin the limit: points 1e-9 apart in both x and y count as one place, while
    // 1e-8 in x alone is enough for a line.
    EXPECT_THROW(
        Archi_line_equation(Archi_point(1, 1, 0), Archi_point(1.000000001, 1.000000001, 0)),
        Bad_line);
    EXPECT_NO_THROW(Archi_line_equation(Archi_point(1, 1, 0), Archi_point(1.00000001, 1, 0)));
    // With a and b both 0 the equation describes no line, so there are no sides to tell apart.
    EXPECT_THROW(Archi_line_equation(0, 0, 1).side_of(Archi_point(0, 0, 0)), Bad_line);
}

TEST(LineEquation, SideOfIsTheSameForANegatedLine)
{
    const Archi_line_equation up(Archi_point(0, 0, 0), Archi_point(0, 3, 0));
    const Archi_line_equation right(Archi_point(0, 0, 0), Archi_point(2, 0, 0));
    // The numbers do not mean left and right of the direction: the upward line gives 1 on its
    // left, the rightward line below gives 1 on its right.
    EXPECT_EQ(up.side_of(Archi_point(-1, 5, 0)), 1);
    EXPECT_EQ(up.side_of(Archi_point(1, 5, 0)), 2);
    EXPECT_EQ(up.side_of(Archi_point(0.000000001, 5, 0)), 0);
    EXPECT_EQ(right.side_of(Archi_point(7, -1, 0)), 1);
    EXPECT_EQ(right.side_of(Archi_point(7, 1, 0)), 2);
    // Negation flips the signs of all coefficients, yet the answers must match those of the
    // original lines.
    EXPECT_EQ((-up).side_of(Archi_point(-1, 5, 0)), 1);
    EXPECT_EQ((-right).side_of(Archi_point(7, 1, 0)), 2);
}

TEST(LineEquation, ContainsAtFiveDecimals)
{
    const Archi_line_equation line(Archi_point(0, 0, 0), Archi_point(2, 1, 0));
    EXPECT_TRUE(line.contains(Archi_point(4, 2, 0)));
    // An offset of 0.000002 disappears at five decimals, while 0.0001 in the next check does not.
    EXPECT_TRUE(line.contains(Archi_point(4, 2.000002, 0)));
    EXPECT_FALSE(line.contains(Archi_point(4, 2.0001, 0)));
    // A vertical line has no slope, so here the distance in x has to decide, whatever the y.
    const Archi_line_equation vertical(Archi_point(3, 0, 0), Archi_point(3, 1, 0));
    EXPECT_TRUE(vertical.contains(Archi_point(3, 100, 0)));
    EXPECT_FALSE(vertical.contains(Archi_point(3.001, 100, 0)));
}

TEST(LineEquation, ParallelLinesDoNotCross)
{
    const Archi_line_equation a(Archi_point(0, 0, 0), Archi_point(1, 1, 0));
    const Archi_line_equation b(Archi_point(0, 2, 0), Archi_point(1, 3, 0));
    EXPECT_TRUE(a.is_parallel(b));
    EXPECT_TRUE(a.is_parallel(a));
    // This line runs the opposite way along a, so direction plays no part in being parallel.
    EXPECT_TRUE(a.is_parallel(Archi_line_equation(Archi_point(5, 5, 0), Archi_point(2, 2, 0))));
    EXPECT_FALSE(a.is_parallel(Archi_line_equation(Archi_point(0, 0, 0), Archi_point(1, 2, 0))));
    EXPECT_THROW(a.intersect(b), No_intersect_err);
    // A line shares all its points with itself, so there is no single crossing to return and this
    // throws as well.
    EXPECT_THROW(a.intersect(a), No_intersect_err);
    const Archi_line_equation c(Archi_point(0, 2, 0), Archi_point(2, 0, 0));
    EXPECT_TRUE(near_point(a.intersect(c), Archi_point(1, 1, 0)));
    // Crossed in both orders, because a vertical line cannot be solved for y and either operand
    // may be the vertical one.
    const Archi_line_equation vertical(Archi_point(3, 0, 0), Archi_point(3, 1, 0));
    EXPECT_TRUE(near_point(vertical.intersect(a), Archi_point(3, 3, 0)));
    EXPECT_TRUE(near_point(a.intersect(vertical), Archi_point(3, 3, 0)));
}

TEST(LineEquation, PerpendicularDoesNotDependOnTheCoefficientScale)
{
    const Archi_line_equation diagonal(Archi_point(0, 0, 0), Archi_point(1, 1, 0));
    // A 45-degree line has |a| = |b|, yet it is not perpendicular to itself.
    EXPECT_FALSE(diagonal.is_perpendicular(diagonal));
    EXPECT_TRUE(diagonal.is_perpendicular(
        Archi_line_equation(Archi_point(0, 0, 0), Archi_point(-1, 1, 0))));
    // The same perpendicular line through points at a different spacing.
    const Archi_line_equation slope(Archi_point(0, 0, 0), Archi_point(2, 1, 0));
    // The directions (2, 1) and (-1, 2) have the dot product -2 + 2 = 0, and so has (-2, 4) below.
    // (-2, 3) gives -4 + 3 = -1 and must be refused.
    EXPECT_TRUE(
        slope.is_perpendicular(Archi_line_equation(Archi_point(0, 0, 0), Archi_point(-1, 2, 0))));
    EXPECT_TRUE(
        slope.is_perpendicular(Archi_line_equation(Archi_point(0, 0, 0), Archi_point(-2, 4, 0))));
    EXPECT_FALSE(
        slope.is_perpendicular(Archi_line_equation(Archi_point(0, 0, 0), Archi_point(-2, 3, 0))));
    EXPECT_TRUE(
        Archi_line_equation(Archi_point(0, 0, 0), Archi_point(1, 0, 0))
            .is_perpendicular(Archi_line_equation(Archi_point(0, 0, 0), Archi_point(0, 5, 0))));
}

TEST(LineEquation, DerivedLinesAndPoints)
{
    const Archi_line_equation right(Archi_point(0, 0, 0), Archi_point(1, 0, 0));
    const Archi_line_equation across = right.perpendicular_through(Archi_point(3, 4, 0));
    EXPECT_TRUE(across.contains(Archi_point(3, 100, 0)));
    // The line is x = 3, and get_point() returns its point on the x axis, not the (3, 4) it was
    // drawn through.
    EXPECT_TRUE(near_point(across.get_point(), Archi_point(3, 0, 0)));
    const Archi_line_equation along = right.parallel_through(Archi_point(3, 4, 0));
    EXPECT_TRUE(along.contains(Archi_point(-7, 4, 0)));
    EXPECT_TRUE(near_point(along.get_point(), Archi_point(0, 4, 0)));
    // Steps back against the direction of the line: 5 - 2 = 3. The height 9 of the given point is
    // not carried over.
    EXPECT_TRUE(near_point(right.point_before(Archi_point(5, 0, 9), 2), Archi_point(3, 0, 0)));
    const Archi_line_equation up(Archi_point(0, 0, 0), Archi_point(0, 1, 0));
    EXPECT_TRUE(near_point(up.point_before(Archi_point(0, 5, 0), 2), Archi_point(0, 3, 0)));
    EXPECT_TRUE(right < up);
    EXPECT_FALSE(up < right);
}

TEST(LineEquation, CrossingWithASegmentMustLieBetweenItsEnds)
{
    const Archi_line_equation right(Archi_point(0, 0, 0), Archi_point(1, 0, 0));
    // The full lines meet at (1, 0), but this segment covers only y from 1 to 3. The next one
    // starts at y = -1 and so contains the crossing.
    EXPECT_THROW(right.intersect_segment(Archi_point(1, 1, 0), Archi_point(1, 3, 0)),
                 No_intersect_err);
    EXPECT_TRUE(near_point(right.intersect_segment(Archi_point(1, -1, 0), Archi_point(1, 3, 0)),
                           Archi_point(1, 0, 0)));
    EXPECT_THROW(right.intersect_segment(Archi_point(0, 1, 0), Archi_point(5, 1, 0)),
                 No_intersect_err);
    // A segment of no length fails earlier, as its ends define no line, hence the different
    // exception.
    EXPECT_THROW(right.intersect_segment(Archi_point(1, 1, 0), Archi_point(1, 1, 0)), Bad_line);
}

TEST(InSector, CounterclockwiseSweepWithBothBounds)
{
    const Archi_point vertex(0, 0, 0);
    const Archi_point east(1, 0, 0);
    const Archi_point north(0, 1, 0);
    // From east counterclockwise to north is a quarter turn. Swapping the arms gives the other
    // three quarters, so (-1, -1) and (1, 1) change places in the checks below.
    EXPECT_TRUE(in_sector(Archi_point(1, 1, 0), east, vertex, north));
    EXPECT_FALSE(in_sector(Archi_point(-1, -1, 0), east, vertex, north));
    EXPECT_TRUE(in_sector(Archi_point(2, 0, 0), east, vertex, north));
    EXPECT_TRUE(in_sector(Archi_point(0, 2, 0), east, vertex, north));
    EXPECT_TRUE(in_sector(Archi_point(-1, -1, 0), north, vertex, east));
    EXPECT_FALSE(in_sector(Archi_point(1, 1, 0), north, vertex, east));
    // The vertex has no direction of its own and lies in no sector, and an arm that coincides with
    // the vertex spans none.
    EXPECT_FALSE(in_sector(vertex, east, vertex, north));
    EXPECT_FALSE(in_sector(Archi_point(1, 1, 0), vertex, vertex, north));
}

} // namespace
