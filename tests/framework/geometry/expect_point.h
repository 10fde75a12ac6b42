/*
 * Compares points and boxes one coordinate at a time and returns a gtest assertion result, so a
 * failed EXPECT_TRUE prints the values involved. The box check runs the point check on each corner
 * in turn and puts the name of the failing corner before its message.
 */
#pragma once

// Comparison helpers for the geometry tests: coordinates are compared within a small absolute
// tolerance, so results that are exact up to floating-point error can be checked.

#include <gtest/gtest.h>

#include <string>

#include "framework/geometry/box.h"
#include "framework/geometry/point.h"

namespace geometry_test
{

constexpr double tight = 1e-9;

inline ::testing::AssertionResult near_point(const Archi_frame::Archi_point& actual,
                                             const Archi_frame::Archi_point& expected,
                                             double tolerance = tight)
{
    for (std::uint32_t axis = 0; axis < 3; ++axis)
    {
        const double a = actual.get_axis(axis);
        const double e = expected.get_axis(axis);
        // Written as a negated <= so that NaN fails: comparisons with NaN are false, and a plain >
        // test would let it pass. Two equal infinities fail as well, since their difference is
        // NaN.
        if (!(std::abs(a - e) <= tolerance))
        {
            return ::testing::AssertionFailure()
                   << "(" << actual.get_x() << ", " << actual.get_y() << ", " << actual.get_z()
                   << ") is not (" << expected.get_x() << ", " << expected.get_y() << ", "
                   << expected.get_z() << ") within " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

// Corner order matters: first is held against get_first() alone and second against get_second()
// alone.
inline ::testing::AssertionResult near_box(const Archi_frame::Archi_box& actual,
                                           const Archi_frame::Archi_point& first,
                                           const Archi_frame::Archi_point& second,
                                           double tolerance = tight)
{
    ::testing::AssertionResult a = near_point(actual.get_first(), first, tolerance);
    if (!a)
    {
        return ::testing::AssertionFailure() << "first corner: " << a.message();
    }
    ::testing::AssertionResult b = near_point(actual.get_second(), second, tolerance);
    if (!b)
    {
        return ::testing::AssertionFailure() << "second corner: " << b.message();
    }
    return ::testing::AssertionSuccess();
}

} // namespace geometry_test
