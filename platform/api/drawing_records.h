#pragma once

// The record parts of the host's drawing elements that keep their geometry in the record or in
// a curve memo: circles (type 22), arcs (21), splines (23) and polylines (20). Each struct is the
// first bytes of the 2768-byte element record, the 104-byte header included.

#include "platform/api/element_records.h"

#include <cstddef>
#include <cstdint>

namespace platform::api::element
{

// Circle or ellipse (type 22): its first 240 bytes.
struct Circle_record
{
    Element_header header;
    std::int16_t pen = 0;       // @104
    std::int16_t line_type = 0; // @106
    std::uint8_t pad_108[12] = {};
    char identifier[16] = {}; // @120, up to 15 characters and a zero
    std::uint8_t pad_136[32] = {};
    double centre_x = 0.0;   // @168
    double centre_y = 0.0;   // @176
    double radius = 0.0;     // @184, of the main axis
    double field_192 = 0.0;  // @192, zeroed for a new circle
    double axis_ratio = 1.0; // @200, 1.0 for a circle
    std::uint8_t pad_208[32] = {};
};
static_assert(sizeof(Circle_record) == 240);
static_assert(offsetof(Circle_record, pen) == 104);
static_assert(offsetof(Circle_record, line_type) == 106);
static_assert(offsetof(Circle_record, identifier) == 120);
static_assert(offsetof(Circle_record, centre_x) == 168);
static_assert(offsetof(Circle_record, centre_y) == 176);
static_assert(offsetof(Circle_record, radius) == 184);
static_assert(offsetof(Circle_record, field_192) == 192);
static_assert(offsetof(Circle_record, axis_ratio) == circle_axis_ratio_offset);

// Arc or elliptic arc (type 21): its first 272 bytes.
struct Arc_record
{
    Element_header header;
    std::int16_t pen = 0;       // @104
    std::int16_t line_type = 0; // @106
    std::uint8_t pad_108[10] = {};
    std::int16_t pen2 = 0; // @118
    std::uint8_t pad_120[8] = {};
    double value_128 = 0.0;   // @128
    char identifier[16] = {}; // @136
    std::uint8_t pad_152[32] = {};
    double centre_x = 0.0;   // @184
    double centre_y = 0.0;   // @192
    double radius = 0.0;     // @200
    double value_208 = 0.0;  // @208
    double axis_ratio = 1.0; // @216
    double value_224 = 0.0;  // @224
    double value_232 = 0.0;  // @232
    std::uint8_t pad_240 = 0;
    std::uint8_t flag_241 = 0; // @241
    std::uint8_t pad_242[30] = {};
};
static_assert(sizeof(Arc_record) == 272);
static_assert(offsetof(Arc_record, pen) == 104);
static_assert(offsetof(Arc_record, line_type) == 106);
static_assert(offsetof(Arc_record, pen2) == 118);
static_assert(offsetof(Arc_record, value_128) == 128);
static_assert(offsetof(Arc_record, identifier) == 136);
static_assert(offsetof(Arc_record, centre_x) == 184);
static_assert(offsetof(Arc_record, centre_y) == 192);
static_assert(offsetof(Arc_record, radius) == 200);
static_assert(offsetof(Arc_record, value_208) == 208);
static_assert(offsetof(Arc_record, axis_ratio) == arc_axis_ratio_offset);
static_assert(offsetof(Arc_record, value_224) == 224);
static_assert(offsetof(Arc_record, value_232) == 232);
static_assert(offsetof(Arc_record, flag_241) == 241);

// Spline (type 23): its first 184 bytes. The curve lives in the memo.
struct Spline_record
{
    Element_header header;
    std::int16_t pen = 0;       // @104
    std::int16_t line_type = 0; // @106
    std::uint8_t pad_108[10] = {};
    std::int16_t pen2 = 0; // @118
    std::uint8_t pad_120[16] = {};
    char identifier[16] = {}; // @136
    std::uint8_t pad_152[32] = {};
};
static_assert(sizeof(Spline_record) == 184);
static_assert(offsetof(Spline_record, pen) == 104);
static_assert(offsetof(Spline_record, line_type) == 106);
static_assert(offsetof(Spline_record, pen2) == 118);
static_assert(offsetof(Spline_record, identifier) == 136);

// The offset of the identifier text the spline, the polyline and the arc share.
inline constexpr std::size_t record_identifier_offset = 136;
inline constexpr std::size_t record_identifier_size = 16;

// The count block of a polyline: coordinates, sub-polylines, arcs.
struct Polyline_counts
{
    std::int32_t coordinates = 0;
    std::int32_t parts = 0;
    std::int32_t arcs = 0;
    std::uint8_t rest[12] = {};
};
static_assert(sizeof(Polyline_counts) == 24);
static_assert(offsetof(Polyline_counts, parts) == 4);
static_assert(offsetof(Polyline_counts, arcs) == 8);
static_assert(offsetof(Polyline_counts, rest) == 12);

// Polyline (type 20): its first 240 bytes. The memo holds the coordinates (@0, 16-byte x and
// y, 1-based), the sub-polyline ends (@8, i32, entry 0 = 0, entry k the last coordinate of part
// k), the arcs (@16: i32 begin, i32 end, f64 angle), the vertex ids (@24) and the z values (@56,
// f64 per coordinate, 1-based).
struct Polyline_record
{
    Element_header header;
    std::int16_t pen = 0;       // @104
    std::int16_t line_type = 0; // @106
    std::uint8_t pad_108[28] = {};
    char identifier[16] = {}; // @136
    std::uint8_t pad_152[32] = {};
    Polyline_counts counts; // @184
    std::uint8_t pad_208[32] = {};
};
static_assert(sizeof(Polyline_record) == 240);
static_assert(offsetof(Polyline_record, pen) == 104);
static_assert(offsetof(Polyline_record, line_type) == 106);
static_assert(offsetof(Polyline_record, identifier) == record_identifier_offset);
static_assert(offsetof(Polyline_record, counts) == 184);
static_assert(offsetof(Polyline_record, counts) + offsetof(Polyline_counts, parts) == 188);
static_assert(offsetof(Polyline_record, counts) + offsetof(Polyline_counts, arcs) == 192);
static_assert(offsetof(Polyline_record, counts) + offsetof(Polyline_counts, rest) == 196);

// One arc of a polyline memo.
struct Polyline_arc
{
    std::int32_t begin = 0;
    std::int32_t end = 0;
    double angle = 0.0;
};
static_assert(sizeof(Polyline_arc) == 16);
static_assert(offsetof(Polyline_arc, end) == 4);
static_assert(offsetof(Polyline_arc, angle) == 8);

// Camera (type 26): its first 408 bytes, carried as they are.
struct Camera_record
{
    Element_header header;
    std::uint8_t fields[304] = {};
};
static_assert(sizeof(Camera_record) == 408);
static_assert(offsetof(Camera_record, fields) == 104);

// Group element (type 28): its first 232 bytes, carried as they are; its memo stays the
// project's.
struct Group_element_record
{
    Element_header header;
    std::uint8_t fields[128] = {};
};
static_assert(sizeof(Group_element_record) == 232);
static_assert(offsetof(Group_element_record, fields) == 104);

} // namespace platform::api::element

namespace platform::api::element
{

// Linear dimension (type 11): its first 584 bytes. Its points live in the memo (@80) as
// 344-byte records.
struct Dimension_record
{
    Element_header header;
    std::int16_t pen = 0; // @104
    std::uint8_t pad_106[18] = {};
    std::uint32_t point_value_264 = 0; // @124, copied into each point the dimension adds
    double point_value_256 = 0.0;      // @128, likewise
    std::int16_t pen2 = 0;             // @136
    std::uint8_t pad_138[2] = {};
    std::int16_t font = 0; // @140
    std::uint8_t pad_142[176] = {};
    std::int16_t pen3 = 0; // @318
    std::uint8_t pad_320[152] = {};
    std::int32_t point_count = 0; // @472
    std::uint8_t pad_476[108] = {};
};
static_assert(sizeof(Dimension_record) == 584);
static_assert(offsetof(Dimension_record, pen) == 104);
static_assert(offsetof(Dimension_record, point_value_264) == 124);
static_assert(offsetof(Dimension_record, point_value_256) == 128);
static_assert(offsetof(Dimension_record, pen2) == 136);
static_assert(offsetof(Dimension_record, font) == 140);
static_assert(offsetof(Dimension_record, pen3) == 318);
static_assert(offsetof(Dimension_record, point_count) == 472);

// One point of a linear dimension's memo (@80: 344-byte records one after the other, first point
// first). The first 40 bytes, which name the element and node the point refers to, are copied as
// a unit.
struct Dimension_point_record
{
    std::uint32_t element_type = 0; // @0
    std::uint8_t pad_4[4] = {};
    std::int32_t element_index = 0; // @8
    std::uint32_t node = 0;         // @12
    std::uint8_t pad_16[24] = {};
    double x = 0.0; // @40: the position
    double y = 0.0; // @48
    std::uint8_t pad_56[200] = {};
    double value_256 = 0.0;      // @256, the dimension's value at 128
    std::uint32_t value_264 = 0; // @264, the dimension's value at 124
    std::uint8_t flag_268 = 0;   // @268, cleared for a point the dimension adds
    std::uint8_t pad_269[3] = {};
    double second_x = 0.0; // @272: the second position
    double second_y = 0.0; // @280
    std::uint8_t pad_288[56] = {};
};
inline constexpr std::size_t dimension_point_leading_size = 40;
static_assert(sizeof(Dimension_point_record) == 344);
static_assert(offsetof(Dimension_point_record, element_type) == 0);
static_assert(offsetof(Dimension_point_record, element_index) == 8);
static_assert(offsetof(Dimension_point_record, node) == 12);
static_assert(offsetof(Dimension_point_record, x) == dimension_point_leading_size);
static_assert(offsetof(Dimension_point_record, y) == 48);
static_assert(offsetof(Dimension_point_record, value_256) == 256);
static_assert(offsetof(Dimension_point_record, value_264) == 264);
static_assert(offsetof(Dimension_point_record, flag_268) == 268);
static_assert(offsetof(Dimension_point_record, second_x) == 272);
static_assert(offsetof(Dimension_point_record, second_y) == 280);

// Radial dimension (type 12): its first 488 bytes.
struct Radial_dimension_record
{
    Element_header header;
    std::int16_t pen = 0; // @104
    std::uint8_t pad_106[28] = {};
    std::int16_t pen2 = 0; // @134
    std::uint8_t pad_136[40] = {};
    std::int16_t pen3 = 0; // @176
    std::uint8_t pad_178[310] = {};
};
static_assert(offsetof(Radial_dimension_record, pen) == 104);
static_assert(sizeof(Radial_dimension_record) == 488);
static_assert(offsetof(Radial_dimension_record, pen2) == 134);
static_assert(offsetof(Radial_dimension_record, pen3) == 176);

// Level dimension (type 13): its first 576 bytes.
struct Level_dimension_record
{
    Element_header header;
    std::int16_t pen = 0; // @104
    std::uint8_t pad_106[54] = {};
    std::int16_t pen2 = 0; // @160
    std::uint8_t pad_162[414] = {};
};
static_assert(offsetof(Level_dimension_record, pen) == 104);
static_assert(sizeof(Level_dimension_record) == 576);
static_assert(offsetof(Level_dimension_record, pen2) == 160);

// Angle dimension (type 14): its first 752 bytes.
struct Angle_dimension_record
{
    Element_header header;
    std::int16_t pen = 0; // @104
    std::uint8_t pad_106[28] = {};
    std::int16_t pen2 = 0; // @134
    std::uint8_t pad_136[40] = {};
    std::int16_t pen3 = 0; // @176
    std::uint8_t pad_178[574] = {};
};
static_assert(offsetof(Angle_dimension_record, pen) == 104);
static_assert(sizeof(Angle_dimension_record) == 752);
static_assert(offsetof(Angle_dimension_record, pen2) == 134);
static_assert(offsetof(Angle_dimension_record, pen3) == 176);

} // namespace platform::api::element
