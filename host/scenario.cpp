// Reading and checking scenario files.

#include "host/scenario.h"

#include "host/dialog_script.h"
#include "host/dialog_user.h"
#include "host/scenario_addon_data.h"
#include "host/scenario_edit.h"
#include "host/scenario_library.h"
#include "host/scenario_parameters.h"
#include "host/scenario_place.h"
#include "host/scenario_stories.h"
#include "platform/gsroot/text.h"
#include "platform/io/location.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <span>
#include <sstream>

namespace host
{

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

// Counts from 0, as JSON lists do: place "project.stories" with 2 gives "project.stories[2]".
// Steps are named differently, from 1, in read_steps.
std::string at_index(const std::string& place, std::size_t i)
{
    return place + "[" + std::to_string(i) + "]";
}

// False for a key of the object that no line of the table names.
bool known_keys(const json& object, const std::string& place, std::span<const Scenario_key> keys,
                Scenario_problem& problem)
{
    for (auto it = object.begin(); it != object.end(); ++it)
    {
        bool known = false;
        for (const Scenario_key& key : keys)
            known = known || it.key() == key.name;
        if (!known)
            return problem.fail(place, "unknown key \"" + it.key() + "\"");
    }
    return true;
}

// The object's keys, each read by its line of the table in table order.
bool read_keys(const json& object, const std::string& place, std::span<const Scenario_key> keys,
               Scenario_reading& reading)
{
    // Going through the table rather than the document lets a reader rely on what an earlier line
    // has stored. An absent key is passed over here, so a required key has to be checked by the
    // caller.
    for (const Scenario_key& key : keys)
    {
        const auto found = object.find(key.name);
        if (found == object.end())
            continue;
        // The document itself has an empty place, so its keys are named "steps" and not ".steps";
        // deeper ones become "project.stories".
        const std::string at =
            place.empty() ? std::string(key.name) : place + "." + std::string(key.name);
        if (!key.read(*found, at, reading))
            return false;
    }
    return true;
}

// All keys are checked before the first reader runs, so a misspelt key is reported before any
// value is looked at.
bool read_object(const json& object, const std::string& place, std::span<const Scenario_key> keys,
                 Scenario_reading& reading)
{
    return known_keys(object, place, keys, reading.problem) &&
           read_keys(object, place, keys, reading);
}

// ---- Project ----------------------------------------------------------------------------------

bool read_project_file(const json& value, const std::string& place, Scenario_reading& reading)
{
    std::string file;
    if (!scenario_host_text(value, file, place, reading.problem))
        return false;
    if (!IO::Location(file).IsComplete())
        return reading.problem.fail(
            place, "\"" + file + "\" is not a full path in the host's form (C:\\...)");
    reading.scenario.project.file = file;
    return true;
}

// Appends each story once it has passed its checks. The entries already appended are what the next
// index is compared with and what read_current_story searches later.
bool read_stories(const json& stories, const std::string& place, Scenario_reading& reading)
{
    Scenario_problem& problem = reading.problem;
    std::vector<Project_story>& out = reading.scenario.project.stories;
    if (!stories.is_array())
        return problem.fail(place, "must be a list");
    for (std::size_t i = 0; i < stories.size(); ++i)
    {
        const std::string at = at_index(place, i);
        const json& entry = stories[i];
        if (!entry.is_object())
            return problem.fail(at, "must be an object");
        if (!scenario_only_keys(entry, {"index", "level", "name"}, at, problem))
            return false;
        Project_story story;
        // Without an "index" a story takes its position in the list. If the first story gives -1,
        // a second one without an index defaults to 1 while 0 is expected, and is refused; a list
        // that does not start at 0 therefore needs every index written out.
        long long index = static_cast<long long>(i);
        if (entry.contains("index") &&
            !scenario_integer(entry["index"], -32768, 32767, index, at + ".index", problem))
            return false;
        if (!out.empty() && index != out.back().index + 1)
            return problem.fail(at + ".index", "stories follow each other: expected " +
                                                   std::to_string(out.back().index + 1));
        story.index = static_cast<std::int16_t>(index);
        if (entry.contains("level") &&
            !scenario_number(entry["level"], story.level, at + ".level", problem))
            return false;
        if (entry.contains("name") &&
            !scenario_host_text(entry["name"], story.name, at + ".name", problem))
            return false;
        out.push_back(story);
    }
    return true;
}

// Depends on the stories having been read, which the order of project_keys ensures. When the
// project lists no stories, every value is refused.
bool read_current_story(const json& value, const std::string& place, Scenario_reading& reading)
{
    Scenario_project& project = reading.scenario.project;
    long long current = 0;
    if (!scenario_integer(value, -32768, 32767, current, place, reading.problem))
        return false;
    bool found = false;
    for (const Project_story& story : project.stories)
        found = found || story.index == current;
    if (!found)
        return reading.problem.fail(place, "names no story of the project");
    project.current_story = static_cast<std::int16_t>(current);
    return true;
}

// The keys of "project", read in this order ("current_story" names one of the "stories").
const Scenario_key project_keys[] = {
    {"file", read_project_file},
    {"stories", read_stories},
    {"current_story", read_current_story},
    {"attributes", read_scenario_attributes},
    {"layer_combination", read_scenario_layer_combination},
    {"library", read_scenario_library},
    {"elements", read_scenario_elements},
    {"selection", read_scenario_selection},
    {"defaults", read_scenario_defaults},
    {"north", read_scenario_north},
    {"angle_unit", read_scenario_angle_unit},
    {"notify_own_placements", read_notify_own_placements},
    {"refuse_story_insertions", read_refuse_story_insertions},
    {"own_store_notices", read_own_store_notices},
    {"addon_data", read_scenario_addon_data},
};

bool read_project(const json& project, const std::string& place, Scenario_reading& reading)
{
    if (!project.is_object())
        return reading.problem.fail(place, "must be an object");
    if (!read_object(project, place, project_keys, reading))
        return false;
    Scenario_project& out = reading.scenario.project;
    // Asks whether the key was given instead of testing the stored value, since 0 can be a story's
    // real index. Without the key the first story is current; without stories the project's
    // default stays.
    if (!project.contains("current_story") && !out.stories.empty())
        out.current_story = out.stories.front().index;
    return true;
}

// ---- Steps ------------------------------------------------------------------------------------

bool read_menu(const json& menu, const std::string& at, Scenario_reading& reading)
{
    // A menu step comes in three shapes: the item's text, the item's number, or an object with
    // "item" and an optional "id". Only the field belonging to the shape used is set, and the
    // others keep the defaults of Scenario_step.
    Scenario_step& step = *reading.step;
    Scenario_problem& problem = reading.problem;
    // The kind is set before the value is checked; this does no harm, because read_steps drops a
    // step whose reader fails.
    step.kind = Scenario_step::Kind::menu;
    long long value = 0;
    if (menu.is_string())
    {
        step.menu_text = menu.get<std::string>();
        if (step.menu_text.empty())
            return problem.fail(at, "an item's text cannot be empty");
        return true;
    }
    if (menu.is_number())
    {
        if (!scenario_integer(menu, -32768, 32767, value, at, problem))
            return false;
        step.menu_item = static_cast<std::int16_t>(value);
        return true;
    }
    if (!menu.is_object())
        return problem.fail(at, "must be an item number, an item's text or {\"id\", \"item\"}");
    if (!scenario_only_keys(menu, {"id", "item"}, at, problem))
        return false;
    if (!menu.contains("item"))
        return problem.fail(at, "needs an \"item\"");
    if (menu.contains("id"))
    {
        if (!scenario_integer(menu["id"], 0, 65535, value, at + ".id", problem))
            return false;
        step.menu_id = static_cast<std::uint16_t>(value);
    }
    if (!scenario_integer(menu["item"], -32768, 32767, value, at + ".item", problem))
        return false;
    step.menu_item = static_cast<std::int16_t>(value);
    return true;
}

bool read_import(const json& import, const std::string& at, Scenario_reading& reading)
{
    Scenario_step& step = *reading.step;
    Scenario_problem& problem = reading.problem;
    step.kind = Scenario_step::Kind::import;
    if (!import.is_object())
        return problem.fail(at, "must be an object with the \"file\" to import");
    if (!scenario_only_keys(import, {"file", "type"}, at, problem))
        return false;
    if (!import.contains("file"))
        return problem.fail(at, "needs a \"file\"");
    std::string file;
    if (!scenario_text(import["file"], file, at + ".file", problem))
        return false;
    // The type used when the step does not give one.
    long long type = 1;
    if (import.contains("type") &&
        !scenario_integer(import["type"], 0, 65535, type, at + ".type", problem))
        return false;
    step.file_type = static_cast<std::uint16_t>(type);

    // The host reaches the file through a drive of its own that holds the scenario's folder,
    // so the file must lie in that folder.
    const fs::path relative = fs::path(file).lexically_normal();
    // The path was normalised first, so any climb out of the folder shows at its start:
    // "a/../../x" becomes "../x" and is refused, while "a/../x" becomes "x" and is accepted. The
    // emptiness test must precede the look at the first component, which an empty path does not
    // have.
    if (file.empty() || relative.is_absolute() || relative.empty() || *relative.begin() == "..")
        return problem.fail(at + ".file", "\"" + file + "\" must lie in the scenario's folder");
    const fs::path full = fs::path(reading.folder) / relative;
    // With an error code the query does not throw; a file that cannot be examined is reported like
    // one that is missing. A folder is refused here too, including the "." that "sub/.."
    // normalises to.
    std::error_code ec;
    if (!fs::is_regular_file(full, ec))
        return problem.fail(at + ".file", "there is no file " + full.string());
    // Two forms are kept: the full path, and the path inside the scenario's folder with forward
    // slashes.
    step.import_path = full.string();
    step.import_relative = relative.generic_string();
    return true;
}

bool read_notification(const json& notification, const std::string& at, Scenario_reading& reading)
{
    Scenario_step& step = *reading.step;
    Scenario_problem& problem = reading.problem;
    step.kind = Scenario_step::Kind::notification;
    // An explicit null is a valid notification, one that carries no record, so it is handled
    // before the test for an object.
    if (notification.is_null())
    {
        step.has_record = false;
        return true;
    }
    if (!notification.is_object())
        return problem.fail(at, "must be an object, or null for one without a record");
    if (!scenario_only_keys(notification, {"code", "element_type", "parameter"}, at, problem))
        return false;
    if (!notification.contains("code"))
        return problem.fail(at, "needs a \"code\"");
    long long value = 0;
    // The limit is 4294967295, more than a signed 32-bit number can hold, which is why the value
    // is read as long long and narrowed afterwards.
    if (!scenario_integer(notification["code"], 0, std::numeric_limits<std::uint32_t>::max(), value,
                          at + ".code", problem))
        return false;
    step.notify_code = static_cast<std::uint32_t>(value);
    if (notification.contains("element_type"))
    {
        if (!scenario_integer(notification["element_type"], 0, 42, value, at + ".element_type",
                              problem))
            return false;
        step.element_type = static_cast<std::uint32_t>(value);
    }
    if (notification.contains("parameter"))
    {
        // The field is unsigned 64-bit, but the value passes through a signed long long, so the
        // largest parameter a scenario can give is 9223372036854775807.
        if (!scenario_integer(notification["parameter"], 0, std::numeric_limits<long long>::max(),
                              value, at + ".parameter", problem))
            return false;
        step.parameter = static_cast<std::uint64_t>(value);
    }
    return true;
}

bool read_dialogs(const json& dialogs, const std::string& at, Scenario_reading& reading)
{
    // Checked now by queuing them with a user nobody installs.
    Dialog_user scratch;
    std::string why;
    if (!read_dialog_scripts(dialogs, scratch, why))
        return reading.problem.fail(at, why);
    // The step keeps the JSON and not the queued scripts, which disappear with `scratch` on
    // return.
    reading.step->dialogs = dialogs;
    return true;
}

bool read_alerts(const json& alerts, const std::string& at, Scenario_reading& reading)
{
    if (!alerts.is_array())
        return reading.problem.fail(at, "must be a list of button numbers");
    // Answers are kept in the order of the list, each a button number from 1 to 3.
    for (std::size_t i = 0; i < alerts.size(); ++i)
    {
        long long button = 0;
        if (!scenario_integer(alerts[i], 1, 3, button, at_index(at, i), reading.problem))
            return false;
        reading.step->alerts.push_back(static_cast<std::int16_t>(button));
    }
    return true;
}

bool read_cancel_progress_at(const json& value, const std::string& at, Scenario_reading& reading)
{
    long long position = 0;
    // The upper limit is the largest 32-bit unsigned value, so the cast below loses nothing.
    if (!scenario_integer(value, 0, 4294967295LL, position, at, reading.problem))
        return false;
    reading.step->cancel_progress_at = static_cast<std::uint32_t>(position);
    return true;
}

bool read_note(const json& note, const std::string& at, Scenario_reading& reading)
{
    return scenario_text(note, reading.step->note, at, reading.problem);
}

// What a step does: exactly one of these keys, whose reader sets the step's kind.
const Scenario_key step_kinds[] = {
    {"menu", read_menu},          {"import", read_import},  {"notification", read_notification},
    {"select", read_select_step}, {"undo", read_undo_step}, {"edit", read_edit_step},
    {"palette", read_palette_step}, {"watched", read_watched_step},
    {"place", read_place_step},   {"change", read_change_step},
    {"copy", read_copy_step},
};

// What a step of any kind may hold besides.
const Scenario_key step_keys[] = {
    {"dialogs", read_dialogs},
    {"alerts", read_alerts},
    {"note", read_note},
    {"cancel_progress_at", read_cancel_progress_at},
    {"inputs", read_step_inputs},
    {"object_settings", read_step_object_settings},
};

// Needs reading.step to be set, as read_steps does for each entry. It joins the two tables into
// one list of permitted keys, counts how many kinds the entry names, and only then reads the
// values.
bool read_step(const json& entry, Scenario_reading& reading)
{
    const std::string& place = reading.step->place;
    if (!entry.is_object())
        return reading.problem.fail(place, "must be an object");
    int kinds = 0;
    std::string names; // "menu", "import" or "notification"
    std::vector<Scenario_key> keys;
    for (std::size_t i = 0; i < std::size(step_kinds); ++i)
    {
        // A step with "menu" and "note" counts 1; one with "menu" and "undo" counts 2, and one
        // with only a "note" counts 0. The last two fail with the same message.
        kinds += entry.contains(step_kinds[i].name) ? 1 : 0;
        // The separator goes in front of each name but the first, and " or " stands before the
        // last, so the message follows the table when a kind is added.
        if (i > 0)
            names += i + 1 == std::size(step_kinds) ? " or " : ", ";
        names += "\"" + std::string(step_kinds[i].name) + "\"";
        keys.push_back(step_kinds[i]);
    }
    // The common keys come after the kinds, so the step's kind and its own values are set by the
    // time readers such as read_dialogs run.
    keys.insert(keys.end(), std::begin(step_keys), std::end(step_keys));
    // Unknown keys first, so a typo is named rather than taken for a missing kind.
    if (!known_keys(entry, place, keys, reading.problem))
        return false;
    if (kinds != 1)
        return reading.problem.fail(place, "a step is one " + names);
    return read_keys(entry, place, keys, reading);
}

// "steps" stands after "project" and "files" in document_keys, so the readers of a step find both
// already stored in the scenario.
bool read_steps(const json& steps, const std::string& place, Scenario_reading& reading)
{
    if (!steps.is_array())
        return reading.problem.fail(place, "must be a list");
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        Scenario_step step;
        step.place = "step " + std::to_string(i + 1);
        // The document's reading has no step, so each step gets a reading of its own that shares
        // the scenario, the folder and the problem. It points at the local `step`, which is moved
        // away below, and must not be used after that.
        Scenario_reading inner{reading.scenario, &step, reading.folder, reading.problem};
        if (!read_step(steps[i], inner))
            return false;
        reading.scenario.steps.push_back(std::move(step));
    }
    return true;
}

// ---- The document -----------------------------------------------------------------------------

bool read_title(const json& value, const std::string& place, Scenario_reading& reading)
{
    return scenario_text(value, reading.scenario.title, place, reading.problem);
}

bool read_description(const json& value, const std::string& place, Scenario_reading& reading)
{
    return scenario_text(value, reading.scenario.description, place, reading.problem);
}

bool read_call_log(const json& value, const std::string& place, Scenario_reading& reading)
{
    // The type is tested first because get<bool> throws on a value that is not a boolean.
    if (!value.is_boolean())
        return reading.problem.fail(place, "\"call_log\" is true or false");
    reading.scenario.call_log = value.get<bool>();
    return true;
}

// The keys of the scenario document.
const Scenario_key document_keys[] = {
    {"title", read_title},
    {"description", read_description},
    {"project", read_project},
    {"files", read_scenario_files},
    {"steps", read_steps},
    {"call_log", read_call_log},
};

// Shared by the check during parsing and the one on a finished document, so both report the limit
// in the same words.
std::string depth_message()
{
    return "nested deeper than a scenario needs (more than " +
           std::to_string(scenario_depth_limit) + " levels)";
}

} // namespace

// Reads into a fresh Scenario and hands it over only when everything has passed, so on failure the
// caller's scenario is unchanged and `error` tells the place and the reason.
bool read_scenario(const json& document, const std::string& folder, Scenario& scenario,
                   std::string& error)
{
    error.clear();
    Scenario_problem problem{error};
    // Repeated here although read_scenario_text watches the depth itself, because a caller can
    // also pass in a document that is already built.
    if (!scenario_depth_within(document, scenario_depth_limit))
        return problem.fail("", depth_message());
    if (!document.is_object())
        return problem.fail("", "a scenario is a JSON object with its \"steps\"");
    Scenario read;
    read.folder = folder;
    Scenario_reading reading{read, nullptr, folder, problem};
    if (!read_object(document, "", document_keys, reading))
        return false;
    // The key must be present, but an empty list is accepted. Because the other keys are read
    // first, a mistake in one of them is reported ahead of this.
    if (!document.contains("steps"))
        return problem.fail("", "a scenario needs its \"steps\"");
    // The path is not part of the document, so it is carried over from the caller's scenario
    // before that is replaced as a whole.
    read.path = scenario.path;
    scenario = std::move(read);
    return true;
}

bool read_scenario_text(std::string_view text, const std::string& folder, Scenario& scenario,
                        std::string& error)
{
    error.clear();
    // The depth is watched while parsing: a value nested too deep is dropped at once, so no
    // deep tree is ever built.
    bool too_deep = false;
    const json::parser_callback_t watch = [&too_deep](int depth, json::parse_event_t event, json&)
    {
        // Depth counts from 0 at the outermost value. If the limit were 3, containers at depths 0,
        // 1 and 2 would pass and one at depth 3 would be dropped.
        if (depth >= scenario_depth_limit && (event == json::parse_event_t::object_start ||
                                              event == json::parse_event_t::array_start))
        {
            too_deep = true;
            return false;
        }
        // Once the limit has been passed everything that follows is dropped as well, though the
        // parser still reads to the end of the text.
        return !too_deep;
    };
    json document;
    try
    {
        document = json::parse(text, watch);
    }
    catch (const json::exception& e)
    {
        error = std::string("not a JSON document (") + e.what() + ")";
        return false;
    }
    // Tested after the parse, so text that is both too deep and malformed is reported as not being
    // a JSON document.
    if (too_deep)
    {
        error = depth_message();
        return false;
    }
    return read_scenario(document, folder, scenario, error);
}

// Reads the whole file, works out its folder, and passes both on to read_scenario_text. Imports
// are looked up relative to that folder, not the working directory.
bool read_scenario_file(const std::string& path, Scenario& scenario, std::string& error)
{
    error.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream contents;
    // An empty file leaves the text empty, which the parser then refuses as not being JSON.
    contents << in.rdbuf();
    std::error_code ec;
    // Made absolute first, because a bare file name has no parent and would give an empty folder.
    // If that fails, the parent of the path as given is used.
    fs::path folder = fs::absolute(fs::path(path), ec).parent_path();
    if (ec)
        folder = fs::path(path).parent_path();
    Scenario read;
    // Set before the text is read: read_scenario takes the path from the scenario it is given, so
    // this value survives the replacement there.
    read.path = path;
    if (!read_scenario_text(contents.str(), folder.string(), read, error))
    {
        // Adds the file's name in front of the reason, so the message can be understood on its
        // own.
        error = path + ": " + error;
        return false;
    }
    scenario = std::move(read);
    return true;
}

} // namespace host
