/*
 * Turns a scripted edit into one edit record and plays it against the host's elements.
 * read_edit_step fills the ids and the edit record of the step being read, and stops at the first
 * problem with its place. play_edit_step later looks the ids up in the element store, applies the
 * edit, has the notifications delivered and reports them. The report rests on a mark, the count of
 * delivered notifications taken before the edit, from which notifications_since lists the rest.
 */
#include "host/scenario_edit.h"

#include "host/element_services_store.h"
#include "host/element_store.h"
#include "host/scenario.h"
#include "platform/api/fourcc.h"

#include <cmath>

namespace host
{

namespace api = platform::api;
using nlohmann::json;

namespace
{

// Every name has exactly four letters; read_edit_step relies on that length when it packs the name
// into a code.
const char* const operations[] = {"DRAG", "ELEV", "STRE", "VSTR", "PHST",
                                  "PDST", "MIRR", "ROTZ", "RSIZ"};

// A point of `size` finite numbers into `out`.
bool read_point(const json& value, std::size_t size, double* out, const std::string& place,
                Scenario_problem& problem)
{
    if (!value.is_array() || value.size() != size)
        return problem.fail(place, "must be a list of " + std::to_string(size) + " numbers");
    for (std::size_t i = 0; i < size; ++i)
    {
        const std::string at = place + "[" + std::to_string(i) + "]";
        if (!scenario_number(value[i], out[i], at, problem))
            return false;
        if (!std::isfinite(out[i]))
            return problem.fail(at, "must be a finite number");
    }
    return true;
}

} // namespace

bool read_edit_step(const json& value, const std::string& place, Scenario_reading& reading)
{
    Scenario_step& step = *reading.step;
    step.kind = Scenario_step::Kind::edit;
    if (!value.is_object())
        return reading.problem.fail(place, "must be an object");
    if (!scenario_only_keys(value, {"elements", "operation", "begin", "end", "origin", "third"},
                            place, reading.problem))
        return false;
    // contains() has to come first, since operator[] on a const json object requires the key to be
    // there.
    if (!value.contains("elements") || !value["elements"].is_array() || value["elements"].empty())
        return reading.problem.fail(place + ".elements", "must name at least one element");
    const json& ids = value["elements"];
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        const std::string at = place + ".elements[" + std::to_string(i) + "]";
        std::string id;
        if (!scenario_text(ids[i], id, at, reading.problem))
            return false;
        // The id is sought among the elements read so far, so the project's elements must be read
        // before its steps.
        bool found = false;
        for (const Fixture_element& element : reading.scenario.project.elements.elements)
            found = found || element.id == id;
        if (!found)
            return reading.problem.fail(at, "names no element of the project");
        step.edit_ids.push_back(id);
    }
    std::string operation;
    if (!value.contains("operation"))
        return reading.problem.fail(place + ".operation", "is missing");
    if (!scenario_text(value["operation"], operation, place + ".operation", reading.problem))
        return false;
    bool known = false;
    for (const char* name : operations)
        known = known || operation == name;
    if (!known)
        return reading.problem.fail(place + ".operation",
                                    "\"" + operation + "\" is no edit operation");
    api::Element_edit_record& edit = step.edit;
    // The check against the list leaves a text of four letters, so c_str() gives the five
    // characters, terminator included, that the cast names.
    edit.operation = api::fourcc(*reinterpret_cast<const char(*)[5]>(operation.c_str()));
    edit.flag = 1;
    double begin[3] = {}, end[3] = {}, origin[2] = {}, third[2] = {};
    // A missing point is skipped and keeps its zeros. The chain stops at the first point that
    // cannot be read, before anything reaches the edit record.
    if ((value.contains("begin") &&
         !read_point(value["begin"], 3, begin, place + ".begin", reading.problem)) ||
        (value.contains("end") &&
         !read_point(value["end"], 3, end, place + ".end", reading.problem)) ||
        (value.contains("origin") &&
         !read_point(value["origin"], 2, origin, place + ".origin", reading.problem)) ||
        (value.contains("third") &&
         !read_point(value["third"], 2, third, place + ".third", reading.problem)))
        return false;
    edit.begin_x = begin[0];
    edit.begin_y = begin[1];
    edit.begin_z = begin[2];
    edit.end_x = end[0];
    edit.end_y = end[1];
    edit.end_z = end[2];
    edit.origin_x = origin[0];
    edit.origin_y = origin[1];
    edit.third_x = third[0];
    edit.third_y = third[1];
    return true;
}

Host_result play_edit_step(Host& host, const Scenario_step& step, nlohmann::ordered_json& out)
{
    std::vector<api::Host_guid> guids;
    json ids = json::array();
    for (const std::string& id : step.edit_ids)
    {
        ids.push_back(id);
        // An element the host refused at set-up was never entered in named, so its id shows in the
        // result but adds no GUID to the edit.
        auto found = element_store(host).named.find(id);
        if (found != element_store(host).named.end())
            guids.push_back(found->second);
    }
    const std::uint32_t code = step.edit.operation;
    // Unpacks the code from its highest byte down: 0x44524147 gives D, R, A, G.
    const char name[5] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code), 0};
    out.update({{"edit", ids}, {"operation", name}});
    Element_services_store& services = element_services_store(host);
    // Taken before the edit, so that notifications of earlier steps stay out of this step's list.
    const std::size_t sent_before = services.delivered.size();
    const Host_result answer = edit_elements(host, guids, step.edit);
    // Delivery must come before the listing, which reads from the delivered notifications.
    deliver_edit_notifications(host);
    out["notifications"] = notifications_since(host, sent_before);
    if (services.own_notices_cut_off)
        out["notifications_cut_off"] = true;
    return answer;
}

json notifications_since(Host& host, std::size_t mark)
{
    const Element_services_store& services = element_services_store(host);
    json notifications = json::array();
    for (std::size_t i = mark; i < services.delivered.size(); ++i)
    {
        const auto& [notify_code, guid] = services.delivered[i];
        // A negative code stands for a notification without an element, so its guid is not written
        // out.
        if (notify_code < 0)
            notifications.push_back({{"code", notify_code}, {"record", nullptr}});
        else
            notifications.push_back({{"code", notify_code}, {"guid", guid_text(guid)}});
    }
    return notifications;
}

} // namespace host
