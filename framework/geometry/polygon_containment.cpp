// Points and edges inside polygons.
//
// The chord test counts crossings of a ray from the point with the contour's chords, so each
// point costs one walk over the contour; the arcs' bulges then correct the answer edge by edge.

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/geometry/polygon.h"

namespace Archi_frame
{

namespace
{

// A point farther than this from a chord's box cannot lie on the chord at 6 decimals.
constexpr double chord_reach = 1e-5;

// Points farther apart than this on an axis cannot be equal at 6 decimals; the cheap test spares
// the rounding for all but the nearest vertices.
bool may_equal_2d(const Archi_point& a, const Archi_point& b)
{
    return std::fabs(a.get_x() - b.get_x()) <= chord_reach &&
           std::fabs(a.get_y() - b.get_y()) <= chord_reach;
}

bool near_chord_box(double px, double py, const Archi_point& a, const Archi_point& b)
{
    return px >= std::min(a.get_x(), b.get_x()) - chord_reach &&
           px <= std::max(a.get_x(), b.get_x()) + chord_reach &&
           py >= std::min(a.get_y(), b.get_y()) - chord_reach &&
           py <= std::max(a.get_y(), b.get_y()) + chord_reach;
}

// The bulge of an arc lies on its circle's disc, within two radii of its start: a point farther
// away is not in it. Spares the exact test for the arcs far from the point.
bool beyond_bulge(const Archi_arc_edge& edge, const Archi_point& point)
{
    const Archi_point& start = edge.start();
    const double chord =
        std::hypot(edge.end().get_x() - start.get_x(), edge.end().get_y() - start.get_y());
    const double radius = chord / 2.0 / std::fabs(std::sin(edge.get_angle() / 2.0));
    const double reach = 2.0 * radius + chord_reach;
    return std::hypot(point.get_x() - start.get_x(), point.get_y() - start.get_y()) > reach;
}

} // namespace

bool Archi_polygon::contains_straight(const Archi_point& point) const
{
    const std::int32_t count = contour.vertex_count();
    const double px = point.get_x();
    const double py = point.get_y();
    bool inside = false;
    bool on_vertex = false;
    bool on_chord = false;
    for (std::int32_t k = 0; k < count; ++k)
    {
        const Archi_point& a = contour.get_vertex(k);
        const Archi_point& b = contour.get_vertex(k + 1 == count ? 0 : k + 1);
        if (may_equal_2d(a, point) && a.equal_2d(point, 6))
        {
            on_vertex = true;
            break;
        }
        if (!on_chord && near_chord_box(px, py, a, b) &&
            Archi_segment(a, b).contains(point, false, 6))
        {
            on_chord = true;
        }
        // Even-odd rule on the ray towards +x; an edge counts when it spans the ray's height,
        // its lower end included and its upper end not.
        if ((a.get_y() > py) != (b.get_y() > py))
        {
            const double x =
                a.get_x() + (py - a.get_y()) * (b.get_x() - a.get_x()) / (b.get_y() - a.get_y());
            if (px < x)
            {
                inside = !inside;
            }
        }
    }
    // Every sight line through a vertex is blocked at the vertex itself, so a vertex is never
    // seen from inside; a point on a chord is.
    if (on_vertex)
    {
        return false;
    }
    return on_chord || inside;
}

bool Archi_polygon::contains(const Archi_point& point) const
{
    const std::int32_t edges = contour.edge_count();
    for (std::int32_t i = 0; i < edges; ++i)
    {
        const Archi_point& vertex = contour.get_vertex(i);
        if (may_equal_2d(vertex, point) && vertex == point)
        {
            return true;
        }
    }
    bool inside = contains_straight(point);
    if (contour.arc_count() == 0)
    {
        return inside;
    }
    // The class keeps its cached code in step with the contour (every change clears it), so the
    // cache answers what computing would, without a walk over every edge's bounds each time.
    const bool clockwise = known_orientation() == 1;
    for (std::int32_t i = 0; i < edges; ++i)
    {
        const Archi_arc_edge edge = contour.get_edge(i);
        if (!edge.is_arc() || beyond_bulge(edge, point))
        {
            continue;
        }
        bool in_bulge = edge.bulge_contains(point, true);
        if (!in_bulge)
        {
            continue;
        }
        const double angle = contour.get_vertex(i).get_angle();
        const bool bulges_inward = clockwise ? angle > 0.0 : angle < 0.0;
        if (bulges_inward)
        {
            // The bulge is cut out of the chord polygon, but the arc itself is its outline.
            in_bulge = !edge.contains(point, true, 6);
        }
        else if (edge.chord().contains(point, false, 6))
        {
            // The chord of an outward bulge lies inside the polygon, and the chord test has
            // counted it already.
            in_bulge = false;
        }
        inside = inside != in_bulge;
    }
    return inside;
}

bool Archi_polygon::is_inside(const Archi_point& point, bool with_holes) const
{
    return with_holes ? is_inside_nested(point, false) : contains(point);
}

bool Archi_polygon::is_inside_nested(const Archi_point& point, bool inverted) const
{
    for (const auto& h : holes)
    {
        if (h->is_inside_nested(point, !inverted))
        {
            return inverted;
        }
    }
    return contains(point);
}

std::int32_t Archi_polygon::classify_point(const Archi_point& point, bool with_holes) const
{
    if (contour.on_path(point))
    {
        return 0;
    }
    return is_inside(point, with_holes) ? 1 : 2;
}

bool Archi_polygon::contains_any_vertex(const Archi_polygon& other) const
{
    const std::int32_t count = other.contour.vertex_count();
    for (std::int32_t i = 0; i < count; ++i)
    {
        if (contains(other.contour.get_vertex(i)))
        {
            return true;
        }
    }
    return false;
}

bool Archi_polygon::contains_polygon(const Archi_polygon& other) const
{
    const std::int32_t count = other.contour.vertex_count();
    for (std::int32_t i = 0; i < count; ++i)
    {
        if (!contains(other.contour.get_vertex(i)))
        {
            return false;
        }
    }
    return true;
}

bool Archi_polygon::contains_edge(const Archi_arc_edge& edge) const
{
    if (!contains(edge.get_start()))
    {
        return false;
    }
    // Meeting points carry the height of the frame they were found in, not the edges' own, so
    // they are matched with the ends of the edges in plan.
    const auto same_place = [](const Archi_point& a, const Archi_point& b)
    { return a.equal_2d(b, 6); };
    std::vector<Archi_point> found;
    const std::int32_t edges = contour.edge_count();
    for (std::int32_t i = 0; i < edges; ++i)
    {
        const Archi_arc_edge side = contour.get_edge(i);
        side.intersect(edge, found, false);
        for (const Archi_point& p : found)
        {
            const bool at_side_start = same_place(p, side.get_start());
            const bool at_side_end = same_place(p, side.get_end());
            const Archi_point trajectory = edge.tangent_vector(p);
            if (!at_side_start && !at_side_end)
            {
                if (same_place(p, edge.get_start()))
                {
                    // Starting on the outline, the edge must head inwards.
                    Archi_point inward;
                    edge_normal(inward, i, 1, &p);
                    if (trajectory.project_onto(inward).unit_vector() != inward)
                    {
                        return false;
                    }
                    continue;
                }
                if (same_place(p, edge.get_end()))
                {
                    continue;
                }
                // Anywhere else the edge may only run along the outline, not across it.
                const Archi_point direction = side.tangent_vector(p);
                if (trajectory != direction && trajectory != direction * -1.0)
                {
                    return false;
                }
                continue;
            }
            // An edge may end on a vertex of the outline as it may end on an edge.
            if (same_place(p, edge.get_end()))
            {
                continue;
            }
            // At a vertex of the outline: the edges arriving there and leaving it decide.
            const std::int32_t k = at_side_start ? i : i + 1;
            Archi_point normal1;
            Archi_point normal2;
            edge_normal(normal1, k - 1, 1, &p);
            edge_normal(normal2, k, 1, &p);
            const Archi_point comp1 = trajectory.project_onto(normal1).unit_vector();
            const Archi_point comp2 = trajectory.project_onto(normal2).unit_vector();
            const Archi_point test = p + normal1 + normal2;
            if (!contour.in_reflex_sector(test, k))
            {
                // A convex vertex: the edge must enter both half-planes.
                if (comp1 != normal1 || comp2 != normal2)
                {
                    return false;
                }
            }
            else if (comp1 != normal1 && comp2 != normal2)
            {
                // A reflex vertex: entering one of the half-planes suffices.
                return false;
            }
        }
    }
    return true;
}

void Archi_polygon::set_first_vertex(std::int32_t index)
{
    contour.set_first_vertex(index);
}

} // namespace Archi_frame
