// The face of a 3D body: its handles, the join of two faces and the conversions to plan
// polygons.

#include "framework/model3d/3d_polygon.h"

#include "framework/geometry/polygon.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Archi_frame
{

// Keeps a face as an ordered loop of handles and derives new outlines from it. The searches
// compare edge pointers and ignore the direction, while the plan conversions depend on both order
// and direction, as they read each handle's origin and end in turn. This constructor gives join a
// result with the face's fields and an empty loop to fill.
Archi_3d_polygon::Archi_3d_polygon(const Archi_3d_polygon& other, Without_links)
    : index(other.index), carried_16(other.carried_16), material(other.material),
      material_carried(other.material_carried), normal(other.normal)
{
}

// Changes this loop alone; the edge's own polygon list still names the face until remove_polygon
// is called on the edge.
void Archi_3d_polygon::remove_edge(const Archi_3d_edge* edge)
{
    const auto found =
        std::find_if(handles.begin(), handles.end(),
                     [edge](const Archi_3d_edge_ptr& h) { return h.get_edge() == edge; });
    if (found != handles.end())
        handles.erase(found);
}

bool Archi_3d_polygon::contains_edge(const Archi_3d_edge* edge) const
{
    return std::any_of(handles.begin(), handles.end(),
                       [edge](const Archi_3d_edge_ptr& h) { return h.get_edge() == edge; });
}

bool Archi_3d_polygon::shares_edge(const Archi_3d_polygon& other) const
{
    return std::any_of(handles.begin(), handles.end(),
                       [&other](const Archi_3d_edge_ptr& h)
                       { return other.contains_edge(h.get_edge()); });
}

bool Archi_3d_polygon::join(const Archi_3d_polygon& other, Archi_3d_polygon& out) const
{
    // Either operand may be the output: the loop is made before the output is touched.
    const std::vector<Archi_3d_edge_ptr> mine = handles;
    const std::vector<Archi_3d_edge_ptr> theirs = other.handles;
    Archi_3d_polygon result(*this, without_links);
    for (std::size_t i = 0; i < mine.size(); ++i)
    {
        for (std::size_t j = 0; j < theirs.size(); ++j)
        {
            if (mine[i].get_edge() != theirs[j].get_edge())
                continue;
            // Loops a, b, c and d, b, e meet at b and give a, e, d, c. The search stops at the
            // first pair, so further shared edges stay in the loop.
            auto& loop = result.handles;
            loop.insert(loop.end(), mine.begin(), mine.begin() + std::ptrdiff_t(i));
            loop.insert(loop.end(), theirs.begin() + std::ptrdiff_t(j) + 1, theirs.end());
            loop.insert(loop.end(), theirs.begin(), theirs.begin() + std::ptrdiff_t(j));
            loop.insert(loop.end(), mine.begin() + std::ptrdiff_t(i) + 1, mine.end());
            out = result;
            return true;
        }
    }
    // Without a shared edge the output still loses its old handles, even when it is one of the
    // operands.
    out = result;
    return false;
}

bool Archi_3d_polygon::to_plan_polygon(Archi_polygon& out) const
{
    Archi_polygon* contour = &out;
    std::unique_ptr<Archi_polygon> hole;
    bool new_contour = true;
    Archi_point start;
    for (const Archi_3d_edge_ptr& handle : handles)
    {
        Archi_point a = handle.get_origin_point();
        a.z = 0.0;
        const Archi_point b = handle.get_end_point();
        contour->add_vertex(a, -1, true);
        if (new_contour)
        {
            start = a;
            new_contour = false;
        }
        else if (b == start)
        {
            // A closing contour hands over the hole before it, if there is one, and opens the
            // next. After the last contour the spare hole is dropped with its pointer, as is a
            // hole that never closed.
            if (hole)
                out.add_hole(hole.release());
            hole = std::make_unique<Archi_polygon>(true, 5);
            contour = hole.get();
            new_contour = true;
        }
    }
    return true;
}

bool Archi_3d_polygon::flatten(Archi_polygon& out, const Archi_point& origin) const
{
    const std::size_t count = handles.size();
    std::size_t first = 0;
    for (std::size_t k = 1; k < count; ++k)
        if (handles[k].get_origin_point().distance(origin) <
            handles[first].get_origin_point().distance(origin))
            first = k;

    Archi_point position;
    Archi_point reference;
    double sign = 1.0;
    for (std::size_t step = 0; step < count; ++step)
    {
        // Wraps round the loop: with four handles and first = 2 the order is 2, 3, 0, 1.
        const Archi_3d_edge_ptr& handle = handles[(first + step) % count];
        const Archi_point d = handle.get_end_point() - handle.get_origin_point();
        const double run = std::sqrt(d.x * d.x + d.y * d.y);
        if (run > 0.0)
        {
            const Archi_point unit = d.unit_vector_2d();
            // A zero reference means no plan direction yet. Vertical edges skip this block, so the
            // direction before them is still the one compared. A wall 4 long and 3 high, begun
            // along its foot, gives (4, 0), (4, 3), (0, 3), (0, 0): the top edge flips the sign.
            if (reference != Archi_point())
            {
                // Going back along the face counts backwards.
                if (unit.project_onto(reference).unit_vector_2d() != reference)
                    sign = -sign;
            }
            reference = unit;
        }
        position += Archi_point(run * sign, d.z, 0.0);
        out.add_point(position, -1, true);
    }
    // Vertices that the output held before the call count too.
    return out.vertex_count(0) > 0;
}

} // namespace Archi_frame
