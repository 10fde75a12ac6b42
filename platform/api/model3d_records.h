#pragma once

// The host's 3D model as the add-on reads it: the 64-byte 3D information record of an element
// (slot 143: its first and last body, numbered globally) and the 984-byte component record
// (slot 184) that carries one body, polygon, polygon edge, edge, vertex, vector or material.
//
// Every component request passes a zeroed record with the type @0 and the index @4; the host
// fills the rest. Bodies are numbered globally from 1; the other components from 1 within the
// body last asked for with type 1. A polygon edge's edge index is negative where the polygon
// runs along the edge backwards and 0 where one contour ends and the next begins.
//
// The record types below each lay out one type over the same 984 bytes; component_as and
// component_from copy between them and the plain record, so nothing is read through a pointer
// of another type.

#include "platform/api/records.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform::api::model3d
{

inline constexpr std::size_t info_record_size = 64;
inline constexpr std::size_t component_record_size = 984;

// Component types.
inline constexpr std::uint32_t component_body = 1;
inline constexpr std::uint32_t component_polygon = 2;
inline constexpr std::uint32_t component_polygon_edge = 3;
inline constexpr std::uint32_t component_edge = 4;
inline constexpr std::uint32_t component_vertex = 5;
inline constexpr std::uint32_t component_vector = 6;
inline constexpr std::uint32_t component_material = 7;

// Slot 143's answer: the element's bodies first_body ... last_body (inclusive).
struct Info_record
{
    std::uint8_t pad_0[16] = {};
    std::int32_t first_body = 0; // @16
    std::int32_t last_body = 0;  // @20
    std::uint8_t pad_24[40] = {};
};
static_assert(sizeof(Info_record) == info_record_size);
static_assert(offsetof(Info_record, first_body) == 16);
static_assert(offsetof(Info_record, last_body) == 20);

// The plain record: type and index, then the bytes the type lays out.
struct Component_record
{
    std::uint32_t type = 0;  // @0
    std::uint32_t index = 0; // @4
    std::uint8_t data[component_record_size - 8] = {};
};
static_assert(sizeof(Component_record) == component_record_size);
static_assert(offsetof(Component_record, index) == 4);

// Type 1.
struct Body_component
{
    std::uint32_t type = component_body;
    std::int32_t index = 0; // @4
    std::uint8_t pad_8[112] = {};
    std::uint32_t carried_120 = 0; // @120
    std::uint16_t carried_124 = 0; // @124
    std::uint16_t carried_126 = 0; // @126
    float min_x = 0.0f;            // @128
    float min_y = 0.0f;
    float min_z = 0.0f;
    float max_x = 0.0f; // @140
    float max_y = 0.0f;
    float max_z = 0.0f;
    std::int32_t polygon_count = 0; // @152
    std::uint8_t pad_156[20] = {};
    std::uint8_t block[96] = {}; // @176 to 271
    std::uint8_t pad_272[712] = {};
};
static_assert(sizeof(Body_component) == component_record_size);
static_assert(offsetof(Body_component, index) == 4);
static_assert(offsetof(Body_component, carried_120) == 120);
static_assert(offsetof(Body_component, carried_124) == 124);
static_assert(offsetof(Body_component, carried_126) == 126);
static_assert(offsetof(Body_component, min_x) == 128);
static_assert(offsetof(Body_component, min_y) == 132);
static_assert(offsetof(Body_component, min_z) == 136);
static_assert(offsetof(Body_component, max_x) == 140);
static_assert(offsetof(Body_component, max_y) == 144);
static_assert(offsetof(Body_component, max_z) == 148);
static_assert(offsetof(Body_component, polygon_count) == 152);
static_assert(offsetof(Body_component, block) == 176);
static_assert(offsetof(Body_component, pad_272) == 272);

// Type 2.
struct Polygon_component
{
    std::uint32_t type = component_polygon;
    std::uint32_t index = 0; // @4
    std::uint8_t pad_8[8] = {};
    std::uint32_t carried_16 = 0; // @16
    std::uint8_t pad_20[2] = {};
    std::int16_t material = 0; // @22
    std::uint8_t pad_24[4] = {};
    std::int32_t vector = 0;     // @28, negative: the normal is reversed
    std::int32_t first_edge = 0; // @32, first polygon-edge index
    std::int32_t last_edge = 0;  // @36, last polygon-edge index
    std::uint8_t pad_40[944] = {};
};
static_assert(sizeof(Polygon_component) == component_record_size);
static_assert(offsetof(Polygon_component, index) == 4);
static_assert(offsetof(Polygon_component, carried_16) == 16);
static_assert(offsetof(Polygon_component, material) == 22);
static_assert(offsetof(Polygon_component, vector) == 28);
static_assert(offsetof(Polygon_component, first_edge) == 32);
static_assert(offsetof(Polygon_component, last_edge) == 36);

// Type 3.
struct Polygon_edge_component
{
    std::uint32_t type = component_polygon_edge;
    std::uint32_t index = 0; // @4
    std::uint8_t pad_8[8] = {};
    std::int32_t edge = 0; // @16: negative runs backwards, 0 separates contours
    std::uint8_t pad_20[964] = {};
};
static_assert(sizeof(Polygon_edge_component) == component_record_size);
static_assert(offsetof(Polygon_edge_component, edge) == 16);

// Type 4.
struct Edge_component
{
    std::uint32_t type = component_edge;
    std::uint32_t index = 0; // @4
    std::uint8_t pad_8[8] = {};
    std::uint32_t carried_16 = 0; // @16
    std::uint8_t pad_20[2] = {};
    std::uint16_t carried_22 = 0;   // @22
    std::int32_t first_vertex = 0;  // @24
    std::int32_t second_vertex = 0; // @28
    std::uint8_t pad_32[952] = {};
};
static_assert(sizeof(Edge_component) == component_record_size);
static_assert(offsetof(Edge_component, index) == 4);
static_assert(offsetof(Edge_component, carried_16) == 16);
static_assert(offsetof(Edge_component, carried_22) == 22);
static_assert(offsetof(Edge_component, first_vertex) == 24);
static_assert(offsetof(Edge_component, second_vertex) == 28);

// Types 5 (vertex, absolute metres) and 6 (vector).
struct Point_component
{
    std::uint32_t type = component_vertex;
    std::uint32_t index = 0; // @4
    std::uint8_t pad_8[8] = {};
    double x = 0.0; // @16
    double y = 0.0; // @24
    double z = 0.0; // @32
    std::uint8_t pad_40[944] = {};
};
static_assert(sizeof(Point_component) == component_record_size);
static_assert(offsetof(Point_component, index) == 4);
static_assert(offsetof(Point_component, x) == 16);
static_assert(offsetof(Point_component, y) == 24);
static_assert(offsetof(Point_component, z) == 32);

// Type 7.
struct Material_component
{
    std::uint32_t type = component_material;
    std::uint32_t index = 0; // @4
    std::uint8_t pad_8[12] = {};
    std::uint16_t carried_20 = 0; // @20
    std::uint8_t pad_22[962] = {};
};
static_assert(sizeof(Material_component) == component_record_size);
static_assert(offsetof(Material_component, carried_20) == 20);

// The record read as one type's layout, and one type's layout written as the record.
template <class Layout> Layout component_as(const Component_record& record)
{
    static_assert(sizeof(Layout) == component_record_size);
    Layout layout;
    std::memcpy(static_cast<void*>(&layout), &record, sizeof layout);
    return layout;
}

template <class Layout> void component_from(Component_record& record, const Layout& layout)
{
    static_assert(sizeof(Layout) == component_record_size);
    std::memcpy(static_cast<void*>(&record), &layout, sizeof record);
}

// Slot 143: the 3D information of an element by type and database index.
using host_call_143_fn = Host_result (*)(std::uint32_t type, std::int32_t index, Info_record* info);
// Slot 184: one component, asked by the record's type and index.
using host_3d_call_184_fn = Host_result (*)(Component_record* record);

} // namespace platform::api::model3d
