#include "framework/geometry/poly_merge.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "framework/geometry/polar.h"
#include "framework/geometry/segment.h"

namespace Archi_frame
{

namespace
{

// Every edge is taken as straight.
constexpr std::int32_t merged_places = 5;
// Edges shorter than 10^-6 are removed, which also removes repeated vertices.
constexpr std::int32_t short_edge_places = 6;

// The inner polygon's outer contour lies inside the outer polygon's or on it. Every vertex must
// be contained, and so must every stretch of every edge between the points where it meets the
// outer contour: on such a stretch the edge stays on one side of the contour (or runs along
// it), so its midpoint tells. Vertices alone do not do: an edge may leave a concave polygon
// between two vertices that lie inside it.
bool lies_within(const Archi_polygon& outer, const Archi_polygon& inner)
{
    if (!outer.contains_polygon(inner))
    {
        return false;
    }
    const Archi_path contour = inner.get_path();
    std::vector<Archi_point> stops;
    for (std::int32_t i = 0; i < contour.edge_count(); ++i)
    {
        const Archi_segment chord = contour.get_segment(i);
        stops.clear();
        outer.crossing_points(chord, false, stops);
        stops.push_back(chord.get_start());
        stops.push_back(chord.get_end());
        std::sort(stops.begin(), stops.end(), poly_merge_sort(chord.get_start()));
        for (std::size_t k = 0; k + 1 < stops.size(); ++k)
        {
            if (!outer.contains((stops[k] + stops[k + 1]) * 0.5))
            {
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool poly_merge_sort::operator()(const Archi_point& a, const Archi_point& b) const
{
    return Archi_polar(a - reference).get_distance() < Archi_polar(b - reference).get_distance();
}

bool Archi_poly_merge::merge(std::vector<Archi_polygon> polygons, Archi_polygon& result)
{
    // Each union shortens the list by one, so the scan ends.
    std::int32_t i = -1;
    while (true)
    {
        ++i;
        const auto count = static_cast<std::int32_t>(polygons.size());
        if (i >= count || count < 2)
        {
            break;
        }
        for (std::int32_t j = i + 1; j < count; ++j)
        {
            if (merge_pair(polygons[static_cast<std::size_t>(i)],
                           polygons[static_cast<std::size_t>(j)], result))
            {
                polygons.erase(polygons.begin() + i);
                polygons[static_cast<std::size_t>(j - 1)] = result;
                --i;
                break;
            }
        }
    }
    if (polygons.size() != 1)
    {
        return false;
    }
    result = polygons.front();
    return true;
}

bool Archi_poly_merge::merge_pair(Archi_polygon a, Archi_polygon b, Archi_polygon& result)
{
    if (!a.is_valid() || !b.is_valid())
    {
        return false;
    }
    if (lies_within(a, b))
    {
        result = a;
        return true;
    }
    if (lies_within(b, a))
    {
        result = b;
        return true;
    }
    a.set_orientation(1);
    b.set_orientation(1);
    insert_crossings(a, b);
    insert_crossings(b, a);
    if (a.get_path().find_crossing_vertex(b.get_path(), 0, true) < 0)
    {
        return false;
    }
    if (!trace_union(a, b))
    {
        return false;
    }
    // Where the contours run along each other the walk can mistake a touch for a crossing and
    // leave part of one polygon out; such a trace is refused rather than passed off as the
    // union. Both polygons, on the same grid as the trace, must lie within its outline.
    Archi_polygon merged;
    if (!get_result(merged) || !lies_within(merged, a) || !lies_within(merged, b))
    {
        return false;
    }
    result = std::move(merged);
    return true;
}

void Archi_poly_merge::insert_crossings(Archi_polygon& a, const Archi_polygon& b) const
{
    Archi_polygon crossed(false, 5);
    std::vector<Archi_point> points;
    const std::int32_t edges = a.edge_count(false);
    for (std::int32_t i = 0; i < edges; ++i)
    {
        const Archi_segment chord = a.get_segment(i);
        points.clear();
        b.crossing_points(chord, false, points);
        std::sort(points.begin(), points.end(), poly_merge_sort(chord.get_start()));
        points.insert(points.begin(), chord.get_start());
        points.push_back(chord.get_end());
        for (Archi_point& p : points)
        {
            p.round(merged_places);
            crossed.add_point(p);
        }
    }
    crossed.remove_short_edges(short_edge_places);
    a = std::move(crossed);
}

bool Archi_poly_merge::start_outside(Archi_polygon& p, Archi_polygon q) const
{
    const Archi_path other = q.get_path();
    const std::int32_t count = p.vertex_count(0);
    for (std::int32_t k = 0; k < count; ++k)
    {
        const Archi_point& v = p.get_vertex(k);
        if (other.find_vertex(v) == -1 && !q.contains(v))
        {
            p.set_first_vertex(k);
            return true;
        }
    }
    return false;
}

bool Archi_poly_merge::get_result(Archi_polygon& result)
{
    result = outline;
    result.remove_short_edges(short_edge_places);
    result.remove_collinear_vertices();
    for (Archi_polygon& hole : holes)
    {
        // A closed trace ends on its first vertex again; the repeat goes with the short edges.
        hole.remove_short_edges(short_edge_places);
        hole.remove_collinear_vertices();
        auto copy = std::make_unique<Archi_polygon>(hole);
        if (result.add_hole(copy.get()))
        {
            copy.release();
        }
    }
    return result.vertex_count(0) >= 3;
}

} // namespace Archi_frame
