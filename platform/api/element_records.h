#pragma once

// The host records of the element database: the 2768-byte element record with the parts each
// element type keeps of it, the 344-byte memo record of handles, the polygon counts, the
// 2768-byte change mask, the marker block and the GUID list, with the function types of the
// element slots. The element header itself (the first 104 bytes of every element record) is
// platform::api::Element_header (records.h).

#include "platform/api/project_records.h"
#include "platform/api/records.h"
#include "platform/gsroot/memory.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace platform::api
{

// A plan coordinate (polygon memos, plan records) and a 3D coordinate of the host.
struct Coord_2d
{
    double x = 0.0;
    double y = 0.0;
};
static_assert(sizeof(Coord_2d) == 16);

struct Coord_3d
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
static_assert(sizeof(Coord_3d) == 24);

} // namespace platform::api

namespace platform::api::element
{

inline constexpr std::size_t element_record_size = 2768;
inline constexpr std::size_t memo_record_size = 344;
inline constexpr std::size_t marker_block_size = 11808;

// The part mask of slot 116 that asks for every part of a memo.
inline constexpr std::uint32_t memo_all_parts = 0xEFFFFFFF;

// The host's element record: the header, then the bytes of the element's type.
struct Element_record
{
    Element_header header;
    std::uint8_t data[element_record_size - sizeof(Element_header)] = {};
};
static_assert(sizeof(Element_record) == element_record_size);

// The number of leading record bytes each element type keeps (its record part); 0 for a type
// without a wrapper class.
constexpr std::size_t record_part_size(std::uint32_t type)
{
    switch (type)
    {
    case 1:
        return 408; // wall
    case 2:
        return 328; // column
    case 3:
        return 336; // beam
    case 4:
        return 360; // window
    case 5:
        return 360; // door
    case 6:
        return 328; // object
    case 7:
        return 328; // lamp
    case 8:
        return 328; // slab
    case 9:
        return 336; // roof
    case 10:
        return 288; // mesh
    case 11:
        return 584; // dimension
    case 12:
        return 488; // radial dimension
    case 13:
        return 576; // level dimension
    case 14:
        return 752; // angle dimension
    case 15:
        return 272; // text
    case 16:
        return 544; // label
    case 17:
        return 592; // zone
    case 18:
        return 504; // hatch
    case 19:
        return 232; // line
    case 20:
        return 240; // polyline
    case 21:
        return 272; // arc
    case 22:
        return 240; // circle
    case 23:
        return 184; // spline
    case 24:
        return 144; // hotspot
    case 25:
        return 1496; // cut plane
    case 26:
        return 408; // camera
    case 28:
        return 232; // group
    case 29:
        return 168; // section
    case 30:
        return 896; // placed drawing
    case 32:
        return 1360; // detail
    case 33:
        return 1496; // elevation
    case 35:
        return 1360; // worksheet
    default:
        return 0;
    }
}
static_assert(record_part_size(19) == 232 && record_part_size(8) == 328);
static_assert(record_part_size(10) == 288 && record_part_size(6) == 328);
static_assert(record_part_size(17) == 592 && record_part_size(25) == 1496);
static_assert(record_part_size(1) == 408 && record_part_size(2) == 328);
static_assert(record_part_size(3) == 336 && record_part_size(4) == 360);
static_assert(record_part_size(5) == 360 && record_part_size(7) == 328);
static_assert(record_part_size(9) == 336 && record_part_size(11) == 584);
static_assert(record_part_size(12) == 488 && record_part_size(13) == 576);
static_assert(record_part_size(14) == 752 && record_part_size(15) == 272);
static_assert(record_part_size(16) == 544 && record_part_size(18) == 504);
static_assert(record_part_size(20) == 240 && record_part_size(21) == 272);
static_assert(record_part_size(22) == 240 && record_part_size(23) == 184);
static_assert(record_part_size(24) == 144 && record_part_size(26) == 408);
static_assert(record_part_size(28) == 232 && record_part_size(29) == 168);
static_assert(record_part_size(30) == 896 && record_part_size(32) == 1360);
static_assert(record_part_size(33) == 1496 && record_part_size(35) == 1360);
static_assert(record_part_size(27) == 0 && record_part_size(31) == 0 && record_part_size(34) == 0);

// The part-reference kind of each element type (0: none); the host's selection holds these
// kinds and 'NTOE' answers their inverse.
inline constexpr std::uint32_t part_reference_kinds[27] = {0,  1,  5,  0,  9,  11, 13, 14, 15,
                                                           17, 20, 26, 27, 28, 30, 31, 32, 35,
                                                           38, 40, 42, 44, 46, 48, 49, 51, 52};

constexpr std::uint32_t part_reference_kind_of(std::uint32_t type)
{
    return type < std::size(part_reference_kinds) ? part_reference_kinds[type] : 0;
}

// The element type of a kind; 0 for kind 0 and kinds no type has.
constexpr std::uint32_t type_of_part_reference_kind(std::uint32_t kind)
{
    if (kind == 0)
        return 0;
    for (std::uint32_t type = 0; type < std::size(part_reference_kinds); ++type)
        if (part_reference_kinds[type] == kind)
            return type;
    return 0;
}
static_assert(part_reference_kind_of(19) == 40 && type_of_part_reference_kind(40) == 19);
static_assert(part_reference_kind_of(3) == 0 && part_reference_kind_of(27) == 0);

// The counts that go with a polygon memo: points (closing points included), contours (1 + the
// holes) and arcs.
struct Polygon_counts
{
    std::int32_t points = 0;
    std::int32_t contours = 0;
    std::int32_t arcs = 0;
    std::uint8_t pad_12[12] = {};
};
static_assert(sizeof(Polygon_counts) == 24);
static_assert(offsetof(Polygon_counts, contours) == 4);
static_assert(offsetof(Polygon_counts, arcs) == 8);

// Line (type 19): its first 232 bytes.
struct Line_record
{
    Element_header header;
    std::int16_t pen = 0;       // @104
    std::int16_t line_type = 0; // @106
    std::uint8_t pad_108[10] = {};
    std::int16_t pen2 = 0; // @118
    std::uint8_t pad_120[48] = {};
    double begin_x = 0.0; // @168
    double begin_y = 0.0;
    double end_x = 0.0; // @184
    double end_y = 0.0;
    std::uint8_t pad_200[32] = {};
};
static_assert(sizeof(Line_record) == 232);
static_assert(offsetof(Line_record, pen) == 104);
static_assert(offsetof(Line_record, line_type) == 106);
static_assert(offsetof(Line_record, pen2) == 118);
static_assert(offsetof(Line_record, begin_x) == 168);
static_assert(offsetof(Line_record, begin_y) == 176);
static_assert(offsetof(Line_record, end_x) == 184);
static_assert(offsetof(Line_record, end_y) == 192);

// Slab (type 8): its first 328 bytes.
struct Slab_record
{
    Element_header header;
    std::int16_t pen = 0;       // @104
    std::int16_t line_type = 0; // @106
    std::int16_t fill = 0;      // @108, fill or -composite
    std::int16_t pen2 = 0;      // @110
    std::int16_t pen3 = 0;      // @112
    std::int16_t pen4 = 0;      // @114
    std::uint8_t pad_116[2] = {};
    std::int16_t material_top = 0;    // @118
    std::int16_t material_bottom = 0; // @120
    std::int16_t material_side = 0;   // @122
    std::uint8_t pad_124[4] = {};
    double thickness = 0.0; // @128
    double level = 0.0;     // @136, the top surface above the story
    char identifier[19] = {};
    std::uint8_t direction_flag = 0; // @163
    std::uint8_t pad_164[44] = {};
    Polygon_counts counts; // @208
    std::uint8_t pad_232[32] = {};
    double direction_a = 0.0; // @264
    double direction_b = 0.0; // @272
    std::uint8_t pad_280[48] = {};
};
static_assert(sizeof(Slab_record) == 328);
static_assert(offsetof(Slab_record, fill) == 108);
static_assert(offsetof(Slab_record, material_top) == 118);
static_assert(offsetof(Slab_record, thickness) == 128);
static_assert(offsetof(Slab_record, level) == 136);
static_assert(offsetof(Slab_record, identifier) == 144);
static_assert(offsetof(Slab_record, direction_flag) == 163);
static_assert(offsetof(Slab_record, counts) == 208);
static_assert(offsetof(Slab_record, direction_a) == 264);
static_assert(offsetof(Slab_record, direction_b) == 272);

// Mesh (type 10): its first 288 bytes.
struct Mesh_record
{
    Element_header header;
    std::int16_t pen = 0;             // @104
    std::int16_t pen2 = 0;            // @106
    std::int16_t line_type = 0;       // @108
    std::int16_t fill = 0;            // @110, fill or -composite
    std::int16_t pen3 = 0;            // @112
    std::int16_t pen4 = 0;            // @114
    std::int16_t pen5 = 0;            // @116
    std::int16_t material_top = 0;    // @118
    std::int16_t material_bottom = 0; // @120
    std::int16_t material_side = 0;   // @122
    std::uint8_t pad_124[6] = {};
    std::int16_t value_130 = 0; // 1 from the survey import, 0 for an envelope
    std::uint8_t pad_132[4] = {};
    double level = 0.0;     // @136, the reference plane above the story level
    double value_144 = 0.0; // @144
    char identifier[16] = {};
    std::uint8_t pad_168[40] = {};
    Polygon_counts counts;         // @208
    std::int32_t level_points = 0; // @232
    std::int32_t level_lines = 0;  // @236
    std::uint8_t pad_240[48] = {};
};
static_assert(sizeof(Mesh_record) == 288);
static_assert(offsetof(Mesh_record, line_type) == 108);
static_assert(offsetof(Mesh_record, fill) == 110);
static_assert(offsetof(Mesh_record, material_side) == 122);
static_assert(offsetof(Mesh_record, value_130) == 130);
static_assert(offsetof(Mesh_record, level) == 136);
static_assert(offsetof(Mesh_record, value_144) == 144);
static_assert(offsetof(Mesh_record, identifier) == 152);
static_assert(offsetof(Mesh_record, counts) == 208);
static_assert(offsetof(Mesh_record, level_points) == 232);
static_assert(offsetof(Mesh_record, level_lines) == 236);

// Object and lamp (types 6, 7): their first 328 bytes.
struct Object_record
{
    Element_header header;
    std::int16_t pen = 0;       // @104
    std::int16_t line_type = 0; // @106
    std::int16_t material = 0;  // @108
    std::int16_t fill = 0;      // @110
    std::int16_t pen2 = 0;      // @112
    std::int16_t pen3 = 0;      // @114
    std::int16_t pen4 = 0;      // @116
    std::uint8_t pad_118[4] = {};
    std::uint8_t flag_122 = 0; // a host flag
    std::uint8_t mirrored = 0; // @123
    std::uint8_t pad_124[4] = {};
    double angle = 0.0; // @128, counter-clockwise
    double level = 0.0; // @136, z of the placement point above the story
    double a = 0.0;     // @144
    double b = 0.0;     // @152
    std::uint8_t pad_160[16] = {};
    char identifier[16] = {}; // @176
    std::uint8_t pad_192[72] = {};
    std::uint32_t libpart_index = 0; // @264
    std::uint8_t pad_268[4] = {};
    double x = 0.0; // @272
    double y = 0.0; // @280
    std::uint8_t pad_288[40] = {};
};
static_assert(sizeof(Object_record) == 328);
static_assert(offsetof(Object_record, fill) == 110);
static_assert(offsetof(Object_record, pen4) == 116);
static_assert(offsetof(Object_record, flag_122) == 122);
static_assert(offsetof(Object_record, mirrored) == 123);
static_assert(offsetof(Object_record, angle) == 128);
static_assert(offsetof(Object_record, level) == 136);
static_assert(offsetof(Object_record, a) == 144);
static_assert(offsetof(Object_record, b) == 152);
static_assert(offsetof(Object_record, identifier) == 176);
static_assert(offsetof(Object_record, libpart_index) == 264);
static_assert(offsetof(Object_record, x) == 272);
static_assert(offsetof(Object_record, y) == 280);

// Zone (type 17): its first 592 bytes.
struct Zone_record
{
    Element_header header;
    std::int16_t pen = 0;      // @104
    std::int16_t category = 0; // @106
    std::uint8_t pad_108[4] = {};
    char identifier[16] = {};      // @112
    char name[256] = {};           // @128
    char number[96] = {};          // @384
    std::uint32_t stamp_index = 0; // @480
    std::uint8_t pad_484[4] = {};
    Polygon_counts counts; // @488
    double stamp_x = 0.0;  // @512
    double stamp_y = 0.0;  // @520
    double base = 0.0;     // @528, the bottom above the story level
    double height = 0.0;   // @536
    std::uint8_t pad_544 = 0;
    std::uint8_t flag_545 = 0;
    std::int16_t material = 0; // @546
    std::uint8_t pad_548[44] = {};
};
static_assert(sizeof(Zone_record) == 592);
static_assert(offsetof(Zone_record, category) == 106);
static_assert(offsetof(Zone_record, identifier) == 112);
static_assert(offsetof(Zone_record, name) == 128);
static_assert(offsetof(Zone_record, number) == 384);
static_assert(offsetof(Zone_record, stamp_index) == 480);
static_assert(offsetof(Zone_record, counts) == 488);
static_assert(offsetof(Zone_record, stamp_x) == 512);
static_assert(offsetof(Zone_record, base) == 528);
static_assert(offsetof(Zone_record, height) == 536);
static_assert(offsetof(Zone_record, flag_545) == 545);
static_assert(offsetof(Zone_record, material) == 546);

// Record fields other types' wrappers and the plan cursor's factories read.
inline constexpr std::size_t wall_kind_offset = 136;              // u32: 0, 1 or 2
inline constexpr std::size_t arc_axis_ratio_offset = 216;         // f64: exactly 1.0 = an arc
inline constexpr std::size_t circle_axis_ratio_offset = 200;      // f64: exactly 1.0 = a circle
inline constexpr std::size_t cut_plane_link_offset = 1296;        // 8 bytes: i16 @2, u32 @4
inline constexpr std::size_t cut_plane_direction_offset = 1290;   // u8
inline constexpr std::size_t cut_plane_point_count_offset = 1288; // i16

// The memo record: 43 eight-byte fields, all handles but the one at 192.
struct Memo_record
{
    GSHandle coordinates = nullptr;      // @0: 16-byte x, y, 1-based, each contour closed
    GSHandle contour_ends = nullptr;     // @8: i32; entry 0 = 0
    GSHandle arcs = nullptr;             // @16: i32 begin, i32 end, f64 angle
    GSHandle vertex_ids = nullptr;       // @24: u32 per point
    GSHandle parameters = nullptr;       // @32: 1080-byte parameter records
    GSHandle gables = nullptr;           // @40: 88-byte records
    GSHandle roof_extras = nullptr;      // @48: 16-byte records
    GSHandle heights = nullptr;          // @56: f64 per point, entry 0 = 0
    GSHandle mesh_levels = nullptr;      // @64: 32-byte level points, 0-based
    GSHandle mesh_level_ends = nullptr;  // @72: u32 per level line
    GSHandle dimension_points = nullptr; // @80
    GSHandle field_88 = nullptr;
    GSHandle text = nullptr; // @96
    GSHandle fields_104[11] = {};
    const void* cut_line = nullptr;  // @192: a plain pointer into the coordinates, no handle
    GSHandle window_guids = nullptr; // @200
    GSHandle door_guids = nullptr;   // @208
    GSHandle fields_216[16] = {};
};
static_assert(sizeof(Memo_record) == memo_record_size);
static_assert(offsetof(Memo_record, contour_ends) == 8);
static_assert(offsetof(Memo_record, arcs) == 16);
static_assert(offsetof(Memo_record, vertex_ids) == 24);
static_assert(offsetof(Memo_record, parameters) == 32);
static_assert(offsetof(Memo_record, gables) == 40);
static_assert(offsetof(Memo_record, roof_extras) == 48);
static_assert(offsetof(Memo_record, heights) == 56);
static_assert(offsetof(Memo_record, mesh_levels) == 64);
static_assert(offsetof(Memo_record, mesh_level_ends) == 72);
static_assert(offsetof(Memo_record, dimension_points) == 80);
static_assert(offsetof(Memo_record, text) == 96);
static_assert(offsetof(Memo_record, cut_line) == 192);
static_assert(offsetof(Memo_record, window_guids) == 200);
static_assert(offsetof(Memo_record, door_guids) == 208);

inline constexpr std::size_t memo_field_count = memo_record_size / 8;
inline constexpr std::size_t memo_pointer_field = 192 / 8;

// A level point of a mesh memo (handle @64).
struct Mesh_level_point
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    std::uint32_t id = 0; // 1-based position
    std::uint32_t pad_28 = 0;
};
static_assert(sizeof(Mesh_level_point) == 32);

// An arc entry of a polygon memo (handle @16).
struct Memo_arc
{
    std::int32_t begin = 0;
    std::int32_t end = 0;
    double angle = 0.0;
};
static_assert(sizeof(Memo_arc) == 16);

using platform::api::Coord_2d;
using platform::api::Coord_3d;

// One byte per record byte: 0xFF takes that byte from the values record.
struct Element_mask
{
    std::uint8_t bytes[element_record_size] = {};
};
static_assert(sizeof(Element_mask) == element_record_size);

// The block of slot 303: the marker object that goes with a new element.
struct Marker_block
{
    Element_record marker;     // @0 (a second record is written over it)
    Element_mask mask;         // @2768
    Memo_record marker_memo;   // @5536
    std::uint32_t records = 0; // @5880: 1, or 2 with a second record
    std::uint32_t value_5884 = 0;
    std::uint8_t pad_5888[11440 - 5888] = {};
    Memo_record second_memo; // @11440
    std::uint8_t pad_11784[4] = {};
    std::uint32_t value_11788 = 0; // 1
    std::uint8_t pad_11792[16] = {};
};
static_assert(sizeof(Marker_block) == marker_block_size);
static_assert(offsetof(Marker_block, mask) == 2768);
static_assert(offsetof(Marker_block, marker_memo) == 5536);
static_assert(offsetof(Marker_block, records) == 5880);
static_assert(offsetof(Marker_block, value_5884) == 5884);
static_assert(offsetof(Marker_block, second_memo) == 11440);
static_assert(offsetof(Marker_block, value_11788) == 11788);

// A list of GUIDs (slots 117, 289, 290): the count and a handle of count 16-byte GUIDs. Lists
// the host fills belong to the caller, who disposes the handle.
struct Guid_list
{
    std::uint32_t count = 0;
    std::uint32_t pad_4 = 0;
    GSHandle guids = nullptr;
};
static_assert(sizeof(Guid_list) == 16);
static_assert(offsetof(Guid_list, guids) == 8);

// ---------------------------------------------------------------------------------------------
// The function types of the element slots. A header list is a handle of `count` consecutive
// 104-byte headers; the host finds each element by its GUID, or by type and index when the GUID
// is null.

// 113: the defaults of the record's type and variation into the record and the memo.
using host_element_read_defaults_fn = Host_result (*)(Element_record* record, Memo_record* memo);
// 114: whether the element passes the filter flags (0 all, 6 visible unlocked layers); non-zero
// passes.
using host_element_filter_fn = Host_result (*)(const Host_guid* guid, std::uint32_t flags,
                                               std::uint32_t variation);
// 115: the whole record of the element named by type and GUID, or type and index.
using host_element_get_fn = Host_result (*)(Element_record* record);
// 116: the memo parts of the mask of a placed element, in fresh handles the caller disposes.
using host_element_call_116_fn = Host_result (*)(const Host_guid* guid, Memo_record* memo,
                                                 std::uint32_t part_mask);
// 117: the GUIDs of every marker of the type (25, 33) into the caller's list.
using host_element_call_117_fn = Host_result (*)(std::uint32_t type, Guid_list* guids);
// 124: the record's masked bytes and the memo (or none) become the defaults of its type.
using host_element_change_defaults_fn = Host_result (*)(const Element_record* record,
                                                        const Memo_record* memo,
                                                        const Element_mask* mask);
// 128: deletes the elements of the header list.
using host_element_call_128_fn = Host_result (*)(Element_header** headers, std::uint32_t count);
// 131: adds (1) or removes (0) the part references of the handle to or from the selection; no
// references and 0 empty it.
using host_selection_change_fn = Host_result (*)(GSHandle references, std::uint32_t count,
                                                 std::uint32_t add);
// 289 and 290: the host's yes (0) or no about every element of the list.
using host_teamwork_289_fn = Host_result (*)(const Guid_list* guids, std::uint32_t value);
using host_teamwork_290_fn = Host_result (*)(const Guid_list* guids);
// 301: the highest database index of the type, deleted slots included.
using host_element_count_fn = Host_result (*)(std::uint32_t type, std::int32_t* count);
// 302: places a new element; the host writes its GUID and database index into the header.
using host_element_create_fn = Host_result (*)(Element_record* record, const Memo_record* memo);
// 303: the same with a marker object (one record read at @0 of the block).
using host_element_create_marked_fn = Host_result (*)(Element_record* record,
                                                      const Memo_record* memo, std::uint32_t count,
                                                      const Marker_block* block);
// 304: the masked bytes of the values (type, index and GUID stay) and the memo, when given, go
// into the element of the one-header list.
using host_element_change_fn = Host_result (*)(Element_header** headers, std::uint32_t count,
                                               const Element_record* values,
                                               const Memo_record* memo, const Element_mask* mask);
// 305: every masked field and the memo's parts together.
using host_element_change_memo_fn = Host_result (*)(Element_record* record,
                                                    const Element_mask* mask,
                                                    const Memo_record* memo,
                                                    std::uint32_t part_mask, std::uint32_t value);
// 306: the host's yes (0) about the element.
using host_element_call_134b_fn = Host_result (*)(const Element_header* header);
// 307: kills every handle of the memo (not the pointer @192) and zeroes it; twice is harmless.
using host_dispose_memo_fn = void (*)(Memo_record* memo);

} // namespace platform::api::element
