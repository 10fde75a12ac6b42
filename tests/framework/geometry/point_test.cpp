/*
 * Fixes the numeric conventions of Archi_point and Archi_polar: rounding, tolerances, direction of
 * angles and results for degenerate input. The two types measure angles in opposite directions,
 * angle_to counterclockwise and Archi_polar clockwise, both in radians from +x. Several operations
 * use the plan coordinates alone and either drop or ignore z. The tests are independent, and many
 * values sit just inside or outside a tolerance, so small changes to them can change what is being
 * checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "expect_point.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/point.h"
#include "framework/geometry/polar.h"

using namespace Archi_frame;
using geometry_test::near_point;

namespace
{

constexpr double pi = std::numbers::pi;

TEST(Point, EqualityRoundsEachCoordinateToSixDecimals)
{
    // 1.0000004 rounds to 1.000000 and matches, while 3.000001 still differs in the sixth decimal.
    EXPECT_EQ(Archi_point(1, 2, 3), Archi_point(1.0000004, 2, 3));
    EXPECT_NE(Archi_point(1, 2, 3), Archi_point(1, 2, 3.000001));
    EXPECT_TRUE(Archi_point(1, 2, 3).equal_2d(Archi_point(1, 2, 9), 6));
    // The second argument is the number of decimals: 1.004 becomes 1.00 at two and stays 1.004 at
    // three. Height is not compared.
    EXPECT_TRUE(Archi_point(1, 2, 0).equal_2d(Archi_point(1.004, 2, 0), 2));
    EXPECT_FALSE(Archi_point(1, 2, 0).equal_2d(Archi_point(1.004, 2, 0), 3));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(Archi_point(nan, 0, 0), Archi_point(nan, 0, 0));
}

TEST(Point, AxisAccessTreatsEveryOtherCodeAsZ)
{
    Archi_point p(1, 2, 3);
    EXPECT_EQ(p.get_axis(0), 1);
    EXPECT_EQ(p.get_axis(1), 2);
    EXPECT_EQ(p.get_axis(2), 3);
    EXPECT_EQ(p.get_axis(7), 3);
    // Writing follows the same rule as reading, so code 7 changes z.
    p[7] = 9;
    p[0] = 4;
    EXPECT_EQ(p, Archi_point(4, 2, 9));
}

TEST(Point, ArithmeticIsComponentWise)
{
    const Archi_point a(1, 2, 3);
    const Archi_point b(4, -1, 0.5);
    EXPECT_EQ(a + b, Archi_point(5, 1, 3.5));
    EXPECT_EQ(a - b, Archi_point(-3, 3, 2.5));
    EXPECT_EQ(a * 2.0, Archi_point(2, 4, 6));
    EXPECT_EQ(a / 2.0, Archi_point(0.5, 1, 1.5));
    const Archi_matrix m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // The point acts as a column multiplied by the matrix rows: x = 1*1 + 2*2 + 3*3 = 14, and
    // likewise 32 and 50.
    EXPECT_EQ(a * m, Archi_point(14, 32, 50));
    Archi_point c = a;
    // All three results need the old coordinates, so none may be overwritten before the others are
    // computed.
    c *= m;
    EXPECT_EQ(c, Archi_point(14, 32, 50));
    EXPECT_EQ(a, Archi_point(1, 2, 3));
    EXPECT_TRUE(std::isinf((a / 0.0).get_x()));
}

TEST(Point, Measures)
{
    const Archi_point p(3, 4, 12);
    EXPECT_DOUBLE_EQ(p.length(), 13);
    EXPECT_DOUBLE_EQ(p.length_2d(), 5);
    EXPECT_DOUBLE_EQ(Archi_point(1, 1, 1).distance(Archi_point(4, 5, 13)), 13);
    EXPECT_DOUBLE_EQ(Archi_point(1, 1, 1).distance_2d(Archi_point(4, 5, 13)), 5);
    // The limit is strict: a distance of exactly 1.0 is not near at tolerance 1.0.
    EXPECT_FALSE(Archi_point(0, 0, 0).is_near(Archi_point(1, 0, 0), 1.0));
    EXPECT_TRUE(Archi_point(0, 0, 0).is_near(Archi_point(1, 0, 0), 1.0001));
    EXPECT_TRUE(Archi_point(0, 0, 0).is_near_2d(Archi_point(0.5, 0, 100), 1.0));
}

TEST(Point, AngleToRunsCounterclockwise)
{
    const Archi_point o(0, 0, 0);
    EXPECT_DOUBLE_EQ(o.angle_to(Archi_point(1, 0, 0)), 0);
    EXPECT_DOUBLE_EQ(o.angle_to(Archi_point(0, 1, 0)), pi / 2);
    EXPECT_DOUBLE_EQ(o.angle_to(Archi_point(-1, 0, 0)), pi);
    EXPECT_DOUBLE_EQ(o.angle_to(Archi_point(0, -1, 0)), 3 * pi / 2);
    EXPECT_DOUBLE_EQ(o.angle_to(Archi_point(1, -1, 0)), 7 * pi / 4);
    // An offset of 1e-7 still has a direction here, although point equality would round it away.
    EXPECT_DOUBLE_EQ(o.angle_to(Archi_point(0.0000001, 0, 0)), 0);
    // Points that differ only in height.
    EXPECT_DOUBLE_EQ(o.angle_to(Archi_point(0, 0, 5)), 3 * pi / 2);
}

TEST(Point, HeightBetweenIsLinearInPlanDistance)
{
    const Archi_point a(0, 0, 2);
    const Archi_point b(10, 0, 12);
    // Halfway along the plan distance of 10, the height is 2 + (12 - 2) * 5 / 10 = 7.
    EXPECT_DOUBLE_EQ(Archi_point(5, 0, 0).height_between(a, b), 7);
    EXPECT_DOUBLE_EQ(Archi_point(0, 0, 0).height_between(a, b), 2);
    // Both ends share one plan position, so there is no distance to divide by and their common
    // height is returned.
    EXPECT_DOUBLE_EQ(Archi_point(5, 0, 0).height_between(a, Archi_point(0, 0, 2)), 2);
}

TEST(Point, ZeroTestUsesMagnitudes)
{
    EXPECT_TRUE(Archi_point(0.000001, -0.000001, 0.00001).is_zero());
    EXPECT_FALSE(Archi_point(0.00002, 0, 0).is_zero());
    // Comparing signed values with the tolerance would wrongly take large negative coordinates for
    // zero.
    EXPECT_FALSE(Archi_point(-5, -5, -5).is_zero());
}

TEST(Point, UnitVectorIsZeroForLengthsRoundingToZero)
{
    // A length of 0.0000004 rounds to zero at six decimals, so the result is the zero vector and
    // not (1, 0, 0).
    EXPECT_EQ(Archi_point(0.0000004, 0, 0).unit_vector(), Archi_point(0, 0, 0));
    EXPECT_TRUE(near_point(Archi_point(3, 4, 0).unit_vector(), Archi_point(0.6, 0.8, 0)));
    EXPECT_TRUE(near_point(Archi_point(3, 4, 7).unit_vector_2d(), Archi_point(0.6, 0.8, 0)));
    // Perpendicular means a quarter turn clockwise, (x, y) to (y, -x), scaled to length 1: (3, 4)
    // gives (0.8, -0.6).
    EXPECT_TRUE(near_point(Archi_point(0, 2, 0).perpendicular(), Archi_point(1, 0, 0)));
    EXPECT_TRUE(near_point(Archi_point(3, 4, 9).perpendicular_2d(), Archi_point(0.8, -0.6, 0)));
}

TEST(Point, ProjectOntoAPlanDirection)
{
    EXPECT_TRUE(
        near_point(Archi_point(3, 4, 0).project_onto(Archi_point(0, 5, 0)), Archi_point(0, 4, 0)));
    EXPECT_TRUE(
        near_point(Archi_point(3, 4, 0).project_onto(Archi_point(10, 0, 0)), Archi_point(3, 0, 0)));
    // Neither the length nor the sign of the direction matters: -30 / 100 * -10 is again 3.
    EXPECT_TRUE(near_point(Archi_point(3, 4, 0).project_onto(Archi_point(-10, 0, 0)),
                           Archi_point(3, 0, 0)));
    EXPECT_TRUE(near_point(Archi_point(-2, 1, 0).project_onto(Archi_point(1, 0, 0)),
                           Archi_point(-2, 0, 0)));
    // A zero direction divides zero by zero, and the NaN reaches the caller instead of an
    // exception.
    EXPECT_TRUE(std::isnan(Archi_point(1, 1, 0).project_onto(Archi_point(0, 0, 0)).get_x()));
}

TEST(Point, ExtendOntoReachesThePerpendicularThroughTheTip)
{
    // The result ends where the perpendicular to the vector at its tip meets the direction: from
    // (1, 1) to (2, 0) the step (1, -1) is at right angles to (1, 1).
    EXPECT_TRUE(
        near_point(Archi_point(1, 1, 0).extend_onto(Archi_point(1, 0, 0)), Archi_point(2, 0, 0)));
    EXPECT_TRUE(
        near_point(Archi_point(0, 3, 0).extend_onto(Archi_point(0, 7, 0)), Archi_point(0, 3, 0)));
    // A purely vertical vector has no plan length, so the result is zero and its height is
    // dropped.
    EXPECT_EQ(Archi_point(0, 0, 4).extend_onto(Archi_point(1, 0, 0)), Archi_point(0, 0, 0));
}

TEST(Point, ParallelVectorsAnswerAlikeOnBothSidesOfPlusX)
{
    const Archi_point x(1, 0, 0);
    EXPECT_TRUE(x.is_parallel(Archi_point(-3, 0, 0)));
    // Just below +x a direction angle is close to 0 on one side and to 2 * pi on the other, so a
    // plain difference would call these vectors far apart. Both sides must accept 0.0004 and
    // refuse 0.0006.
    EXPECT_TRUE(x.is_parallel(Archi_point(1, -0.0004, 0)));
    EXPECT_TRUE(x.is_parallel(Archi_point(1, 0.0004, 0)));
    EXPECT_FALSE(x.is_parallel(Archi_point(1, 0.0006, 0)));
    EXPECT_FALSE(x.is_parallel(Archi_point(1, -0.0006, 0)));
    EXPECT_FALSE(x.is_parallel(Archi_point(1, 1, 0)));
}

TEST(Point, RoundReplacesEachCoordinate)
{
    Archi_point p(1.23456, -1.23456, 0.0049999);
    p.round(2);
    EXPECT_DOUBLE_EQ(p.get_x(), 1.23);
    EXPECT_DOUBLE_EQ(p.get_y(), -1.23);
    EXPECT_DOUBLE_EQ(p.get_z(), 0.0);
}

// A plan vector with the clockwise angle expected for it.
struct polar_case
{
    Archi_point point;
    double angle;
};

TEST(Polar, AnglesRunClockwiseFromPlusX)
{
    const polar_case cases[] = {
        {{1, 0, 0}, 0},          {{1, -1, 0}, pi / 4},           {{0, -1, 0}, pi / 2},
        {{-1, 0, 0}, pi},        {{-1, 1, 0}, 5 * pi / 4},       {{0, 1, 0}, 3 * pi / 2},
        {{1, 1, 0}, 7 * pi / 4}, {{0.000004, 1, 0}, 3 * pi / 2},
    };
    for (const auto& c : cases)
    {
        const Archi_polar polar(c.point);
        EXPECT_NEAR(polar.angle, c.angle, 1e-12) << c.point.get_x() << ", " << c.point.get_y();
        EXPECT_GE(polar.angle, 0.0);
        EXPECT_LT(polar.angle, 2 * pi);
        // An x of 0.000004 is treated as zero, which snaps the angle to 3 * pi / 2. The offset is
        // then lost, so this case is left out of the round trip.
        if (c.point.get_x() != 0.000004)
        {
            EXPECT_TRUE(near_point(Archi_point(polar), c.point));
        }
    }
}

TEST(Polar, NearZeroVectorsHaveAngleZero)
{
    const Archi_polar tiny(Archi_point(0.000004, 0.000004, 7));
    // The distance keeps its tiny value; only the angle is set to zero.
    EXPECT_NEAR(tiny.distance, std::sqrt(2.0) * 0.000004, 1e-15);
    EXPECT_EQ(tiny.angle, 0.0);
    EXPECT_EQ(tiny.z, 7.0);
    EXPECT_EQ(Archi_polar(Archi_point(0, 0, 5)), Archi_polar(0, 0, 5));
}

TEST(Polar, AccessScalingAndZero)
{
    Archi_polar p(2, 1, 3);
    EXPECT_EQ(p.get(0), 2);
    EXPECT_EQ(p.get(1), 1);
    EXPECT_EQ(p.get(5), 3);
    p[5] = 4;
    // Scaling applies to distance and z but leaves the angle 1 alone, since a longer vector keeps
    // its direction.
    EXPECT_EQ(p * 2.0, Archi_polar(4, 1, 8));
    p *= 0.5;
    EXPECT_EQ(p, Archi_polar(1, 1, 2));
    EXPECT_TRUE(Archi_polar(0.00001, 0, -0.00001).is_zero());
    // The tolerance allowed for distance and z does not extend to the angle.
    EXPECT_FALSE(Archi_polar(0, 1e-9, 0).is_zero());
    EXPECT_FALSE(Archi_polar(-1, 0, 0).is_zero());
    // Adding a polar offset to a point.
    EXPECT_TRUE(near_point(Archi_point(1, 1, 1) + Archi_polar(1, pi / 2, 0), Archi_point(1, 0, 1)));
}

TEST(Polar, IsBetweenIncludesBothEndsAndWrapsThroughZero)
{
    const Archi_polar down(1, 3 * pi / 2, 0);
    const Archi_polar up(1, pi / 2, 0);
    const double wrap_in[] = {0.0, pi / 2, 3 * pi / 2, 5.0};
    const double wrap_out[] = {2.0, pi};
    for (double t : wrap_in)
    {
        // The range rises from the first argument to the second, here from 3 * pi / 2 through 0 to
        // pi / 2. Thus 5.0 is inside and 2.0 outside; swapping the arguments selects the other
        // half.
        EXPECT_TRUE(Archi_polar(1, t, 0).is_between(down, up)) << t;
    }
    for (double t : wrap_out)
    {
        EXPECT_FALSE(Archi_polar(1, t, 0).is_between(down, up)) << t;
    }
    EXPECT_TRUE(Archi_polar(1, pi, 0).is_between(up, down));
    EXPECT_TRUE(Archi_polar(1, 2.0, 0).is_between(up, down));
    EXPECT_FALSE(Archi_polar(1, 0.0, 0).is_between(up, down));
    EXPECT_FALSE(Archi_polar(1, 5.0, 0).is_between(up, down));
    // The ends are compared at 5 decimals.
    EXPECT_TRUE(Archi_polar(1, pi / 2 - 0.000001, 0).is_between(up, down));
    // pi / 2 rounds to 1.57080. Taking off 0.000001 still gives 1.57080, but taking off 0.00001
    // gives 1.57079, which lies before the start.
    EXPECT_FALSE(Archi_polar(1, pi / 2 - 0.00001, 0).is_between(up, down));
}

} // namespace
