// Reading and checking scenario files.

#include "host/scenario.h"

#include "host/dialog_script.h"
#include "host/dialog_user.h"
#include "platform/gsroot/text.h"
#include "platform/io/location.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace host
{

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

// The first problem found, with the place it was found at.
struct Problem
{
    std::string& error;
    bool fail(const std::string& place, const std::string& message)
    {
        if (error.empty())
            error = place.empty() ? message : place + ": " + message;
        return false;
    }
};

bool only_keys(const json& object, std::initializer_list<const char*> keys,
               const std::string& place, Problem& problem)
{
    for (auto it = object.begin(); it != object.end(); ++it)
    {
        bool known = false;
        for (const char* key : keys)
            known = known || it.key() == key;
        if (!known)
            return problem.fail(place, "unknown key \"" + it.key() + "\"");
    }
    return true;
}

bool integer(const json& value, long long min, long long max, long long& out,
             const std::string& place, Problem& problem)
{
    const std::string range =
        "must be between " + std::to_string(min) + " and " + std::to_string(max);
    if (value.is_number_unsigned())
    {
        const auto v = value.get<unsigned long long>();
        if (v > static_cast<unsigned long long>(max))
            return problem.fail(place, range);
        out = static_cast<long long>(v);
    }
    else if (value.is_number_integer())
    {
        out = value.get<long long>();
    }
    else
    {
        return problem.fail(place, "must be a whole number");
    }
    if (out < min || out > max)
        return problem.fail(place, range);
    return true;
}

bool number(const json& value, double& out, const std::string& place, Problem& problem)
{
    if (!value.is_number())
        return problem.fail(place, "must be a number");
    out = value.get<double>();
    return true;
}

bool text(const json& value, std::string& out, const std::string& place, Problem& problem)
{
    if (!value.is_string())
        return problem.fail(place, "must be a text");
    out = value.get<std::string>();
    return true;
}

// A text for the host, which speaks its code page; the characters the page lacks are refused.
bool host_text(const json& value, std::string& out, const std::string& place, Problem& problem)
{
    std::string utf8;
    if (!text(value, utf8, place, problem))
        return false;
    out = CHUTF8ToANSI(utf8);
    if (CHANSIToUTF8(out) != utf8)
        return problem.fail(place, "holds characters the host's code page does not have");
    return true;
}

const std::map<std::string, std::uint32_t>& attribute_kinds()
{
    static const std::map<std::string, std::uint32_t> kinds = {
        {"pens", 1},
        {"layers", 2},
        {"line_types", 3},
        {"fills", 4},
        {"composites", 5},
        {"materials", 6},
        {"cities", 7},
        {"layer_combinations", 8},
        {"zone_categories", 9},
        {"fonts", 10},
    };
    return kinds;
}

bool read_project(const json& project, Scenario_project& out, Problem& problem)
{
    const std::string place = "project";
    if (!project.is_object())
        return problem.fail(place, "must be an object");
    if (!only_keys(project, {"file", "stories", "current_story", "attributes", "library"}, place,
                   problem))
        return false;

    if (project.contains("file"))
    {
        std::string file;
        if (!host_text(project["file"], file, place + ".file", problem))
            return false;
        if (!IO::Location(file).IsComplete())
            return problem.fail(place + ".file",
                                "\"" + file + "\" is not a full path in the host's form (C:\\...)");
        out.file = file;
    }

    if (project.contains("stories"))
    {
        const json& stories = project["stories"];
        if (!stories.is_array())
            return problem.fail(place + ".stories", "must be a list");
        for (std::size_t i = 0; i < stories.size(); ++i)
        {
            const std::string at = place + ".stories[" + std::to_string(i) + "]";
            const json& entry = stories[i];
            if (!entry.is_object())
                return problem.fail(at, "must be an object");
            if (!only_keys(entry, {"index", "level", "name"}, at, problem))
                return false;
            Project_story story;
            long long index = static_cast<long long>(i);
            if (entry.contains("index") &&
                !integer(entry["index"], -32768, 32767, index, at + ".index", problem))
                return false;
            if (!out.stories.empty() && index != out.stories.back().index + 1)
                return problem.fail(at + ".index",
                                    "stories follow each other: expected " +
                                        std::to_string(out.stories.back().index + 1));
            story.index = static_cast<std::int16_t>(index);
            if (entry.contains("level") &&
                !number(entry["level"], story.level, at + ".level", problem))
                return false;
            if (entry.contains("name") &&
                !host_text(entry["name"], story.name, at + ".name", problem))
                return false;
            out.stories.push_back(story);
        }
    }
    if (project.contains("current_story"))
    {
        long long current = 0;
        if (!integer(project["current_story"], -32768, 32767, current, place + ".current_story",
                     problem))
            return false;
        bool found = false;
        for (const Project_story& story : out.stories)
            found = found || story.index == current;
        if (!found)
            return problem.fail(place + ".current_story", "names no story of the project");
        out.current_story = static_cast<std::int16_t>(current);
    }
    else if (!out.stories.empty())
    {
        out.current_story = out.stories.front().index;
    }

    if (project.contains("attributes"))
    {
        const json& attributes = project["attributes"];
        if (!attributes.is_object())
            return problem.fail(place + ".attributes", "must be an object of kinds");
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
        {
            const std::string at = place + ".attributes." + it.key();
            const auto kind = attribute_kinds().find(it.key());
            if (kind == attribute_kinds().end())
                return problem.fail(at, "is not a kind of attribute");
            if (!it.value().is_array())
                return problem.fail(at, "must be a list of names");
            for (std::size_t i = 0; i < it.value().size(); ++i)
            {
                std::string name;
                if (!host_text(it.value()[i], name, at + "[" + std::to_string(i) + "]", problem))
                    return false;
                if (name.empty() || name.size() > 255)
                    return problem.fail(at + "[" + std::to_string(i) + "]",
                                        "a name has 1 to 255 characters");
                out.attributes.emplace_back(kind->second, name);
            }
        }
    }

    if (project.contains("library"))
    {
        const json& library = project["library"];
        if (!library.is_array())
            return problem.fail(place + ".library", "must be a list");
        for (std::size_t i = 0; i < library.size(); ++i)
        {
            const std::string at = place + ".library[" + std::to_string(i) + "]";
            const json& entry = library[i];
            if (!entry.is_object())
                return problem.fail(at, "must be an object");
            if (!only_keys(entry, {"name", "file", "type", "id"}, at, problem))
                return false;
            if (!entry.contains("name"))
                return problem.fail(at, "needs a \"name\"");
            Project_part part;
            std::string name;
            if (!text(entry["name"], name, at + ".name", problem))
                return false;
            if (name.empty() || name.size() > 255)
                return problem.fail(at + ".name", "a name has 1 to 255 characters");
            part.name = CHUTF8ToUnicode(name);
            std::string file = name + ".gsm";
            if (entry.contains("file") && !text(entry["file"], file, at + ".file", problem))
                return false;
            part.file_name = CHUTF8ToUnicode(file);
            long long type = 4;
            if (entry.contains("type") &&
                !integer(entry["type"], 0, std::numeric_limits<std::uint32_t>::max(), type,
                         at + ".type", problem))
                return false;
            part.type = static_cast<std::uint32_t>(type);
            if (entry.contains("id") && !text(entry["id"], part.own_id, at + ".id", problem))
                return false;
            if (part.own_id.size() > 127)
                return problem.fail(at + ".id", "an id has at most 127 characters");
            out.library.push_back(std::move(part));
        }
    }
    return true;
}

bool read_menu(const json& menu, Scenario_step& step, Problem& problem)
{
    const std::string at = step.place + ".menu";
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
        if (!integer(menu, -32768, 32767, value, at, problem))
            return false;
        step.menu_item = static_cast<std::int16_t>(value);
        return true;
    }
    if (!menu.is_object())
        return problem.fail(at, "must be an item number, an item's text or {\"id\", \"item\"}");
    if (!only_keys(menu, {"id", "item"}, at, problem))
        return false;
    if (!menu.contains("item"))
        return problem.fail(at, "needs an \"item\"");
    if (menu.contains("id"))
    {
        if (!integer(menu["id"], 0, 65535, value, at + ".id", problem))
            return false;
        step.menu_id = static_cast<std::uint16_t>(value);
    }
    if (!integer(menu["item"], -32768, 32767, value, at + ".item", problem))
        return false;
    step.menu_item = static_cast<std::int16_t>(value);
    return true;
}

bool read_import(const json& import, const std::string& folder, Scenario_step& step,
                 Problem& problem)
{
    const std::string at = step.place + ".import";
    if (!import.is_object())
        return problem.fail(at, "must be an object with the \"file\" to import");
    if (!only_keys(import, {"file", "type"}, at, problem))
        return false;
    if (!import.contains("file"))
        return problem.fail(at, "needs a \"file\"");
    std::string file;
    if (!text(import["file"], file, at + ".file", problem))
        return false;
    long long type = 1;
    if (import.contains("type") && !integer(import["type"], 0, 65535, type, at + ".type", problem))
        return false;
    step.file_type = static_cast<std::uint16_t>(type);

    // The host reaches the file through a drive of its own that holds the scenario's folder,
    // so the file must lie in that folder.
    const fs::path relative = fs::path(file).lexically_normal();
    if (file.empty() || relative.is_absolute() || relative.empty() || *relative.begin() == "..")
        return problem.fail(at + ".file", "\"" + file + "\" must lie in the scenario's folder");
    const fs::path full = fs::path(folder) / relative;
    std::error_code ec;
    if (!fs::is_regular_file(full, ec))
        return problem.fail(at + ".file", "there is no file " + full.string());
    step.import_path = full.string();
    step.import_relative = relative.generic_string();
    return true;
}

bool read_notification(const json& notification, Scenario_step& step, Problem& problem)
{
    const std::string at = step.place + ".notification";
    if (notification.is_null())
    {
        step.has_record = false;
        return true;
    }
    if (!notification.is_object())
        return problem.fail(at, "must be an object, or null for one without a record");
    if (!only_keys(notification, {"code", "element_type", "parameter"}, at, problem))
        return false;
    if (!notification.contains("code"))
        return problem.fail(at, "needs a \"code\"");
    long long value = 0;
    if (!integer(notification["code"], 0, std::numeric_limits<std::uint32_t>::max(), value,
                 at + ".code", problem))
        return false;
    step.notify_code = static_cast<std::uint32_t>(value);
    if (notification.contains("element_type"))
    {
        if (!integer(notification["element_type"], 0, 42, value, at + ".element_type", problem))
            return false;
        step.element_type = static_cast<std::uint32_t>(value);
    }
    if (notification.contains("parameter"))
    {
        if (!integer(notification["parameter"], 0, std::numeric_limits<long long>::max(), value,
                     at + ".parameter", problem))
            return false;
        step.parameter = static_cast<std::uint64_t>(value);
    }
    return true;
}

bool read_step(const json& entry, const std::string& folder, Scenario_step& step, Problem& problem)
{
    if (!entry.is_object())
        return problem.fail(step.place, "must be an object");
    if (!only_keys(entry, {"menu", "import", "notification", "dialogs", "alerts", "note"},
                   step.place, problem))
        return false;
    const int kinds = int(entry.contains("menu")) + int(entry.contains("import")) +
                      int(entry.contains("notification"));
    if (kinds != 1)
        return problem.fail(step.place,
                            "a step is one \"menu\" command, \"import\" or \"notification\"");
    bool read = false;
    if (entry.contains("menu"))
    {
        step.kind = Scenario_step::Kind::menu;
        read = read_menu(entry["menu"], step, problem);
    }
    else if (entry.contains("import"))
    {
        step.kind = Scenario_step::Kind::import;
        read = read_import(entry["import"], folder, step, problem);
    }
    else
    {
        step.kind = Scenario_step::Kind::notification;
        read = read_notification(entry["notification"], step, problem);
    }
    if (!read)
        return false;

    if (entry.contains("dialogs"))
    {
        // Checked now by queuing them with a user nobody installs.
        Dialog_user scratch;
        std::string why;
        if (!read_dialog_scripts(entry["dialogs"], scratch, why))
            return problem.fail(step.place + ".dialogs", why);
        step.dialogs = entry["dialogs"];
    }
    if (entry.contains("alerts"))
    {
        const json& alerts = entry["alerts"];
        if (!alerts.is_array())
            return problem.fail(step.place + ".alerts", "must be a list of button numbers");
        for (std::size_t i = 0; i < alerts.size(); ++i)
        {
            long long button = 0;
            if (!integer(alerts[i], 1, 3, button, step.place + ".alerts[" + std::to_string(i) + "]",
                         problem))
                return false;
            step.alerts.push_back(static_cast<std::int16_t>(button));
        }
    }
    if (entry.contains("note") && !text(entry["note"], step.note, step.place + ".note", problem))
        return false;
    return true;
}

} // namespace

bool read_scenario(const json& document, const std::string& folder, Scenario& scenario,
                   std::string& error)
{
    error.clear();
    Problem problem{error};
    Scenario read;
    read.folder = folder;
    if (!document.is_object())
        return problem.fail("", "a scenario is a JSON object with its \"steps\"");
    if (!only_keys(document, {"title", "description", "project", "steps"}, "", problem))
        return false;
    if (document.contains("title") && !text(document["title"], read.title, "title", problem))
        return false;
    if (document.contains("description") &&
        !text(document["description"], read.description, "description", problem))
        return false;
    if (document.contains("project") && !read_project(document["project"], read.project, problem))
        return false;
    if (!document.contains("steps"))
        return problem.fail("", "a scenario needs its \"steps\"");
    const json& steps = document["steps"];
    if (!steps.is_array())
        return problem.fail("steps", "must be a list");
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        Scenario_step step;
        step.place = "step " + std::to_string(i + 1);
        if (!read_step(steps[i], folder, step, problem))
            return false;
        read.steps.push_back(std::move(step));
    }
    read.path = scenario.path;
    scenario = std::move(read);
    return true;
}

bool read_scenario_text(std::string_view text, const std::string& folder, Scenario& scenario,
                        std::string& error)
{
    error.clear();
    json document;
    try
    {
        document = json::parse(text);
    }
    catch (const json::exception& e)
    {
        error = std::string("not a JSON document (") + e.what() + ")";
        return false;
    }
    return read_scenario(document, folder, scenario, error);
}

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
    contents << in.rdbuf();
    std::error_code ec;
    fs::path folder = fs::absolute(fs::path(path), ec).parent_path();
    if (ec)
        folder = fs::path(path).parent_path();
    Scenario read;
    read.path = path;
    if (!read_scenario_text(contents.str(), folder.string(), read, error))
    {
        error = path + ": " + error;
        return false;
    }
    scenario = std::move(read);
    return true;
}

} // namespace host
