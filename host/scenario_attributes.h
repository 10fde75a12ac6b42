#pragma once

// The "attributes" of a scenario's project: by kind, a list whose entries are plain names or
// records with the fields of their kind.
//
//   "attributes": {
//     "layers": ["Site", { "name": "Old", "hidden": true, "locked": true,
//                          "not_in_workspace": true }],
//     "composites": [{ "name": "Wall", "skins": [{ "thickness": 0.02 },
//                                                 { "thickness": 0.2, "core": true }] }],
//     "layer_combinations": [{ "name": "Plan", "layers": [{ "layer": "Old", "hidden": true,
//                                                           "locked": false }] }],
//     "materials": [{ "name": "Glass", "colour": [0.6, 0.8, 1.0],
//                     "texture": "C:\\Textures\\glass.jpg" }],
//     "fills": [{ "name": "Empty Fill", "kind": 3 }],
//     "zone_categories": [{ "name": "Site", "code": "SITE" }],
//     "pens": ["1"], "line_types": [...], "cities": [...], "fonts": [...]
//   }
//
// A name has 1 to 255 characters and comes once per kind. An unknown kind or key, a skin
// without a thickness, a combination naming no layer of the list, a colour component outside 0
// to 1 are refused with their place. The result lists the names by kind as the scenario gives
// them, and each layer's flags.

#include "host/project_store.h"
#include "host/scenario_values.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host
{

struct Scenario_reading;

struct Fixture_attribute
{
    std::uint32_t type = 0;
    std::string name; // in the host's code page
    std::uint16_t flags = 0;
    std::vector<platform::api::project::Skin_record> skins;
    // A combination's layers by name, each with its flags in the combination.
    std::vector<std::pair<std::string, std::uint16_t>> layer_states;
    std::optional<std::array<double, 3>> colour;
    std::string texture; // the host's form; empty: none
    std::optional<std::uint32_t> fill_kind;
    std::optional<std::string> zone_code;
};

// The reader of "project.attributes" (a line of the project's key table).
bool read_scenario_attributes(const nlohmann::json& value, const std::string& place,
                              Scenario_reading& reading);
// The same into a list of its own.
bool read_fixture_attributes(const nlohmann::json& value, const std::string& place,
                             Scenario_problem& problem, std::vector<Fixture_attribute>& out);

// Adds the attributes to the project in the order given.
void set_up_attributes(Project_store& store, const std::vector<Fixture_attribute>& attributes);

// The project's attributes for the result document: names by kind.
nlohmann::ordered_json attributes_result(const Project_store& store);
// Each layer with its flags: [{"name", "hidden", "locked", "not_in_workspace"}].
nlohmann::ordered_json layer_flags_result(const Project_store& store);

} // namespace host
