#pragma once

// A polygonal wall's body with the holes of its openings. The wall still has its reference line
// (begin to end), along which an opening's place is measured; its hole is the wall's polygon
// clipped by the opening's band across that line (from the opening's start to its end along the
// line, through the whole outline), between its bottom and top heights.
//
// The polygon is seen along the line: x is the distance along it, measured from the polygon's
// nearest point back along the line (so that x runs from 0 to the polygon's extent along it).
// Cut across the line at every vertex and at every hole's edge, the polygon falls into columns
// of trapezoids, each between two of its edges; every trapezoid takes the solid rows of its
// column in the wall's elevation (host/wall_elevation.h, clipped and merged holes). The faces
// are the boundary between solid and empty cells, each split at every corner another face has
// on it, so the body is one closed shell: the polygon's sides (material @118) per trapezoid
// and row, the top, the bottom and the holes' sills and heads (@122) per trapezoid, and the
// holes' sides across the line (@122).

#include "host/model3d.h"
#include "host/wall_elevation.h"
#include "platform/api/element_records.h"

#include <optional>
#include <vector>

namespace host
{

using Plan_contours = std::vector<std::vector<platform::api::Coord_2d>>;

// The reference line's frame for the polygon.
struct Polygon_wall_axis
{
    platform::api::Coord_2d origin; // the begin point
    double dx = 0.0, dy = 0.0;      // the line's unit direction
    double first = 0.0, last = 0.0; // the polygon's extent along the line, from the begin point
    // The distance along the line from the begin point.
    double along(const platform::api::Coord_2d& p) const
    {
        return (p.x - origin.x) * dx + (p.y - origin.y) * dy;
    }
    // The distance across it (to the left of the direction).
    double across(const platform::api::Coord_2d& p) const
    {
        return (p.y - origin.y) * dx - (p.x - origin.x) * dy;
    }
};

// None when the begin and end points coincide (the line has no direction, also where its length
// is lost in the precision of its coordinates), a coordinate is not finite, the polygon has no
// extent along the line, or the line lies so far from the polygon that the distances along and
// across it no longer tell the polygon's vertices apart.
std::optional<Polygon_wall_axis> polygon_wall_axis(const platform::api::Coord_2d& begin,
                                                   const platform::api::Coord_2d& end,
                                                   const Plan_contours& contours);

// The x of every vertex (distance along the line less `first`), sorted, each once: the cuts the
// elevation is made with (the first 0, the last the extent).
std::vector<double> polygon_wall_cuts(const Polygon_wall_axis& axis, const Plan_contours& contours);

struct Polygon_wall_materials
{
    std::int16_t sides = 0;  // the polygon's sides
    std::int16_t across = 0; // top, bottom and the holes' faces
};

// The body over the elevation (made with polygon_wall_cuts), from z `bottom` up.
Model_body polygon_wall_body(const Plan_contours& contours, const Polygon_wall_axis& axis,
                             const Wall_elevation& elevation, double bottom,
                             const Polygon_wall_materials& materials);

} // namespace host
