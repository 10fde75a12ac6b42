#pragma once

// Placed drawings in a scenario's project and in its result document:
//
//   { "id": "site-plan", "type": "PlacedDrawing", "name": "Site Plan", "origin": [40, 0],
//     "angle": 0.0, "scale": [1.0, 0.5],
//     "outline": [[40, 0], [60, 0], [60, 12], [40, 12]] }
//
// "name" is the drawing's own name text (kind 2); "scale" its two scale factors; "outline" its
// boundary polygon in plan, read as every outline is (host/scenario_elements.h) into the memo
// with the counts @792. The host has no default drawing: a key not given stays 0, but for the
// scale factors, which are 1. The result lists the drawing's name, origin, angle, scale factors
// and boundary.

#include "host/host.h"
#include "platform/api/element_records.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace host
{

struct Scenario_reading;

// The keys a drawing takes besides those of every element ("outline" among them).
const std::vector<std::string_view>& scenario_drawing_keys();

// Reads the drawing's own keys (not its outline) into the record.
bool read_scenario_drawing(const nlohmann::json& value,
                           platform::api::element::Element_record& record, const std::string& at,
                           Scenario_reading& reading);

// The drawing's fields for the result document; its "outline" stands as null, for the writer to
// give from the memo.
void scenario_drawing_json(const platform::api::element::Element_record& record,
                           nlohmann::ordered_json& out);

} // namespace host
