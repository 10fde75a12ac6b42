/*
 * Checks the geometry of an edge that is given by two end points and a signed sweep angle, where
 * zero means a straight line. Positive angles run counterclockwise from start to end, and centre,
 * radius, length, area and directions all follow from those three values. Most tests use two arcs
 * of the unit circle with the same ends, quarter and major, so the expected numbers can be read
 * off the circle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "expect_point.h"
#include "framework/geometry/arc_edge.h"
#include "framework/geometry/matrix.h"

using namespace Archi_frame;
using geometry_test::near_box;
using geometry_test::near_point;

namespace
{

constexpr double pi = std::numbers::pi;
// About 0.70711, both coordinates of the unit circle's point at 45 degrees.
const double r2 = std::sqrt(0.5);

// Edges lie in the plane z = 0, and the angle is in radians.
Archi_arc_edge edge(double x1, double y1, double x2, double y2, double angle)
{
    return Archi_arc_edge(Archi_point(x1, y1, 0), Archi_point(x2, y2, 0), angle);
}

// The quarter circle about the origin from +x to +y, counterclockwise.
const Archi_arc_edge quarter = edge(1, 0, 0, 1, pi / 2);
// The rest of the same circle from +x to +y, clockwise through -y and -x.
const Archi_arc_edge major = edge(1, 0, 0, 1, -3 * pi / 2);

struct centre_case
{
    double angle;
    Archi_point centre;
    double radius;
};

TEST(ArcEdge, CentreAndRadiusFollowTheSignOfTheAngle)
{
    // The ends are 2 apart, so the radius is 1 / sin(angle / 2), the square root of 2 for a
    // quarter turn. The centre lies left of travel for a positive angle below a half turn, on the
    // chord at a half turn, and on the right beyond it. 3.14159 is close enough to a half turn to
    // fall within the tolerance.
    const centre_case cases[] = {
        {pi / 2, {0, 1, 0}, std::sqrt(2.0)},
        {-pi / 2, {0, -1, 0}, std::sqrt(2.0)},
        {pi, {0, 0, 0}, 1},
        {-pi, {0, 0, 0}, 1},
        {3.14159, {0, 0, 0}, 1},
        {3 * pi / 2, {0, -1, 0}, std::sqrt(2.0)},
    };
    for (const auto& c : cases)
    {
        const Archi_arc_edge e = edge(-1, 0, 1, 0, c.angle);
        EXPECT_TRUE(near_point(e.get_centre(), c.centre, 1e-5)) << c.angle;
        EXPECT_NEAR(e.radius(true), c.radius, 1e-5) << c.angle;
    }
    // With false the radius carries the sign of the angle, with true it is the plain size.
    EXPECT_LT(edge(-1, 0, 1, 0, -pi / 2).radius(false), 0);
    EXPECT_GT(edge(-1, 0, 1, 0, -pi / 2).radius(true), 0);
}

TEST(ArcEdge, WholeTurnsAndTinyAnglesAreStraight)
{
    // Whole turns reduce to zero, and angles below about 5e-7 are taken as zero. A straight edge
    // then has radius 0 and the middle of its chord as centre, so callers need no special case to
    // ask for them.
    const double straight_angles[] = {0, 2 * pi, -2 * pi, 4 * pi, 4.98e-7, -4.98e-7};
    for (double angle : straight_angles)
    {
        const Archi_arc_edge e = edge(0, 0, 2, 0, angle);
        EXPECT_TRUE(e.is_straight()) << angle;
        EXPECT_EQ(e.radius(true), 0) << angle;
        EXPECT_DOUBLE_EQ(e.length(), 2) << angle;
        EXPECT_EQ(e.get_centre(), Archi_point(1, 0, 0)) << angle;
        EXPECT_EQ(e.bulge_area(), 0) << angle;
    }
    // The limit itself already counts as an arc.
    EXPECT_TRUE(edge(0, 0, 2, 0, 5e-7).is_arc());
    // A straight edge counts as positive.
    EXPECT_TRUE(edge(0, 0, 2, 0, 2 * pi).is_positive());
    EXPECT_TRUE(edge(0, 0, 2, 0, -0.1).is_negative());
}

TEST(ArcEdge, ArcOfATinyAngleBehavesLikeItsChord)
{
    // The radius is about 2 million here, so a method that subtracts large, nearly equal numbers
    // would lose its digits. The arc leaves its chord by just 1 * tan(1e-6 / 4) = 2.5e-7, the
    // depth used for the point below.
    const Archi_arc_edge e = edge(-1, 0, 1, 0, 1e-6);
    ASSERT_TRUE(e.is_arc());
    EXPECT_NEAR(e.length(), 2, 1e-9);
    EXPECT_NEAR(e.bulge_area(), 0, 1e-6);
    EXPECT_TRUE(near_box(e.get_bounds(), Archi_point(-1, -1e-6, 0), Archi_point(1, 0, 0), 1e-6));
    EXPECT_TRUE(e.contains(Archi_point(0, -0.00000025, 0), false, 5));
    EXPECT_TRUE(near_point(e.tangent_vector(true), Archi_point(1, 0, 0), 1e-6));
}

TEST(ArcEdge, LengthIsTheArcLength)
{
    // Radius times the size of the angle. The sign of the angle does not make a length negative.
    EXPECT_NEAR(quarter.length(), pi / 2, 1e-12);
    EXPECT_NEAR(major.length(), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(edge(1, 0, -1, 0, pi).length(), pi, 1e-12);
    EXPECT_NEAR(quarter.chord().length(), std::sqrt(2.0), 1e-12);
}

TEST(ArcEdge, BoundsReachTheExtremesOnTheArc)
{
    EXPECT_TRUE(near_box(quarter.get_bounds(), Archi_point(0, 0, 0), Archi_point(1, 1, 0)));
    EXPECT_TRUE(
        near_box(edge(1, 0, -1, 0, pi).get_bounds(), Archi_point(-1, 0, 0), Archi_point(1, 1, 0)));
    // The ends alone would give the box from (0, 0) to (1, 1). The clockwise way round also passes
    // (0, -1) and (-1, 0), which push it out to -1 on both axes.
    EXPECT_TRUE(near_box(major.get_bounds(), Archi_point(-1, -1, 0), Archi_point(1, 1, 0)));
    // The corners of a straight edge's box are its start and end as given, not sorted into lowest
    // and highest.
    const Archi_box straight = edge(1, 1, 0, 0, 0).get_bounds();
    EXPECT_EQ(straight.get_first(), Archi_point(1, 1, 0));
    EXPECT_EQ(straight.get_second(), Archi_point(0, 0, 0));
}

// The point is judged by its direction from the centre, whatever its distance: (5, 5) lies in the
// quarter's sweep though far off the circle. Both end directions count as inside.
TEST(ArcEdge, SweepDependsOnDirectionOnly)
{
    EXPECT_TRUE(quarter.in_sweep(Archi_point(1, 0, 0)));
    EXPECT_TRUE(quarter.in_sweep(Archi_point(0, 1, 0)));
    EXPECT_TRUE(quarter.in_sweep(Archi_point(5, 5, 0)));
    EXPECT_FALSE(quarter.in_sweep(Archi_point(-1, -1, 0)));
    EXPECT_FALSE(quarter.in_sweep(Archi_point(1, -0.1, 0)));
    EXPECT_TRUE(major.in_sweep(Archi_point(-1, -1, 0)));
    EXPECT_FALSE(major.in_sweep(Archi_point(5, 5, 0)));
}

TEST(ArcEdge, Contains)
{
    EXPECT_TRUE(quarter.contains(Archi_point(r2, r2, 0), false, 5));
    // The point is about 1.00013 from the centre, which is off the circle at 5 decimals and on it
    // at 3.
    EXPECT_FALSE(quarter.contains(Archi_point(0.7072, 0.7072, 0), false, 5));
    EXPECT_TRUE(quarter.contains(Archi_point(0.7072, 0.7072, 0), false, 3));
    EXPECT_FALSE(quarter.contains(Archi_point(-r2, -r2, 0), false, 5));
    // The flag decides whether the two ends belong to the edge.
    EXPECT_FALSE(quarter.contains(Archi_point(1, 0, 0), false, 5));
    EXPECT_TRUE(quarter.contains(Archi_point(1, 0, 0), true, 5));
    // Straight edges always use 5 decimals.
    const Archi_arc_edge straight = edge(0, 0, 10, 0, 0);
    for (int precision : {2, 9})
    {
        EXPECT_FALSE(straight.contains(Archi_point(5, 0.00001, 0), false, precision));
        EXPECT_TRUE(straight.contains(Archi_point(5, 0.000004, 0), false, precision));
    }
}

TEST(ArcEdge, BulgeContainsTheAreaBetweenArcAndChord)
{
    // The bulge is the upper half disc. Points on the chord or on the arc count as inside, while
    // the ends again depend on the flag.
    const Archi_arc_edge half = edge(1, 0, -1, 0, pi);
    EXPECT_TRUE(half.bulge_contains(Archi_point(0, 0.5, 0), false));
    EXPECT_TRUE(half.bulge_contains(Archi_point(0, 0, 0), false));
    EXPECT_TRUE(half.bulge_contains(Archi_point(0, 1, 0), false));
    EXPECT_FALSE(half.bulge_contains(Archi_point(0, -0.5, 0), false));
    EXPECT_FALSE(half.bulge_contains(Archi_point(0, 1.1, 0), false));
    EXPECT_FALSE(half.bulge_contains(Archi_point(1, 0, 0), false));
    EXPECT_TRUE(half.bulge_contains(Archi_point(1, 0, 0), true));
    // The mirrored arc bulges to the other side.
    const Archi_arc_edge mirrored = edge(1, 0, -1, 0, -pi);
    EXPECT_TRUE(mirrored.bulge_contains(Archi_point(0, -0.5, 0), false));
    EXPECT_FALSE(mirrored.bulge_contains(Archi_point(0, 0.5, 0), false));
    // The major arc's bulge holds the centre.
    EXPECT_TRUE(major.bulge_contains(Archi_point(0, 0, 0), false));
    // This point lies within the circle but beyond the chord, where x + y is greater than 1, so it
    // belongs to the quarter's bulge instead.
    EXPECT_FALSE(major.bulge_contains(Archi_point(0.6, 0.6, 0), false));
    EXPECT_TRUE(edge(0, 0, 2, 0, 0).bulge_contains(Archi_point(1, 0, 0), false));
}

// The area is r * r / 2 * (a - sin a) with a the size of the angle, and is positive for either
// direction. For the quarter that is (pi / 2 - 1) / 2, and for the major arc the sine is -1, which
// adds the 0.5. The last edge has radius 0.5.
TEST(ArcEdge, BulgeArea)
{
    EXPECT_NEAR(edge(1, 0, -1, 0, pi).bulge_area(), pi / 2, 1e-12);
    EXPECT_NEAR(quarter.bulge_area(), pi / 4 - 0.5, 1e-12);
    EXPECT_NEAR(major.bulge_area(), 3 * pi / 4 + 0.5, 1e-12);
    EXPECT_NEAR(edge(0, 0, 1, 0, -pi).bulge_area(), pi / 8, 1e-12);
}

// True asks for the start and false for the end. The normal is the tangent turned a quarter
// clockwise, to the right of travel, so it points away from the centre on a counterclockwise arc
// and towards it on a clockwise one.
TEST(ArcEdge, TangentsAndNormalsFollowTheDirectionOfTravel)
{
    EXPECT_TRUE(near_point(quarter.tangent_vector(true), Archi_point(0, 1, 0)));
    EXPECT_TRUE(near_point(quarter.tangent_vector(false), Archi_point(-1, 0, 0)));
    EXPECT_TRUE(near_point(quarter.normal_vector(true), Archi_point(1, 0, 0)));
    EXPECT_TRUE(near_point(quarter.normal_vector(Archi_point(r2, r2, 0)), Archi_point(r2, r2, 0)));
    EXPECT_TRUE(near_point(major.tangent_vector(true), Archi_point(0, -1, 0)));
    EXPECT_TRUE(near_point(major.normal_vector(true), Archi_point(-1, 0, 0)));
    EXPECT_TRUE(near_point(major.tangent_vector(false), Archi_point(1, 0, 0)));
    const Archi_arc_edge straight = edge(0, 0, 3, 4, 0);
    EXPECT_TRUE(near_point(straight.tangent_vector(true), Archi_point(0.6, 0.8, 0)));
    EXPECT_TRUE(near_point(straight.normal_vector(false), Archi_point(0.8, -0.6, 0)));
}

TEST(ArcEdge, SettingTheAngle)
{
    Archi_arc_edge e = edge(-1, 0, 1, 0, 0);
    // Angles beyond a whole turn are reduced by one turn and keep their sign: 7 becomes about
    // 0.717 and -7 about -0.717.
    e.set_angle(7);
    EXPECT_NEAR(e.get_angle(), 7 - 2 * pi, 1e-15);
    e.set_angle(-7);
    EXPECT_NEAR(e.get_angle(), -(7 - 2 * pi), 1e-15);
    // Two arcs of this radius join the ends. The shorter is chosen, 2 * asin(1 / sqrt(2)) = pi /
    // 2, and the sign of the radius gives the direction.
    e.set_radius(std::sqrt(2.0));
    EXPECT_NEAR(e.get_angle(), pi / 2, 1e-12);
    e.set_radius(-std::sqrt(2.0));
    EXPECT_NEAR(e.get_angle(), -pi / 2, 1e-12);
    // No circle of radius 0.5 passes through ends 2 apart: the angle stays.
    e.set_radius(0.5);
    EXPECT_NEAR(e.get_angle(), -pi / 2, 1e-12);
    e.set_radius(0);
    EXPECT_TRUE(e.is_straight());
}

TEST(ArcEdge, SweepsAboutAPoint)
{
    const Archi_point o(0, 0, 0);
    EXPECT_NEAR(quarter.angle_about(o, 2), pi / 2, 1e-12);
    EXPECT_NEAR(major.angle_about(o, 2), -3 * pi / 2, 1e-12);
    EXPECT_NEAR(quarter.angle_about(o, 1), 3 * pi / 2, 1e-12);
    // Both points lie in the same direction from o. Counterclockwise that is a whole turn and
    // clockwise it is zero, so the two functions do not mirror each other in this case.
    EXPECT_NEAR(counterclockwise_sweep(o, Archi_point(1, 0, 0), Archi_point(2, 0, 0)), 2 * pi,
                1e-15);
    EXPECT_EQ(clockwise_sweep(o, Archi_point(1, 0, 0), Archi_point(2, 0, 0)), 0);
    Archi_arc_edge e = edge(1, 0, 0, 1, 0);
    // Mode 0 leaves the angle as it is, here 0 and further down pi / 2.
    e.set_angle_about(o, 0);
    EXPECT_EQ(e.get_angle(), 0);
    e.set_angle_about(o, 1);
    EXPECT_NEAR(e.get_angle(), -3 * pi / 2, 1e-12);
    e.set_angle_about(o, 2);
    EXPECT_NEAR(e.get_angle(), pi / 2, 1e-12);
    e.set_angle_about(o, 0);
    EXPECT_NEAR(e.get_angle(), pi / 2, 1e-12);
}

TEST(ArcEdge, PieceAngleIsSignedInTheEdgeDirection)
{
    const Archi_point p30(std::cos(pi / 6), std::sin(pi / 6), 0);
    const Archi_point p60(std::cos(pi / 3), std::sin(pi / 3), 0);
    // The piece from 30 to 60 degrees spans pi / 6, whichever point is named first. The sign comes
    // from the edge, so the major arc gives a negative piece.
    EXPECT_NEAR(quarter.piece_angle(p30, p60), pi / 6, 1e-9);
    EXPECT_NEAR(quarter.piece_angle(p60, p30), pi / 6, 1e-9);
    EXPECT_NEAR(major.piece_angle(Archi_point(0, -1, 0), Archi_point(-1, 0, 0)), -pi / 2, 1e-9);
    // A point outside the sweep gives 0, and so does a straight edge. A caller cannot tell the two
    // apart by the result.
    EXPECT_EQ(quarter.piece_angle(p30, Archi_point(-1, -1, 0)), 0);
    EXPECT_EQ(edge(0, 0, 4, 0, 0).piece_angle(Archi_point(1, 0, 0), Archi_point(2, 0, 0)), 0);
}

TEST(ArcEdge, EqualityAndParallel)
{
    EXPECT_EQ(quarter, edge(0, 1, 1, 0, pi / 2));
    // Angles are compared with a tolerance, and a difference of 4e-7 is still equal.
    EXPECT_EQ(quarter, edge(1, 0, 0, 1, pi / 2 + 0.0000004));
    EXPECT_NE(quarter, edge(1, 0, 0, 1, -pi / 2));
    // Arcs are parallel here because they share a centre. An arc and a straight edge are not, and
    // straight edges may run in opposite directions.
    EXPECT_TRUE(quarter.is_parallel(major));
    EXPECT_FALSE(quarter.is_parallel(edge(1, 0, 0, 1, 0)));
    EXPECT_TRUE(edge(0, 0, 1, 0, 0).is_parallel(edge(5, 5, 0, 5, 0)));
    EXPECT_FALSE(edge(0, 0, 1, 0, 0).is_parallel(edge(0, 0, 1, 1, 0)));
}

TEST(ArcEdge, TransformsKeepTheAngleAndReverseNegatesIt)
{
    const Archi_arc_edge moved = quarter + Archi_point(1, 1, 0);
    EXPECT_EQ(moved.get_start(), Archi_point(2, 1, 0));
    EXPECT_EQ(moved.get_angle(), quarter.get_angle());
    EXPECT_TRUE(near_point(moved.get_centre(), Archi_point(1, 1, 0)));
    const Archi_arc_edge turned = quarter * Archi_matrix::rotation(pi / 2);
    EXPECT_EQ(turned.get_angle(), quarter.get_angle());
    // The end goes from (0, 1) to (1, 0), so a positive rotation angle turns clockwise in this
    // matrix convention.
    EXPECT_TRUE(near_point(turned.get_end(), Archi_point(1, 0, 0)));
    Archi_arc_edge back = quarter;
    back.reverse();
    EXPECT_EQ(back.get_start(), Archi_point(0, 1, 0));
    EXPECT_EQ(back.get_angle(), -pi / 2);
    // Swapping the ends and negating the angle describe the same curve, so the centre must not
    // move.
    EXPECT_TRUE(near_point(back.get_centre(), Archi_point(0, 0, 0)));
    Archi_arc_edge rounded = edge(1.23456, 0, 0, 1, 1.23456);
    // The angle is rounded along with the coordinates, so the arc may change its shape slightly.
    rounded.round(2);
    EXPECT_DOUBLE_EQ(rounded.get_start().get_x(), 1.23);
    EXPECT_DOUBLE_EQ(rounded.get_angle(), 1.23);
    Archi_arc_edge from_segment = quarter;
    // Assigning a plain segment replaces the ends and makes the edge straight.
    from_segment = Archi_segment(Archi_point(0, 0, 0), Archi_point(1, 0, 0));
    EXPECT_EQ(from_segment.get_angle(), 0);
}

TEST(ArcEdge, PointOrderRunsFromTheStartInTheDirectionOfTravel)
{
    const Archi_point mid(r2, r2, 0);
    std::vector<Archi_point> points = {Archi_point(0, 1, 0), Archi_point(1, 0, 0), mid};
    // The start of a counterclockwise arc sorts last, in line with its direction counting as a
    // whole turn. On the clockwise arc below it counts as zero and comes first.
    std::sort(points.begin(), points.end(), Archi_arc_edge::point_order(quarter));
    EXPECT_EQ(points[0], mid);
    EXPECT_EQ(points[1], Archi_point(0, 1, 0));
    EXPECT_EQ(points[2], Archi_point(1, 0, 0));

    std::vector<Archi_point> around = {Archi_point(-1, 0, 0), Archi_point(0, 1, 0),
                                       Archi_point(0, -1, 0), Archi_point(1, 0, 0)};
    std::sort(around.begin(), around.end(), Archi_arc_edge::point_order(major));
    EXPECT_EQ(around[0], Archi_point(1, 0, 0));
    EXPECT_EQ(around[1], Archi_point(0, -1, 0));
    EXPECT_EQ(around[2], Archi_point(-1, 0, 0));
    EXPECT_EQ(around[3], Archi_point(0, 1, 0));

    std::vector<Archi_point> line = {Archi_point(3, 0, 0), Archi_point(1, 0, 0),
                                     Archi_point(2, 0, 0)};
    // On a straight edge the order is by distance from the start.
    std::sort(line.begin(), line.end(), Archi_arc_edge::point_order(edge(0, 0, 4, 0, 0)));
    EXPECT_EQ(line[0], Archi_point(1, 0, 0));
    EXPECT_EQ(line[2], Archi_point(3, 0, 0));
}

} // namespace
