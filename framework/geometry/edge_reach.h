#pragma once

// A quick test that two edges cannot meet, used to skip the exact intersection in the loops that
// cut every edge of one contour by every edge of another.

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/box.h"
#include "framework/geometry/path.h"

#include <cmath>

namespace Archi_frame
{

// The plan box within which the edge can meet another. Meeting points are found at 6 decimals,
// and an arc's sweep test at 5 decimals of angle, which reaches a little past its ends on a large
// circle; the box is widened by more than either.
inline Archi_box edge_reach(const Archi_arc_edge& edge)
{
    Archi_box box = edge.get_bounds();
    box.normalise();
    const double margin = 1e-4 + (edge.is_arc() ? 2e-5 * edge.radius(true) : 0.0);
    const Archi_point widen(margin, margin, 0.0);
    return Archi_box(box.get_first() - widen, box.get_second() + widen);
}

inline bool reaches_apart(const Archi_box& a, const Archi_box& b)
{
    return a.get_max(0) < b.get_min(0) || b.get_max(0) < a.get_min(0) ||
           a.get_max(1) < b.get_min(1) || b.get_max(1) < a.get_min(1);
}

// Whether every vertex of the path lies at a plan position that is a number. The cutting loops
// split every edge by every cutter and join the pieces where they meet; a vertex that is not a
// number meets nothing and equals nothing, so it would be repeated on every cut, doubling the
// path each time.
inline bool plan_is_finite(const Archi_path& path)
{
    for (std::int32_t i = 0; i < path.vertex_count(); ++i)
    {
        const Archi_point& p = path.get_vertex(i);
        if (!std::isfinite(p.get_x()) || !std::isfinite(p.get_y()))
        {
            return false;
        }
    }
    return true;
}

// The edge split where the cutter meets it; edges out of reach are not intersected at all.
// Splitting an edge at its own start is splitting at no point.
inline Archi_path split_by(const Archi_arc_edge& edge, const Archi_arc_edge& cutter,
                           const Archi_box& cutter_reach)
{
    if (reaches_apart(edge_reach(edge), cutter_reach))
    {
        return edge.split(edge.get_start());
    }
    return edge.split(cutter);
}

} // namespace Archi_frame
