#pragma once

// The outline of a survey import: the bounding box or the convex hull of the points.

#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"

#include <cstdint>
#include <vector>

// The lasso's methods the wizard offers: entry 1 of its "Perimeter:" pop-up, entry 2.
inline constexpr std::uint32_t perimeter_bounding_box = 0;
inline constexpr std::uint32_t perimeter_convex_hull = 2;

// What came of an outline.
enum class perimeter_result
{
    made,
    // Fewer than 3 points, a coordinate that is not finite, or points all on one line or at one
    // position: no mesh can stand on it.
    no_area,
    // The convex hull cannot take a coordinate that large; shifted by offset_helps the points
    // would fit, else not even that.
    too_large,
    offset_helps,
};

// The outline of the points by the lasso's method; the points are not copied. True when made.
bool import_perimeter(const std::vector<Archi_frame::Archi_point>& points, std::uint32_t method,
                      Archi_frame::Archi_polygon& outline);
perimeter_result import_outline(const std::vector<Archi_frame::Archi_point>& points,
                                std::uint32_t method, Archi_frame::Archi_polygon& outline);
