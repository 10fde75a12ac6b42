/*
 * Pins down how numbers are rounded to a given count of decimals, and how a three-valued axis
 * index steps. The equality and order checks build on the rounding: two values are compared after
 * both are rounded, not by their difference. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/geometry/axis.h"
#include "framework/geometry/rounding.h"

using namespace Archi_frame;

namespace
{

struct rounding_case
{
    double value;
    int places;
    double expected;
};

TEST(RoundToPlaces, RoundsHalvesUpAndLeansUpByAMillionth)
{
    // Halves go towards plus infinity, so 2.5 gives 3 but -2.5 gives -2. 0.4999995 lies within a
    // millionth of the half and still goes up to 1, while 0.4999985 falls short and gives 0.
    // Negative places round left of the point: 15 at -1 gives 20.
    const rounding_case cases[] = {
        {2.5, 0, 3.0},
        {-2.5, 0, -2.0},
        {0.4999995, 0, 1.0},
        {0.4999985, 0, 0.0},
        {1.23, -1, 0.0},
        {15.0, -1, 20.0},
        {1.2345, 3, 1.235},
        {-1.2345, 3, -1.234},
        {0.1234566, 6, 0.123457},
        {-0.0000006, 6, -0.000001},
        {-0.0000004, 6, 0.0},
        {123.456, 2, 123.46},
    };
    for (const auto& c : cases)
    {
        EXPECT_DOUBLE_EQ(round_to_places(c.value, c.places), c.expected)
            << c.value << " at " << c.places << " places";
    }
}

TEST(EqualToPlaces, ComparesTheRoundedValues)
{
    EXPECT_TRUE(equal_to_places(0.1234566, 0.1234574, 6));
    // Only 0.0000002 apart, yet they round to 0.123456 and 0.123457.
    EXPECT_FALSE(equal_to_places(0.1234564, 0.1234566, 6));
    EXPECT_TRUE(equal_to_places(1.0, 1.0000004, 6));
    EXPECT_FALSE(equal_to_places(1.0, 1.000001, 6));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(equal_to_places(nan, nan, 6));
    EXPECT_FALSE(equal_to_places(nan, 1.0, 6));
}

TEST(OrderToPlaces, ComparesTheRoundedValues)
{
    EXPECT_FALSE(greater_to_places(1.0000004, 1.0, 6));
    EXPECT_TRUE(greater_to_places(1.000001, 1.0, 6));
    EXPECT_FALSE(less_to_places(1.0, 1.0000004, 6));
    EXPECT_TRUE(less_to_places(0.999999, 1.0, 6));
}

TEST(SignOf, TreatsNearZeroAsPositive)
{
    EXPECT_EQ(sign_of(0.000000001), 1);
    EXPECT_EQ(sign_of(-0.000000001), 1);
    EXPECT_EQ(sign_of(0.0), 1);
    EXPECT_EQ(sign_of(-0.5), -1);
    EXPECT_EQ(sign_of(7.0), 1);
    // The limit lies between -0.000000001, still counted as positive, and this value.
    EXPECT_EQ(sign_of(-0.00000002), -1);
}

TEST(Axis, StepsWrapWithinTheThreeAxes)
{
    Archi_axis a = 2;
    ++a;
    EXPECT_EQ(static_cast<std::uint32_t>(a), 0u);
    --a;
    EXPECT_EQ(static_cast<std::uint32_t>(a), 2u);
    Archi_axis b = 1;
    EXPECT_EQ(static_cast<std::uint32_t>(b++), 1u);
    EXPECT_EQ(static_cast<std::uint32_t>(b), 2u);
    EXPECT_EQ(static_cast<std::uint32_t>(b--), 2u);
    EXPECT_EQ(static_cast<std::uint32_t>(b), 1u);
    // A value outside 0 to 2 steps without wrapping.
    Archi_axis other = 7;
    ++other;
    EXPECT_EQ(static_cast<std::uint32_t>(other), 8u);
}

TEST(Axis, SwapYZ)
{
    EXPECT_EQ(swap_yz_axis(0), 0u);
    EXPECT_EQ(swap_yz_axis(1), 2u);
    EXPECT_EQ(swap_yz_axis(2), 1u);
    EXPECT_EQ(swap_yz_axis(9), 2u);
}

} // namespace
