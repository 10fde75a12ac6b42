/*
 * Lays out the leading part of a beam's element record as a plain struct, so that code can reach
 * each value by name at the byte position the host uses. Padding arrays fill the stretches between
 * named fields, and the static checks pin the total size and the offset of every field after the
 * header. Moving or resizing a field therefore stops the build instead of shifting the data.
 */
#pragma once

// The beam's part of the host element record (type 3): its first 336 bytes, the header
// included. Attribute fields hold the attribute's index times its sign.

#include "platform/api/records.h"

#include <cstddef>
#include <cstdint>

namespace platform::api::element
{

inline constexpr std::size_t beam_record_size = 336;

struct Beam_record
{
    // Must take exactly 104 bytes, since pen1 follows it directly at @104.
    Element_header header;
    std::int16_t pen1 = 0;       // @104
    std::int16_t line_type1 = 0; // @106
    std::int16_t other = 0;      // @108: an attribute value no kind test or setter touches
    std::int16_t line_type2 = 0; // @110
    std::int16_t pen2 = 0;       // @112
    std::int16_t pen3 = 0;       // @114
    std::int16_t pen4 = 0;       // @116
    std::int16_t fill = 0;       // @118
    // The material numbers do not follow the byte order: 4, 2, 5, 1, 3 from @120 to @128. Sorting
    // them by name would swap their values.
    std::int16_t material4 = 0;  // @120
    std::int16_t material2 = 0;  // @122
    std::int16_t material5 = 0;  // @124
    std::int16_t material1 = 0;  // @126
    std::int16_t material3 = 0;  // @128
    std::int16_t line_type3 = 0; // @130
    // 132 + 60 = 192, where height starts.
    std::uint8_t pad_132[60] = {};
    double height = 0.0; // @192
    double depth = 0.0;  // @200
    std::uint8_t pad_208[16] = {};
    char identifier[16] = {}; // @224: at most 15 characters and a zero
    double begin_x = 0.0;     // @240
    double begin_y = 0.0;     // @248
    double end_x = 0.0;       // @256
    double end_y = 0.0;       // @264
    // Fills the record up to its full size: 272 + 64 = 336.
    std::uint8_t pad_272[64] = {};
};
static_assert(sizeof(Beam_record) == beam_record_size);
static_assert(offsetof(Beam_record, pen1) == 104);
static_assert(offsetof(Beam_record, line_type1) == 106);
static_assert(offsetof(Beam_record, other) == 108);
static_assert(offsetof(Beam_record, line_type2) == 110);
static_assert(offsetof(Beam_record, pen2) == 112);
static_assert(offsetof(Beam_record, pen3) == 114);
static_assert(offsetof(Beam_record, pen4) == 116);
static_assert(offsetof(Beam_record, fill) == 118);
static_assert(offsetof(Beam_record, material4) == 120);
static_assert(offsetof(Beam_record, material2) == 122);
static_assert(offsetof(Beam_record, material5) == 124);
static_assert(offsetof(Beam_record, material1) == 126);
static_assert(offsetof(Beam_record, material3) == 128);
static_assert(offsetof(Beam_record, line_type3) == 130);
static_assert(offsetof(Beam_record, height) == 192);
static_assert(offsetof(Beam_record, depth) == 200);
static_assert(offsetof(Beam_record, identifier) == 224);
static_assert(offsetof(Beam_record, begin_x) == 240);
static_assert(offsetof(Beam_record, begin_y) == 248);
static_assert(offsetof(Beam_record, end_x) == 256);
static_assert(offsetof(Beam_record, end_y) == 264);

} // namespace platform::api::element
