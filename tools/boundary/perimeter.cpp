/*
 * Builds the outline of a set of survey points with the lasso and says why when none can be made.
 * The dialog's method and import_perimeter() both go through import_outline(), which accepts only
 * an outline of finite, nonzero area and asks hull_failure() to explain a failed convex hull.
 */
#include "tools/boundary/perimeter.h"

#include "framework/geometry/lasso.h"
#include "tools/boundary/mesh_import_dlg.h"

#include <algorithm>
#include <cmath>

namespace
{

// Why a hull failed when its points are finite: a coordinate beyond the hull's reach, and
// whether the points' extent (which "Offset data to the origin" leaves them) is within it.
perimeter_result hull_failure(const std::vector<Archi_frame::Archi_point>& points)
{
    // Starting from opposite infinities lets the first point set both bounds.
    double low[2] = {HUGE_VAL, HUGE_VAL};
    double high[2] = {-HUGE_VAL, -HUGE_VAL};
    for (const Archi_frame::Archi_point& point : points)
    {
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            return perimeter_result::no_area;
        low[0] = std::min(low[0], point.x);
        high[0] = std::max(high[0], point.x);
        low[1] = std::min(low[1], point.y);
        high[1] = std::max(high[1], point.y);
    }
    // With a limit L, x from 2L to 2.5L is too large but spans only 0.5L, so an offset helps if y
    // fits too; x from -L to 2L spans 3L and stays too large. If no coordinate exceeds L, size was
    // not the cause.
    const double limit = Archi_frame::Archi_lasso::largest_hull_coordinate;
    bool large = false;
    for (int k = 0; k < 2; ++k)
        large = large || std::max(std::abs(low[k]), std::abs(high[k])) > limit;
    if (!large)
        return perimeter_result::no_area;
    // Moved so that the least x and y are 0, the largest is the extent.
    return high[0] - low[0] <= limit && high[1] - low[1] <= limit ? perimeter_result::offset_helps
                                                                  : perimeter_result::too_large;
}

} // namespace

perimeter_result import_outline(const std::vector<Archi_frame::Archi_point>& points,
                                std::uint32_t method, Archi_frame::Archi_polygon& outline)
{
    if (!Archi_frame::Archi_lasso::outline(points, outline, method))
        return method == perimeter_convex_hull && points.size() >= 3 ? hull_failure(points)
                                                                     : perimeter_result::no_area;
    // The magnitude is tested, so a negative area is accepted as well.
    const double area = outline.area(-1);
    return std::isfinite(area) && std::abs(area) > 0.0 ? perimeter_result::made
                                                       : perimeter_result::no_area;
}

bool import_perimeter(const std::vector<Archi_frame::Archi_point>& points, std::uint32_t method,
                      Archi_frame::Archi_polygon& outline)
{
    return import_outline(points, method, outline) == perimeter_result::made;
}

perimeter_result mesh_import_dlg::perimeter(const std::vector<Archi_frame::Archi_point>& points,
                                            Archi_frame::Archi_polygon& outline) const
{
    // Any selection other than entry 2 gives the bounding box.
    const std::uint32_t method =
        get_popup_selected(item_perimeter) == 2 ? perimeter_convex_hull : perimeter_bounding_box;
    return import_outline(points, method, outline);
}
