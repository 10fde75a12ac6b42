// The angular scan: an outline found by walking the points round the centroid of their
// extremes. Not offered by the survey import; kept as a third way to an outline.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <numbers>
#include <vector>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/lasso.h"
#include "framework/geometry/path.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame
{

namespace
{

// The proximity pass re-links the scanned outline nearest-first within this many vertices.
constexpr std::int32_t proximity_window = 10;

// From vertex 0, each step moves to the nearest of the next vertices in the window (the first
// of them when none is nearer) and appends it; skipped vertices drop out. Ends at the last
// vertex, once.
Archi_path nearest_first(const Archi_path& contour)
{
    Archi_path path(5);
    const std::int32_t n = contour.vertex_count();
    if (n == 0)
    {
        return path;
    }
    const std::int32_t window = std::min(proximity_window, n - 1);
    path.add_vertex(contour.get_vertex(0));
    std::int32_t i = 0;
    while (i < n - 1)
    {
        std::int32_t best = i + 1;
        for (std::int32_t j = i + 2; j < i + window && j < n; ++j)
        {
            if (Archi_lasso::nearer_to(contour.get_vertex(i), contour.get_vertex(j),
                                       contour.get_vertex(best)))
            {
                best = j;
            }
        }
        path.add_vertex(contour.get_vertex(best));
        i = best;
    }
    return path;
}

} // namespace

Archi_lasso::quad_centre::quad_centre(const std::vector<Archi_point>& points)
{
    if (points.size() < 3)
    {
        return;
    }
    const Archi_polygon quad = extremes(points).quad();
    const std::int32_t n = quad.vertex_count(0);
    double a = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    for (std::int32_t i = 0; i < n; ++i)
    {
        const Archi_point& p = quad.get_vertex(i);
        const Archi_point& q = quad.get_vertex(i + 1);
        const double cross = p.get_x() * q.get_y() - q.get_x() * p.get_y();
        a += cross;
        cx += (p.get_x() + q.get_x()) * cross;
        cy += (p.get_y() + q.get_y()) * cross;
    }
    a /= 2.0;
    // Points all on one line have a quadrilateral without area and no centroid.
    if (round_to_places(a, 6) == 0.0)
    {
        return;
    }
    centre = Archi_point(cx / (6.0 * a), cy / (6.0 * a), 0.0);
    success = true;
}

Archi_lasso::angular_scan::angular_scan(const std::vector<Archi_point>& points)
{
    const quad_centre centroid(points);
    if (!centroid.success)
    {
        return;
    }
    std::vector<std::unique_ptr<polar_item>> items;
    items.reserve(points.size());
    for (const Archi_point& p : points)
    {
        items.push_back(
            std::make_unique<polar_item>(polar_item{p, Archi_polar(p - centroid.centre)}));
    }
    std::sort(items.begin(), items.end(),
              [](const std::unique_ptr<polar_item>& a, const std::unique_ptr<polar_item>& b)
              { return by_angle(*a, *b); });

    // Clockwise round the centroid: a point in the direction of the top keeps the farther of
    // the two; a left turn over the top is a dent, and the top gives way to the new point.
    std::vector<const polar_item*> stack;
    for (const std::unique_ptr<polar_item>& item : items)
    {
        if (!stack.empty() &&
            round_to_places(stack.back()->polar.get_angle() - item->polar.get_angle(), 6) == 0.0)
        {
            if (item->polar.get_distance() > stack.back()->polar.get_distance())
            {
                stack.back() = item.get();
            }
            continue;
        }
        if (stack.size() >= 2 &&
            counterclockwise_sweep(stack.back()->point, stack[stack.size() - 2]->point,
                                   item->point) > std::numbers::pi)
        {
            stack.back() = item.get();
            continue;
        }
        stack.push_back(item.get());
    }

    Archi_polygon scanned(false, 5);
    for (const polar_item* item : stack)
    {
        scanned.add_vertex(item->point);
    }
    polygon = nearest_first(scanned.get_path());
    // Fewer than 3 vertices are no outline, whatever the simplicity test makes of them.
    success = polygon.vertex_count(0) >= 3 && polygon.is_simple(true);
}

} // namespace Archi_frame
