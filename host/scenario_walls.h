#pragma once

// Walls in a scenario's project and in its result document:
//
//   { "id": "w1", "type": "Wall", "begin": [0, 0], "end": [6, 0], "height": 3.0,
//     "thickness": 0.3, "offset": 0.0, "reference": 0, "arc": 0.0, "base": 0.0,
//     "fill": "Solid",                      // or "composite": "Cavity Wall"
//     "materials": ["Plaster", "Brick", "Glass"] }
//
// A polygonal wall gives its plan as an "outline" (as a slab's, host/scenario_elements.h), which
// goes into its memo; its reference line ("begin", "end") is where its doors' and windows'
// places are measured, its "height" and "base" raise the polygon, and its thickness, offset,
// reference-line code and arc are not used. The result marks it "polygonal": true and lists
// the polygon as its "outline".
//
// Keys not given keep the project's default wall. Attributes are named as the project's
// "attributes" give them. A wall the stand-in would refuse (height or thickness not positive,
// begin and end coinciding), a reference-line code outside 0 to 3, an arc of a full turn or
// more, or both a fill and a composite are refused with their place.

#include "host/host.h"
#include "host/scenario_values.h"
#include "platform/api/element_records.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace host
{

struct Scenario_reading;

// The keys a wall takes besides those of every element.
const std::vector<std::string_view>& scenario_wall_keys();

// Reads the wall's keys into the record over the default wall (for an element and for the
// project's "defaults" alike) and works out its outline counts.
bool read_scenario_wall(const nlohmann::json& value, platform::api::element::Element_record& record,
                        bool is_default, const std::string& at, Scenario_reading& reading);

// The wall's fields for the result document, with its plan outline as the other outlines give
// theirs (so the plan picture draws it).
void scenario_wall_json(Host& host, const platform::api::element::Element_record& record,
                        nlohmann::ordered_json& out);

} // namespace host
