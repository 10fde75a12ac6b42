/*
 * Reads the file part of a scenario from JSON and stages it on disk for the module to run against.
 * The parser checks the object and stores the result in the reading; the constructor then builds a
 * temporary folder, maps the sandbox drive and the special locations onto it, and writes the
 * requested files and faults. Drive, locations and injected faults belong to the process-wide IO
 * layer, so the constructor saves the earlier drive and locations and the destructor puts them
 * back. Results have to be collected while the object lives, because destruction deletes the
 * folder.
 */
#include "host/scenario_sandbox.h"

#include "host/scenario.h"
#include "platform/api/result_codes.h"
#include "platform/io/file_system.h"
#include "platform/io/io_codes.h"
#include "platform/io/location.h"
#include "platform/io/sandbox.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <vector>

namespace host
{

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace
{

constexpr char16_t sandbox_drive = u'C';
constexpr const char* module_folder = "App/Add-Ons/VellacorTools";
constexpr const char* module_name = "Vellacor Landovar.apx";
constexpr const char* user_folder = "User/Graphisoft/VellacorTools/ArchiCAD 14";
constexpr const char* configuration_name = "VelsoraTools.xml";
// Must name the same file as user_folder plus configuration_name, but as seen through the sandbox
// drive. If the two drift apart, the injected open error no longer hits the file that was written.
constexpr const char* user_configuration_location =
    "C:\\User\\Graphisoft\\VellacorTools\\ArchiCAD 14\\VelsoraTools.xml";

bool write_file(const fs::path& path, const std::string& text)
{
    // A failure here needs no separate handling: without the parent folder the open fails too, and
    // the returned stream state is false.
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    // Binary mode keeps the scenario text byte for byte, with no newline translation.
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

bool read_scenario_files(const nlohmann::json& value, const std::string& place,
                         Scenario_reading& reading)
{
    Scenario_problem& problem = reading.problem;
    if (!value.is_object())
        return problem.fail(place, "must be an object");
    if (!scenario_only_keys(value, {"user_configuration", "installed_configuration", "faults"},
                            place, problem))
        return false;
    // Filled locally and stored at the very end, so a rejected object leaves the scenario's files
    // untouched.
    Scenario_files files;
    for (const char* key : {"user_configuration", "installed_configuration"})
    {
        // A missing key means no file at all, while a key with an empty text still produces an
        // empty file.
        if (!value.contains(key))
            continue;
        std::string text;
        if (!scenario_text(value[key], text, place + "." + key, problem))
            return false;
        (std::string(key) == "user_configuration" ? files.user_configuration
                                                  : files.installed_configuration) = text;
    }
    if (value.contains("faults"))
    {
        const nlohmann::json& faults = value["faults"];
        if (!faults.is_array())
            return problem.fail(place + ".faults", "must be a list of fault names");
        for (std::size_t i = 0; i < faults.size(); ++i)
        {
            // Points at the exact entry: with place "files", the second fault is reported at
            // "files.faults[1]".
            const std::string at = place + ".faults[" + std::to_string(i) + "]";
            std::string name;
            if (!scenario_text(faults[i], name, at, problem))
                return false;
            if (name == "user_configuration_unreadable")
                files.user_configuration_unreadable = true;
            else if (name == "user_configuration_read_only")
                files.user_configuration_read_only = true;
            else if (name == "user_folder_blocked")
                files.user_folder_blocked = true;
            else
                return problem.fail(at, "no such fault: \"" + name +
                                            "\" (user_configuration_unreadable, "
                                            "user_configuration_read_only, user_folder_blocked)");
        }
    }
    // Checked after both parts are read, since blocking puts a plain file where the folder holding
    // the configuration would have to be.
    if (files.user_folder_blocked && files.user_configuration)
        return problem.fail(place + ".faults", "a blocked user folder holds no user configuration");
    reading.scenario.files = files;
    return true;
}

Scenario_sandbox::Scenario_sandbox(const std::string& module_path, const Scenario_files& files)
    : previous_drive(IO::Sandbox::GetDrive(sandbox_drive))
{
    std::string pattern = (fs::temp_directory_path() / "landovar-run-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards. On failure root stays empty, which tells the destructor and files_result that
    // there is nothing to undo or list.
    if (mkdtemp(pattern.data()) == nullptr)
    {
        error_text = "no temporary folder to play the scenario in";
        return;
    }
    root = pattern;
    // Saved before the early return below, because the destructor restores both locations whenever
    // root is set.
    IO::fileSystem.GetSpecialLocation(IO::FileSystem::ApplicationFolder, &previous_application);
    IO::fileSystem.GetSpecialLocation(IO::FileSystem::UserSettingsFolder, &previous_user);
    std::error_code failed;
    fs::create_directories(fs::path(root) / module_folder, failed);
    fs::create_directories(fs::path(root) / "User", failed);
    module_copy = (fs::path(root) / module_folder / module_name).string();
    // A module that is not there is left to the loader to report.
    std::error_code missing;
    if (!fs::is_regular_file(module_path, missing))
        module_copy = module_path;
    else if (!failed)
        fs::copy_file(module_path, module_copy, failed);
    if (failed)
    {
        error_text = "the module cannot be placed in the scenario's folder: " + failed.message();
        return;
    }
    // With the drive mapped to root, C:\App means the App folder inside the temporary folder, and
    // C:\User its User folder.
    IO::Sandbox::SetDrive(sandbox_drive, root);
    IO::fileSystem.SetSpecialLocation(IO::FileSystem::ApplicationFolder, IO::Location("C:\\App"));
    IO::fileSystem.SetSpecialLocation(IO::FileSystem::UserSettingsFolder, IO::Location("C:\\User"));

    const fs::path user_file = fs::path(root) / user_folder / configuration_name;
    if (files.installed_configuration)
        write_file(fs::path(root) / module_folder / configuration_name,
                   *files.installed_configuration);
    if (files.user_configuration)
        write_file(user_file, *files.user_configuration);
    // A plain file named Graphisoft takes the place of the folder, so creating anything beneath it
    // fails.
    if (files.user_folder_blocked)
        write_file(fs::path(root) / "User" / "Graphisoft", "");
    if (files.user_configuration_read_only)
    {
        // Permissions need an existing file, so an empty one is created when the scenario supplies
        // no user configuration.
        if (!fs::exists(user_file))
            write_file(user_file, "");
        fs::permissions(user_file,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, failed);
    }
    if (files.user_configuration_unreadable)
        IO::Faults::InjectOpenError(platform::api::err_access_denied,
                                    IO::Location(user_configuration_location), 0, 1000000);
}

Scenario_sandbox::~Scenario_sandbox()
{
    if (root.empty())
        return;
    IO::Faults::Clear();
    IO::fileSystem.SetSpecialLocation(IO::FileSystem::ApplicationFolder, previous_application);
    IO::fileSystem.SetSpecialLocation(IO::FileSystem::UserSettingsFolder, previous_user);
    // An empty previous_drive means the letter was unmapped before, so the mapping is removed
    // rather than replaced.
    if (previous_drive)
        IO::Sandbox::SetDrive(sandbox_drive, *previous_drive);
    else
        IO::Sandbox::RemoveDrive(sandbox_drive);
    std::error_code ignored;
    // Write-protected entries inside must not stop the clean-up.
    for (const auto& entry : fs::recursive_directory_iterator(root, ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
}

json Scenario_sandbox::files_result() const
{
    json out = json::array();
    if (root.empty())
        return out;
    std::vector<fs::path> paths;
    std::error_code ignored;
    // The module copy is left out, so the result holds the configuration files and whatever else
    // was written under root.
    for (const auto& entry : fs::recursive_directory_iterator(root, ignored))
        if (entry.is_regular_file(ignored) && entry.path() != fs::path(module_copy))
            paths.push_back(entry.path());
    // Directory iteration has no defined order; sorting makes the result repeatable between runs.
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths)
    {
        std::string host_path = "C:";
        // Rebuilds the path as the module sees it: root/User/Graphisoft becomes
        // C:\User\Graphisoft.
        for (const fs::path& part : fs::relative(path, root, ignored))
            host_path += "\\" + part.string();
        out.push_back({{"path", host_path}, {"text", read_file(path)}});
    }
    return out;
}

} // namespace host
