// The host's own copy of a wall with its openings, or of a placed drawing with its boundary,
// as a scenario step.

#include "host/scenario_copy.h"

#include "host/element_copy.h"
#include "host/element_store.h"
#include "host/scenario.h"
#include "host/scenario_values.h"
#include "platform/api/result_codes.h"

#include <cmath>

namespace host
{

namespace api = platform::api;

namespace
{

constexpr std::uint32_t wall_type = 1;
constexpr std::uint32_t drawing_type = 30;

} // namespace

bool read_copy_step(const nlohmann::json& value, const std::string& place,
                    Scenario_reading& reading)
{
    Scenario_step& step = *reading.step;
    step.kind = Scenario_step::Kind::copy;
    if (!value.is_object())
        return reading.problem.fail(place, "must be {\"wall\" or \"drawing\": id, \"by\": [dx, dy]}");
    if (!scenario_only_keys(value, {"wall", "drawing", "id", "by"}, place, reading.problem))
        return false;
    // Equal answers mean both keys are present or both are missing; either way there is no single
    // element to copy.
    if (value.contains("wall") == value.contains("drawing"))
        return reading.problem.fail(place, "needs the \"wall\" or the \"drawing\" to copy");
    const bool wall = value.contains("wall");
    const char* key = wall ? "wall" : "drawing";
    if (!scenario_text(value[key], step.copy.element, place + "." + key, reading.problem))
        return false;
    const std::uint32_t type = wall ? wall_type : drawing_type;
    bool known = false;
    // The id and the type must match in the same element, so a wall's id given under "drawing" is
    // refused here.
    for (const Fixture_element& element : reading.scenario.project.elements.elements)
        known = known ||
                (element.id == step.copy.element && element.element.record.header.type == type);
    if (!known)
        return reading.problem.fail(place + "." + key, std::string("the project has no ") + key +
                                                           " \"" + step.copy.element + "\"");
    // Without an id the text stays empty, and play_copy_step then leaves the copy unnamed.
    if (value.contains("id") &&
        !scenario_text(value["id"], step.copy.id, place + ".id", reading.problem))
        return false;
    if (!value.contains("by") || !value["by"].is_array() || value["by"].size() != 2)
        return reading.problem.fail(place + ".by", "must be the offset [dx, dy]");
    if (!scenario_number(value["by"][0], step.copy.dx, place + ".by[0]", reading.problem) ||
        !scenario_number(value["by"][1], step.copy.dy, place + ".by[1]", reading.problem))
        return false;
    if (!std::isfinite(step.copy.dx) || !std::isfinite(step.copy.dy))
        return reading.problem.fail(place + ".by", "must be the offset [dx, dy]");
    return true;
}

Host_result play_copy_step(Host& host, const Scenario_step& step, nlohmann::ordered_json& out)
{
    Element_store& store = element_store(host);
    const auto named = store.named.find(step.copy.element);
    // Looked up again in the store as it stands now. A name whose element is gone counts as not
    // found, and this is settled before an undo step is opened.
    if (named == store.named.end() || store.find(named->second) == nullptr)
        return api::err_not_found;
    // Opened before the copy so that what it creates falls inside the step. Once this has
    // succeeded there is no return before close_undo_step, even when copying fails.
    Host_result answer = host.open_undo_step(0, "Copy");
    if (answer != api::err_ok)
        return answer;
    api::Host_guid made;
    answer = copy_element(host, named->second, step.copy.dx, step.copy.dy, made);
    // Tests the guid and not the answer: whenever an element was made it is reported, even if
    // copy_element answers with an error.
    if (!made.is_null())
    {
        // An id already in use is pointed at the copy, and later steps find the copy under it.
        if (!step.copy.id.empty())
            store.named[step.copy.id] = made;
        out["copy"] = guid_text(made);
    }
    host.close_undo_step(0);
    return answer;
}

} // namespace host
