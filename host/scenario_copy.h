#pragma once

// The user copies a wall, or a placed drawing, with the host's own command:
//
//   { "copy": { "wall": "garden", "id": "garden-copy", "by": [0, -8] } }
//   { "copy": { "drawing": "site-plan", "id": "plan-copy", "by": [30, 0] } }
//
// The copy is moved by the offset in plan and keeps everything else (host/element_copy.h): a
// wall's doors and windows are copied into the copy, a drawing's boundary polygon moves with
// it. It all happens in the host's undoable step "Copy", whose result lists what it created;
// "id" names the copy for later steps. A wall or drawing the project lacks, both or neither
// named, or an offset that is not two finite numbers, is refused with its place.

#include "host/host.h"

#include <nlohmann/json.hpp>

#include <string>

namespace host
{

struct Scenario_reading;
struct Scenario_step;

struct Scenario_copy_step
{
    std::string element; // the id of the wall or drawing
    std::string id;
    double dx = 0.0, dy = 0.0;
};

bool read_copy_step(const nlohmann::json& value, const std::string& place,
                    Scenario_reading& reading);
Host_result play_copy_step(Host& host, const Scenario_step& step, nlohmann::ordered_json& out);

} // namespace host
