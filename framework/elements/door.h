#pragma once

// Doors in walls: the window's record layout under their own type.

#include "framework/elements/window.h"

namespace Archi_frame
{

class Archi_door : public Archi_plain_element
{
  public:
    static constexpr std::uint32_t element_type = 5;

    Archi_door(const Element_record& record, Archi_drawing* drawing, const Part_reference* part)
        : Archi_plain_element(record, drawing, part)
    {
    }
    explicit Archi_door(bool defaults = true) : Archi_plain_element(element_type, defaults) {}

    // As Archi_window::make_from_part, for doors.
    static std::unique_ptr<Archi_door>
    make_from_part(const platform::api::project::Libpart_record& part, std::uint32_t variation);
};

} // namespace Archi_frame
