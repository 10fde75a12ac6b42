// Where paths meet edges, lines and other paths, and whether points lie on them.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/geometry/edge_reach.h"
#include "framework/geometry/line_equation.h"
#include "framework/geometry/path.h"

namespace Archi_frame
{

namespace
{

// A straight edge holds points within 5 decimals across it and between its ends: a point
// farther than this outside the box of its ends is not on it. Spares the exact test in walks
// along long contours.
constexpr double on_edge_reach = 1e-5;

bool clearly_off(const Archi_arc_edge& edge, const Archi_point& point)
{
    if (!edge.is_straight())
    {
        return false;
    }
    const Archi_point& a = edge.start();
    const Archi_point& b = edge.end();
    return point.get_x() < std::min(a.get_x(), b.get_x()) - on_edge_reach ||
           point.get_x() > std::max(a.get_x(), b.get_x()) + on_edge_reach ||
           point.get_y() < std::min(a.get_y(), b.get_y()) - on_edge_reach ||
           point.get_y() > std::max(a.get_y(), b.get_y()) + on_edge_reach;
}

} // namespace

Archi_path Archi_path::get_intersections(const Archi_path& other) const
{
    Archi_path work = *this;
    if (!plan_is_finite(*this) || !plan_is_finite(other))
    {
        return work;
    }
    const std::int32_t other_edges = other.edge_count();
    for (std::int32_t k = 0; k < other_edges; ++k)
    {
        // A path without edges has nothing to cross, and splitting would lose its vertex.
        const std::int32_t work_edges = work.edge_count();
        if (work_edges == 0)
        {
            break;
        }
        const Archi_arc_edge cutter = other.get_edge(k);
        const Archi_box cutter_reach = edge_reach(cutter);
        Archi_path pieces(5);
        for (std::int32_t m = 0; m < work_edges; ++m)
        {
            pieces += split_by(work.get_edge(m), cutter, cutter_reach);
        }
        if (closed)
        {
            // The last piece ends where the first begins.
            pieces.remove_vertices(pieces.vertex_count() - 1, 1);
        }
        pieces.set_closed(closed);
        work = std::move(pieces);
    }
    work.set_closed(closed);
    return work;
}

bool Archi_path::intersects(const Archi_arc_edge& edge) const
{
    const std::int32_t edges = edge_count();
    for (std::int32_t i = 0; i < edges; ++i)
    {
        if (get_edge(i).intersects(edge, false))
        {
            return true;
        }
    }
    return false;
}

void Archi_path::intersect(const Archi_arc_edge& edge, std::vector<Archi_point>& points) const
{
    points.clear();
    std::vector<Archi_point> found;
    const std::int32_t edges = edge_count();
    for (std::int32_t i = 0; i < edges; ++i)
    {
        get_edge(i).intersect(edge, found, false);
        points.insert(points.end(), found.begin(), found.end());
    }
}

void Archi_path::intersect(const Archi_line_equation& line, std::vector<Archi_point>& points) const
{
    points.clear();
    std::vector<Archi_point> found;
    const std::int32_t edges = edge_count();
    for (std::int32_t i = 0; i < edges; ++i)
    {
        get_edge(i).intersect(line, found, false);
        points.insert(points.end(), found.begin(), found.end());
    }
}

bool Archi_path::on_path(const Archi_point& point) const
{
    const std::int32_t edges = edge_count();
    for (std::int32_t i = 0; i < edges; ++i)
    {
        const Archi_arc_edge edge = get_edge(i);
        if (!clearly_off(edge, point) && edge.contains(point, true, 6))
        {
            return true;
        }
    }
    return false;
}

bool Archi_path::on_edge(const Archi_point& point, std::int32_t index) const
{
    if (vertex_count() < 2)
    {
        return false;
    }
    return get_edge(index).contains(point, true, 6);
}

bool Archi_path::in_arc_segment(const Archi_point& point) const
{
    const std::int32_t edges = edge_count();
    for (std::int32_t i = 0; i < edges; ++i)
    {
        if (get_edge(i).bulge_contains(point, true))
        {
            return true;
        }
    }
    return false;
}

} // namespace Archi_frame
