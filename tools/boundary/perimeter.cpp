#include "tools/boundary/perimeter.h"

#include "framework/geometry/lasso.h"
#include "tools/boundary/mesh_import_dlg.h"

#include <cmath>

bool import_perimeter(const std::vector<Archi_frame::Archi_point>& points, std::uint32_t method,
                      Archi_frame::Archi_polygon& outline)
{
    const Archi_frame::Archi_lasso lasso(points);
    if (!lasso.get_polygon(outline, method))
        return false;
    const double area = outline.area(-1);
    return std::isfinite(area) && std::abs(area) > 0.0;
}

bool mesh_import_dlg::perimeter(const std::vector<Archi_frame::Archi_point>& points,
                                Archi_frame::Archi_polygon& outline) const
{
    const std::uint32_t method =
        get_popup_selected(item_perimeter) == 2 ? perimeter_convex_hull : perimeter_bounding_box;
    return import_perimeter(points, method, outline);
}
