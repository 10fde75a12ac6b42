#pragma once

// Doors and windows in a scenario's project, standing in one of its walls:
//
//   { "id": "d1", "type": "Door", "wall": "garden", "part": "Door Single",
//     "position": 1.2, "bottom": 0.0, "width": 0.9, "height": 2.1 }
//
// "wall" names a wall listed before the opening; "position" runs along the wall's reference
// line from its begin point (along the arc of a curved wall) and "bottom" is the opening's lower
// edge above the wall's base. Keys not given keep the host's default door or window; a named
// part (a door part for a door, a window part for a window) gives the width and height its "A"
// and "B". A missing or unknown wall, a part of another kind or a size that is not positive is
// refused with its place. The result lists each opening with its wall's id, its part and sizes.

#include "host/host.h"
#include "platform/api/element_records.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace host
{

struct Scenario_reading;

// The keys an opening takes besides those of every element.
const std::vector<std::string_view>& scenario_opening_keys();

// Reads the opening's keys over the default door or window (the header is kept); `part` is the
// 1-based index of the part the reader found for "part" (0: none). The wall it names is given
// the opening's bytes and, when it has none, a GUID of its own so that the opening can name it.
bool read_scenario_opening(const nlohmann::json& value,
                           platform::api::element::Element_record& record, std::uint32_t part,
                           bool is_default, const std::string& at, Scenario_reading& reading);

// The opening's fields for the result document.
void scenario_opening_json(Host& host, const platform::api::element::Element_record& record,
                           const std::map<platform::api::Host_guid, std::string>& names,
                           nlohmann::ordered_json& out);

} // namespace host
