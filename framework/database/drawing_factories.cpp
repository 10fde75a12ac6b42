// The plan cursor's table of element factories by element type, filled when the first drawing
// is made. Types without a factory are skipped by the walk.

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

#include <unordered_map>

namespace Archi_frame
{

namespace
{

const std::unordered_map<std::uint32_t, Element_factory>& factories()
{
    // In the host's order; the order plays no part in look-ups. Every type with a class of
    // its own has its factory here.
    static const std::unordered_map<std::uint32_t, Element_factory> table = {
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
    return table;
}

} // namespace

Element_factory Archi_drawing::factory_of(std::uint32_t type)
{
    const auto& table = factories();
    const auto found = table.find(type);
    return found == table.end() ? nullptr : found->second;
}

} // namespace Archi_frame
