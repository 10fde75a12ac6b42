#pragma once

// The add-on's data stored in the project as the scenario's project gives it, and as the result
// document lists it:
//
//   "addon_data": [ { "name": "", "version": 100, "sign": 22359, "hex": "0a1b2c..." } ]
//
// "name" "" is the add-on's own record, any other name a record of that name; "version" and
// "sign" (the platform sign) default to 0, "hex" (the stored bytes, two hex digits each) to
// none. A name given twice, a version or sign out of range, or text that is not hex is refused
// with its place.

#include "host/project_store.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace host
{

struct Scenario_reading;

bool read_scenario_addon_data(const nlohmann::json& value, const std::string& place,
                              Scenario_reading& reading);

// The bytes as two lower-case hex digits each.
std::string hex_text(const std::string& bytes);

} // namespace host
