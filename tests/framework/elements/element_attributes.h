#pragma once

// Attribute objects for the element classes' attribute tests and setters: one of a kind (1 pen,
// 3 line type, 4 fill, 5 composite, 6 material, anything else a font) with the index, made
// without a project. A composite's value in a record is its index negated.

#include "framework/database/attribute_classes.h"
#include "framework/database/attribute_comp_wall.h"
#include "framework/database/attribute_material.h"

#include <cstdint>
#include <memory>

inline std::unique_ptr<Archi_frame::Archi_attribute> attribute_of(std::uint32_t type,
                                                                  std::uint16_t index)
{
    using namespace Archi_frame;
    std::unique_ptr<Archi_attribute> made;
    switch (type)
    {
    case 1:
        made = std::make_unique<Archi_pen>();
        break;
    case 3:
        made = std::make_unique<Archi_line_type>();
        break;
    case 4:
        made = std::make_unique<Archi_fill_type>();
        break;
    case 5:
        made = std::make_unique<Archi_comp_wall>();
        break;
    case 6:
        made = std::make_unique<Archi_material>();
        break;
    default:
        made = std::make_unique<Archi_font>();
        break;
    }
    made->set_index(index);
    return made;
}
