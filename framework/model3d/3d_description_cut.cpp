// The cuts of a 3D description by a vertical plane: the slice, the grouping of the edges at
// points where the plane touches a vertex, the outline walk and its nesting.

#include "framework/model3d/3d_description.h"

#include "framework/geometry/box.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace Archi_frame
{

namespace
{

using Edge_list = std::vector<const Archi_3d_edge*>;

bool meets_plane(const Archi_3d_edge& edge)
{
    const std::int32_t kind = edge.classify();
    return kind == 2 || kind == 3 || kind == 4;
}

// Each edge touching the plane at an end takes with it, right behind it, the later edges of
// the same crossing point that come from its side; those from the other side are dropped.
Edge_list group_at_touching_points(const Edge_list& edges)
{
    std::vector<Archi_point> crossings;
    crossings.reserve(edges.size());
    for (const Archi_3d_edge* edge : edges)
        crossings.push_back(edge->get_crossing());
    std::vector<bool> taken(edges.size(), false);
    Edge_list grouped;
    grouped.reserve(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i)
    {
        if (taken[i])
            continue;
        taken[i] = true;
        grouped.push_back(edges[i]);
        const std::int32_t kind = edges[i]->classify();
        if (kind != 2 && kind != 3)
            continue;
        const Archi_point side = edges[i]->get_side();
        for (std::size_t j = i + 1; j < edges.size(); ++j)
        {
            if (taken[j] || crossings[j] != crossings[i])
                continue;
            taken[j] = true;
            if (edges[j]->get_side() == side)
                grouped.push_back(edges[j]);
        }
    }
    return grouped;
}

// The vertex ends (entries 0 and 1) of an edge.
template <class Visit> void for_each_end(const Archi_3d_edge& edge, Visit visit)
{
    const auto& ends = edge.get_vertices();
    for (std::size_t i = 0; i < ends.size() && i < 2; ++i)
        visit(ends[i]);
}

// The ends of every edge meeting an end of `from`: an edge f is bridged to `from` by some edge
// exactly when f shares no vertex with it and an end of f is one of these.
std::unordered_set<const Archi_3d_vertex*> bridge_ends(const Archi_3d_edge& from)
{
    std::unordered_set<const Archi_3d_vertex*> ends;
    for_each_end(from,
                 [&ends](const Archi_3d_vertex* vertex)
                 {
                     for (const Archi_3d_edge* bridge : vertex->get_edges())
                         for_each_end(*bridge,
                                      [&ends](const Archi_3d_vertex* end) { ends.insert(end); });
                 });
    return ends;
}

bool bridged(const Archi_3d_edge& from, const Archi_3d_edge& to,
             const std::unordered_set<const Archi_3d_vertex*>& ends)
{
    if (to.shares_vertex(from))
        return false;
    bool found = false;
    for_each_end(to,
                 [&](const Archi_3d_vertex* vertex) { found = found || ends.count(vertex) != 0; });
    return found;
}

// The position in the list of the next outline edge after `from`; -1 for none.
std::ptrdiff_t next_edge(const Archi_3d_edge& from, const Edge_list& rest)
{
    for (std::size_t k = 0; k < rest.size(); ++k)
        if (rest[k]->shares_polygon(from))
            return std::ptrdiff_t(k);
    const auto ends = bridge_ends(from);
    for (std::size_t k = 0; k < rest.size(); ++k)
        if (bridged(from, *rest[k], ends))
            return std::ptrdiff_t(k);
    return -1;
}

bool closes(const Archi_3d_edge& first, const Archi_3d_edge& last)
{
    return first.shares_polygon(last) || bridged(last, first, bridge_ends(last));
}

// Takes one outline's edges out of the list into the polygon; false when none closes.
bool extract_outline(Edge_list& rest, Archi_polygon& outline)
{
    if (rest.empty())
        return false;
    Edge_list chain{rest.front()};
    rest.erase(rest.begin());
    for (;;)
    {
        while (!rest.empty())
        {
            const std::ptrdiff_t k = next_edge(*chain.back(), rest);
            if (k < 0)
                break;
            chain.push_back(rest[std::size_t(k)]);
            rest.erase(rest.begin() + k);
        }
        if (chain.size() <= 2 || !closes(*chain.front(), *chain.back()))
            chain.pop_back();
        if (chain.empty())
            return false;
        if (chain.size() >= 3 && closes(*chain.front(), *chain.back()))
            break;
    }
    // The crossing (x, 0, z) in the plane frame becomes the plan point (x, z, 0).
    const Archi_matrix to_plan(1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0);
    outline.clear();
    for (const Archi_3d_edge* edge : chain)
        outline.add_vertex(edge->get_crossing() * to_plan, -1, true);
    return true;
}

// The first polygon of the collection that contains the outline takes a copy of it as a hole;
// null when none does.
Archi_polygon* give_to_container(Archi_poly_collection& out, const Archi_polygon& outline)
{
    for (std::int32_t i = 0; i < out.size(); ++i)
    {
        Archi_polygon* polygon = out.get_polygon(i);
        if (polygon->contains_polygon(outline))
        {
            polygon->add_hole(new Archi_polygon(outline));
            return polygon;
        }
    }
    return nullptr;
}

} // namespace

Archi_3d_description::slice::slice(const std::vector<Archi_3d_body>& source,
                                   const Archi_plane& plane, double shift)
    : shift(shift), bodies(source)
{
    const Archi_point offset = plane.origin_offset();
    const Archi_matrix rotation = plane.to_local_rotation();
    for (Archi_3d_body& body : bodies)
    {
        body += offset;
        body *= rotation;
        body += Archi_point(shift, 0.0, 0.0);
    }
}

std::vector<const Archi_3d_edge*> Archi_3d_description::slice::meeting_edges() const
{
    Edge_list found;
    for (const Archi_3d_body& body : bodies)
        for (const auto& edge : body.get_edges())
            if (meets_plane(*edge))
                found.push_back(edge);
    return found;
}

bool Archi_3d_description::cut(const Archi_plane& plane, Archi_poly_collection& out, double shift,
                               bool nested) const
{
    const slice cut_slice(bodies, plane, shift);
    Edge_list rest = group_at_touching_points(cut_slice.meeting_edges());
    if (rest.empty())
        return false;
    out.clear();
    bool closed = true;
    while (!rest.empty())
    {
        Archi_polygon outline;
        if (!extract_outline(rest, outline))
        {
            closed = false;
            break;
        }
        Archi_polygon* container = give_to_container(out, outline);
        if (!nested)
        {
            if (container == nullptr)
                out.add_polygon(outline);
            continue;
        }
        if (container != nullptr)
            continue; // the polygons inside the outline stay where they are
        for (std::int32_t i = 0; i < out.size();)
        {
            const Archi_polygon* inner = out.get_polygon(i);
            if (!outline.contains_polygon(*inner))
            {
                ++i;
                continue;
            }
            outline.add_hole(new Archi_polygon(*inner));
            out.remove_polygons(i, 1);
        }
        out.add_polygon(outline);
    }
    if (!nested)
        out.make_holes();
    return closed;
}

bool Archi_3d_description::cut_by_plane(Archi_plane plane, Archi_poly_collection& out,
                                        double shift) const
{
    return cut(plane, out, shift, false);
}

bool Archi_3d_description::cut_by_plane_nested(Archi_plane plane, Archi_poly_collection& out,
                                               double shift) const
{
    return cut(plane, out, shift, true);
}

bool Archi_3d_description::cut_bounds(Archi_plane plane, Archi_box& out, double shift) const
{
    const slice cut_slice(bodies, plane, shift);
    const Archi_matrix to_plan(1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0);
    bool seen = false;
    Archi_box box;
    for (const Archi_3d_body& body : cut_slice.get_bodies())
    {
        for (const auto& edge : body.get_edges())
        {
            if (edge->get_vertices().empty())
                continue; // an edge the host left without vertices
            const Archi_point point = edge->get_vertices().front()->get_point() * to_plan;
            if (seen)
                box.extend(point);
            else
                box = Archi_box(point, point);
            seen = true;
        }
    }
    if (seen)
        out = box;
    return seen;
}

bool Archi_3d_description::is_cut_by(Archi_plane plane) const
{
    const slice cut_slice(bodies, plane, 0.0);
    for (const Archi_3d_body& body : cut_slice.get_bodies())
        for (const auto& edge : body.get_edges())
            if (meets_plane(*edge))
                return true;
    return false;
}

} // namespace Archi_frame
