#pragma once

// The column's part of the host element record (type 2): its first 328 bytes, the header
// included. Attribute fields hold the attribute's index times its sign (a composite's value is
// negative), so each fill field holds a fill or a composite.

#include "platform/api/records.h"

#include <cstddef>
#include <cstdint>

namespace platform::api::element
{

inline constexpr std::size_t column_record_size = 328;

struct Column_record
{
    Element_header header;
    std::int16_t pen1 = 0;  // @104
    std::int16_t fill1 = 0; // @106: fill index, or minus a composite index
    std::int16_t pen2 = 0;  // @108
    std::int16_t pen3 = 0;  // @110
    std::int16_t pen4 = 0;  // @112
    std::int16_t fill2 = 0; // @114
    std::int16_t pen5 = 0;  // @116
    std::int16_t pen6 = 0;  // @118
    std::uint8_t pad_120[2] = {};
    std::int16_t line_type = 0; // @122
    std::int16_t material = 0;  // @124
    std::uint8_t pad_126[18] = {};
    double depth = 0.0; // @144
    double width = 0.0; // @152
    std::uint8_t pad_160[8] = {};
    double height = 0.0; // @168
    std::uint8_t pad_176[8] = {};
    char identifier[16] = {}; // @184: at most 15 characters and a zero
    std::uint8_t pad_200[40] = {};
    double x = 0.0; // @240
    double y = 0.0; // @248
    std::uint8_t pad_256[72] = {};
};
static_assert(sizeof(Column_record) == column_record_size);
static_assert(offsetof(Column_record, pen1) == 104);
static_assert(offsetof(Column_record, fill1) == 106);
static_assert(offsetof(Column_record, pen2) == 108);
static_assert(offsetof(Column_record, pen3) == 110);
static_assert(offsetof(Column_record, pen4) == 112);
static_assert(offsetof(Column_record, fill2) == 114);
static_assert(offsetof(Column_record, pen5) == 116);
static_assert(offsetof(Column_record, pen6) == 118);
static_assert(offsetof(Column_record, line_type) == 122);
static_assert(offsetof(Column_record, material) == 124);
static_assert(offsetof(Column_record, depth) == 144);
static_assert(offsetof(Column_record, width) == 152);
static_assert(offsetof(Column_record, height) == 168);
static_assert(offsetof(Column_record, identifier) == 184);
static_assert(offsetof(Column_record, x) == 240);
static_assert(offsetof(Column_record, y) == 248);

} // namespace platform::api::element
