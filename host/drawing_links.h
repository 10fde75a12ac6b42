#pragma once

// The stand-in's placed drawings (type 30). The host gives no default drawing: tests place
// drawings as fixtures, with a boundary in the memo and, when asked, the library-part object
// (type 6) the record names at 732. 'GDLN' (slot 57, p1 the drawing's GUID, p2 a zeroed
// 576-byte link record) answers the link entered for a drawing and refuses a drawing without
// one, or an element that is no drawing. Every answer, a refusal too, carries a new location
// @24 and a new pointer block @560 for the caller to delete and free, as the host's does.

#include "host/host.h"
#include "platform/api/element_records.h"
#include "platform/api/placed_drawing_records.h"
#include "platform/api/records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host
{

// What 'GDLN' answers for a drawing. Texts longer than their 256-byte field fill it whole,
// without a terminating zero.
struct Drawing_link
{
    std::uint32_t kind = 0;
    platform::api::Host_guid linked;
    // The linked file in the host's form ("C:\Drawings\a.pln"); the location of a text that is
    // not well formed is the empty one.
    std::string path;
    std::string name;
    std::string code;
    std::uint32_t value = 0;
    bool flag = false;
};

// A drawing to place. Its name and code fill their fields (cut at 256 and 264 bytes, so the
// longest have no terminating zero).
struct Drawing_fixture
{
    std::string name;
    std::string code;
    std::uint32_t name_kind = 2;
    std::uint32_t code_kind = 2;
    double angle = 0.0;
    double scale_1 = 1.0;
    double scale_2 = 1.0;
    double origin_x = 0.0;
    double origin_y = 0.0;
    std::int16_t pen = 1;
    std::int16_t line_type = 1;
    platform::api::Host_guid reference;
    // The boundary's vertices in order, closed here; none: no memo.
    std::vector<platform::api::Coord_2d> boundary;
    // Places an object of the library part with this index and names it at 732; 0 keeps
    // `linked_object` as given.
    std::uint32_t object_part = 0;
    std::int32_t linked_object = 0;
    std::optional<Drawing_link> link;
};

// Places the drawing (and its object) in the host's element store; its header, or a zeroed one
// when the store refuses it.
platform::api::Element_header place_drawing(Host& host, const Drawing_fixture& fixture);
// Places the record as it is but for its type, placement and memo flag (the counts follow the
// boundary, none without one), with the link when one is given; its header, zeroed when
// refused.
platform::api::Element_header
place_drawing_record(Host& host, platform::api::element::Placed_drawing_record drawing,
                     const std::vector<platform::api::Coord_2d>& boundary,
                     const std::optional<Drawing_link>& link);
// Enters (replaces) or removes the link 'GDLN' answers for the drawing of that GUID.
void set_drawing_link(Host& host, const platform::api::Host_guid& drawing, Drawing_link link);
void remove_drawing_link(Host& host, const platform::api::Host_guid& drawing);
void install_drawing_links(Host& host);

} // namespace host
