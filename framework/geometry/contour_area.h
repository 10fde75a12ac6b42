#pragma once

// The signed area a closed contour bounds, the areas between its arcs and their chords
// included: positive when it runs counterclockwise, negative clockwise, 0 without edges.

#include "framework/geometry/path.h"

namespace Archi_frame
{

double signed_contour_area(const Archi_path& contour);

} // namespace Archi_frame
