#pragma once

// The host's attribute pickers as the add-on and the host exchange them: the record of the
// interface code 'SUCC' (slot 59) that turns a dialog's user item into a picker, the picker
// control types, the attribute types the pickers deal with, and where the attribute record of
// slot 71 keeps a material's and a fill's details.

#include "platform/api/project_records.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform::api::picker
{

// What 'SUCC' takes: the control type and the user item.
struct User_control_setup
{
    std::uint32_t control_type = 0;
    std::uint16_t dialog_id = 0;
    std::uint16_t item = 0;
};
static_assert(sizeof(User_control_setup) == 8);
static_assert(offsetof(User_control_setup, dialog_id) == 4);
static_assert(offsetof(User_control_setup, item) == 6);
static_assert(std::is_trivially_copyable_v<User_control_setup>);

inline constexpr std::uint32_t code_setup_control = 0x53554343; // 'SUCC'

// The control types.
inline constexpr std::uint32_t material_control = 10;
inline constexpr std::uint32_t material_control_alt = 11;
inline constexpr std::uint32_t layer_control = 12;
inline constexpr std::uint32_t zone_category_control = 13;

// The attribute types.
inline constexpr std::uint32_t attribute_layer = 2;
inline constexpr std::uint32_t attribute_fill = 4;
inline constexpr std::uint32_t attribute_material = 6;
inline constexpr std::uint32_t attribute_zone_category = 9;

// Where the host's attribute record keeps a material's and a fill's details (offsets from the
// record's start).
inline constexpr std::size_t material_flags_at = 300;
inline constexpr std::size_t material_colour_at = 320;
inline constexpr std::size_t material_fill_at = 344;
inline constexpr std::size_t material_texture_at = 952;
inline constexpr std::size_t fill_kind_at = 296;
inline constexpr std::size_t fill_pattern_at = 304;
static_assert(offsetof(project::Attribute_record, type_data) <= fill_kind_at);
static_assert(material_texture_at + sizeof(void*) <= sizeof(project::Attribute_record));

} // namespace platform::api::picker
