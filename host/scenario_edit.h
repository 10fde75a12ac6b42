#pragma once

// The scripted user's edits of fixture elements: { "edit": { "elements": ["m1"], "operation":
// "DRAG", "begin": [x, y, z], "end": [x, y, z], "origin": [x, y], "third": [x, y] } }. The
// operation is one of DRAG, ELEV, STRE, VSTR, PHST, PDST, MIRR, ROTZ, RSIZ; the points are those
// of the host's edit record (missing ones are 0), applied as the element edit slot applies them.
// Watched elements that change are notified (code 4, then one notification without a record),
// and the step's result lists the notifications sent. A step naming no element, an element the
// project lacks, an unknown operation or a non-finite number is refused with its place.

#include "host/host.h"

#include <nlohmann/json.hpp>

#include <string>

namespace host
{

struct Scenario_reading;
struct Scenario_step;

bool read_edit_step(const nlohmann::json& value, const std::string& place,
                    Scenario_reading& reading);
// The notifications delivered since the mark (a count of element_services_store's delivered),
// as the step results list them: the code and the element's GUID, or a null record.
nlohmann::json notifications_since(Host& host, std::size_t mark);
// Plays the step; the edit's answer (0, or the refusal of the first element that refused).
Host_result play_edit_step(Host& host, const Scenario_step& step, nlohmann::ordered_json& out);

} // namespace host
