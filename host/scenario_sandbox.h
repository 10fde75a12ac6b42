#pragma once

// The folder a scenario plays in: a fresh temporary directory mapped as drive C:, laid out as
// on the host's machine: special location 2 = C:\App, the module at
// C:\App\Add-Ons\VellacorTools\Vellacor Landovar.apx, special location 16 = C:\User. A scenario
// may seed the configuration file's user and installed copies and ask for the faults of the
// user copy; the result lists every file the run left there, with its text. Nothing of the
// user's own folders is ever touched, and the directory goes with the run.

#include "host/scenario_values.h"
#include "platform/io/location.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace host
{

struct Scenario_files
{
    // The texts of "VelsoraTools.xml" (UTF-8, written byte for byte); none: no such copy.
    std::optional<std::string> user_configuration;
    std::optional<std::string> installed_configuration;
    // The user copy cannot be opened (every open of it is refused as access denied).
    bool user_configuration_unreadable = false;
    // The user copy is write-protected.
    bool user_configuration_read_only = false;
    // A file stands where the user folder chain would begin, so the chain cannot be made.
    bool user_folder_blocked = false;
};

struct Scenario_reading;

// The reader of the scenario's "files":
// {"user_configuration": text, "installed_configuration": text,
//  "faults": ["user_configuration_unreadable" | "user_configuration_read_only" |
//             "user_folder_blocked", ...]}.
bool read_scenario_files(const nlohmann::json& value, const std::string& place,
                         Scenario_reading& reading);

class Scenario_sandbox
{
  public:
    // Makes the directory, maps it and the special locations (putting the previous ones back
    // at the end), places a copy of the module and seeds the files. ok() tells whether it
    // worked; error() says why not.
    Scenario_sandbox(const std::string& module_path, const Scenario_files& files);
    Scenario_sandbox(const Scenario_sandbox&) = delete;
    Scenario_sandbox& operator=(const Scenario_sandbox&) = delete;
    ~Scenario_sandbox();

    bool ok() const { return error_text.empty(); }
    const std::string& error() const { return error_text; }
    // The POSIX path of the module's copy inside the sandbox.
    const std::string& module() const { return module_copy; }
    // Every file below the root except the module, by its host path ("C:\User\..."), with its
    // text; in path order.
    nlohmann::ordered_json files_result() const;

  private:
    std::string root;
    std::string module_copy;
    std::string error_text;
    std::optional<std::string> previous_drive;
    // The special locations 2 and 16 before the run (empty: none), put back afterwards.
    IO::Location previous_application;
    IO::Location previous_user;
};

} // namespace host
