/*
 * Scales, floors and unscales doubles so that the comparisons and sign_of work on decimal-rounded
 * values. Each of them goes through round_to_places, which takes its factor from power_of_ten;
 * nothing is kept between calls.
 */
#include "framework/geometry/rounding.h"

#include <cmath>

namespace Archi_frame
{

namespace
{

// The powers 10^0 ... 10^15, every one exact (the squaring below gives the same values).
constexpr double exact_powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// 10^n by repeated squaring, so that the common powers are exact.
double power_of_ten(std::int32_t places)
{
    if (places >= 0 && places < 16)
    {
        return exact_powers[places];
    }
    if (places < 0 && places > -16)
    {
        // A single division by an exact power, so the quotient is the one place where precision is
        // lost.
        return 1.0 / exact_powers[-places];
    }
    // Widened to 64 bits before the negation, because the lowest 32-bit integer has no positive
    // counterpart.
    std::int64_t exponent = places < 0 ? -static_cast<std::int64_t>(places) : places;
    double result = 1.0;
    double base = 10.0;
    while (exponent != 0)
    {
        if ((exponent & 1) != 0)
        {
            result *= base;
        }
        base *= base;
        exponent >>= 1;
    }
    return places < 0 ? 1.0 / result : result;
}

} // namespace

double round_to_places(double value, std::int32_t places)
{
    const double scale = power_of_ten(places);
    // At 0 decimals -2.5 becomes floor(-1.999999) = -2, and 2.4 becomes floor(2.900001) = 2.
    return std::floor(value * scale + 0.500001) / scale;
}

bool equal_to_places(double a, double b, std::int32_t places)
{
    const double ra = round_to_places(a, places);
    const double rb = round_to_places(b, places);
    if (std::isnan(ra) || std::isnan(rb))
    {
        return false;
    }
    return ra == rb;
}

bool greater_to_places(double a, double b, std::int32_t places)
{
    return round_to_places(a, places) > round_to_places(b, places);
}

bool less_to_places(double a, double b, std::int32_t places)
{
    return round_to_places(a, places) < round_to_places(b, places);
}

std::int32_t sign_of(double value)
{
    // Zero has to be settled first, as the division below would turn it into 0/0.
    if (round_to_places(value, 8) == 0.0)
    {
        return 1;
    }
    return static_cast<std::int32_t>(round_to_places(std::fabs(value) / value, 0));
}

} // namespace Archi_frame
