#pragma once

// Placed drawings (type 30): the part of the host element record a drawing keeps (its first 896
// bytes, the header included) and the link record the host answers for a drawing on 'GDLN'.
//
// The drawing's boundary lives in the element memo with the polygon counts block at 792. Its
// two texts are the record's own when their kind is 2; otherwise the host's link names them.
// Texts are zero-terminated within their fields, but a reader stops at a field's end too.

#include "platform/api/element_records.h"

#include <cstddef>
#include <cstdint>

namespace IO
{
class Location;
}

namespace platform::api::element
{

inline constexpr std::size_t placed_drawing_record_size = 896;
inline constexpr std::size_t drawing_link_record_size = 576;
// The text kind saying the record's own text stands.
inline constexpr std::uint32_t drawing_own_text = 2;
inline constexpr std::size_t drawing_name_size = 256; // @104 ... 359
inline constexpr std::size_t drawing_code_size = 264; // @368 ... 631
inline constexpr std::size_t drawing_link_text_size = 256;

struct Placed_drawing_record
{
    Element_header header;
    char name[drawing_name_size] = {}; // @104: the drawing's own name
    std::uint32_t name_kind = 0;       // @360: 2 = the own name stands
    std::uint32_t code_kind = 0;       // @364: 2 = the own code stands
    char code[drawing_code_size] = {}; // @368: the drawing's own code
    double angle = 0.0;                // @632: radians
    double scale_1 = 0.0;              // @640
    std::uint8_t pad_648[8] = {};
    double scale_2 = 0.0; // @656
    std::uint8_t pad_664[28] = {};
    std::int16_t line_type = 0; // @692
    std::int16_t pen = 0;       // @694
    std::uint8_t pad_696[36] = {};
    // @732: database index of the library-part object (type 6) the drawing refers to; below 1
    // for none.
    std::int32_t linked_object = 0;
    std::uint8_t pad_736[56] = {};
    Polygon_counts counts; // @792
    std::uint8_t pad_816[8] = {};
    Host_guid reference_guid; // @824
    std::uint8_t pad_840[16] = {};
    double origin_x = 0.0; // @856
    double origin_y = 0.0; // @864
    std::uint8_t pad_872[24] = {};
};
static_assert(sizeof(Placed_drawing_record) == placed_drawing_record_size);
static_assert(offsetof(Placed_drawing_record, header) == 0);
static_assert(offsetof(Placed_drawing_record, name) == 104);
static_assert(offsetof(Placed_drawing_record, name_kind) == 360);
static_assert(offsetof(Placed_drawing_record, code_kind) == 364);
static_assert(offsetof(Placed_drawing_record, code) == 368);
static_assert(offsetof(Placed_drawing_record, code) + drawing_code_size == 632);
static_assert(offsetof(Placed_drawing_record, angle) == 632);
static_assert(offsetof(Placed_drawing_record, scale_1) == 640);
static_assert(offsetof(Placed_drawing_record, scale_2) == 656);
static_assert(offsetof(Placed_drawing_record, line_type) == 692);
static_assert(offsetof(Placed_drawing_record, pen) == 694);
static_assert(offsetof(Placed_drawing_record, linked_object) == 732);
static_assert(offsetof(Placed_drawing_record, counts) == 792);
static_assert(offsetof(Placed_drawing_record, reference_guid) == 824);
static_assert(offsetof(Placed_drawing_record, origin_x) == 856);
static_assert(offsetof(Placed_drawing_record, origin_y) == 864);

// 'GDLN' (slot 57), asked with the drawing's GUID and a zeroed record. Every answer, a refusal
// too, may carry a location made for the caller (who deletes it) and a pointer block (which the
// caller frees with BMKillPtr).
struct Drawing_link_record
{
    std::uint32_t kind = 0; // @0
    std::uint32_t pad_4 = 0;
    Host_guid linked;                 // @8
    IO::Location* location = nullptr; // @24
    std::uint8_t pad_32[4] = {};
    char name[drawing_link_text_size] = {}; // @36
    char code[drawing_link_text_size] = {}; // @292
    std::uint32_t value = 0;                // @548
    std::uint8_t flag = 0;                  // @552
    std::uint8_t pad_553[7] = {};
    char* block = nullptr; // @560
    std::uint8_t pad_568[8] = {};
};
static_assert(sizeof(Drawing_link_record) == drawing_link_record_size);
static_assert(offsetof(Drawing_link_record, kind) == 0);
static_assert(offsetof(Drawing_link_record, linked) == 8);
static_assert(offsetof(Drawing_link_record, location) == 24);
static_assert(offsetof(Drawing_link_record, name) == 36);
static_assert(offsetof(Drawing_link_record, code) == 292);
static_assert(offsetof(Drawing_link_record, value) == 548);
static_assert(offsetof(Drawing_link_record, flag) == 552);
static_assert(offsetof(Drawing_link_record, block) == 560);

} // namespace platform::api::element
