#pragma once

// The "parameters" of a scenario: the default parameter list of a library part in "library",
// and the parameters of an element. Each parameter is an object:
//
//   { "name": "A", "type": "length", "value": 1.5 }           // a scalar
//   { "name": "Use", "type": 13, "value": true }              // a type by code or by name
//   { "name": "Labels", "type": "string", "value": ["a", "b"] }      // a row: a 1 x 2 array
//   { "name": "Table", "type": "real", "value": [[1, 2], [3, 4]] }   // a table: 2 x 2
//   { "name": "Extras", "type": "title" }                     // separators and titles: no value
//
// Type names: integer, length, angle, real, switch, colour, intensity, line_type, material,
// pattern, pen, string, boolean, separator, title. Numbers are any JSON number, booleans true
// or false (or a number), strings texts of at most 255 characters. A value without its "value"
// holds 0 (false, the empty text). An unknown type, a value of the wrong kind or a ragged table
// is refused with its place.

#include "host/environment_store.h"
#include "host/parameter_list.h"
#include "host/scenario_values.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace host
{

bool read_scenario_parameters(const nlohmann::json& value, const std::string& place,
                              Scenario_problem& problem, std::vector<Host_parameter>& out);
// One parameter object of such a list.
bool read_scenario_parameter(const nlohmann::json& entry, const std::string& place,
                             Scenario_problem& problem, Host_parameter& out);

// The parameters as the result document lists them: the same form the scenario gives them in,
// arrays always as tables, types by name.
nlohmann::ordered_json scenario_parameters_json(const std::vector<Host_parameter>& list);
// The same for a handle of records (the parameters of an element's memo); a list that does not
// fit its shapes gives {"unreadable": reason}.
nlohmann::ordered_json scenario_parameters_json(GSConstHandle records);

} // namespace host
