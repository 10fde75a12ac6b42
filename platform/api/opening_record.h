#pragma once

// The opening's part of the host element record (window 4, door 5): its first 360 bytes, the
// header included. An opening stands in the wall its owner GUID names, at a distance along
// the wall's reference line from the wall's begin point (the position) and at a height above
// the wall's base (the bottom level). Width and height are the library part's "A" and "B"
// once the opening is stored. The four gated values read as 0 while the gate byte is 0.

#include "platform/api/records.h"

#include <cstddef>
#include <cstdint>

namespace platform::api::element
{

inline constexpr std::size_t opening_record_size = 360;
inline constexpr std::uint32_t window_element_type = 4;
inline constexpr std::uint32_t door_element_type = 5;

struct Opening_record
{
    Element_header header;
    std::int16_t pen1 = 0;      // @104
    std::int16_t line_type = 0; // @106
    std::int16_t material = 0;  // @108
    std::int16_t fill = 0;      // @110: fill index, or minus a composite index
    std::int16_t pen2 = 0;      // @112
    std::int16_t pen3 = 0;      // @114
    std::int16_t pen4 = 0;      // @116
    std::uint8_t pad_118[7] = {};
    std::uint8_t gate = 0; // @125: 0 makes the gated values read 0
    std::uint8_t pad_126[2] = {};
    double width = 0.0;        // @128
    double bottom_level = 0.0; // @136: the lower edge above the wall's base
    double height = 0.0;       // @144
    double value_152 = 0.0;    // @152
    double gated_160 = 0.0;    // @160
    double gated_168 = 0.0;    // @168
    double gated_176 = 0.0;    // @176
    double gated_184 = 0.0;    // @184
    std::uint8_t pad_192[8] = {};
    char identifier[16] = {}; // @200: at most 15 characters and a zero
    std::uint8_t pad_216[32] = {};
    std::uint32_t libpart_index = 0; // @248
    std::uint8_t pad_252[12] = {};
    double position = 0.0; // @264: along the wall from its begin point
    Host_guid owner;       // @272: the wall
    Host_guid second;      // @288: null in a placed copy
    std::uint8_t pad_304[4] = {};
    std::uint8_t flip1 = 0; // @308
    std::uint8_t flip2 = 0; // @309
    std::uint8_t pad_310[50] = {};
};
static_assert(sizeof(Opening_record) == opening_record_size);
static_assert(offsetof(Opening_record, header) == 0);
static_assert(offsetof(Opening_record, header) + offsetof(Element_header, variation) == 4);
static_assert(offsetof(Opening_record, header) + offsetof(Element_header, index) == 8);
static_assert(offsetof(Opening_record, header) + offsetof(Element_header, guid) == 16);
static_assert(offsetof(Opening_record, header) + offsetof(Element_header, has_memo) == 76);
static_assert(offsetof(Opening_record, pen1) == 104);
static_assert(offsetof(Opening_record, line_type) == 106);
static_assert(offsetof(Opening_record, material) == 108);
static_assert(offsetof(Opening_record, fill) == 110);
static_assert(offsetof(Opening_record, pen2) == 112);
static_assert(offsetof(Opening_record, pen3) == 114);
static_assert(offsetof(Opening_record, pen4) == 116);
static_assert(offsetof(Opening_record, gate) == 125);
static_assert(offsetof(Opening_record, width) == 128);
static_assert(offsetof(Opening_record, bottom_level) == 136);
static_assert(offsetof(Opening_record, height) == 144);
static_assert(offsetof(Opening_record, value_152) == 152);
static_assert(offsetof(Opening_record, gated_160) == 160);
static_assert(offsetof(Opening_record, gated_168) == 168);
static_assert(offsetof(Opening_record, gated_176) == 176);
static_assert(offsetof(Opening_record, gated_184) == 184);
static_assert(offsetof(Opening_record, identifier) == 200);
static_assert(offsetof(Opening_record, libpart_index) == 248);
static_assert(offsetof(Opening_record, position) == 264);
static_assert(offsetof(Opening_record, owner) == 272);
static_assert(offsetof(Opening_record, second) == 288);
static_assert(offsetof(Opening_record, flip1) == 308);
static_assert(offsetof(Opening_record, flip2) == 309);

// The memo part masks of slot 116 that ask for a wall's opening lists, and where the host
// answers them: door GUIDs in the handle @208, window GUIDs in the handle @200.
inline constexpr std::uint32_t memo_part_doors = 0x10000;
inline constexpr std::uint32_t memo_part_windows = 0x20000;

} // namespace platform::api::element
