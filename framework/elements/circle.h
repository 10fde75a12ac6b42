#pragma once

// Circles: circular (axis ratio exactly 1.0 at 200) and elliptic. Each keeps its type's record part
// as it is.

#include "framework/elements/plain_element.h"

namespace Archi_frame
{

class Archi_circle : public Archi_plain_element
{
  public:
    static constexpr std::uint32_t element_type = 22;

    Archi_circle(const Element_record& record, Archi_drawing* drawing, const Part_reference* part)
        : Archi_plain_element(record, drawing, part)
    {
    }
    // A new element; with `defaults` set it takes the host's defaults.
    explicit Archi_circle(bool defaults = true) : Archi_plain_element(element_type, defaults) {}
};

class Archi_ellipse : public Archi_plain_element
{
  public:
    static constexpr std::uint32_t element_type = 22;

    Archi_ellipse(const Element_record& record, Archi_drawing* drawing, const Part_reference* part)
        : Archi_plain_element(record, drawing, part)
    {
    }
    // A new element; with `defaults` set it takes the host's defaults.
    explicit Archi_ellipse(bool defaults = true) : Archi_plain_element(element_type, defaults) {}
};

} // namespace Archi_frame
