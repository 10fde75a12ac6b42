#pragma once

// The parts of the host element record kept by the roof (type 9) and the hatch (type 18): their
// first 336 and 504 bytes, the header included. Attribute fields hold the attribute's index
// times its sign (a composite's value is negative). Each keeps its outline in the element memo,
// with the polygon counts block in the record; a roof's memo also carries a handle of 16-byte
// records (@48 of the memo record) that only the host reads.

#include "platform/api/element_records.h"

#include <cstddef>
#include <cstdint>

namespace platform::api::element
{

inline constexpr std::size_t roof_record_size = 336;
inline constexpr std::size_t hatch_record_size = 504;
inline constexpr std::size_t roof_extra_record_size = 16;

struct Roof_record
{
    Element_header header;
    std::int16_t pen1 = 0;      // @104
    std::int16_t line_type = 0; // @106
    std::int16_t fill = 0;      // @108: fill index, or minus a composite index
    std::int16_t pen2 = 0;      // @110
    std::int16_t pen3 = 0;      // @112
    std::int16_t pen4 = 0;      // @114
    std::uint8_t pad_116[2] = {};
    std::int16_t material1 = 0; // @118
    std::int16_t material2 = 0; // @120
    std::int16_t material3 = 0; // @122
    std::uint8_t pad_124[4] = {};
    double level = 0.0;         // @128: of the pivot line, above the roof's story
    double height_offset = 0.0; // @136: added to every height of the plane
    double angle = 0.0;         // @144: slope, radians
    char identifier[16] = {};   // @152: at most 15 characters and a zero
    std::uint8_t pad_168[48] = {};
    Polygon_counts counts;      // @216
    double pivot_start_x = 0.0; // @240
    double pivot_start_y = 0.0; // @248
    double pivot_end_x = 0.0;   // @256
    double pivot_end_y = 0.0;   // @264
    std::uint8_t side = 0;      // @272: which side of the pivot line rises
    std::uint8_t pad_273[63] = {};
};
static_assert(sizeof(Roof_record) == roof_record_size);
static_assert(offsetof(Roof_record, pen1) == 104);
static_assert(offsetof(Roof_record, line_type) == 106);
static_assert(offsetof(Roof_record, fill) == 108);
static_assert(offsetof(Roof_record, pen2) == 110);
static_assert(offsetof(Roof_record, pen3) == 112);
static_assert(offsetof(Roof_record, pen4) == 114);
static_assert(offsetof(Roof_record, material1) == 118);
static_assert(offsetof(Roof_record, material2) == 120);
static_assert(offsetof(Roof_record, material3) == 122);
static_assert(offsetof(Roof_record, level) == 128);
static_assert(offsetof(Roof_record, height_offset) == 136);
static_assert(offsetof(Roof_record, angle) == 144);
static_assert(offsetof(Roof_record, identifier) == 152);
static_assert(offsetof(Roof_record, counts) == 216);
static_assert(offsetof(Roof_record, pivot_start_x) == 240);
static_assert(offsetof(Roof_record, pivot_start_y) == 248);
static_assert(offsetof(Roof_record, pivot_end_x) == 256);
static_assert(offsetof(Roof_record, pivot_end_y) == 264);
static_assert(offsetof(Roof_record, side) == 272);

struct Hatch_record
{
    Element_header header;
    std::int16_t pen1 = 0;      // @104
    std::int16_t pen2 = 0;      // @106
    std::int16_t pen3 = 0;      // @108
    std::int16_t fill = 0;      // @110: fill index (the composite setters store minus one)
    std::int16_t line_type = 0; // @112
    std::uint8_t pad_114[6] = {};
    char identifier[16] = {}; // @120: at most 15 characters and a zero
    std::uint8_t pad_136[8] = {};
    std::int16_t pen4 = 0; // @144
    std::uint8_t pad_146[174] = {};
    Polygon_counts counts; // @320
    std::uint8_t pad_344[24] = {};
    std::uint32_t direction_kind = 0; // @368: 0 the default direction
    std::uint8_t pad_372[28] = {};
    double direction_a = 0.0; // @400
    double direction_b = 0.0; // @408
    std::uint8_t pad_416[88] = {};
};
static_assert(sizeof(Hatch_record) == hatch_record_size);
static_assert(offsetof(Hatch_record, pen1) == 104);
static_assert(offsetof(Hatch_record, pen2) == 106);
static_assert(offsetof(Hatch_record, pen3) == 108);
static_assert(offsetof(Hatch_record, fill) == 110);
static_assert(offsetof(Hatch_record, line_type) == 112);
static_assert(offsetof(Hatch_record, identifier) == 120);
static_assert(offsetof(Hatch_record, pen4) == 144);
static_assert(offsetof(Hatch_record, counts) == 320);
static_assert(offsetof(Hatch_record, direction_kind) == 368);
static_assert(offsetof(Hatch_record, direction_a) == 400);
static_assert(offsetof(Hatch_record, direction_b) == 408);

} // namespace platform::api::element
