#pragma once

// The scripted user's change of an object's settings: a scenario step
//
//   { "change": { "element": "b1", "parameters": { "yard": 4.5, "flip": true } } }
//   { "change": { "element": { "at": [40, 0] }, "parameters": { "yard": 4.5 } } }
//
// names the object by its fixture id or by its placement point (the first object placed there,
// within a millimetre; for objects an earlier step made anew) and sets each named parameter
// (matched ignoring case, as the host matches names) to the number or the truth value. A
// watched object is then notified with code 3 after the step, as the host reports a settings
// change. A step without parameters, with a value that is no number or truth value, or naming
// an element the project lacks is refused with its place; a parameter the object lacks is
// refused when the step plays (the answer err_bad_argument, nothing changed).
//
// The project key "own_store_notices": "none", "after_callback" or "during_store" turns on
// the stand-in's reports of the add-on's own changes of watched elements
// (host/element_services_store.h); off by default.

#include "host/element_services_store.h"
#include "host/host.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host
{

struct Scenario_reading;
struct Scenario_step;

struct Scenario_change_step
{
    std::string element_id; // empty: by the placement point
    double at[2] = {0.0, 0.0};
    // Name and value (a truth value as 1 or 0).
    std::vector<std::pair<std::string, double>> parameters;
};

bool read_change_step(const nlohmann::json& value, const std::string& place,
                      Scenario_reading& reading);
bool read_own_store_notices(const nlohmann::json& value, const std::string& place,
                            Scenario_reading& reading);

// Changes the parameters of the element, queues code 3 when it is watched and delivers the
// waiting notifications. The answer: 0, err_not_found without the element, err_bad_argument for
// a parameter it lacks or a list that does not read.
Host_result change_object_parameters(Host& host, platform::api::Host_guid guid,
                                     const std::vector<std::pair<std::string, double>>& values);
Host_result play_change_step(Host& host, const Scenario_step& step, nlohmann::ordered_json& out);

} // namespace host
