// The simulated host's environment: the store each host keeps, and its helpers.

#include "host/environment_store.h"

#include "platform/api/fourcc.h"
#include "platform/io/file_system.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace host
{

// Builds the scripted user's answers and keeps the simulated project, database, window and
// parameter state that the slot handlers read and change. Each host has one store, reached through
// environment_store; a reset renews it. Database changes requested by the add-on go through
// change_database, which records them, while show_window moves the same two fields without a
// record.
Input_answer Input_answer::point(double x, double y, double z)
{
    Input_answer answer;
    answer.code = platform::api::fourcc("IPOI");
    answer.x = x;
    answer.y = y;
    answer.z = z;
    return answer;
}

Input_answer Input_answer::line_end(double x, double y, double z)
{
    Input_answer answer = point(x, y, z);
    answer.code = platform::api::fourcc("ILIN");
    return answer;
}

Input_answer Input_answer::arc_end(double x, double y, bool reverse)
{
    Input_answer answer = point(x, y, 0.0);
    answer.code = platform::api::fourcc("IARC");
    answer.reverse = reverse;
    return answer;
}

Input_answer Input_answer::polygon(std::vector<env::Plan_coord> vertices)
{
    Input_answer answer;
    answer.code = platform::api::fourcc("IPOL");
    answer.vertices = std::move(vertices);
    return answer;
}

Input_answer Input_answer::cancelled(std::uint32_t code)
{
    Input_answer answer;
    answer.code = code;
    answer.cancel = true;
    return answer;
}

void Environment_store::open_project(const std::string& path, const std::string& shared_path)
{
    untitled = false;
    project_file = IO::Location(path);
    teamwork = !shared_path.empty();
    // An empty shared path also clears the shared project of one opened before. The user id and
    // members are left as they are; close_project is what resets those.
    shared_project = teamwork ? IO::Location(shared_path) : IO::Location();
}

void Environment_store::close_project()
{
    untitled = true;
    teamwork = false;
    user_id = 0;
    project_file = IO::Location();
    shared_project = IO::Location();
    members.clear();
}

env::Database_info Environment_store::floor_plan()
{
    env::Database_info info;
    info.type = env::database_floor_plan;
    info.index = 1;
    return info;
}

env::Database_info Environment_store::database_of(std::uint32_t kind, std::int16_t id_10,
                                                  std::int32_t index, std::int16_t id_8)
{
    env::Database_info info;
    info.type = kind;
    info.id_8 = id_8;
    info.id_10 = id_10;
    info.index = index;
    return info;
}

bool Environment_store::is_database_kind(std::uint32_t kind)
{
    switch (kind)
    {
    case env::database_floor_plan:
    case env::window_section:
    case env::database_detail:
    case env::window_elevation:
    case env::database_worksheet:
        return true;
    default:
        return false;
    }
}

void Environment_store::show_window(const env::Database_info& info)
{
    window = info;
    database = info;
}

bool Environment_store::change_database(std::uint32_t code, const env::Database_info& info)
{
    if (!is_database_kind(info.type))
        return false;
    // There is one floor plan: its kind names it, whatever identifier comes with it.
    database = info.type == env::database_floor_plan ? floor_plan() : info;
    // The window follows for this code alone and takes the normalised database, so both fields
    // agree afterwards.
    if (code == platform::api::fourcc("CHWD"))
        window = database;
    database_changes.push_back({code, info});
    return true;
}

env::Database_info Environment_store::open_marker_database(std::uint32_t kind)
{
    // Starting at 100 makes the first index 101. The maximum runs over markers of every kind, so
    // after 101 and 102 the next is 103 whichever kind is asked for.
    std::int32_t index = 100;
    for (const env::Database_info& opened : marker_databases)
        index = std::max(index, opened.index);
    marker_databases.push_back(database_of(kind, static_cast<std::int16_t>(kind), index + 1, 1));
    return marker_databases.back();
}

std::uint32_t Environment_store::marker_database_kind(std::uint32_t element_type)
{
    switch (element_type)
    {
    case 35:
        return env::database_worksheet;
    case 32:
        return env::database_detail;
    default:
        return 0;
    }
}

std::string Environment_store::component_key(const GS::Guid& guid)
{
    std::string text = guid.ToString();
    // The cast matters because toupper is undefined for a negative char other than EOF.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Null means either that the part has no list or that no name matches exactly, case included; with
// duplicate names the first wins. The pointer leads into the stored list, so it must not be kept
// across a change to that list.
const Host_parameter* Environment_store::find_parameter(std::int32_t part,
                                                        const std::string& name) const
{
    const auto list = part_parameters.find(part);
    if (list == part_parameters.end())
        return nullptr;
    for (const Host_parameter& parameter : list->second)
        if (parameter.name == name)
            return &parameter;
    return nullptr;
}

Host_result Environment_store::refusal(std::uint32_t code) const
{
    const auto it = refused.find(code);
    // An unlisted code gives err_ok, which serve_code takes as leave to call the handler.
    return it == refused.end() ? platform::api::err_ok : it->second;
}

Environment_store& environment_store(Host& host)
{
    // Handlers made by serve_code call this on each request instead of holding a reference, so
    // they find the new store after a reset.
    return host.stores().get<Environment_store>();
}

void reset_environment_store(Host& host)
{
    host.stores().renew<Environment_store>();
}

void set_special_folder(std::int32_t folder, const std::string& path)
{
    // This setting lives in the global file system object, not in a host's store, so
    // reset_environment_store does not undo it.
    IO::fileSystem.SetSpecialLocation(folder, path.empty() ? IO::Location() : IO::Location(path));
}

} // namespace host
