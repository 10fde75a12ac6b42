#pragma once

// Geometric values are never compared within an epsilon: they are rounded to a fixed number of
// decimals first and the rounded values are compared exactly. Each operation names its number of
// decimals.

#include <cstdint>

namespace Archi_frame
{

// floor(v * 10^n + 0.500001) / 10^n. Halves round up (towards +infinity) for negative values
// too, and a value up to a millionth of the last kept decimal below a half still rounds up.
// A negative n rounds to tens, hundreds, ...
double round_to_places(double value, std::int32_t places);

// The rounded values are equal; false when either is not a number.
bool equal_to_places(double a, double b, std::int32_t places);
bool greater_to_places(double a, double b, std::int32_t places);
bool less_to_places(double a, double b, std::int32_t places);

// +1 for values that round to 0 at 8 decimals and for positive values, -1 for negative ones.
std::int32_t sign_of(double value);

} // namespace Archi_frame
