// The wall's 3D model: section outlines and the outline of the body in its centre plane.

#include "framework/elements/wall.h"

#include "framework/base/exception.h"
#include "framework/base/project_services.h"
#include "framework/base/story_list.h"
#include "framework/database/attribute.h"
#include "framework/database/plan.h"
#include "framework/database/specification.h"
#include "framework/elements/wall_guard.h"
#include "framework/geometry/plane.h"
#include "framework/geometry/poly_collection.h"
#include "framework/model3d/3d_body.h"
#include "framework/model3d/3d_description.h"
#include "framework/model3d/3d_polygon.h"

#include <cmath>

namespace Archi_frame
{

namespace
{

// The temporary copy made by centre_plan is put on this layer before it is created.
constexpr std::uint16_t layer_of_temporary_walls = 1;

const char* const fill_error = "This process requires ArchiCAD to contain at least one fill "
                               "attribute.  Error reported by Archi_wall::centre_plan.";
const char* const material_error =
    "This process requires ArchiCAD to contain at least two "
    "material attributes.  Error reported by Archi_wall::centre_plan.";

// For these codes centre_plan takes the copy's thickness as lying half on each side of the line;
// for other codes it works from the record's offset.
bool centred_code(std::int32_t code)
{
    return code == 1 || code == 3;
}

} // namespace

// Cuts the model with a plane through the wall's begin and end. Ends that coincide in plan give
// that plane no direction, so such a wall returns false before the cut, as does one whose model is
// not loaded.
bool Archi_wall::get_polygons(Archi_poly_collection& polygons)
{
    const Archi_3d_description& model = get_3d_description();
    if (!model.is_loaded() || get_begin().equal_2d(get_end(), 8))
        return false;
    return model.cut_by_plane(Archi_plane(get_begin(), get_end(), 2), polygons, 0.0);
}

bool Archi_wall::cut_at_reference_line(Archi_poly_collection& polygons)
{
    const Archi_3d_description& model = get_3d_description();
    const Archi_segment line = get_reference_line();
    if (!model.is_loaded() || line.get_start().equal_2d(line.get_end(), 8))
        return false;
    return model.cut_by_plane_nested(Archi_plane(line.get_start(), line.get_end(), 2), polygons,
                                     0.0);
}

bool Archi_wall::cut_at_centre_line(Archi_poly_collection& polygons, bool use_core)
{
    Archi_segment line;
    if (!get_centre_line(line, use_core) || line.get_start().equal_2d(line.get_end(), 8))
        return false;
    const Archi_3d_description& model = get_3d_description();
    if (!model.is_loaded())
        return false;
    return model.cut_by_plane(Archi_plane(line.get_start(), line.get_end(), 2), polygons, 0.0);
}

// Places a temporary copy of the wall with one long face in the centre plane and material m1 on
// that face alone, takes its model, removes it and gathers the m1 polygons of each body. The
// result is empty when the copy cannot be made or created; a missing fill or material throws
// instead.
Archi_poly_collection Archi_wall::centre_plan(bool use_core, bool drop_openings)
{
    Archi_poly_collection result;
    // Worked out before anything is placed, so a missing composite leaves nothing behind.
    const Archi_point centre = centre_vector(use_core);
    const Archi_point unit = get_oriented_normal().unit_vector();
    Archi_project_services* context = Archi_project_services::current();
    Archi_specification* specification =
        context != nullptr ? context->get_specification() : nullptr;

    Temporary_wall copy(copy_placed(false));
    if (!copy)
        return result;

    // The first fill, and the first two materials: the face in the centre plane takes the
    // first, every other face the second.
    if (specification == nullptr || !specification->set_type(4))
        throw Archi_exception("", fill_error);
    {
        std::unique_ptr<Archi_attribute> fill(specification->make_attribute());
        if (!fill)
            throw Archi_exception("", fill_error);
        copy->set_fill_index(fill->get_index());
    }
    if (!specification->set_type(6))
        throw Archi_exception("", material_error);
    // Read before next() moves on to the second material. The two must differ, because the polygon
    // loop knows the centre face by m1 alone.
    const auto m1 = static_cast<std::int16_t>(specification->current_index());
    if (!specification->next())
        throw Archi_exception("", material_error);
    const auto m2 = static_cast<std::int16_t>(specification->current_index());

    // The copy's one long face in the centre plane.
    const double reach = centre.length_2d();
    const Archi_point zero(0.0, 0.0, 0.0);
    // A centre almost on the line has no direction worth comparing with the normal, so it is
    // rounded and caught first; the copy is then just a thin wall.
    Archi_point rounded = centre;
    rounded.round(6);
    if (rounded == zero)
    {
        copy->set_thickness(0.001);
        copy->set_end_thickness(0.001);
        copy->set_offset(0.0);
        copy->set_material_index_1(m1);
        copy->set_material_index_2(m2);
        copy->set_material_index_3(m2);
    }
    else if (centre.unit_vector() == unit)
    {
        // The centre on the hi side: the hi face goes there.
        const double t = centred_code(record.reference_code) ? 2.0 * reach : record.offset + reach;
        // When not centred, the offset is left alone and only the hi face moves: offset 0.05 and
        // reach 0.1 give t = 0.15, which puts the hi face 0.1 from the line. When centred, reach
        // 0.1 gives t = 0.2, half on each side.
        copy->set_thickness(t);
        copy->set_end_thickness(t);
        copy->set_material_index_1(m2);
        copy->set_material_index_2(m1);
        copy->set_material_index_3(m2);
    }
    else
    {
        // The centre on the lo side: the lo face goes there.
        double t = 2.0 * reach;
        if (!centred_code(record.reference_code))
        {
            // The lo face moves to the reach while the hi face stays: thickness 0.3, offset 0.2
            // and reach 0.05 give t = 0.3 - 0.2 + 0.05 = 0.15, of which 0.1 lies on the hi side.
            copy->set_offset(reach);
            t = record.thickness - record.offset + reach;
        }
        copy->set_thickness(t);
        copy->set_end_thickness(t);
        copy->set_material_index_1(m1);
        copy->set_material_index_2(m2);
        copy->set_material_index_3(m2);
    }
    copy->set_begin(get_begin());
    copy->set_end(get_end());
    if (drop_openings)
    {
        copy->set_openings_1(0);
        copy->set_openings_2(0);
    }
    copy->set_layer(layer_of_temporary_walls);
    Archi_drawing* plan = context != nullptr ? context->get_plan() : nullptr;
    if (!copy->create(plan != nullptr ? plan : copy->get_drawing()))
        return result;
    // The bodies stay with the object once the copy has left the project.
    const Archi_3d_description& model = copy->get_3d_description();
    copy->remove();

    // The origin for flattening is the wall's begin, with z raised by its story's level: z 0.2 on
    // a story at 3.0 gives 3.2. Without a story list z stays as it is.
    Archi_point origin = get_begin();
    if (Archi_story_list* stories = context != nullptr ? context->get_stories() : nullptr)
        origin.z += stories->find_by_index(get_story()).get_level();
    for (const Archi_3d_body& body : model.get_bodies())
    {
        Archi_3d_polygon face;
        bool found = false;
        for (const auto& each : body.get_polygons())
        {
            const Archi_3d_polygon& polygon = *each;
            // m1 is held in a signed 16-bit value, where index 40000 would read as -25536; the
            // cast brings back 40000 for the comparison.
            if (polygon.get_material() != static_cast<std::uint16_t>(m1))
                continue;
            if (!found)
            {
                face = polygon;
                found = true;
            }
            else
            {
                Archi_3d_polygon joined;
                if (face.join(polygon, joined))
                    face = joined;
            }
        }
        Archi_polygon outline;
        if (found && face.flatten(outline, origin))
        {
            // Pieces joined end to end can leave vertices in the middle of straight edges.
            outline.remove_collinear_vertices();
            result.add_polygon(std::move(outline));
        }
    }
    return result;
}

} // namespace Archi_frame
