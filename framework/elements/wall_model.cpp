// The wall's 3D model: section outlines and the outline of the body in its centre plane.

#include "framework/elements/wall.h"

#include "framework/geometry/poly_collection.h"

namespace Archi_frame
{

bool Archi_wall::get_polygons(Archi_poly_collection&)
{
    return false;
}

bool Archi_wall::cut_at_reference_line(Archi_poly_collection&)
{
    return false;
}

bool Archi_wall::cut_at_centre_line(Archi_poly_collection&, bool)
{
    return false;
}

Archi_poly_collection Archi_wall::centre_plan(bool, bool)
{
    return Archi_poly_collection();
}

} // namespace Archi_frame
