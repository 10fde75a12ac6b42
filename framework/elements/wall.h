#pragma once

// Walls: straight or curved, trapezoid and polygonal; the record's u32 at 136 tells them apart.
// Each keeps its type's record part as it is.

#include "framework/elements/plain_element.h"

namespace Archi_frame
{

class Archi_wall : public Archi_plain_element
{
  public:
    static constexpr std::uint32_t element_type = 1;

    Archi_wall(const Element_record& record, Archi_drawing* drawing, const Part_reference* part)
        : Archi_plain_element(record, drawing, part)
    {
    }
    // A new element; with `defaults` set it takes the host's defaults.
    explicit Archi_wall(bool defaults = true) : Archi_plain_element(element_type, defaults) {}
};

class Archi_trapezoid_wall : public Archi_plain_element
{
  public:
    static constexpr std::uint32_t element_type = 1;

    Archi_trapezoid_wall(const Element_record& record, Archi_drawing* drawing,
                         const Part_reference* part)
        : Archi_plain_element(record, drawing, part)
    {
    }
    // A new element; with `defaults` set it takes the host's defaults.
    explicit Archi_trapezoid_wall(bool defaults = true)
        : Archi_plain_element(element_type, defaults)
    {
    }
};

class Archi_polygon_wall : public Archi_plain_element
{
  public:
    static constexpr std::uint32_t element_type = 1;

    Archi_polygon_wall(const Element_record& record, Archi_drawing* drawing,
                       const Part_reference* part)
        : Archi_plain_element(record, drawing, part)
    {
    }
    // A new element; with `defaults` set it takes the host's defaults.
    explicit Archi_polygon_wall(bool defaults = true) : Archi_plain_element(element_type, defaults)
    {
    }
};

} // namespace Archi_frame
