/*
 * Reads a step in which the user places an element, plays it against the element store, and keeps
 * the per-host switch for notifying the add-on of its own placements. Reading fills the step held
 * by the Scenario_reading and refuses ids that are already in use; playing later works on a copy
 * of that step's record. A placement is wrapped in an undoable step that is opened first and
 * closed last, with creation, naming and notification in between. The readers of the two project
 * keys only store values in the scenario's project, to be applied when a host is set up.
 */
#include "host/scenario_place.h"

#include "host/element_store.h"
#include "host/scenario.h"
#include "platform/api/result_codes.h"
#include "platform/gsroot/text.h"

namespace host
{

namespace api = platform::api;
using nlohmann::json;

// Fills the current step. The id is checked after the element itself, against the project's
// elements and the steps before this one, so that later steps can name one element by it.
bool read_place_step(const json& value, const std::string& place, Scenario_reading& reading)
{
    Scenario_step& step = *reading.step;
    step.kind = Scenario_step::Kind::place;
    // What a project element says for the element services has no meaning for one placed later.
    for (const char* key : {"watched", "answers", "list_entries"})
        if (value.is_object() && value.contains(key))
            return reading.problem.fail(place, "unknown key \"" + std::string(key) +
                                                   "\" for an element the user places");
    if (!read_scenario_element(value, step.placed, place, reading))
        return false;
    // Looking up "type" on a constant JSON value needs the key to be there, so this relies on
    // read_scenario_element having accepted the value. A type given as something other than text
    // gets the general name.
    step.placed_name =
        value["type"].is_string() ? "Place " + value["type"].get<std::string>() : "Place Element";
    if (!value.contains("id"))
        return true;
    if (!scenario_text(value["id"], step.placed_id, place + ".id", reading.problem))
        return false;
    // An empty placed_id means "no id" when the step is played, so an empty text cannot be let
    // through as a name.
    if (step.placed_id.empty())
        return reading.problem.fail(place + ".id", "an id cannot be empty");
    for (const Fixture_element& element : reading.scenario.project.elements.elements)
        if (element.id == step.placed_id)
            return reading.problem.fail(place + ".id",
                                        "\"" + step.placed_id + "\" is a project element's id");
    // Other kinds of step are passed over. Place steps without an id hold an empty text, which
    // cannot equal the non-empty id at this point.
    for (const Scenario_step& earlier : reading.scenario.steps)
        if (earlier.kind == Scenario_step::Kind::place && earlier.placed_id == step.placed_id)
            return reading.problem.fail(place + ".id",
                                        "\"" + step.placed_id + "\" is placed by " + earlier.place);
    return true;
}

bool read_notify_own_placements(const json& value, const std::string& place,
                                Scenario_reading& reading)
{
    if (!value.is_boolean())
        return reading.problem.fail(place, "must be true or false");
    reading.scenario.project.notify_own_placements = value.get<bool>();
    return true;
}

bool read_refuse_story_insertions(const json& value, const std::string& place,
                                  Scenario_reading& reading)
{
    long long allowed = 0;
    if (!scenario_integer(value, 0, 1000000, allowed, place, reading.problem))
        return false;
    // Giving the key at all sets the limit: 0 refuses the first insertion already, whereas leaving
    // the key out sets no limit.
    reading.scenario.project.story_insertions_allowed = std::size_t(allowed);
    return true;
}

Host_result play_place_step(Host& host, const Scenario_step& step, nlohmann::ordered_json& out)
{
    Element_store& store = element_store(host);
    // A copy, because the store gets to fill in the new element's header, while the scenario's
    // step must stay as read.
    el::Element_record record = step.placed.record;
    el::Memo_record memo;
    // The memo is built before the undo step is opened, so running out of memory here leaves no
    // step open.
    if (!step.placed.memo.to(memo))
        return api::err_memory;
    out["place"] = step.placed_name;
    Host_result answer = host.open_undo_step(0, step.placed_name.c_str());
    if (answer == api::err_ok)
    {
        answer = store.create(record, record.header.has_memo != 0 ? &memo : nullptr);
        if (answer == api::err_ok)
        {
            // The GUID is taken after the creation, and the name is recorded before the add-on is
            // told, so it is in place while the notification runs.
            if (!step.placed_id.empty())
                store.named[step.placed_id] = record.header.guid;
            api::Notification_record told;
            told.code = 1;
            told.header = record.header;
            // The add-on's answer is written down under "notified" only. It does not change the
            // answer of the step, which is that of opening the undo step or of the creation.
            out["notified"] = host.run_notification(&told);
        }
        // Reached after a failed creation too, so a step that was opened is closed on both paths.
        host.close_undo_step(0);
    }
    // The store was lent the memo by pointer; this function still owns it and frees it whether or
    // not the element was created.
    dispose_memo_record(memo);
    return answer;
}

void set_notify_own_placements(Host& host, bool on)
{
    element_store(host).notify_own_placements = on;
}

bool notify_own_placements(Host& host)
{
    return element_store(host).notify_own_placements;
}

void own_placement_made(Host& host, const api::Element_header& header)
{
    // With the switch off this does nothing, so the caller need not ask first.
    if (!notify_own_placements(host))
        return;
    api::Notification_record told;
    told.code = 1;
    told.header = header;
    // The notification's answer is dropped: it has no effect on the creation that led here.
    host.run_notification(&told);
}

} // namespace host
