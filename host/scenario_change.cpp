/*
 * Reads a scenario step that sets parameters of one element, and plays it against the host's
 * element store. read_change_step checks the JSON and fills the current step, so play_change_step
 * finds finite numbers and either an id or a point there. Playing resolves that to a stored
 * element and hands its guid to change_object_parameters, which edits a copy of the parameter list
 * and stores it whole or not at all. The code 3 notice is queued once the store has taken the
 * change, then delivered with whatever else waits.
 */
#include "host/scenario_change.h"

#include "host/element_store.h"
#include "host/parameter_list.h"
#include "host/scenario.h"
#include "host/scenario_edit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace host
{

namespace api = platform::api;
namespace el = platform::api::element;
using nlohmann::json;

namespace
{

constexpr std::uint32_t object_type = 6;
constexpr double same_point = 0.001;

bool same_name(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y)
                      {
                          // tolower is undefined for a negative char other than EOF, so characters
                          // above 127 go through unsigned char first.
                          return std::tolower(static_cast<unsigned char>(x)) ==
                                 std::tolower(static_cast<unsigned char>(y));
                      });
}

// Copies the bytes out with memcpy, since the field at that offset belongs to another record type
// laid over the same storage. The offset must be that of a double inside the record.
double record_double(const el::Element_record& record, std::size_t offset)
{
    double value = 0.0;
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof value);
    return value;
}

// The first object placed at the point.
const Stored_element* object_at(Host& host, double x, double y)
{
    for (const Stored_element* element : element_store(host).all())
        if (element->record.header.type == object_type &&
            std::fabs(record_double(element->record, offsetof(el::Object_record, x)) - x) <
                same_point &&
            std::fabs(record_double(element->record, offsetof(el::Object_record, y)) - y) <
                same_point)
            return element;
    return nullptr;
}

} // namespace

bool read_change_step(const json& value, const std::string& place, Scenario_reading& reading)
{
    Scenario_step& step = *reading.step;
    step.kind = Scenario_step::Kind::change;
    Scenario_change_step& change = step.change;
    if (!value.is_object())
        return reading.problem.fail(place, "must be an object");
    if (!scenario_only_keys(value, {"element", "parameters"}, place, reading.problem))
        return false;
    if (!value.contains("element"))
        return reading.problem.fail(place + ".element", "is missing");
    const json& element = value["element"];
    const std::string at = place + ".element";
    // A JSON object means a point, anything else must be a text id. In the point case element_id
    // is left untouched, and play_change_step takes an empty id as the sign to search by point.
    if (element.is_object())
    {
        if (!scenario_only_keys(element, {"at"}, at, reading.problem))
            return false;
        if (!element.contains("at") || !element["at"].is_array() || element["at"].size() != 2)
            return reading.problem.fail(at + ".at", "must be a point [x, y]");
        for (std::size_t i = 0; i < 2; ++i)
        {
            const std::string where = at + ".at[" + std::to_string(i) + "]";
            if (!scenario_number(element["at"][i], change.at[i], where, reading.problem))
                return false;
            if (!std::isfinite(change.at[i]))
                return reading.problem.fail(where, "must be a finite number");
        }
    }
    else
    {
        if (!scenario_text(element, change.element_id, at, reading.problem))
            return false;
        bool found = false;
        // Ids from the project's own element list pass whatever the element's type; one without a
        // parameter list is turned down when the step plays.
        for (const Fixture_element& fixture : reading.scenario.project.elements.elements)
            found = found || fixture.id == change.element_id;
        if (!found)
            return reading.problem.fail(at, "names no element of the project");
    }
    if (!value.contains("parameters") || !value["parameters"].is_object() ||
        value["parameters"].empty())
        return reading.problem.fail(place + ".parameters", "must name at least one parameter");
    for (auto it = value["parameters"].begin(); it != value["parameters"].end(); ++it)
    {
        const std::string where = place + ".parameters." + it.key();
        double number = 0.0;
        // Truth values are caught before scenario_number, so { "yard": 4.5, "flip": true } is kept
        // as yard 4.5 and flip 1.0.
        if (it.value().is_boolean())
            number = it.value().get<bool>() ? 1.0 : 0.0;
        else if (!scenario_number(it.value(), number, where, reading.problem))
            return false;
        else if (!std::isfinite(number))
            return reading.problem.fail(where, "must be a finite number");
        change.parameters.emplace_back(it.key(), number);
    }
    return true;
}

bool read_own_store_notices(const json& value, const std::string& place, Scenario_reading& reading)
{
    std::string mode;
    if (!scenario_text(value, mode, place, reading.problem))
        return false;
    Own_store_notices& out = reading.scenario.project.own_store_notices;
    // The words are matched exactly, case included, and an unknown one leaves the setting as it
    // was.
    if (mode == "none")
        out = Own_store_notices::none;
    else if (mode == "after_callback")
        out = Own_store_notices::after_callback;
    else if (mode == "during_store")
        out = Own_store_notices::during_store;
    else
        return reading.problem.fail(place,
                                    "must be \"none\", \"after_callback\" or \"during_store\"");
    return true;
}

Host_result change_object_parameters(Host& host, const api::Host_guid guid,
                                     const std::vector<std::pair<std::string, double>>& values)
{
    Element_store& store = element_store(host);
    const Stored_element* element = store.find(guid);
    if (element == nullptr)
        return api::err_not_found;
    el::Memo_record memo;
    if (!element->memo.to(memo))
        return api::err_memory;
    std::vector<Host_parameter> list;
    // Errors from here on are kept in answer instead of returned at once, so that memo is still
    // disposed below.
    Host_result answer = api::err_ok;
    if (memo.parameters == nullptr || !read_parameter_handle(memo.parameters, &list, nullptr))
        answer = api::err_bad_argument;
    for (const auto& value : values)
    {
        // Named, not bound: a lambda cannot capture a structured binding on every compiler.
        const std::string& name = value.first;
        const double number = value.second;
        auto found = std::find_if(list.begin(), list.end(),
                                  [&](const Host_parameter& parameter)
                                  { return same_name(parameter.name, name); });
        // Array and text parameters are refused like unknown names, as just a single number can be
        // set. The loop goes on after a refusal, but with yard found and flip missing the new yard
        // value stays in the local list and never reaches the store.
        if (found == list.end() || found->array || parameter_type_text(found->type))
            answer = api::err_bad_argument;
        else
            found->number = number;
    }
    GSHandle changed = answer == api::err_ok ? make_parameter_handle(list) : nullptr;
    if (answer == api::err_ok && changed == nullptr)
        answer = api::err_memory;
    if (answer == api::err_ok)
    {
        // The old handle is freed before its pointer is overwritten; the new one then belongs to
        // memo and goes with it in dispose_memo_record.
        dispose_parameter_handle(&memo.parameters);
        memo.parameters = changed;
        el::Element_mask mask;
        std::memset(mask.bytes, 0xFF, sizeof mask.bytes);
        // The record is copied first so that the header and fields passed on do not lie in the
        // stored element being replaced.
        const el::Element_record record = element->record;
        answer = store.change(record.header, record, &memo, mask);
    }
    dispose_memo_record(memo);
    if (answer != api::err_ok)
        return answer;
    Element_services_store& services = element_services_store(host);
    // The header is looked up afresh, since the element pointer from before the change may no
    // longer hold. An unwatched element queues nothing here, yet delivery still runs for notices
    // already waiting.
    if (services.is_watched(guid))
        services.pending.push_back({store.find(guid)->record.header, {}, 3});
    deliver_edit_notifications(host);
    return api::err_ok;
}

Host_result play_change_step(Host& host, const Scenario_step& step, nlohmann::ordered_json& out)
{
    const Scenario_change_step& change = step.change;
    const Stored_element* element = nullptr;
    if (!change.element_id.empty())
    {
        auto found = element_store(host).named.find(change.element_id);
        if (found != element_store(host).named.end())
            element = element_store(host).find(found->second);
    }
    else
        element = object_at(host, change.at[0], change.at[1]);
    json parameters = json::object();
    for (const auto& [name, number] : change.parameters)
        parameters[name] = number;
    // Written before the null check, so a step that finds nothing still shows its parameters, with
    // element as null.
    out["change"] = {{"element", element == nullptr ? json(nullptr)
                                                    : json(guid_text(element->record.header.guid))},
                     {"parameters", parameters}};
    if (element == nullptr)
    {
        out["why"] = change.element_id.empty()
                         ? "no object stands at the point given"
                         : "no element has the id \"" + change.element_id + "\"";
        return api::err_not_found;
    }
    Element_services_store& services = element_services_store(host);
    // Marks where this step's notices begin: with 5 delivered before and 7 after, the result is to
    // list the two new ones.
    const std::size_t sent_before = services.delivered.size();
    // A copy: the change replaces the stored element the pointer reaches.
    const api::Host_guid guid = element->record.header.guid;
    const Host_result answer = change_object_parameters(host, guid, change.parameters);
    out["notifications"] = notifications_since(host, sent_before);
    if (services.own_notices_cut_off)
        out["notifications_cut_off"] = true;
    return answer;
}

} // namespace host
