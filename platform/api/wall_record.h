#pragma once

// The wall's part of the host element record (type 1): its first 408 bytes, the header
// included, and the argument block of the host's plan-outline query 'POLY'.
//
// The outline query takes a pointer to the block at @296 of a wall record copy (the wall's
// fields lie at that pointer - 296 + offset) and a zeroed memo record, which receives the
// outline's coordinates (@0: 16-byte x, y, 1-based, each contour closed by a repeat of its
// first point) and contour ends (@8: u32; entry 0 = 0, entry k = the closing point of contour
// k). The host keeps the outline's counts at @280 (points) and @284 (contours) of the stored
// record.

#include "platform/api/records.h"

#include <cstddef>
#include <cstdint>

namespace platform::api::element
{

inline constexpr std::size_t wall_record_size = 408;
inline constexpr std::size_t wall_poly_block_offset = 296;

// The block the outline query is given; its bytes are the host's.
struct Wall_poly_block
{
    std::uint8_t bytes[32] = {};
};
static_assert(sizeof(Wall_poly_block) == 32);

struct Wall_record
{
    Element_header header;
    std::int16_t pen1 = 0;      // @104
    std::int16_t line_type = 0; // @106
    std::int16_t pen2 = 0;      // @108
    std::uint8_t pad_110[2] = {};
    std::int16_t pen3 = 0;      // @112
    std::int16_t pen4 = 0;      // @114
    std::int16_t fill = 0;      // @116, fill index or minus the composite index
    std::int16_t material1 = 0; // @118
    std::int16_t material2 = 0; // @120
    std::int16_t material3 = 0; // @122
    std::uint8_t pad_124[12] = {};
    std::uint32_t kind = 0;          // @136: 0 straight or curved, 1 trapezoid, 2 polygonal
    std::int32_t reference_code = 0; // @140: 0 to 3
    double height = 0.0;             // @144
    double base = 0.0;               // @152: the z of the begin and end points
    double thickness = 0.0;          // @160
    double end_thickness = 0.0;      // @168 (trapezoid walls)
    double offset = 0.0;             // @176: the reference-line offset
    double end_offset = 0.0;         // @184 (trapezoid walls)
    std::uint8_t pad_192[16] = {};
    char identifier[16] = {}; // @208: at most 15 characters and a zero
    std::uint8_t pad_224[24] = {};
    double begin_x = 0.0;              // @248
    double begin_y = 0.0;              // @256
    double end_x = 0.0;                // @264
    double end_y = 0.0;                // @272
    std::int32_t outline_points = 0;   // @280: the host's outline, closing points included
    std::int32_t outline_contours = 0; // @284
    std::int32_t outline_arcs = 0;     // @288
    std::uint8_t pad_292[4] = {};
    Wall_poly_block poly;   // @296: the outline query's argument
    double arc_angle = 0.0; // @328: 0 straight, else the signed central angle
    std::uint8_t pad_336[17] = {};
    std::uint8_t openings1 = 0; // @353: the wall holds openings of the first kind
    std::uint8_t openings2 = 0; // @354: of the second kind
    std::uint8_t pad_355[53] = {};
};
static_assert(sizeof(Wall_record) == wall_record_size);
static_assert(offsetof(Wall_record, header) == 0);
static_assert(offsetof(Wall_record, header) + offsetof(Element_header, story) == 72);
static_assert(offsetof(Wall_record, pen1) == 104);
static_assert(offsetof(Wall_record, line_type) == 106);
static_assert(offsetof(Wall_record, pen2) == 108);
static_assert(offsetof(Wall_record, pen3) == 112);
static_assert(offsetof(Wall_record, pen4) == 114);
static_assert(offsetof(Wall_record, fill) == 116);
static_assert(offsetof(Wall_record, material1) == 118);
static_assert(offsetof(Wall_record, material2) == 120);
static_assert(offsetof(Wall_record, material3) == 122);
static_assert(offsetof(Wall_record, kind) == 136);
static_assert(offsetof(Wall_record, reference_code) == 140);
static_assert(offsetof(Wall_record, height) == 144);
static_assert(offsetof(Wall_record, base) == 152);
static_assert(offsetof(Wall_record, thickness) == 160);
static_assert(offsetof(Wall_record, end_thickness) == 168);
static_assert(offsetof(Wall_record, offset) == 176);
static_assert(offsetof(Wall_record, end_offset) == 184);
static_assert(offsetof(Wall_record, identifier) == 208);
static_assert(offsetof(Wall_record, begin_x) == 248);
static_assert(offsetof(Wall_record, begin_y) == 256);
static_assert(offsetof(Wall_record, end_x) == 264);
static_assert(offsetof(Wall_record, end_y) == 272);
static_assert(offsetof(Wall_record, outline_points) == 280);
static_assert(offsetof(Wall_record, outline_contours) == 284);
static_assert(offsetof(Wall_record, outline_arcs) == 288);
static_assert(offsetof(Wall_record, poly) == wall_poly_block_offset);
static_assert(offsetof(Wall_record, arc_angle) == 328);
static_assert(offsetof(Wall_record, openings1) == 353);
static_assert(offsetof(Wall_record, openings2) == 354);

} // namespace platform::api::element
