#pragma once

// The plan coordinates the geometry works with. Its comparisons round to 6 decimals of a metre,
// and a double holds 15 to 16 significant digits, so coordinates up to this magnitude keep
// them; projected survey coordinates (up to about 10^7 m) lie well inside. A host polygon
// record with a coordinate beyond it, or one that is not finite, is refused with
// Archi_except_geo when it is read.

namespace Archi_frame
{

inline constexpr double geometry_working_range = 1e9;

// |x| and |y| within the working range (false for NaN).
inline bool within_working_range(double x, double y)
{
    return x >= -geometry_working_range && x <= geometry_working_range &&
           y >= -geometry_working_range && y <= geometry_working_range;
}

} // namespace Archi_frame
