#pragma once

// The add-on's menu and its import type, defined once for the whole add-on: the add-on
// registers them with the host (addon/registration.cpp) and installs its handlers for them
// (addon/initialise.cpp), and the tools answer their commands and imports.
//
// The menu is string list 32500. The host numbers the command items from 1 after the menu's two
// title strings ("Vellacor", "Landovar"), separators counted; items 7 and 11 are separators,
// so no tool answers them.

#include <cstdint>

inline constexpr std::uint16_t tool_menu_id = 32500;
// The reference number the "xyz" file type is registered with; imports of it carry it back.
inline constexpr std::uint32_t xyz_file_type_reference = 1;

namespace tool_item
{
inline constexpr std::int16_t survey_boundary_objects = 1;
inline constexpr std::int16_t survey_boundary_lines = 2;
inline constexpr std::int16_t create_mesh = 3;
inline constexpr std::int16_t create_boundary = 4;
inline constexpr std::int16_t building_envelope = 5;
inline constexpr std::int16_t north_arrow = 6;
inline constexpr std::int16_t convert_model = 8;
inline constexpr std::int16_t update_area_stamps = 9;
inline constexpr std::int16_t floor_space_ratio = 10;
inline constexpr std::int16_t preferences = 12;
} // namespace tool_item
