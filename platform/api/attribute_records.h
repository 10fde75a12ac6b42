#pragma once

// The host's attribute definitions and the type fields of its attribute records: the 200-byte
// definition record that carries a composite's skins and a layer combination's layer states,
// the skin and layer-state entries, where each type keeps its fields in the 968-byte attribute
// record (project_records.h), and the function types of the attribute slots that write the
// project (73 create, 74 change, 79 read a definition, 308 dispose of one).

#include "platform/api/project_records.h"
#include "platform/gsroot/memory.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform::api
{

// A create refused because the type already has an attribute of that name.
inline constexpr std::uint32_t err_name_used = 0x81069010;

} // namespace platform::api

namespace platform::api::project
{

// The attribute type ids.
inline constexpr std::uint32_t attribute_type_pen = 1;
inline constexpr std::uint32_t attribute_type_layer = 2;
inline constexpr std::uint32_t attribute_type_line_type = 3;
inline constexpr std::uint32_t attribute_type_fill = 4;
inline constexpr std::uint32_t attribute_type_composite = 5;
inline constexpr std::uint32_t attribute_type_material = 6;
inline constexpr std::uint32_t attribute_type_city = 7;
inline constexpr std::uint32_t attribute_type_layer_combination = 8;
inline constexpr std::uint32_t attribute_type_zone_category = 9;
// attribute_type_font (10) is in project_records.h. The host keeps tables up to type 14.
inline constexpr std::uint32_t attribute_type_last = 14;

// The common header at the start of every attribute record.
inline constexpr std::size_t attribute_header_size = 296;
inline constexpr std::size_t attribute_name_room = 256;
static_assert(offsetof(Attribute_record, type_data) + 16 == attribute_header_size);

// Layer flags (header @6).
inline constexpr std::uint16_t layer_hidden = 0x1;
inline constexpr std::uint16_t layer_locked = 0x2;
inline constexpr std::uint16_t layer_not_in_workspace = 0x4;

// Type fields, as offsets from the record's start.
inline constexpr std::size_t layer_new_mark_at = 296;          // u32, 1 in a new layer
inline constexpr std::size_t composite_skin_count_at = 304;    // i16
inline constexpr std::size_t material_colour_at = 320;         // 3 x f64, 0 to 1
inline constexpr std::size_t material_texture_at = 952;        // IO::Location*, null: none
inline constexpr std::size_t fill_kind_at = 296;               // u32
inline constexpr std::size_t fill_pattern_at = 304;            // 8 bytes
inline constexpr std::size_t combination_state_count_at = 296; // i16
inline constexpr std::size_t zone_code_at = 296;               // C text
inline constexpr std::size_t zone_code_room = 72;              // 71 characters and the 0

// One skin of a composite.
struct Skin_record
{
    std::uint8_t pad_0[6] = {};
    std::uint16_t flags = 0; // skin_core: the skin belongs to the core
    std::uint8_t pad_8[8] = {};
    double thickness = 0.0; // metres
};
static_assert(sizeof(Skin_record) == 24);
static_assert(offsetof(Skin_record, flags) == 6);
static_assert(offsetof(Skin_record, thickness) == 16);
static_assert(std::is_trivially_copyable_v<Skin_record>);

inline constexpr std::uint16_t skin_core = 0x2;

// The state of one layer in a layer combination.
struct Layer_state_record
{
    std::int16_t layer = 0;  // the layer's index
    std::uint16_t flags = 0; // the layer's flags in the combination
    std::uint8_t pad_4[4] = {};
};
static_assert(sizeof(Layer_state_record) == 8);
static_assert(std::is_trivially_copyable_v<Layer_state_record>);

// An attribute's definition. The caller passes it zeroed; the host may write all of it. The
// handles it fills belong to the caller (BMKillHandle, or host_dispose_attr_def for all).
struct Attribute_definition
{
    std::uint8_t pad_0[88] = {};
    GSHandle skins = nullptr; // Skin_record entries (composites)
    std::uint8_t pad_96[8] = {};
    GSHandle layer_states = nullptr; // Layer_state_record entries (layer combinations)
    std::uint8_t pad_112[88] = {};
};
static_assert(sizeof(Attribute_definition) == 200);
static_assert(offsetof(Attribute_definition, skins) == 88);
static_assert(offsetof(Attribute_definition, layer_states) == 104);

// Slot 73: creates the attribute of the record (index 0) with the definition or none; answers
// 0 and the new index @4 of the record. A name the type already has is refused.
using host_attribute_create_fn = Host_result (*)(Attribute_record* record,
                                                 Attribute_definition* definition);
// Slot 74: changes the attribute of the record's type and index in place (no definition).
using host_attribute_change_fn = Host_result (*)(Attribute_record* record,
                                                 Attribute_definition* definition);
// Slot 79: the definition of attribute (type, index) into the zeroed record.
using host_attribute_read_def_fn = Host_result (*)(std::uint32_t type, std::int16_t index,
                                                   Attribute_definition* definition);
// Slot 308: kills the definition's handles and zeroes it.
using host_dispose_attr_def_fn = void (*)(Attribute_definition* definition);

} // namespace platform::api::project
