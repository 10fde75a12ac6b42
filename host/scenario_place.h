#pragma once

// The scripted user placing an element with the host's own tool, and the host telling the
// add-on about the add-on's own placements:
//
//   { "place": { "id": "site-2", "type": "Zone", "category": "Site", "story": 0,
//                "layer": "Site", "outline": [[0, 0], [30, 0], [30, 20], [0, 20]] } }
//
// The element takes the keys of a project element (scenario_elements.h; "id" optional, for
// later steps to name it). The host opens its own undoable step "Place <type name>", creates
// the element, notifies the add-on with code 1 and the element's header, then closes the step:
// whatever the add-on changes inside that notification belongs to the placement.
//
// The project key "notify_own_placements": true makes every element the add-on creates
// (slot 123) notify code 1 at once too, inside the add-on's own call, as a host does that
// reports every new element whoever placed it.
//
// The project key "refuse_story_insertions": n lets the host insert n stories ('CSTO' command
// 2) and refuse every further insertion.

#include "host/host.h"
#include "platform/api/element_records.h"

#include <nlohmann/json.hpp>

#include <string>

namespace host
{

struct Scenario_reading;
struct Scenario_step;

bool read_place_step(const nlohmann::json& value, const std::string& place,
                     Scenario_reading& reading);
bool read_notify_own_placements(const nlohmann::json& value, const std::string& place,
                                Scenario_reading& reading);
bool read_refuse_story_insertions(const nlohmann::json& value, const std::string& place,
                                  Scenario_reading& reading);
// Plays the step into `out`; the creation's answer (0 when it was placed and notified).
Host_result play_place_step(Host& host, const Scenario_step& step, nlohmann::ordered_json& out);

// The switch, per host (off in a fresh host).
void set_notify_own_placements(Host& host, bool on);
bool notify_own_placements(Host& host);
// Called by the create slot after the add-on placed an element: with the switch on, notifies
// code 1 with its header before the slot returns.
void own_placement_made(Host& host, const platform::api::Element_header& header);

} // namespace host
