// Reading a scenario's "library": parts from the stand-in's library files and parts inline.

#include "host/scenario_library.h"

#include "host/library_file.h"
#include "host/scenario_parameters.h"
#include "platform/gsroot/text.h"

#include <cmath>
#include <limits>

namespace host
{

using nlohmann::json;

namespace
{

// Indexes count from zero, so the third entry of a list at "library" is reported as "library[2]".
std::string at_index(const std::string& place, std::size_t i)
{
    return place + "[" + std::to_string(i) + "]";
}

// The key is optional: without it the read succeeds and `out` keeps the value it had. A failure is
// reported at the key's own place, such as "library[2].parent".
bool read_id(const json& entry, const char* key, const std::string& at, Scenario_problem& problem,
             std::string& out)
{
    if (!entry.contains(key))
        return true;
    if (!scenario_text(entry[key], out, at + "." + key, problem))
        return false;
    // The size counts the bytes of the UTF-8 text, so a character outside ASCII uses up more than
    // one of the 127.
    if (out.size() > 127)
        return problem.fail(at + "." + key, "an id has at most 127 characters");
    return true;
}

// Stops at the first problem, which may leave `part` half filled; the caller drops the part when
// this returns false.
bool read_inline_part(const json& entry, const std::string& at, Scenario_problem& problem,
                      Project_part& part)
{
    if (!scenario_only_keys(
            entry, {"name", "file", "type", "id", "parent", "size", "absolute", "parameters"}, at,
            problem))
        return false;
    if (!entry.contains("name"))
        return problem.fail(at, "needs a \"name\"");
    std::string name;
    if (!scenario_text(entry["name"], name, at + ".name", problem))
        return false;
    if (name.empty() || name.size() > 255)
        return problem.fail(at + ".name", "a name has 1 to 255 characters");
    part.name = CHUTF8ToUnicode(name);
    // The default applies only without a "file" key: a part named "Gate" gets "Gate.gsm".
    std::string file = name + ".gsm";
    if (entry.contains("file") && !scenario_text(entry["file"], file, at + ".file", problem))
        return false;
    part.file_name = CHUTF8ToUnicode(file);
    // The wider integer holds the whole unsigned 32-bit range, up to 4294967295, so the range
    // check comes before the cast and the cast loses nothing. Without a "type" key the part has
    // type 4.
    long long type = 4;
    if (entry.contains("type") &&
        !scenario_integer(entry["type"], 0, std::numeric_limits<std::uint32_t>::max(), type,
                          at + ".type", problem))
        return false;
    part.type = static_cast<std::uint32_t>(type);
    if (!read_id(entry, "id", at, problem, part.own_id) ||
        !read_id(entry, "parent", at, problem, part.parent_id))
        return false;
    if (entry.contains("size"))
    {
        const json& size = entry["size"];
        if (!size.is_array() || size.size() != 2)
            return problem.fail(at + ".size", "must be a list of A and B");
        if (!scenario_number(size[0], part.default_a, at + ".size[0]", problem) ||
            !scenario_number(size[1], part.default_b, at + ".size[1]", problem))
            return false;
    }
    if (entry.contains("absolute"))
    {
        if (!entry["absolute"].is_boolean())
            return problem.fail(at + ".absolute", "must be true or false");
        part.absolute_size = entry["absolute"].get<bool>();
    }
    if (entry.contains("parameters") &&
        !read_scenario_parameters(entry["parameters"], at + ".parameters", problem,
                                  part.parameters))
        return false;
    // Tested on the parameters as read, so an empty "parameters" list still passes for type 11.
    if (part.type == 11 && !part.parameters.empty())
        return problem.fail(at + ".parameters", "a picture part holds no parameters");
    return true;
}

} // namespace

// Parts gather in a local list and reach the scenario only after every entry was read and the
// whole list checked, so a refused library adds nothing to it.
bool read_scenario_library(const json& library, const std::string& place, Scenario_reading& reading)
{
    Scenario_problem& problem = reading.problem;
    if (!library.is_array())
        return problem.fail(place, "must be a list");
    std::vector<Project_part> parts;
    std::vector<std::string> places;
    for (std::size_t i = 0; i < library.size(); ++i)
    {
        const std::string at = at_index(place, i);
        const json& entry = library[i];
        if (entry.is_string())
        {
            std::string error;
            if (!read_library_file(entry.get<std::string>(), parts, error))
                return problem.fail(at, error);
            // `places` runs parallel to `parts`. One file may add several parts, and each gets the
            // place of the file's entry: with one part before and three from the file at
            // "library[1]", indexes 1 to 3 all hold "library[1]".
            places.resize(parts.size(), at);
            continue;
        }
        if (!entry.is_object())
            return problem.fail(at, "must be a library file's name or a part");
        Project_part part;
        if (!read_inline_part(entry, at, problem, part))
            return false;
        parts.push_back(std::move(part));
        places.push_back(at);
    }
    // Runs after the loop so that the check sees the parts of all entries together, from files and
    // inline alike.
    std::string error;
    if (!check_library(parts, places, error))
        return problem.fail("", place + ": " + error);
    auto& out = reading.scenario.project.library;
    // Appends, so parts already in the project's library stay in front.
    for (Project_part& part : parts)
        out.push_back(std::move(part));
    return true;
}

} // namespace host
