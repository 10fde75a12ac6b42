#include "framework/database/crossing_record.h"

#include <cmath>

namespace Archi_frame
{

namespace
{

// The system's rounding of positions: 6 decimals, halves away from zero.
double rounded_position(double position)
{
    return std::round(position * 1e6);
}

} // namespace

bool crossing_record_less(const Archi_crossing_record& a, const Archi_crossing_record& b)
{
    if (a.key_b != b.key_b)
        return a.key_b < b.key_b;
    const double pa = rounded_position(a.position);
    const double pb = rounded_position(b.position);
    // A position that is not a number compares with nothing: such records come after every
    // numbered one of their key B and count as equal in position among themselves.
    const bool nan_a = std::isnan(pa), nan_b = std::isnan(pb);
    if (nan_a != nan_b)
        return nan_b;
    if (!nan_a && pa != pb)
        return pa < pb;
    if (a.key_a != b.key_a)
        return a.key_a < b.key_a;
    return a.key_c > b.key_c;
}

} // namespace Archi_frame
