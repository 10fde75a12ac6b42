#pragma once

// The project's stories and layer combinations beyond their lists: the combination in force
// when the project opens (the "project" key "layer_combination", a combination of the
// "attributes"; none without it), and what an undone step puts back of them.
//
//   "layer_combination": "Plan"
//
// A name that is no combination of the attributes is refused with its place. The result gives
// the combination in force by name (null for none).

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace host
{

class Host;
struct Scenario_project;
struct Scenario_reading;

bool read_scenario_layer_combination(const nlohmann::json& value, const std::string& place,
                                     Scenario_reading& reading);
// Makes the fixture's combination current (its layers keep the flags the fixture gave them).
void set_up_layer_combination(Host& host, const Scenario_project& project);
// The name of the combination in force; null for none.
nlohmann::json layer_combination_result(Host& host);
// The stories and the combination in force as they were before the step (1-based) changed
// them; its elements and attributes go back through their own journals.
void undo_story_and_combination_changes(Host& host, std::size_t step);

} // namespace host
