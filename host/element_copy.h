#pragma once

// The host's own Copy of an element, moved by an offset in plan, as a user makes it:
//
//   a wall        the copy keeps every field but its reference line, which moves; a polygonal
//                 wall's polygon moves with it. Each door and window standing in the wall gets
//                 a copy at the same place in the copy, doors first, then windows, each in
//                 placement order;
//   a placed      the copy keeps every field but its origin, which moves, and its boundary
//   drawing       polygon, which the host copies from the original's memo and moves with it,
//                 so that the copy shows the same part of its source.
//
// The copy is one or more new elements in the element store (so the step the caller has open
// holds them); an element of another type, or none, is refused with err_bad_argument and
// nothing is made. The memo's coordinates go with every other memo part unchanged.

#include "host/host.h"
#include "platform/api/records.h"

namespace host
{

// Whether the host's Copy takes elements of the type (walls and placed drawings).
bool copies_elements_of_type(std::uint32_t type);

// Copies the element of that GUID by (dx, dy); `made` receives the copy's GUID (the copied
// wall's, not its openings').
Host_result copy_element(Host& host, const platform::api::Host_guid& original, double dx,
                         double dy, platform::api::Host_guid& made);

} // namespace host
