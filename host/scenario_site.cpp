/*
 * Reads the site settings, scripted answers and two step kinds of a scenario from JSON, plays
 * those steps against the host and writes what happened into the step's result. The readers check
 * each value and store it in the scenario or in the step that reading.step points to; set_up_site
 * then carries the project's values into the host. begin_site_step has to run before a step and
 * end_site_step after it: the first fills the answer queues and notes how long the logs are, the
 * second reports what was added since and empties the queues.
 */
#include "host/scenario_site.h"

#include "host/dialog_script.h"
#include "host/element_services_store.h"
#include "host/element_store.h"
#include "host/project_store.h"
#include "host/scenario.h"
#include "host/scenario_values.h"

#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"
#include "platform/dg/dialog_log.h"
#include "platform/gsroot/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>

namespace host
{

namespace api = platform::api;
using json = nlohmann::json;
using ordered = nlohmann::ordered_json;

namespace
{

// watched_of_part compares the header's type with this before it reads a libpart index from the
// record.
constexpr std::uint32_t object_type = 6;
// Both offsets count bytes from the start of Element_record and are read through field(). At 272
// lie two doubles, x first and y at 272 + 8 = 280. A change to the record's layout has to be
// followed here, since the compiler can't notice it.
constexpr std::size_t libpart_index_offset = 264;
constexpr std::size_t placement_offset = 272;

std::string at_index(const std::string& place, std::size_t i)
{
    return place + "[" + std::to_string(i) + "]";
}

// A click of two numbers gets z = 0, so [1, 2] becomes the point (1, 2, 0). A bad coordinate is
// reported with its own index, such as "click[1]".
bool read_click(const json& value, const std::string& place, Scenario_problem& problem,
                Input_answer& out)
{
    // The upper limit of 3 also keeps the loop below inside xyz.
    if (!value.is_array() || value.size() < 2 || value.size() > 3)
        return problem.fail(place, "must be [x, y] or [x, y, z]");
    double xyz[3] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < value.size(); ++i)
        if (!scenario_number(value[i], xyz[i], at_index(place, i), problem))
            return false;
    out = Input_answer::point(xyz[0], xyz[1], xyz[2]);
    return true;
}

// A JSON text becomes a text parameter and a number a numeric one; other kinds of value are
// refused. The parameters come out sorted by name, not in the order of the file, because a plain
// nlohmann::json keeps its object keys sorted.
bool read_parameter_values(const json& value, const std::string& place, Scenario_problem& problem,
                           std::vector<Host_parameter>& out)
{
    if (!value.is_object())
        return problem.fail(place, "must be an object of parameter names and values");
    for (auto it = value.begin(); it != value.end(); ++it)
    {
        Host_parameter parameter;
        parameter.name = it.key();
        const std::string at = place + "." + it.key();
        if (it.value().is_string())
        {
            // Type 12 goes with a value held in text. A numeric parameter keeps the type that
            // Host_parameter starts with.
            parameter.type = 12;
            parameter.text = CHUTF8ToUnicode(it.value().get<std::string>());
        }
        else if (!scenario_number(it.value(), parameter.number, at, problem))
            return false;
        out.push_back(std::move(parameter));
    }
    return true;
}

// The name comes back as UTF-8, the encoding of the scenario's own texts, so the two can be
// compared directly. An index of 0 or below, or one the store can't answer, gives an empty text,
// which matches no named part.
std::string part_name(Host& host, std::int32_t index)
{
    api::project::Libpart_record record;
    record.index = index;
    if (index <= 0 || project_store(host).libpart_get(&record) != api::err_ok)
        return std::string();
    return CHUnicodeToUTF8(record.name);
}

// Copies the bytes instead of casting the pointer, which avoids alignment and aliasing trouble at
// arbitrary offsets. The caller must make sure that offset + sizeof(T) stays within the record and
// that T is the type really stored there.
template <class T> T field(const el::Element_record& record, std::size_t offset)
{
    T value{};
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof value);
    return value;
}

// The watched elements of the step's part (all of them without one), in watch order.
std::vector<api::Host_guid> watched_of_part(Host& host, const std::string& part)
{
    std::vector<api::Host_guid> found;
    for (const api::Host_guid& guid : element_services_store(host).watched)
    {
        // A guid can be on the watch list with no element in the store; such an entry is left out.
        const Stored_element* element = element_store(host).find(guid);
        if (element == nullptr)
            continue;
        // The order of the tests matters: an empty part accepts the element at once, and the type
        // is tested before the libpart index is read.
        if (!part.empty() &&
            (element->record.header.type != object_type ||
             part_name(host, field<std::int32_t>(element->record, libpart_index_offset)) != part))
            continue;
        found.push_back(guid);
    }
    return found;
}

// The open dialog of the resource most recently opened; 0 when none is open.
std::int16_t open_dialog(std::int16_t resource)
{
    // The log is walked from its end, so when the same resource was opened several times the
    // latest opening that is still open wins.
    const std::vector<DG_dialog_record>& log = DG_dialog_log();
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->resource_id == resource && !it->closed)
            return it->dialog_id;
    return 0;
}

// Plays the actions in order and goes on after one that could not be played, so the result holds
// an entry for each action. One unplayed action is enough to make the whole step answer
// err_not_found.
Host_result play_palette(Host& host, const Scenario_step& step, ordered& out)
{
    const Scenario_site_step& site = step.site;
    out["palette"] = site.palette;
    ordered actions = ordered::array();
    Host_result result = api::err_ok;
    for (const DG_user_action& action : site.palette_actions)
    {
        // Looked up again for each action, because an earlier one may have closed the palette or
        // opened it anew under another dialog id.
        const std::int16_t dialog = open_dialog(site.palette);
        if (dialog == 0)
        {
            actions.push_back({{"action", action.describe()}, {"played", false}});
            result = api::err_not_found;
            continue;
        }
        const std::int16_t answer = DG_perform_action(dialog, action);
        actions.push_back({{"action", action.describe()}, {"answer", answer}});
        // Delivered after each action rather than once at the end, so that the next action meets a
        // host that has already dealt with the edits of this one.
        deliver_edit_notifications(host);
    }
    out["actions"] = actions;
    out["open_after"] = open_dialog(site.palette) != 0;
    if (result == api::err_not_found)
        out["why"] = "the palette " + std::to_string(site.palette) +
                     " was not open: an action could not be played";
    return result;
}

// Either turns the chosen elements or sends them a code, depending on whether rotate_degrees is
// set; a turn of 0 degrees still counts as a turn. Both ways end by listing the notifications that
// were sent meanwhile.
Host_result play_watched(Host& host, const Scenario_step& step, ordered& out)
{
    const Scenario_site_step& site = step.site;
    // This is a separate list, so the loops below stay valid even if the watch list changes while
    // notifications are handled.
    const std::vector<api::Host_guid> guids = watched_of_part(host, site.watched_part);
    ordered targets = ordered::array();
    for (const api::Host_guid& guid : guids)
        targets.push_back(guid_text(guid));
    out["watched"] = {{"part", site.watched_part}, {"elements", targets}};
    if (guids.empty())
    {
        out["why"] = "no element of the part \"" + site.watched_part + "\" is watched";
        return api::err_not_found;
    }
    Element_services_store& services = element_services_store(host);
    // The delivered list can hold entries from before; this mark must be taken before any edit or
    // notification so that only the new ones are reported.
    const std::size_t sent_before = services.delivered.size();
    Host_result answer = api::err_ok;
    if (site.rotate_degrees)
    {
        const double angle = *site.rotate_degrees * std::numbers::pi / 180.0;
        out["rotate"] = *site.rotate_degrees;
        for (const api::Host_guid& guid : guids)
        {
            const Stored_element* element = element_store(host).find(guid);
            api::Element_edit_record edit;
            // The turn is given by three points: the placement as centre, a point one unit along x
            // from it, and that point after the turn. For a placement at (2, 3) and 90 degrees,
            // begin is (3, 3) and end is (2, 4), up to rounding.
            edit.operation = api::fourcc("ROTZ");
            edit.origin_x = field<double>(element->record, placement_offset);
            edit.origin_y = field<double>(element->record, placement_offset + 8);
            edit.begin_x = edit.origin_x + 1.0;
            edit.begin_y = edit.origin_y;
            edit.end_x = edit.origin_x + std::cos(angle);
            edit.end_y = edit.origin_y + std::sin(angle);
            // A refusal doesn't stop the loop: the other elements are still turned, and the last
            // refusal becomes the step's answer.
            if (const Host_result refused = edit_elements(host, {guid}, edit); refused != 0)
                answer = refused;
        }
        // Called once, after the edits of all the chosen elements have been made.
        deliver_edit_notifications(host);
    }
    else
    {
        out["code"] = site.notify_code;
        for (const api::Host_guid& guid : guids)
            notify_element(host, site.notify_code, guid);
    }
    ordered notifications = ordered::array();
    for (std::size_t i = sent_before; i < services.delivered.size(); ++i)
    {
        const auto& [code, guid] = services.delivered[i];
        // A negative code is listed with a null record in place of a guid.
        if (code < 0)
            notifications.push_back({{"code", code}, {"record", nullptr}});
        else
            notifications.push_back({{"code", code}, {"guid", guid_text(guid)}});
    }
    out["notifications"] = notifications;
    return answer;
}

// Layers are looked up as attribute type 2. An index without an attribute gives an empty name; a
// stored name is turned from the host's code page into UTF-8.
std::string layer_name(Host& host, std::int16_t index)
{
    const Project_attribute* layer = project_store(host).attribute_at(2, index);
    return layer == nullptr ? std::string() : CHANSIToUTF8(layer->name);
}

} // namespace

bool read_scenario_north(const json& value, const std::string& place, Scenario_reading& reading)
{
    double north = 0.0;
    if (!scenario_number(value, north, place, reading.problem))
        return false;
    reading.scenario.project.site.north = north;
    return true;
}

bool read_scenario_angle_unit(const json& value, const std::string& place,
                              Scenario_reading& reading)
{
    long long unit = 0;
    // The range is exactly that of std::uint32_t, 0 to 4294967295, so the cast below can't lose
    // anything.
    if (!scenario_integer(value, 0, std::numeric_limits<std::uint32_t>::max(), unit, place,
                          reading.problem))
        return false;
    reading.scenario.project.site.angle_unit = static_cast<std::uint32_t>(unit);
    return true;
}

// Clicks are appended to the current step in file order, the order in which they are queued for
// playing. On a bad entry the ones before it stay in the step, so a false return means the
// scenario must not be played.
bool read_step_inputs(const json& value, const std::string& place, Scenario_reading& reading)
{
    if (!value.is_array())
        return reading.problem.fail(place, "must be a list of clicks");
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        const std::string at = at_index(place, i);
        const json& entry = value[i];
        if (!entry.is_object())
            return reading.problem.fail(at, "must be {\"click\": [x, y]} or {\"cancel\": true}");
        if (!scenario_only_keys(entry, {"click", "cancel"}, at, reading.problem))
            return false;
        Input_answer answer;
        // Equal answers mean both keys or neither: {} fails here as surely as an entry with both.
        // Past this line exactly one of them is present.
        if (entry.contains("click") == entry.contains("cancel"))
            return reading.problem.fail(at, "is one \"click\" or one \"cancel\"");
        if (entry.contains("cancel"))
        {
            if (entry["cancel"] != true)
                return reading.problem.fail(at + ".cancel", "must be true");
            answer = Input_answer::cancelled(api::fourcc("IPOI"));
        }
        else if (!read_click(entry["click"], at + ".click", reading.problem, answer))
            return false;
        reading.step->site.inputs.push_back(answer);
    }
    return true;
}

// An answer means OK unless it is a cancel, so "ok" is checked but not stored, and {"ok": true}
// leaves the same answer as an entry that changes nothing.
bool read_step_object_settings(const json& value, const std::string& place,
                               Scenario_reading& reading)
{
    if (!value.is_array())
        return reading.problem.fail(place, "must be a list of answers");
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        const std::string at = at_index(place, i);
        const json& entry = value[i];
        if (!entry.is_object())
            return reading.problem.fail(at, "must be an object");
        if (!scenario_only_keys(entry, {"ok", "cancel", "part", "layer", "parameters"}, at,
                                reading.problem))
            return false;
        Object_settings_answer answer;
        if (entry.contains("cancel"))
        {
            // The size test refuses a cancel that comes with changes, which could never take
            // effect.
            if (entry["cancel"] != true || entry.size() != 1)
                return reading.problem.fail(at, "a cancel is {\"cancel\": true} alone");
            answer.cancel = true;
        }
        if (entry.contains("ok") && entry["ok"] != true)
            return reading.problem.fail(at + ".ok", "must be true");
        // The part name stays UTF-8, while the layer name is converted to the host's code page and
        // refused if it doesn't fit.
        if (entry.contains("part") &&
            !scenario_text(entry["part"], answer.part, at + ".part", reading.problem))
            return false;
        if (entry.contains("layer") &&
            !scenario_host_text(entry["layer"], answer.layer, at + ".layer", reading.problem))
            return false;
        if (entry.contains("parameters") &&
            !read_parameter_values(entry["parameters"], at + ".parameters", reading.problem,
                                   answer.parameters))
            return false;
        reading.step->site.object_settings.push_back(std::move(answer));
    }
    return true;
}

bool read_palette_step(const json& value, const std::string& place, Scenario_reading& reading)
{
    Scenario_step& step = *reading.step;
    step.kind = Scenario_step::Kind::palette;
    if (!value.is_object())
        return reading.problem.fail(place, "must be {\"dialog\": id, \"actions\": [...]}");
    if (!scenario_only_keys(value, {"dialog", "actions"}, place, reading.problem))
        return false;
    long long dialog = 0;
    // Since fail() keeps the first message, this text shows only when "dialog" is missing; for
    // 40000 the range message of scenario_integer stands. The range fits std::int16_t and leaves
    // out 0, which open_dialog returns for no dialog.
    if (!value.contains("dialog") ||
        !scenario_integer(value["dialog"], 1, 32767, dialog, place + ".dialog", reading.problem))
        return reading.problem.fail(place + ".dialog", "must name the palette's resource");
    step.site.palette = static_cast<std::int16_t>(dialog);
    if (!value.contains("actions") || !value["actions"].is_array())
        return reading.problem.fail(place + ".actions", "must be a list of actions");
    const json& actions = value["actions"];
    for (std::size_t i = 0; i < actions.size(); ++i)
    {
        DG_user_action action;
        std::string why;
        if (!read_dialog_action(actions[i], action, why))
            return reading.problem.fail(at_index(place + ".actions", i), why);
        step.site.palette_actions.push_back(std::move(action));
    }
    return true;
}

bool read_watched_step(const json& value, const std::string& place, Scenario_reading& reading)
{
    Scenario_step& step = *reading.step;
    step.kind = Scenario_step::Kind::watched;
    if (!value.is_object())
        return reading.problem.fail(place, "must be an object");
    if (!scenario_only_keys(value, {"part", "rotate", "code"}, place, reading.problem))
        return false;
    if (value.contains("part") &&
        !scenario_text(value["part"], step.site.watched_part, place + ".part", reading.problem))
        return false;
    // Refuses both keys together as well as neither, so a step has one clear way to play.
    if (value.contains("rotate") == value.contains("code"))
        return reading.problem.fail(place, "is one \"rotate\" or one \"code\"");
    if (value.contains("rotate"))
    {
        double degrees = 0.0;
        if (!scenario_number(value["rotate"], degrees, place + ".rotate", reading.problem))
            return false;
        step.site.rotate_degrees = degrees;
        return true;
    }
    long long code = 0;
    if (!scenario_integer(value["code"], 0, std::numeric_limits<std::uint32_t>::max(), code,
                          place + ".code", reading.problem))
        return false;
    step.site.notify_code = static_cast<std::uint32_t>(code);
    return true;
}

// A setting the scenario doesn't give leaves the host's own value untouched.
void set_up_site(Host& host, const Scenario_site_project& site)
{
    Site_store& store = site_store(host);
    if (site.north)
        store.set_north(*site.north);
    if (site.angle_unit)
        store.angle_unit = *site.angle_unit;
}

void begin_site_step(Host& host, const Scenario_step& step)
{
    Site_store& site = site_store(host);
    Environment_store& environment = environment_store(host);
    // assign replaces whatever the queues held, so a step starts with its own answers only.
    environment.inputs.assign(step.site.inputs.begin(), step.site.inputs.end());
    site.object_settings.assign(step.site.object_settings.begin(), step.site.object_settings.end());
    // Has to happen before the step plays, while the elements are still unedited.
    remember_watched_states(host);
    // The marks are lengths and counts, not copies. With 5 entries in the input log now and 7 at
    // the end, end_site_step reports entries 5 and 6.
    site.marks.inputs = environment.input_log.size();
    site.marks.object_settings = site.object_settings_log.size();
    site.marks.norths = site.written_norths.size();
    site.marks.database_rebuilds = project_store(host).rebuild_database_count;
    site.marks.model_rebuilds = project_store(host).rebuild_model_count;
}

// Any kind other than palette is played as a watched step, so the caller must pass only these two
// kinds.
Host_result play_site_step(Host& host, const Scenario_step& step, ordered& out)
{
    if (step.kind == Scenario_step::Kind::palette)
        return play_palette(host, step, out);
    return play_watched(host, step, out);
}

// Lists of clicks and dialogs, and the counts of unused answers, appear only when there is
// something to tell; the north, its writes and the rebuilds are always given.
void end_site_step(Host& host, const Scenario_step& /*step*/, ordered& out)
{
    Site_store& site = site_store(host);
    Environment_store& environment = environment_store(host);
    ordered clicks = ordered::array();
    for (std::size_t i = site.marks.inputs; i < environment.input_log.size(); ++i)
    {
        const Input_request& request = environment.input_log[i];
        ordered one = {{"code", fourcc_text(request.code)},
                       {"prompt", CHANSIToUTF8(request.prompt)}};
        // Any answer other than err_ok is shown as cancelled.
        one["cancelled"] = request.answer != api::err_ok;
        clicks.push_back(one);
    }
    if (!clicks.empty())
        out["inputs"] = clicks;
    ordered dialogs = ordered::array();
    for (std::size_t i = site.marks.object_settings; i < site.object_settings_log.size(); ++i)
    {
        const Object_settings_seen& seen = site.object_settings_log[i];
        ordered one = {{"part", part_name(host, seen.part)},
                       {"layer", layer_name(host, seen.layer)},
                       {"scripted", seen.scripted}};
        one["cancelled"] = seen.answer != api::err_ok;
        dialogs.push_back(one);
    }
    if (!dialogs.empty())
        out["object_settings"] = dialogs;
    // What is left in the queues was never asked for, so it has to be counted before they are
    // cleared below.
    if (!environment.inputs.empty())
        out["inputs_not_used"] = environment.inputs.size();
    if (!site.object_settings.empty())
        out["object_settings_not_used"] = site.object_settings.size();
    environment.inputs.clear();
    site.object_settings.clear();
    out["north"] = site.north();
    // These are differences from the marks: 3 writes before the step and 4 now give 1.
    out["north_writes"] = site.written_norths.size() - site.marks.norths;
    out["rebuilds"] = {
        {"database", project_store(host).rebuild_database_count - site.marks.database_rebuilds},
        {"model", project_store(host).rebuild_model_count - site.marks.model_rebuilds}};
}

ordered site_result(Host& host)
{
    const Site_store& site = site_store(host);
    return {{"north", site.north()}, {"angle_unit", site.angle_unit}};
}

} // namespace host
