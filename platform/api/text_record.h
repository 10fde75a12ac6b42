#pragma once

// The text's part of the host element record (type 15): its first 272 bytes, the header
// included. The content travels in the memo's text handle (@96 of the memo record): the
// characters and one zero byte, the handle's size the length plus 1.

#include "platform/api/records.h"

#include <cstddef>
#include <cstdint>

namespace platform::api::element
{

inline constexpr std::size_t text_record_size = 272;

struct Text_record
{
    Element_header header;
    std::int16_t pen = 0; // @104
    std::uint8_t pad_106[2] = {};
    std::int16_t font = 0; // @108
    std::uint8_t pad_110[2] = {};
    std::uint32_t anchor = 0; // @112: 0 to 8, top left row by row to bottom right
    std::uint8_t pad_116[20] = {};
    double angle = 0.0; // @136, radians
    std::uint8_t pad_144[40] = {};
    double x = 0.0;          // @184: the anchor point
    double y = 0.0;          // @192
    double box_width = 0.0;  // @200: paper millimetres
    double box_height = 0.0; // @208
    std::uint8_t pad_216[56] = {};
};
static_assert(sizeof(Text_record) == text_record_size);
static_assert(offsetof(Text_record, pen) == 104);
static_assert(offsetof(Text_record, font) == 108);
static_assert(offsetof(Text_record, anchor) == 112);
static_assert(offsetof(Text_record, angle) == 136);
static_assert(offsetof(Text_record, x) == 184);
static_assert(offsetof(Text_record, y) == 192);
static_assert(offsetof(Text_record, box_width) == 200);
static_assert(offsetof(Text_record, box_height) == 208);

} // namespace platform::api::element
