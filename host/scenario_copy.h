#pragma once

// The user copies a wall with the host's own command, its doors and windows with it:
//
//   { "copy": { "wall": "garden", "id": "garden-copy", "by": [0, -8] } }
//
// The copy is moved by the offset in plan and keeps everything else of the wall; each opening
// standing in the wall gets a copy at the same place in the copy, doors first, then windows,
// each in placement order. It all happens in the host's undoable step "Copy", whose result
// lists what it created; "id" names the copied wall for later steps. A wall the project lacks,
// or an offset that is not two finite numbers, is refused with its place.

#include "host/host.h"

#include <nlohmann/json.hpp>

#include <string>

namespace host
{

struct Scenario_reading;
struct Scenario_step;

struct Scenario_copy_step
{
    std::string wall;
    std::string id;
    double dx = 0.0, dy = 0.0;
};

bool read_copy_step(const nlohmann::json& value, const std::string& place,
                    Scenario_reading& reading);
Host_result play_copy_step(Host& host, const Scenario_step& step, nlohmann::ordered_json& out);

} // namespace host
