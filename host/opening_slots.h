#pragma once

// The stand-in's doors (type 5) and windows (type 4): their default settings (variation 0),
// the rule that an opening stands in a wall (a create or change whose owner GUID @272 names no
// wall is refused), a wall's opening lists through slot 116 (door GUIDs @208 under part mask
// 0x10000, window GUIDs @200 under 0x20000, each in placement order, in fresh handles), the
// wall's opening bytes @353 (doors) and @354 (windows), which the host keeps from the openings
// the wall holds, and deleting a wall together with its openings (which also happens when the
// add-on re-creates a placed wall: the old one is deleted).

#include "host/host.h"
#include "platform/api/opening_record.h"

#include <vector>

namespace host
{

// The default door and window: 0.9 by 2.1 and 1.2 by 1.5, the window 0.9 above the base, pens
// 1 to 4, line type 1, material 1, fill 1, no library part.
platform::api::element::Opening_record default_opening(std::uint32_t type);

// The openings of the type (4 or 5) standing in the wall, in placement order.
std::vector<platform::api::Host_guid> openings_of(Host& host, const platform::api::Host_guid& wall,
                                                  std::uint32_t type);

// The opening bytes the wall's record holds while it holds these openings.
void put_opening_bytes(Host& host, const platform::api::Host_guid& wall,
                       platform::api::element::Element_record& record);

// Called by install_wall_slots, after the wall's own checks are in place.
void install_opening_slots(Host& host);

} // namespace host
