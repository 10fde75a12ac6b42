// The walk along two crossing contours that traces their union's outline and its holes.
//
// The walk only ever moves forward along the primary path: every switch to the other path and
// back must land further along the primary path than the crossing it left from, or on its first
// vertex, which closes the trace. Each step therefore takes at least one vertex, and a walk
// ends within as many steps as the primary path has vertices. A switch that would land at or
// before where the walk has been can only come from contours that touch or run along each other
// in ways the crossing test cannot tell apart; instead of stepping back for ever, the walk gives
// up and the pair is not merged. The pieces handed to the hole tracing are shorter than the
// path they come from, so the tracing of holes within holes ends too.

#include "framework/geometry/poly_merge.h"

#include <vector>

#include "framework/geometry/segment.h"

namespace Archi_frame
{

namespace
{

// A traced hole is a pocket outside both polygons only when none of its edges runs inside
// either of them: each edge is a stretch of one contour, and one that runs inside the other
// polygon bounds an area the two share, not a pocket. The midpoint of an edge tells, as the
// crossings have been inserted and no edge crosses the other contour between its ends.
bool bounds_a_pocket(const Archi_polygon& hole, const Archi_polygon& a, const Archi_polygon& b)
{
    const Archi_path contour = hole.get_path();
    for (std::int32_t i = 0; i < contour.edge_count(); ++i)
    {
        const Archi_segment chord = contour.get_segment(i);
        const Archi_point middle = (chord.get_start() + chord.get_end()) * 0.5;
        if (a.classify_point(middle, false) == 1 || b.classify_point(middle, false) == 1)
        {
            return false;
        }
    }
    return true;
}

} // namespace

bool Archi_poly_merge::trace_union(Archi_polygon a, Archi_polygon b)
{
    holes.clear();
    bool traced = false;
    if (start_outside(a, b))
    {
        traced = trace(a.get_path(), b.get_path(), false);
    }
    else if (start_outside(b, a))
    {
        traced = trace(b.get_path(), a.get_path(), false);
    }
    if (!traced)
    {
        return false;
    }
    std::erase_if(holes, [&](const Archi_polygon& hole) { return !bounds_a_pocket(hole, a, b); });
    return true;
}

bool Archi_poly_merge::trace(const Archi_path& primary, Archi_path other, bool hole_mode)
{
    Archi_path walked(5);
    std::int32_t end = 0;
    if (!walk(Archi_path(primary), other, walked, end))
    {
        return false;
    }
    if (!hole_mode)
    {
        outline = Archi_polygon(walked + primary.sub_path_from(end), false);
    }
    else if (walked.vertex_count() > 2 && walked.is_closed())
    {
        holes.emplace_back(walked, true);
    }
    return true;
}

bool Archi_poly_merge::walk(const Archi_path& primary, const Archi_path& other, Archi_path& trace,
                            std::int32_t& end)
{
    std::int32_t i = 0;
    while (true)
    {
        const std::int32_t c =
            primary.find_crossing_vertex(other, static_cast<std::uint32_t>(i + 1), true);
        if (c <= i)
        {
            end = i;
            return true;
        }
        const std::int32_t j = other.find_vertex(primary.get_vertex(c));
        if (j < 0)
        {
            return false;
        }
        trace += primary.sub_path(i, c);
        const std::int32_t j2 =
            other.find_crossing_vertex(primary, static_cast<std::uint32_t>(j + 1), true);
        if (j2 < 0)
        {
            return false;
        }
        if (j2 == j)
        {
            i = c;
            continue;
        }
        const std::int32_t i2 = primary.find_vertex(other.get_vertex(j2));
        if (i2 < 0 || (i2 != 0 && i2 <= c))
        {
            return false;
        }
        if (!trace_hole(primary.sub_path(c, primary.wrap_index(i2 - 1)), other))
        {
            return false;
        }
        trace += other.sub_path(j, j2);
        if (i2 == 0)
        {
            trace.set_closed(true);
            end = c;
            return true;
        }
        i = i2;
    }
}

bool Archi_poly_merge::trace_hole(Archi_path piece, const Archi_path& other)
{
    if (piece.vertex_count() == 0)
    {
        return true;
    }
    std::int32_t k = other.find_vertex(piece.get_vertex(0));
    if (k < 0)
    {
        return true;
    }
    // Strip the stretch where the piece runs back along the other path.
    while (piece.vertex_count() >= 2 && other.vertex_count() >= 2 &&
           other.get_vertex(k) == piece.get_vertex(0) &&
           other.get_vertex(k - 1) == piece.get_vertex(1))
    {
        piece.remove_vertices(0, 1);
        --k;
    }
    if (piece.vertex_count() > 2)
    {
        return trace(piece, other, true);
    }
    return true;
}

} // namespace Archi_frame
