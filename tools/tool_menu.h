#pragma once

// The add-on's menu: string list 32500. The host numbers the command items from 1 after the
// menu's two title strings ("Vellacor", "Landovar"), separators counted; items 7 and 11 are
// separators, so no tool answers them.

#include "framework/base/event.h"

#include <cstdint>

inline constexpr std::uint16_t tool_menu_id = 32500;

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

// True when the event is the command of that item of the add-on's menu; a tool answers only its
// own command and leaves every other one to the next listener.
bool is_tool_command(const Archi_frame::Archi_menu_event& event, std::int16_t item);
