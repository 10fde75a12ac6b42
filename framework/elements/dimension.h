#pragma once

// Dimensions: linear, radial, level and angle. Each keeps its type's record part as it is.

#include "framework/elements/plain_element.h"

namespace Archi_frame
{

class Archi_dimension : public Archi_plain_element
{
  public:
    static constexpr std::uint32_t element_type = 11;

    Archi_dimension(const Element_record& record, Archi_drawing* drawing,
                    const Part_reference* part)
        : Archi_plain_element(record, drawing, part)
    {
    }
    // A new element; with `defaults` set it takes the host's defaults.
    explicit Archi_dimension(bool defaults = true) : Archi_plain_element(element_type, defaults) {}
};

class Archi_dimension_radial : public Archi_plain_element
{
  public:
    static constexpr std::uint32_t element_type = 12;

    Archi_dimension_radial(const Element_record& record, Archi_drawing* drawing,
                           const Part_reference* part)
        : Archi_plain_element(record, drawing, part)
    {
    }
    // A new element; with `defaults` set it takes the host's defaults.
    explicit Archi_dimension_radial(bool defaults = true)
        : Archi_plain_element(element_type, defaults)
    {
    }
};

class Archi_dimension_level : public Archi_plain_element
{
  public:
    static constexpr std::uint32_t element_type = 13;

    Archi_dimension_level(const Element_record& record, Archi_drawing* drawing,
                          const Part_reference* part)
        : Archi_plain_element(record, drawing, part)
    {
    }
    // A new element; with `defaults` set it takes the host's defaults.
    explicit Archi_dimension_level(bool defaults = true)
        : Archi_plain_element(element_type, defaults)
    {
    }
};

class Archi_dimension_angle : public Archi_plain_element
{
  public:
    static constexpr std::uint32_t element_type = 14;

    Archi_dimension_angle(const Element_record& record, Archi_drawing* drawing,
                          const Part_reference* part)
        : Archi_plain_element(record, drawing, part)
    {
    }
    // A new element; with `defaults` set it takes the host's defaults.
    explicit Archi_dimension_angle(bool defaults = true)
        : Archi_plain_element(element_type, defaults)
    {
    }
};

} // namespace Archi_frame
