/*
 * Registers the functions that create elements, so that callers can get one from a number without
 * naming its class. One table is keyed by element type and wraps a record read from the project;
 * the other is keyed by library part kind and makes a new element from a part and a variation.
 * register_all walks both tables and hands each pair to Archi_drawing or Archi_lib_part, so it has
 * to run before a look-up can find these entries.
 */
#include "framework/elements/element_factories.h"

#include "framework/database/drawing.h"
#include "framework/database/mesh.h"
#include "framework/database/slab.h"
#include "framework/elements/arc.h"
#include "framework/elements/beam.h"
#include "framework/elements/camera.h"
#include "framework/elements/circle.h"
#include "framework/elements/column.h"
#include "framework/elements/cut_plane.h"
#include "framework/elements/detail.h"
#include "framework/elements/dimension.h"
#include "framework/elements/door.h"
#include "framework/elements/group_type.h"
#include "framework/elements/hatch.h"
#include "framework/elements/hotspot.h"
#include "framework/elements/label.h"
#include "framework/elements/lamp.h"
#include "framework/elements/line.h"
#include "framework/elements/object.h"
#include "framework/elements/placed_drawing.h"
#include "framework/elements/polyline.h"
#include "framework/elements/roof.h"
#include "framework/elements/section_element.h"
#include "framework/elements/spline.h"
#include "framework/elements/text.h"
#include "framework/elements/wall.h"
#include "framework/elements/window.h"
#include "framework/elements/worksheet.h"
#include "framework/elements/zone.h"
#include "framework/libpart/lib_part.h"

#include <cstdint>

namespace Archi_frame
{

namespace
{

// Each make_from_part returns a pointer to its own class, such as unique_ptr<Archi_door>, and a
// function with that return type cannot be stored as one returning unique_ptr<Archi_element>. This
// wrapper converts the result, and a null stays null.
template <class Wrapper>
std::unique_ptr<Archi_element> make_as_element(const Libpart_record& part, std::uint32_t variation)
{
    return Wrapper::make_from_part(part, variation);
}

// Pairs an element type with its factory. Nothing here checks that the two belong together, so the
// number must match the class: 5 for Archi_door, as in its element_type.
struct Type_factory
{
    std::uint32_t type;
    Element_factory make;
};

struct Kind_factory
{
    std::uint32_t kind;
    Archi_lib_part::Part_factory make;
};

} // namespace

// A new element class needs a row in the first table, and one in the second as well if it can be
// made from a library part.
void Archi_element_factories::register_all()
{
    // In the host's order; the order plays no part in look-ups.
    static constexpr Type_factory types[] = {
        {21, &Archi_arc::make},
        {3, &Archi_beam::make},
        {26, &Archi_camera::make},
        {22, &Archi_circle::make},
        {2, &Archi_column::make},
        {25, &Archi_cut_plane::make},
        {32, &Archi_detail::make},
        {35, &Archi_worksheet::make},
        {11, &Archi_dimension::make},
        {14, &Archi_dimension_angle::make},
        {13, &Archi_dimension_level::make},
        {12, &Archi_dimension_radial::make},
        {5, &Archi_door::make},
        {33, &Archi_elevation::make},
        {28, &Archi_group_type::make},
        {18, &Archi_hatch::make},
        {10, &Archi_mesh::make},
        {8, &Archi_slab::make},
        {24, &Archi_hotspot::make},
        {16, &Archi_label::make},
        {19, &Archi_line::make},
        {30, &Archi_placed_drawing::make},
        {20, &Archi_polyline::make},
        {9, &Archi_roof::make},
        {29, &Archi_section_element::make},
        {23, &Archi_spline::make},
        {15, &Archi_text::make},
        {1, &Archi_wall::make},
        {4, &Archi_window::make},
        {6, &Archi_object::make},
        {7, &Archi_lamp::make},
        {17, &Archi_zone::make},
    };
    // The type numbers in the table are all different, so no row takes the place of another.
    for (const Type_factory& entry : types)
        Archi_drawing::register_factory(entry.type, entry.make);

    // Keyed by the part's kind and not by element type, so the numbers of the table above must not
    // be used here.
    static constexpr Kind_factory kinds[] = {
        {Archi_lib_part::kind_window, &make_as_element<Archi_window>},
        {Archi_lib_part::kind_door, &make_as_element<Archi_door>},
        {Archi_lib_part::kind_lamp, &make_as_element<Archi_lamp>},
        {Archi_lib_part::kind_object, &make_as_element<Archi_object>},
        {Archi_lib_part::kind_zone_stamp, &make_as_element<Archi_zone>},
    };
    for (const Kind_factory& entry : kinds)
        Archi_lib_part::register_part_factory(entry.kind, entry.make);
}

} // namespace Archi_frame
