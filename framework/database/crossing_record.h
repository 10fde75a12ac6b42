#pragma once

// The hatch cutter's crossing records and the order it sorts them in.

#include <cstdint>

namespace Archi_frame
{

struct Archi_crossing_record
{
    std::int32_t key_a = 0;
    std::int32_t key_b = 0;
    double position = 0.0;
    std::int32_t key_c = 0;
};

// A strict weak ordering: by key B, then by the position rounded to 6 decimals (positions that
// round alike count as equal, so near-equal positions cannot form a cycle), then by key A,
// then by key C descending. Positions that are not numbers come after every number.
bool crossing_record_less(const Archi_crossing_record& a, const Archi_crossing_record& b);

} // namespace Archi_frame
