#pragma once

// Builders for the edges, paths and polygons that the intersection, containment and overlap
// tests work on.

#include <cstdint>
#include <vector>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/path.h"
#include "framework/geometry/path_point.h"
#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"

namespace geometry_test
{

using Archi_frame::Archi_arc_edge;
using Archi_frame::Archi_path;
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

inline Archi_point pt(double x, double y, double z = 0.0)
{
    return Archi_point(x, y, z);
}

inline Archi_arc_edge straight(double x1, double y1, double x2, double y2)
{
    return Archi_arc_edge(pt(x1, y1), pt(x2, y2), 0.0);
}

inline Archi_arc_edge arc(double x1, double y1, double x2, double y2, double angle)
{
    return Archi_arc_edge(pt(x1, y1), pt(x2, y2), angle);
}

inline Archi_path path_of(const std::vector<Archi_point>& points, bool closed)
{
    return Archi_path(points, closed);
}

inline Archi_polygon polygon_of(const std::vector<Archi_point>& points)
{
    return Archi_polygon(Archi_path(points, true));
}

// The square [x, x + side] x [y, y + side], counterclockwise from its lower left corner, or
// clockwise from the same corner.
inline Archi_polygon ccw_square(double x, double y, double side = 1.0)
{
    return polygon_of({pt(x, y), pt(x + side, y), pt(x + side, y + side), pt(x, y + side)});
}

inline Archi_polygon cw_square(double x, double y, double side = 1.0)
{
    return polygon_of({pt(x, y), pt(x, y + side), pt(x + side, y + side), pt(x + side, y)});
}

// A polygon from path points (x, y, arc angle of the edge that starts there).
inline Archi_polygon polygon_with_arcs(const std::vector<Archi_path_point>& vertices)
{
    Archi_polygon polygon;
    for (const Archi_path_point& v : vertices)
    {
        polygon.add_path_point(v);
    }
    return polygon;
}

// The outer square with one square hole, both as given.
inline Archi_polygon with_hole(Archi_polygon outer, const Archi_polygon& hole)
{
    outer.add_hole(new Archi_polygon(hole));
    return outer;
}

} // namespace geometry_test
