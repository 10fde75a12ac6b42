/*
 * Tests a point that also carries an angle and a vertex id. Copies and in-place operators keep
 * both, while operators that make a new point, and assignments from a plain or polar point, reset
 * them to 0.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "expect_point.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/path_point.h"
#include "framework/geometry/polar.h"

using namespace Archi_frame;
using geometry_test::near_point;

namespace
{

constexpr double pi = std::numbers::pi;

TEST(PathPoint, AngleIsStoredReducedKeepingItsSign)
{
    // Whole turns are removed without changing the sign: -5 * pi / 2 plus 2 * pi gives -pi / 2,
    // not 3 * pi / 2.
    const double cases[][2] = {
        {2 * pi, 0}, {3 * pi, pi}, {-pi / 2, -pi / 2}, {-5 * pi / 2, -pi / 2}, {0.5, 0.5}};
    for (const auto& c : cases)
    {
        Archi_path_point p(0, 0, 0, c[0]);
        EXPECT_NEAR(p.get_angle(), c[1], 1e-12) << c[0];
        // The setter has to reduce the angle just as the constructor does.
        p.set_angle(c[0]);
        EXPECT_NEAR(p.get_angle(), c[1], 1e-12) << c[0];
    }
}

TEST(PathPoint, EqualityRoundsAnglesToSixDecimals)
{
    const Archi_path_point a(1, 2, 3, 0.1234564);
    // Both angles round to 0.123456. The next pair lies 0.0000011 apart, too far to round to the
    // same value.
    EXPECT_EQ(a, Archi_path_point(1, 2, 3, 0.1234559));
    EXPECT_NE(Archi_path_point(1, 2, 3, 0.1234565), Archi_path_point(1, 2, 3, 0.1234554));
    EXPECT_NE(a, Archi_path_point(1, 2, 3.00001, 0.1234564));
    // Against a plain point only the point counts.
    EXPECT_TRUE(a == Archi_point(1, 2, 3));
}

TEST(PathPoint, VertexIdSurvivesCopiesAndInPlaceOperators)
{
    Archi_path_point p(Archi_point(1, 2, 3), 0.5, 7);
    const Archi_path_point copy(p);
    EXPECT_EQ(copy.get_vertex_id(), 7u);
    EXPECT_EQ(copy.get_angle(), 0.5);
    Archi_path_point assigned;
    assigned = p;
    EXPECT_EQ(assigned.get_vertex_id(), 7u);

    p += Archi_point(1, 0, 0);
    p -= Archi_point(0, 1, 0);
    p *= 2.0;
    p /= 2.0;
    p *= Archi_matrix::rotation(0);
    EXPECT_EQ(p.get_vertex_id(), 7u);
    EXPECT_EQ(p.get_angle(), 0.5);
    // Traced through: (1, 2, 3) moves to (2, 2, 3), then to (2, 1, 3). Doubling and halving cancel
    // out, and a rotation by 0 changes nothing.
    EXPECT_TRUE(near_point(p, Archi_point(2, 1, 3)));
}

TEST(PathPoint, NewPointsFromOperatorsAreStraightAndUnnumbered)
{
    const Archi_path_point p(Archi_point(1, 2, 3), 0.5, 7);
    const Archi_path_point results[] = {
        p + Archi_point(1, 1, 1),       p - Archi_point(1, 1, 1), p * 2.0, p / 2.0,
        p * Archi_matrix::rotation(pi), p + Archi_polar(1, 0, 0)};
    for (const auto& r : results)
    {
        EXPECT_EQ(r.get_vertex_id(), 0u);
        EXPECT_EQ(r.get_angle(), 0.0);
    }
    EXPECT_EQ(p + Archi_point(1, 1, 1), Archi_path_point(2, 3, 4, 0));
    // Half a turn negates x and y and leaves the height alone.
    EXPECT_TRUE(near_point(p * Archi_matrix::rotation(pi), Archi_point(-1, -2, 3)));
    EXPECT_TRUE(near_point(p + Archi_polar(1, 0, 0), Archi_point(2, 2, 3)));

    Archi_path_point q(Archi_point(1, 2, 3), 0.5, 7);
    q = Archi_point(4, 5, 6);
    EXPECT_EQ(q.get_vertex_id(), 0u);
    EXPECT_EQ(q.get_angle(), 0.0);
    // Sets an angle and an id again, so the polar assignment that follows has something to clear.
    q = Archi_path_point(Archi_point(0, 0, 0), 1.0, 9);
    q = Archi_polar(2, pi / 2, 1);
    // A quarter turn clockwise at distance 2 points down the y axis, and the third polar value
    // becomes the height.
    EXPECT_TRUE(near_point(q, Archi_point(0, -2, 1)));
    EXPECT_EQ(q.get_vertex_id(), 0u);
}

} // namespace
