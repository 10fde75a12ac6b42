/*
 * Carries the layer combination in force from the scenario's name to an index in the host and back
 * to a name for the result. The name is checked while reading, turned into an index at set-up,
 * when the project store must already hold the attributes, and looked up again for the result.
 */
#include "host/scenario_stories.h"

#include "host/layer_combinations.h"
#include "host/project_store.h"
#include "host/scenario.h"
#include "host/story_commands.h"
#include "platform/api/project_records.h"
#include "platform/gsroot/text.h"

#include <algorithm>

namespace host
{

namespace pr = platform::api::project;

bool read_scenario_layer_combination(const nlohmann::json& value, const std::string& place,
                                     Scenario_reading& reading)
{
    std::string name;
    if (!scenario_host_text(value, name, place, reading.problem))
        return false;
    // Searches the attributes read so far, so they must be in the scenario before this key is
    // read.
    const std::vector<Fixture_attribute>& attributes = reading.scenario.project.attributes;
    const bool found =
        std::any_of(attributes.begin(), attributes.end(),
                    [&](const Fixture_attribute& a)
                    { return a.type == pr::attribute_type_layer_combination && a.name == name; });
    if (!found)
        return reading.problem.fail(place, "names no layer combination of the attributes");
    reading.scenario.project.layer_combination = name;
    return true;
}

void set_up_layer_combination(Host& host, const Scenario_project& project)
{
    // Index 0 stands for no combination, which is also what an empty name gives.
    current_layer_combination(host) =
        project.layer_combination.empty()
            ? std::int16_t(0)
            : project_store(host).attribute_index(pr::attribute_type_layer_combination,
                                                  project.layer_combination);
}

nlohmann::json layer_combination_result(Host& host)
{
    const std::int16_t current = current_layer_combination(host);
    // Both index 0 and an index without an attribute end as JSON null.
    const Project_attribute* combination =
        current > 0
            ? project_store(host).attribute_at(pr::attribute_type_layer_combination, current)
            : nullptr;
    if (combination == nullptr)
        return nullptr;
    return CHANSIToUTF8(combination->name);
}

void undo_story_and_combination_changes(Host& host, std::size_t step)
{
    undo_story_changes(host, step);
    undo_layer_combination_changes(host, step);
}

} // namespace host
