// The host's own copy of a wall with its openings.

#include "host/scenario_copy.h"

#include "host/element_store.h"
#include "host/opening_slots.h"
#include "host/scenario.h"
#include "host/scenario_values.h"
#include "host/wall_outline.h"
#include "platform/api/opening_record.h"
#include "platform/api/result_codes.h"

#include <cstring>
#include <vector>

namespace host
{

namespace api = platform::api;
namespace el = platform::api::element;

namespace
{

// A stored element placed again as a new one: the record given (moved, or in another wall)
// with the original's memo.
Host_result place_copy(Element_store& store, const Stored_element& original,
                       el::Element_record& record)
{
    record.header.guid = api::Host_guid{};
    record.header.index = 0;
    el::Memo_record memo;
    if (!original.memo.to(memo))
        return api::err_memory;
    const Host_result answer =
        store.create(record, record.header.has_memo != 0 ? &memo : nullptr);
    dispose_memo_record(memo);
    return answer;
}

} // namespace

bool read_copy_step(const nlohmann::json& value, const std::string& place,
                    Scenario_reading& reading)
{
    Scenario_step& step = *reading.step;
    step.kind = Scenario_step::Kind::copy;
    if (!value.is_object())
        return reading.problem.fail(place, "must be {\"wall\": id, \"by\": [dx, dy]}");
    if (!scenario_only_keys(value, {"wall", "id", "by"}, place, reading.problem))
        return false;
    if (!value.contains("wall"))
        return reading.problem.fail(place, "needs the \"wall\" to copy");
    if (!scenario_text(value["wall"], step.copy.wall, place + ".wall", reading.problem))
        return false;
    bool known = false;
    for (const Fixture_element& element : reading.scenario.project.elements.elements)
        known = known || (element.id == step.copy.wall && element.element.record.header.type == 1);
    if (!known)
        return reading.problem.fail(place + ".wall",
                                    "the project has no wall \"" + step.copy.wall + "\"");
    if (value.contains("id") &&
        !scenario_text(value["id"], step.copy.id, place + ".id", reading.problem))
        return false;
    if (!value.contains("by") || !value["by"].is_array() || value["by"].size() != 2)
        return reading.problem.fail(place + ".by", "must be the offset [dx, dy]");
    return scenario_number(value["by"][0], step.copy.dx, place + ".by[0]", reading.problem) &&
           scenario_number(value["by"][1], step.copy.dy, place + ".by[1]", reading.problem);
}

Host_result play_copy_step(Host& host, const Scenario_step& step, nlohmann::ordered_json& out)
{
    Element_store& store = element_store(host);
    const auto named = store.named.find(step.copy.wall);
    const Stored_element* wall =
        named == store.named.end() ? nullptr : store.find(named->second);
    if (wall == nullptr)
        return api::err_not_found;
    Host_result answer = host.open_undo_step(0, "Copy");
    if (answer != api::err_ok)
        return answer;
    const Stored_element original = *wall;
    el::Element_record record = original.record;
    el::Wall_record moved = wall_of(record);
    moved.begin_x += step.copy.dx;
    moved.begin_y += step.copy.dy;
    moved.end_x += step.copy.dx;
    moved.end_y += step.copy.dy;
    put_wall(record, moved);
    answer = place_copy(store, original, record);
    if (answer == api::err_ok)
    {
        if (!step.copy.id.empty())
            store.named[step.copy.id] = record.header.guid;
        out["copy"] = guid_text(record.header.guid);
        const api::Host_guid copy = record.header.guid;
        for (const std::uint32_t type : {el::door_element_type, el::window_element_type})
            for (const api::Host_guid& guid : openings_of(host, original.record.header.guid, type))
            {
                const Stored_element opening = *store.find(guid);
                el::Element_record placed = opening.record;
                el::Opening_record fields;
                std::memcpy(static_cast<void*>(&fields), &placed, sizeof fields);
                fields.owner = copy;
                std::memcpy(static_cast<void*>(&placed), &fields, sizeof fields);
                if (Host_result refused = place_copy(store, opening, placed))
                    answer = refused;
            }
    }
    host.close_undo_step(0);
    return answer;
}

} // namespace host
