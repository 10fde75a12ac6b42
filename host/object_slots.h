#pragma once

// Objects and zones of library parts in the simulated project: their hotspots ('NTOC' kind
// 13, the same points the plan picture draws), the default settings of slot 113 with a part
// index, and slot 124 with an all-zero mask, which makes the memo's parameters the defaults of
// the part at @264.
//
// A part's hotspots are its Part_hotspot list (host/project_store.h), 1-based: by default
// hotspot 1 is the placement point and 2 the end of the A side. Each lies in the object's own
// frame at `a` times its A side and `b` times its B side; a side runs its factor when the part
// takes absolute sizes, else the factor times the part's default size. A mirrored object's
// frame is turned over its B axis, then the frame is rotated by the object's angle about the
// placement point.

#include "host/host.h"
#include "platform/api/element_records.h"

#include <vector>

namespace host
{

// The hotspots of an object or lamp record in plan coordinates, in the part's order; none for
// a record of another type.
std::vector<platform::api::Coord_2d>
object_hotspots(Host& host, const platform::api::element::Element_record& record);

// The end of the A side of an object or lamp record (where hotspot 2 lies by default).
platform::api::Coord_2d object_a_end(Host& host,
                                     const platform::api::element::Element_record& record);

// The part a new element of the type takes when its defaults name none: the first loaded part
// of the matching library-part type (4 objects, 5 lamps, 6 zones); 0 when there is none.
std::int32_t default_part_for(Host& host, std::uint32_t element_type);

// The wrappers of slots 113 and 124; installed after the element slots.
void install_object_slots(Host& host);
// 'NTOC' kind 13; installed after the node slots.
void install_object_hotspots(Host& host);

} // namespace host
