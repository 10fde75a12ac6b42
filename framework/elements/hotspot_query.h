#pragma once

// Queries over a placed object's hotspots, read one by one from the host by number (1, 2, 3,
// ... until the host has no more): the extreme hotspot in a direction, the one nearest a
// point, and the box and centre of them all. A limit of 0 lets the extreme and nearest
// queries read every hotspot; a limit m stops them after hotspot m.
//
// Coordinates are compared exactly, except by the x-first and y-first nearest queries, which
// compare distances rounded to 5 decimals. A hotspot replaces the best so far only when it is
// strictly better, so among equal ones the first read stays. Each query answers whether it
// found any hotspot; the result is left untouched when it found none. None changes the object.

#include "framework/elements/dimension_point.h"
#include "framework/geometry/box.h"
#include "framework/geometry/point.h"

#include <cstdint>

namespace Archi_frame
{

class Archi_object;

// Smallest x, then the smallest or largest y among those.
bool hotspot_min_x_min_y(const Archi_object& object, Archi_dimension_point& result,
                         std::uint32_t limit = 0);
bool hotspot_min_x_max_y(const Archi_object& object, Archi_dimension_point& result,
                         std::uint32_t limit = 0);
// Largest x, then the smallest or largest y.
bool hotspot_max_x_min_y(const Archi_object& object, Archi_dimension_point& result,
                         std::uint32_t limit = 0);
bool hotspot_max_x_max_y(const Archi_object& object, Archi_dimension_point& result,
                         std::uint32_t limit = 0);
// Largest y, then the smallest or largest x.
bool hotspot_max_y_min_x(const Archi_object& object, Archi_dimension_point& result,
                         std::uint32_t limit = 0);
bool hotspot_max_y_max_x(const Archi_object& object, Archi_dimension_point& result,
                         std::uint32_t limit = 0);
// Smallest y, then the smallest or largest x.
bool hotspot_min_y_min_x(const Archi_object& object, Archi_dimension_point& result,
                         std::uint32_t limit = 0);
bool hotspot_min_y_max_x(const Archi_object& object, Archi_dimension_point& result,
                         std::uint32_t limit = 0);

// The smallest plan distance to the point.
bool hotspot_nearest(const Archi_object& object, const Archi_point& point,
                     Archi_dimension_point& result, std::uint32_t limit = 0);
// The smallest |x - point.x|, then the smallest |y - point.y|, both rounded to 5 decimals.
bool hotspot_nearest_x_first(const Archi_object& object, const Archi_point& point,
                             Archi_dimension_point& result, std::uint32_t limit = 0);
// The smallest |y - point.y|, then the smallest |x - point.x|, both rounded to 5 decimals.
bool hotspot_nearest_y_first(const Archi_object& object, const Archi_point& point,
                             Archi_dimension_point& result, std::uint32_t limit = 0);

// The normalised plan box (z = 0) of hotspots 1 to m, up to the first the host refuses; the
// empty box at the origin for m = 0 or an object without hotspots.
Archi_box hotspot_box(const Archi_object& object, std::uint32_t limit);
// The centre of that box (z = 0).
Archi_point hotspot_centre(const Archi_object& object, std::uint32_t limit);

} // namespace Archi_frame
