#pragma once

// The outline of a survey import: the bounding box or the convex hull of the points.

#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"

#include <cstdint>
#include <vector>

// The lasso's methods the wizard offers: entry 1 of its "Perimeter:" pop-up, entry 2.
inline constexpr std::uint32_t perimeter_bounding_box = 0;
inline constexpr std::uint32_t perimeter_convex_hull = 2;

// The outline of the points by the lasso's method. False when the lasso fails (fewer than 3
// points, a coordinate that is not finite, a hull of points on one line) or the outline has no
// area (every point on one line, or at one position): no mesh can stand on it.
bool import_perimeter(const std::vector<Archi_frame::Archi_point>& points, std::uint32_t method,
                      Archi_frame::Archi_polygon& outline);
