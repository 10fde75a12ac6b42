/*
 * Finds the extreme points of a plan point set and hands requests for its outline to one of three
 * builders. get_polygon passes the object's own points to outline, which checks count, method and
 * coordinates before any builder runs. Method 0 goes through bounds_of and the extremes; methods 1
 * and 2 construct an object whose constructor does the work, and its polygon and flag are then
 * taken out.
 */
#include "framework/geometry/lasso.h"

#include <cmath>
#include <utility>

namespace Archi_frame
{

Archi_lasso::extremes::extremes(const std::vector<Archi_point>& points)
{
    if (points.empty())
    {
        return;
    }
    // Starting from a real point rather than the origin keeps (0, 0) from posing as an extreme.
    // With (0, 0), (4, 1) and (4, 3), right stays (4, 1), as the later point is not strictly
    // beyond it.
    left = right = top = bottom = points.front();
    for (const Archi_point& p : points)
    {
        if (p.get_x() < left.get_x())
        {
            left = p;
        }
        if (p.get_x() > right.get_x())
        {
            right = p;
        }
        if (p.get_y() > top.get_y())
        {
            top = p;
        }
        if (p.get_y() < bottom.get_y())
        {
            bottom = p;
        }
    }
}

Archi_polygon Archi_lasso::extremes::quad() const
{
    Archi_polygon polygon(false, 5);
    polygon.add_vertex(left, -1, true);
    polygon.add_vertex(top, -1, true);
    polygon.add_vertex(right, -1, true);
    polygon.add_vertex(bottom, -1, true);
    return polygon;
}

bool Archi_lasso::nearer_to(const Archi_point& reference, const Archi_point& a,
                            const Archi_point& b)
{
    return reference.distance_2d(a) < reference.distance_2d(b);
}

bool Archi_lasso::by_angle(const polar_item& a, const polar_item& b)
{
    return a.polar.get_angle() < b.polar.get_angle();
}

Archi_lasso::Archi_lasso(const std::vector<Archi_point>& points) : points(points) {}

namespace
{

Archi_box bounds_of(const std::vector<Archi_point>& points)
{
    // The four extremes carry the least and greatest x and y, so they alone span the plan box of
    // the whole set.
    const Archi_lasso::extremes ends(points);
    Archi_box box(ends.left, ends.left);
    box.extend(ends.right);
    box.extend(ends.bottom);
    box.extend(ends.top);
    return box;
}

} // namespace

Archi_box Archi_lasso::bounds() const
{
    return bounds_of(points);
}

bool Archi_lasso::get_polygon(Archi_polygon& output, std::uint32_t method) const
{
    return outline(points, output, method);
}

bool Archi_lasso::outline(const std::vector<Archi_point>& points, Archi_polygon& output,
                          std::uint32_t method)
{
    // Refusals come before output is assigned, so the caller's polygon survives them.
    if (points.size() < 3 || method > 2)
    {
        return false;
    }
    // An outline through a point without a plan position means nothing; refuse the whole set
    // rather than hand back a polygon with holes in its arithmetic.
    for (const Archi_point& p : points)
    {
        if (!std::isfinite(p.get_x()) || !std::isfinite(p.get_y()))
        {
            return false;
        }
    }
    if (method == 0)
    {
        output = Archi_polygon(bounds_of(points), false);
        return true;
    }
    if (method == 1)
    {
        angular_scan scan(points);
        output = std::move(scan.polygon);
        return scan.success;
    }
    gift_wrap wrap(points);
    output = std::move(wrap.polygon);
    return wrap.success;
}

} // namespace Archi_frame
