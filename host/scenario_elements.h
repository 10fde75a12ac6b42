#pragma once

// The elements of a scenario's project, what is selected at the start, the defaults per type,
// and the steps that select elements or undo the last step:
//
//   "elements": [
//     { "id": "terrain", "type": "Mesh", "layer": "Site", "story": 0,
//       "guid": "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0",              // optional
//       "outline": { "contour": [[0, 0, 1.5], [40, 0], [40, 30, 2.0], [0, 30]],
//                    "arcs": [[1, 0.5]],                          // edge from point 1, radians
//                    "holes": [[[10, 10], [12, 10], [12, 12]]] },   // or the contour alone
//       "level": 0.0, "level_points": [[20, 15, 3.0]],
//       "level_lines": [[[5, 5, 1.0], [35, 5, 1.2]]] },
//     { "id": "b1", "type": "Object", "part": "Vellacor Boundary", "position": [0, 0],
//       "level": 0.0, "angle": 0.0, "a": 40.0, "b": 1.0, "mirror": false,
//       "parameters": [ ... ] },                                  // scenario_parameters.h
//     { "id": "l1", "type": "Line", "begin": [0, -5], "end": [40, -5] },
//     { "id": "z1", "type": "Zone", "name": "Plot", "number": "1", "category": "Site",
//       "outline": [[0, 0], [40, 0], [40, 30], [0, 30]], "base": 0.0, "height": 3.0,
//       "material": "Brick",
//       "part": "Basic Zone Stamp", "parameters": [ ... ] },       // the zone's stamp
//     { "id": "s1", "type": "Slab", "outline": [...], "thickness": 0.3, "level": 0.0 }
//   ],                     // walls, doors, windows and placed drawings: scenario_walls.h,
//                          // scenario_openings.h and scenario_drawings.h
//   "selection": ["b1", "l1"],
//   "defaults": { "Object": { "layer": "Site", "part": "Vellacor Boundary", "a": 1.0 } }
//
// Steps: { "select": ["b1"] } makes those elements the selection, and an entry
// { "made_by_step": 2, "type": "Mesh" } adds the elements (of that type; any without "type")
// that step 2, an earlier step, made and that still exist; { "undo": true } rolls the last
// undoable step back.
//
// Types by name (as the element type table gives them) or number. A layer, zone category or part
// is named as the project's "attributes" and "library" give it (layer 1 without one); the story
// is one of the project's stories. An unknown type, layer, category or part, a duplicate id or
// GUID, a contour of fewer than three points, a number that is not finite, a key the type does
// not take, or a mesh the host would not take (without an outline, an outline crossing or
// touching itself, a coordinate or height beyond 10^15) is refused with its place before the
// module loads.

#include "host/element_document.h"
#include "host/element_store.h"
#include "host/scenario_element_services.h"
#include "host/scenario_values.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace host
{

struct Scenario;
struct Scenario_reading;
struct Scenario_step;

struct Fixture_element
{
    std::string id;
    Stored_element element;
    Fixture_services services; // "watched", "answers", "list_entries" (scenario_element_services.h)
};

struct Element_fixture
{
    std::vector<Fixture_element> elements;
    std::vector<std::string> selection; // ids
    std::vector<Stored_element> defaults;
};

// The readers of the "project" keys and of the two step kinds.
bool read_scenario_elements(const nlohmann::json& value, const std::string& place,
                            Scenario_reading& reading);
bool read_scenario_selection(const nlohmann::json& value, const std::string& place,
                             Scenario_reading& reading);
// One element with the keys of a project element ("id" allowed, not read), as a later step
// places it.
bool read_scenario_element(const nlohmann::json& value, Stored_element& element,
                           const std::string& place, Scenario_reading& reading);
bool read_scenario_defaults(const nlohmann::json& value, const std::string& place,
                            Scenario_reading& reading);
bool read_select_step(const nlohmann::json& value, const std::string& place,
                      Scenario_reading& reading);
bool read_undo_step(const nlohmann::json& value, const std::string& place,
                    Scenario_reading& reading);

// Places the fixture's elements, defaults and selection in the host (the attributes and the
// library already set up). The reader refuses what the host would; should the host still refuse
// an element, the answer names the first such element with its place ("" when all are set up).
std::string set_up_elements(Host& host, const Element_fixture& fixture);
// Plays a "select" or "undo" step into `out`; its answer (0, or err_not_found for an undo with
// nothing to undo).
Host_result play_element_step(Host& host, const Scenario_step& step, nlohmann::ordered_json& out);

// The name the result and the scenario give an element type ("Mesh"), or its number.
std::string element_type_name(std::uint32_t type);

// The plan drawn from the result's element list: an SVG document with a group per layer and
// each element's GUID as its id (host/plan_svg.h draws it, with no title, north up).
std::string plan_svg(const nlohmann::ordered_json& elements);

// One line for the scenario and one per step of a result document: what it did and which
// elements it created, changed and deleted.
std::string result_summary(const nlohmann::ordered_json& result, const std::string& name);

// A GUID as the result and the scenario write it, and back; false for a malformed text.
std::string guid_text(const platform::api::Host_guid& guid);
bool guid_from_text(const std::string& text, platform::api::Host_guid& guid);

} // namespace host
