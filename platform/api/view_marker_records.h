#pragma once

// The part of the host element record kept by worksheet and detail markers (types 35 and 32):
// their first 1360 bytes, the header included. Each owns a drawing window of its own, named by
// the 8-byte database identifier at 1176 (as the database info record holds it at 8); the
// boundary lives in the element memo with the polygon counts block at 1216.

#include "platform/api/element_records.h"

#include <cstddef>
#include <cstdint>

namespace platform::api::element
{

inline constexpr std::size_t view_marker_record_size = 1360;

struct View_marker_record
{
    Element_header header;
    std::int16_t pen = 0;       // @104
    std::int16_t line_type = 0; // @106
    std::uint8_t pad_108[1068] = {};
    std::int16_t database_8 = 0;     // @1176
    std::int16_t database_10 = 0;    // @1178
    std::int32_t database_index = 0; // @1180
    std::uint8_t pad_1184[32] = {};
    Polygon_counts counts; // @1216
    std::uint8_t pad_1240[120] = {};
};
static_assert(sizeof(View_marker_record) == view_marker_record_size);
static_assert(offsetof(View_marker_record, pen) == 104);
static_assert(offsetof(View_marker_record, line_type) == 106);
static_assert(offsetof(View_marker_record, database_8) == 1176);
static_assert(offsetof(View_marker_record, database_10) == 1178);
static_assert(offsetof(View_marker_record, database_index) == 1180);
static_assert(offsetof(View_marker_record, counts) == 1216);

} // namespace platform::api::element
