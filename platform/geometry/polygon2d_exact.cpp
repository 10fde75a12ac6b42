// The exact overlay: CGAL's boolean set operations on a kernel with exact constructions, the
// last resort of the robust overlay. CGAL is confined to this file, which is slow to compile.

// CGAL's interval arithmetic switches the rounding mode, which GCC must not fold across.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("rounding-math")
#endif

#include "platform/geometry/polygon2d_detail.h"

#include <CGAL/Boolean_set_operations_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_set_2.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace Geometry::detail
{
namespace
{

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Exact_polygon = CGAL::Polygon_2<Kernel>;
using Exact_polygon_with_holes = CGAL::Polygon_with_holes_2<Kernel>;
using Exact_set = CGAL::Polygon_set_2<Kernel>;

// The ring's points as a CGAL polygon (without the closing repeat), as they run.
Exact_polygon exact_points(const Ring& ring)
{
    Exact_polygon polygon;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
    {
        // Repeated points are allowed in a valid ring, not in a CGAL polygon.
        if (i > 0 && ring[i].x() == ring[i - 1].x() && ring[i].y() == ring[i - 1].y())
            continue;
        if (i + 2 == ring.size() && i > 0 && ring[i].x() == ring[0].x() &&
            ring[i].y() == ring[0].y())
            continue;
        polygon.push_back(Kernel::Point_2(ring[i].x(), ring[i].y()));
    }
    return polygon;
}

// The ring as a counter-clockwise CGAL polygon (the ring must be simple).
Exact_polygon exact_ring(const Ring& ring)
{
    Exact_polygon polygon = exact_points(ring);
    if (polygon.orientation() == CGAL::CLOCKWISE)
        polygon.reverse_orientation();
    return polygon;
}

// Whether every ring of the region is simple with exact predicates, as CGAL's polygon sets
// require of what they are given (it does not check, and a ring that touches or crosses itself
// corrupts its arrangement).
bool rings_simple(const MultiPolygon& region)
{
    auto simple = [](const Ring& ring)
    {
        const Exact_polygon polygon = exact_points(ring);
        return polygon.size() >= 3 && polygon.is_simple();
    };
    for (const Polygon& polygon : region)
    {
        if (!simple(polygon.outer()))
            return false;
        for (const Ring& hole : polygon.inners())
        {
            if (!simple(hole))
                return false;
        }
    }
    return true;
}

// The region as a point set: every outline joined, every hole taken out of its outline. Going
// through plain polygons lets holes touch their outline, as valid regions may.
Exact_set exact_region(const MultiPolygon& region)
{
    Exact_set set;
    for (const Polygon& polygon : region)
    {
        Exact_set piece(exact_ring(polygon.outer()));
        for (const Ring& hole : polygon.inners())
            piece.difference(exact_ring(hole));
        set.join(piece);
    }
    return set;
}

// The vertices of a CGAL boundary rounded to doubles, without consecutive repeats.
std::vector<Point> double_points(const Exact_polygon& polygon)
{
    std::vector<Point> points;
    points.reserve(polygon.size());
    for (auto v = polygon.vertices_begin(); v != polygon.vertices_end(); ++v)
    {
        const Point p(CGAL::to_double(v->x()), CGAL::to_double(v->y()));
        if (points.empty() || points.back().x() != p.x() || points.back().y() != p.y())
            points.push_back(p);
    }
    while (points.size() > 1 && points.back().x() == points.front().x() &&
           points.back().y() == points.front().y())
        points.pop_back();
    return points;
}

} // namespace

void node_vertices(MultiPolygon& region, double reach)
{
    using Box = bg::model::box<Point>;
    using Entry = std::pair<Box, std::size_t>;
    std::vector<Point> vertices;
    bg::for_each_point(region, [&](const Point& p) { vertices.push_back(p); });
    if (vertices.empty() || !(reach > 0.0))
        return;
    std::vector<Entry> entries;
    entries.reserve(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        entries.emplace_back(Box(vertices[i], vertices[i]), i);
    const bg::index::rtree<Entry, bg::index::rstar<16>> tree(entries.begin(), entries.end());
    // Vertices within `reach` of an earlier one first become that one: rounding the exact
    // result can leave a point the outline passes twice as two points a few ulps apart, which
    // no edge holds and no split at repeated vertices finds.
    std::vector<std::size_t> same_as(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        same_as[i] = i;
    {
        std::vector<Entry> near;
        for (std::size_t i = 0; i < vertices.size(); ++i)
        {
            if (same_as[i] != i)
                continue;
            const Point& v = vertices[i];
            near.clear();
            tree.query(bg::index::intersects(Box(Point(v.x() - reach, v.y() - reach),
                                                 Point(v.x() + reach, v.y() + reach))),
                       std::back_inserter(near));
            for (const Entry& entry : near)
            {
                if (entry.second > i && same_as[entry.second] == entry.second)
                    same_as[entry.second] = i;
            }
        }
    }
    std::size_t next_vertex = 0;
    auto merge_ring = [&](Ring& ring)
    {
        Ring merged;
        merged.reserve(ring.size());
        for (std::size_t i = 0; i < ring.size(); ++i, ++next_vertex)
        {
            const Point& p = vertices[same_as[next_vertex]];
            if (merged.empty() || merged.back().x() != p.x() || merged.back().y() != p.y())
                merged.push_back(p);
        }
        ring.swap(merged);
    };
    for (Polygon& polygon : region)
    {
        merge_ring(polygon.outer());
        for (Ring& hole : polygon.inners())
            merge_ring(hole);
    }
    auto node_ring = [&](Ring& ring)
    {
        Ring noded;
        noded.reserve(ring.size());
        std::vector<std::pair<double, Point>> on_edge;
        std::vector<Entry> near;
        for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        {
            const Point& p = ring[i];
            const Point& q = ring[i + 1];
            noded.push_back(p);
            Box box(Point(std::min(p.x(), q.x()) - reach, std::min(p.y(), q.y()) - reach),
                    Point(std::max(p.x(), q.x()) + reach, std::max(p.y(), q.y()) + reach));
            near.clear();
            tree.query(bg::index::intersects(box), std::back_inserter(near));
            on_edge.clear();
            const double dx = q.x() - p.x();
            const double dy = q.y() - p.y();
            const double length2 = dx * dx + dy * dy;
            if (!(length2 > 0.0))
                continue;
            for (const Entry& entry : near)
            {
                const Point& v = vertices[same_as[entry.second]];
                const double t = ((v.x() - p.x()) * dx + (v.y() - p.y()) * dy) / length2;
                if (!(t > 0.0 && t < 1.0))
                    continue;
                if ((v.x() == p.x() && v.y() == p.y()) || (v.x() == q.x() && v.y() == q.y()))
                    continue;
                const double across = std::fabs((v.x() - p.x()) * dy - (v.y() - p.y()) * dx);
                if (across * across <= reach * reach * length2)
                    on_edge.emplace_back(t, v);
            }
            std::sort(on_edge.begin(), on_edge.end(),
                      [](const auto& l, const auto& r) { return l.first < r.first; });
            for (const auto& [t, v] : on_edge)
            {
                if (noded.back().x() != v.x() || noded.back().y() != v.y())
                    noded.push_back(v);
            }
        }
        if (!ring.empty())
            noded.push_back(ring.back());
        ring.swap(noded);
    };
    for (Polygon& polygon : region)
    {
        node_ring(polygon.outer());
        for (Ring& hole : polygon.inners())
            node_ring(hole);
    }
}

namespace
{

// The boundaries of the exact result as rings (each piece's outline with its holes), to be
// split where they touch themselves.
GeomErr collect_pieces(const std::vector<Exact_polygon_with_holes>& exact, MultiPolygon& out)
{
    for (const Exact_polygon_with_holes& piece : exact)
    {
        if (piece.is_unbounded())
            return ErrOperationFailed;
        Polygon polygon;
        polygon.outer() = close_ring(double_points(piece.outer_boundary()));
        for (auto hole = piece.holes_begin(); hole != piece.holes_end(); ++hole)
            polygon.inners().push_back(close_ring(double_points(*hole)));
        out.push_back(std::move(polygon));
    }
    return split_at_repeats(out) ? NoError : ErrOperationFailed;
}

} // namespace

bool exact_valid(const MultiPolygon& region)
{
    CGAL::Gps_segment_traits_2<Kernel> traits;
    for (const Polygon& polygon : region)
    {
        Exact_polygon outer = exact_points(polygon.outer());
        if (outer.size() < 3 || !outer.is_simple())
            return false;
        if (outer.orientation() == CGAL::CLOCKWISE)
            outer.reverse_orientation();
        std::vector<Exact_polygon> holes;
        for (const Ring& ring : polygon.inners())
        {
            Exact_polygon hole = exact_points(ring);
            if (hole.size() < 3 || !hole.is_simple())
                return false;
            if (hole.orientation() == CGAL::COUNTERCLOCKWISE)
                hole.reverse_orientation();
            holes.push_back(std::move(hole));
        }
        const Exact_polygon_with_holes piece(outer, holes.begin(), holes.end());
        if (!CGAL::is_valid_polygon_with_holes(piece, traits))
            return false;
    }
    // The pieces of a region share no area (the regions the library builds have one piece).
    return region.size() < 2;
}

GeomErr exact_overlay(Overlay operation, const MultiPolygon& a, const MultiPolygon& b,
                      MultiPolygon& out)
{
    out.clear();
    // An operand Boost's grid test accepts may still touch itself where its grid hides it.
    if (!rings_simple(a) || !rings_simple(b))
        return ErrInvalidPolygon;
    Exact_set set = exact_region(a);
    const Exact_set other = exact_region(b);
    switch (operation)
    {
    case Overlay::unite:
        set.join(other);
        break;
    case Overlay::intersect:
        set.intersection(other);
        break;
    case Overlay::subtract:
        set.difference(other);
        break;
    }
    std::vector<Exact_polygon_with_holes> pieces;
    set.polygons_with_holes(std::back_inserter(pieces));
    return collect_pieces(pieces, out);
}

} // namespace Geometry::detail
