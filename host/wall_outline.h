#pragma once

// What the stand-in works out of a wall record (type 1): whether it takes the wall, and the
// band the wall occupies in plan. The band lies from lo to hi along the oriented normal of the
// reference line (the line's direction turned a quarter turn clockwise, negated for reference-
// line codes 0 and 3): lo = -offset for codes 0 and 2, -thickness / 2 for codes 1 and 3, and
// hi = lo + thickness (a trapezoid wall takes its end thickness and end offset at the end). A
// curved wall is followed by chords of at most ten degrees.

#include "platform/api/element_records.h"
#include "platform/api/wall_record.h"

#include <vector>

namespace host
{

// Why the stand-in refuses the wall (its height or thickness not positive, its begin and end
// coinciding, a coordinate or length not finite; of a polygonal wall only its height and base
// count); null when it takes it.
const char* wall_refusal(const platform::api::element::Wall_record& wall);

// The two long sides of the band, each from the begin side to the end side: the face at lo
// and the face at hi. Empty for a wall the stand-in refuses and for a polygonal wall (kind 2),
// whose plan is the polygon of its memo.
struct Wall_band
{
    std::vector<platform::api::Coord_2d> lo_side;
    std::vector<platform::api::Coord_2d> hi_side;
};
Wall_band wall_band(const platform::api::element::Wall_record& wall);

// The plan outline as one closed contour (the lo side, then the hi side backwards, then the
// first point again); empty for a wall the stand-in refuses.
std::vector<platform::api::Coord_2d> wall_outline(const platform::api::element::Wall_record& wall);

// Writes the outline's counts into @280 (points with the closing one), @284 (contours) and
// @288 (arcs: chords only, so 0); all 0 for a wall without an outline.
void set_wall_outline_counts(platform::api::element::Wall_record& wall);

// The wall part of a whole element record, and back.
platform::api::element::Wall_record wall_of(const platform::api::element::Element_record& record);
void put_wall(platform::api::element::Element_record& record,
              const platform::api::element::Wall_record& wall);

} // namespace host
