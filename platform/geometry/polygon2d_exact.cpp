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

#include <iterator>
#include <vector>

namespace Geometry::detail
{
namespace
{

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Exact_polygon = CGAL::Polygon_2<Kernel>;
using Exact_polygon_with_holes = CGAL::Polygon_with_holes_2<Kernel>;
using Exact_set = CGAL::Polygon_set_2<Kernel>;

// The ring as a counter-clockwise CGAL polygon (without the closing repeat).
Exact_polygon exact_ring(const Ring& ring)
{
    Exact_polygon polygon;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
    {
        // Repeated points are allowed in a valid ring, not in a CGAL polygon.
        if (i > 0 && ring[i].x() == ring[i - 1].x() && ring[i].y() == ring[i - 1].y())
            continue;
        polygon.push_back(Kernel::Point_2(ring[i].x(), ring[i].y()));
    }
    if (polygon.orientation() == CGAL::CLOCKWISE)
        polygon.reverse_orientation();
    return polygon;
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

Ring double_ring(const Exact_polygon& polygon, bool outer)
{
    Ring ring;
    for (auto v = polygon.vertices_begin(); v != polygon.vertices_end(); ++v)
        ring.push_back(Point(CGAL::to_double(v->x()), CGAL::to_double(v->y())));
    if (!ring.empty())
        ring.push_back(ring.front());
    // Outlines counter-clockwise, holes clockwise.
    if ((bg::area(ring) < 0.0) == outer)
        bg::reverse(ring);
    return ring;
}

} // namespace

GeomErr exact_overlay(Overlay operation, const MultiPolygon& a, const MultiPolygon& b,
                      MultiPolygon& out)
{
    out.clear();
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
    for (const Exact_polygon_with_holes& piece : pieces)
    {
        if (piece.is_unbounded())
            return ErrOperationFailed;
        Polygon polygon;
        polygon.outer() = double_ring(piece.outer_boundary(), true);
        for (auto hole = piece.holes_begin(); hole != piece.holes_end(); ++hole)
            polygon.inners().push_back(double_ring(*hole, false));
        out.push_back(std::move(polygon));
    }
    return NoError;
}

} // namespace Geometry::detail
