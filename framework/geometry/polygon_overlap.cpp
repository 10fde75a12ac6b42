// Whether two polygons overlap so that their union is one piece, and outline comparison.
//
// The outlines are compared vertex by vertex: each outline gets the other's crossing points as
// vertices, and a vertex strictly inside the other polygon, or one where the outlines cross or
// run along each other, shows an overlap. The corners at shared points decide the rest.

#include <cmath>
#include <cstdint>

#include "framework/geometry/corner.h"
#include "framework/geometry/edge_reach.h"
#include "framework/geometry/polygon.h"

namespace Archi_frame
{

namespace
{

// The point halfway along the edge: the chord's middle, moved out to the arc for an arc.
Archi_point middle_of(const Archi_arc_edge& edge)
{
    const Archi_point middle = edge.mid_point();
    if (edge.is_straight())
    {
        return middle;
    }
    const double towards_arc = edge.get_angle() < 0.0 ? -1.0 : 1.0;
    const double sagitta = edge.radius(true) * (1.0 - std::cos(std::fabs(edge.get_angle()) / 2.0));
    return middle + edge.chord().normal_vector() * (towards_arc * sagitta);
}

// The polygon lies in the hole, touching the hole's outline at most at single points. With the
// hole's crossing points inserted, the outline's pieces cross the hole's outline nowhere between
// their ends: every vertex must then lie in the hole or on its outline, and every piece's middle
// strictly inside it.
bool lies_in_hole(const Archi_polygon& hole, const Archi_polygon& polygon)
{
    Archi_polygon pieces;
    polygon.with_crossings(hole, pieces);
    const std::int32_t count = pieces.vertex_count(0);
    if (count == 0)
    {
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i)
    {
        if (!hole.contains(pieces.get_vertex(i)))
        {
            return false;
        }
    }
    const std::int32_t edges = pieces.edge_count(false);
    for (std::int32_t i = 0; i < edges; ++i)
    {
        const Archi_point middle = middle_of(pieces.get_edge(i, false));
        if (!hole.contains(middle) || hole.on_outline(middle))
        {
            return false;
        }
    }
    return true;
}

bool lies_in_a_hole_of(const Archi_polygon& polygon, const Archi_polygon& other)
{
    for (std::int32_t k = 1; k <= polygon.hole_count(); ++k)
    {
        if (lies_in_hole(polygon.get_hole(k), other))
        {
            return true;
        }
    }
    return false;
}

} // namespace

bool Archi_polygon::overlaps(const Archi_polygon& other) const
{
    Archi_polygon a(*this);
    Archi_polygon b(other);
    a.flatten();
    b.flatten();
    if (!a.overlaps_one_way(b) && !b.overlaps_one_way(a))
    {
        return false;
    }
    // The outer outlines overlap; the regions do not when one lies in a hole of the other.
    return !lies_in_a_hole_of(a, b) && !lies_in_a_hole_of(b, a);
}

Archi_polygon& Archi_polygon::with_crossings(const Archi_polygon& other,
                                             Archi_polygon& result) const
{
    Archi_polygon q(*this);
    if (!plan_is_finite(q.contour) || !plan_is_finite(other.contour))
    {
        result = q;
        return result;
    }
    Archi_path path(5);
    const std::int32_t cutters = other.contour.edge_count();
    for (std::int32_t i = 0; i < cutters; ++i)
    {
        // A contour without edges has nothing to cross, and splitting would lose its vertex.
        const std::int32_t edges = q.contour.edge_count();
        if (edges == 0)
        {
            break;
        }
        const Archi_arc_edge cutter = other.contour.get_edge(i);
        const Archi_box cutter_reach = edge_reach(cutter);
        for (std::int32_t j = 0; j < edges; ++j)
        {
            path += split_by(q.contour.get_edge(j), cutter, cutter_reach);
        }
        // The last piece ends where the first begins.
        path.remove_vertices(path.vertex_count() - 1, 1);
        q = path;
        path.clear();
    }
    result = q;
    return result;
}

bool Archi_polygon::overlaps_one_way(const Archi_polygon& other) const
{
    Archi_polygon p;
    other.with_crossings(*this, p);
    const std::uint32_t own_orientation = known_orientation();
    // The side of this outline's direction of travel on which its inside lies.
    const std::uint32_t inside_side = own_orientation == 1 ? 1 : 2;
    const std::int32_t count = p.contour.vertex_count();
    const std::int32_t own_count = contour.vertex_count();
    for (std::int32_t i = 0; i < count; ++i)
    {
        const Archi_path_point& v = p.contour.get_vertex(i);
        if (!contains(v))
        {
            continue;
        }
        bool on_outline = false;
        for (std::int32_t k = 0; k < own_count && !on_outline; ++k)
        {
            const Archi_arc_edge edge = contour.get_edge(k);
            if (edge.contains(v, false, 6))
            {
                on_outline = true;
                // An outline of a single vertex has no corner: meeting the other outline there
                // is touching at a point.
                if (count < 2 || own_count < 2)
                {
                    continue;
                }
                // The other outline meets this edge at v: crossing it, running along it, or
                // touching it with its inside facing this polygon's inside overlaps.
                const Archi_corner corner = p.contour.get_corner(i);
                if (!corner.touches_edge(edge))
                {
                    return true;
                }
                Archi_point inward;
                edge_normal(inward, k, 1, &v);
                Archi_point inner = corner.normal(1).project_onto(inward);
                if (p.get_orientation(0) != 1)
                {
                    inner *= -1.0;
                }
                if (inner.unit_vector() == inward)
                {
                    return true;
                }
            }
            else if (static_cast<const Archi_point&>(v) == contour.get_vertex(k))
            {
                on_outline = true;
                if (count < 2 || own_count < 2)
                {
                    continue;
                }
                // Both outlines pass through v: crossing there, running along each other, or
                // the other's next edge heading into this polygon overlaps.
                const Archi_corner corner = p.contour.get_corner(i);
                const Archi_corner own_corner = contour.get_corner(k);
                if (!corner.touches_corner(own_corner))
                {
                    return true;
                }
                if (own_corner.leads_to_side(p.contour.get_edge(i), inside_side))
                {
                    return true;
                }
            }
        }
        if (!on_outline)
        {
            // Strictly inside.
            return true;
        }
    }
    return false;
}

bool Archi_polygon::same_outline(const Archi_polygon& other) const
{
    if (contour.vertex_count() != other.contour.vertex_count())
    {
        return false;
    }
    Archi_polygon turned(other);
    turned.set_orientation(compute_orientation());
    return contour == turned.contour;
}

} // namespace Archi_frame
