#pragma once

// The polygon library's validity tests side by side, for the tests that hold the quick test to
// the verdicts of Boost.Geometry's and the exact one.

#include "platform/geometry/polygon2d.h"

#include <vector>

namespace Geometry::detail
{

struct Validity_verdicts
{
    bool quick;  // the quick test answers "valid" (it never answers "invalid")
    bool boost;  // Boost.Geometry's test (with the library's check of the holes' boxes)
    bool exact;  // the exact test
};

// The verdicts on the polygon of the rings (the outline, then the holes), each given without its
// closing repeat and taken as it runs.
Validity_verdicts validity_verdicts(const std::vector<std::vector<Coord2D>>& rings);

} // namespace Geometry::detail
