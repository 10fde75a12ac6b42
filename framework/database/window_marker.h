#pragma once

// What the plan cursor reads of the marker that opens a section or elevation window (the
// section and elevation elements, framework/elements/cut_plane.h): the window it names and the
// cut line, which runs against the window's direction when the direction flag is clear.

#include <cstdint>

namespace Archi_frame
{

class Archi_path;

class Archi_window_marker
{
  public:
    // The element types of the section and of the elevation marker.
    static constexpr std::uint32_t section_type = 25;
    static constexpr std::uint32_t elevation_type = 33;

    // The parts of the linked database that name the window, and the direction flag.
    virtual std::int16_t get_linked_kind() const = 0;
    virtual std::uint32_t get_linked_id() const = 0;
    virtual std::uint8_t get_direction_flag() const = 0;
    // The cut line, loaded when needed; null when it cannot be loaded.
    virtual Archi_path* get_cut_line() = 0;

  protected:
    ~Archi_window_marker() = default;
};

} // namespace Archi_frame
