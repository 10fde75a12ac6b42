#pragma once

// Group elements. Each keeps its type's record part as it is.

#include "framework/elements/plain_element.h"

namespace Archi_frame
{

class Archi_group_type : public Archi_plain_element
{
  public:
    static constexpr std::uint32_t element_type = 28;

    Archi_group_type(const Element_record& record, Archi_drawing* drawing,
                     const Part_reference* part)
        : Archi_plain_element(record, drawing, part)
    {
    }
    // A new element; with `defaults` set it takes the host's defaults.
    explicit Archi_group_type(bool defaults = true) : Archi_plain_element(element_type, defaults) {}
};

} // namespace Archi_frame
