#pragma once

// The host starting an add-on: the module is loaded from its file, asked for its export record
// (GetExportedFuncAddrs), handed the host's function table (SetImportedFuncAddrs), described,
// registered and initialised with a context word; afterwards the host calls the callbacks the
// module installed (menu command, file import, notification), and at the end releases the
// module and unloads it. Every step can also be taken on its own, in any order, so that tests
// can call an entry point before the table is there.
//
// What the module registered and installed is recorded by the host (host.h); registrations()
// collects it. The loader keeps its own log of the steps it took.

#include "host/host.h"
#include "platform/api/records.h"
#include "platform/gsroot/resources.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host
{

// The two exports, as the host looks them up by name.
using Get_exported_function = Host_result (*)(platform::api::Export_record* record);
using Set_imported_function = Host_result (*)(const platform::api::Host_function_table* table);

// What the module registered and installed, as the host saw it.
struct Module_registrations
{
    std::size_t register_starts = 0;
    std::vector<platform::api::Menu_registration> menus;
    std::vector<platform::api::Subtype_registration> subtypes;
    std::vector<platform::api::File_type_registration> file_types;
    std::vector<Menu_handler_entry> menu_handlers;
    std::vector<File_type_handler_entry> file_type_handlers;
    std::optional<Notify_handler_entry> notify_handler;
};

// One step the loader took and what the module answered (0 for steps without an answer).
struct Loader_step
{
    std::string what; // "load", "GetExportedFuncAddrs", "initialise", "menu 32500/8", ...
    Host_result result = 0;
};

class Loader
{
  public:
    // Every byte of the host's export record holds this before the module fills it, so that a
    // byte the module does not write shows.
    static constexpr std::uint8_t export_fill = 0xA5;
    static constexpr std::size_t export_record_size = sizeof(platform::api::Export_record);

    explicit Loader(Host& owner);
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;
    // stop().
    ~Loader();

    // ---- The module file.

    // Loads the module and looks up its two exports. False (with error()) when the file cannot
    // be loaded or lacks an export; the module is unloaded again then. A loader holds one
    // module at a time.
    bool load(const std::string& path);
    bool is_loaded() const { return module_handle != nullptr; }
    const std::string& path() const { return module_path; }
    // Why the last step failed; empty after one that did not.
    const std::string& error() const { return last_error; }

    // Unloads the module (dlclose). True when it has left the process; false when it is still
    // mapped (or was not loaded). Its callbacks are not called any more either way.
    bool unload();

    // ---- The entry points, one by one. An entry point the export record does not give yet
    // answers err_not_found without calling anything.

    // GetExportedFuncAddrs into a record filled with export_fill.
    Host_result get_exports();
    const std::array<std::uint8_t, export_record_size>& export_bytes() const
    {
        return export_record_bytes;
    }
    const platform::api::Export_record& exports() const { return export_record; }
    // SetImportedFuncAddrs with the host's table as it is now (slots replaced on the host
    // later are not seen by the module, which keeps its own copy).
    Host_result hand_over_table();
    Host_result describe(platform::api::Description_record& description);
    Host_result register_addon();
    Host_result initialise(Host_context context);
    Host_result release();

    // ---- Starting and stopping as the host does it.

    // load, get_exports, hand_over_table, describe, register_addon and initialise. False at
    // the first that fails (the module is left as that step left it; error() names the step).
    // The description is kept.
    bool start(const std::string& path, Host_context context);
    // release (when initialise was called and release was not), then unload.
    void stop();
    const platform::api::Description_record& description() const { return module_description; }
    bool is_initialised() const { return initialised; }
    bool is_released() const { return released; }

    // ---- The installed callbacks, called as the host calls them: their answer, or
    // err_not_found when the module is not loaded or installed none for the menu or file type.
    Host_result menu_command(std::uint16_t menu_list_id, std::int16_t item);
    Host_result import_file(const platform::api::Import_record& import);
    // The record may be null: the host also notifies without a record.
    Host_result notify(const platform::api::Notification_record* notification);

    // ---- What the module did.

    Module_registrations registrations() const;
    const std::vector<Loader_step>& steps() const { return step_log; }

    // The module's resource module in the host's resource manager, found when it was loaded;
    // rs_no_module when it could not be told apart.
    GSResModule resource_module() const { return module_resources; }
    // Item `index` of the module's string list `list` (localised); empty when there is none.
    std::string module_string(std::int32_t list, std::int32_t index) const;

  private:
    Host_result record(std::string what, Host_result result);
    void forget_module();

    Host& host;
    void* module_handle = nullptr;
    std::string module_path;
    std::string last_error;
    Get_exported_function get_exported_entry = nullptr;
    Set_imported_function set_imported_entry = nullptr;
    std::array<std::uint8_t, export_record_size> export_record_bytes{};
    platform::api::Export_record export_record;
    platform::api::Description_record module_description;
    bool initialised = false;
    bool released = false;
    GSResModule module_resources = rs_no_module;
    std::vector<Loader_step> step_log;
};

} // namespace host
