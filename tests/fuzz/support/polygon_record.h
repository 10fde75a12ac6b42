#pragma once

// Host polygon records (Geometry::Polygon2DData) made from the fuzzer's bytes: one to three
// contours of three to eight vertices each, closed by a repeat of the first point as the host
// writes them, a few arcs, and coordinates on a scale picked from small numbers up to survey
// sizes and beyond (raw doubles too, so NaN and infinity come). Now and then the counts are
// made to disagree with the handles, the contours are left open or the arcs point past the
// coordinates, as a broken record from the host would.

#include "fuzz/support/fuzz_support.h"
#include "platform/geometry/polygon2d.h"

namespace fuzz
{

// The record owns its three handles; free it with Geometry::FreePolygon2DData. Null handles
// when a handle cannot be had.
Geometry::Polygon2DData take_polygon_record(Byte_reader& bytes);

// The record's counts agree with its handles and with each other: every table holds its
// entries, the contour ends rise to the last coordinate, and each arc record met walking the
// coordinates in order joins its coordinate to the next. With `closed` (a record as written)
// every arc record is met and every contour ends on a repeat of its first point.
bool record_well_formed(const Geometry::Polygon2DData& record, bool closed);

} // namespace fuzz
