#pragma once

// The record parts of section markers (cut planes, type 25), elevation markers (type 33) and
// the section elements that stand in a section window for a floor-plan element (type 29). Each
// struct is the first bytes of the 2768-byte element record, the 104-byte header included.

#include "platform/api/element_records.h"
#include "platform/api/records.h"

#include <cstddef>
#include <cstdint>

namespace platform::api::element
{

inline constexpr std::size_t marker_name_units = 256; // 255 UTF-16 units and a zero

// Cut plane or elevation marker (types 25 and 33): its first 1496 bytes. The cut line lives in
// the memo, its point count at 1288.
struct Cut_plane_record
{
    Element_header header;
    std::uint8_t pad_104[8] = {};
    std::int16_t pen = 0;       // @112
    std::int16_t pen2 = 0;      // @114
    std::int16_t line_type = 0; // @116
    std::int16_t pen3 = 0;      // @118
    std::int16_t pen4 = 0;      // @120
    std::uint8_t pad_122[25] = {};
    std::uint8_t height_flag = 0; // @147: non-zero when lower and upper give the height
    std::uint8_t pad_148[12] = {};
    double lower = 0.0;                           // @160
    double upper = 0.0;                           // @168
    char16_t first_name[marker_name_units] = {};  // @176
    char16_t second_name[marker_name_units] = {}; // @688
    std::uint8_t pad_1200[12] = {};
    std::int16_t fill = 0; // @1212
    std::uint8_t pad_1214[34] = {};
    std::uint32_t first_marker = 0;  // @1248: database index of a library-part object
    std::uint32_t second_marker = 0; // @1252
    std::uint32_t third_marker = 0;  // @1256
    std::uint8_t pad_1260[28] = {};
    std::int16_t point_count = 0; // @1288: cut-line points in the memo
    std::uint8_t direction = 0;   // @1290: zero when the line runs against the window's
    std::uint8_t pad_1291[5] = {};
    std::uint8_t linked_database[8] = {}; // @1296: i16 @1298 and u32 @1300 name the window
    std::uint8_t pad_1304[192] = {};
};
static_assert(sizeof(Cut_plane_record) == 1496);
static_assert(offsetof(Cut_plane_record, pen) == 112);
static_assert(offsetof(Cut_plane_record, pen2) == 114);
static_assert(offsetof(Cut_plane_record, line_type) == 116);
static_assert(offsetof(Cut_plane_record, pen3) == 118);
static_assert(offsetof(Cut_plane_record, pen4) == 120);
static_assert(offsetof(Cut_plane_record, height_flag) == 147);
static_assert(offsetof(Cut_plane_record, lower) == 160);
static_assert(offsetof(Cut_plane_record, upper) == 168);
static_assert(offsetof(Cut_plane_record, first_name) == 176);
static_assert(offsetof(Cut_plane_record, second_name) == 688);
static_assert(offsetof(Cut_plane_record, fill) == 1212);
static_assert(offsetof(Cut_plane_record, first_marker) == 1248);
static_assert(offsetof(Cut_plane_record, second_marker) == 1252);
static_assert(offsetof(Cut_plane_record, third_marker) == 1256);
static_assert(offsetof(Cut_plane_record, point_count) == cut_plane_point_count_offset);
static_assert(offsetof(Cut_plane_record, direction) == cut_plane_direction_offset);
static_assert(offsetof(Cut_plane_record, linked_database) == cut_plane_link_offset);

// Section element (type 29): its first 168 bytes. It names the floor-plan element it stands for.
struct Section_element_record
{
    Element_header header;
    std::uint32_t parent_type = 0; // @104
    std::uint8_t pad_108[4] = {};
    Host_guid parent_guid; // @112
    std::uint8_t pad_128[40] = {};
};
static_assert(sizeof(Section_element_record) == 168);
static_assert(offsetof(Section_element_record, parent_type) == 104);
static_assert(offsetof(Section_element_record, parent_guid) == 112);

} // namespace platform::api::element
