// The host's add-on loader.

#include "host/loader.h"

#include "host/module_library.h"

#include "platform/api/result_codes.h"

#include <cstring>
#include <dlfcn.h>
#include <utility>

namespace host
{

namespace api = platform::api;

namespace
{

// Loads an add-on module with the dynamic loader and takes it through its life: library parts,
// exports, the host's function table, description, registration, initialisation, and at the end
// release and unloading. start runs these steps in order and stops at the first one that must
// succeed and does not, leaving the reason in last_error. The step functions can also be called
// singly; they log their result through record. Menu commands, imports and notifications go to the
// host, which runs them, and are logged in the same way.
constexpr std::int32_t addon_name_list = 32000;

// dlerror clears the message it returns, so it is read once per failure; a second call would give
// null.
std::string dl_error_text()
{
    const char* text = dlerror();
    return text != nullptr ? std::string(text) : std::string("unknown error");
}

} // namespace

Loader::Loader(Host& owner) : host(owner)
{
    export_record_bytes.fill(export_fill);
}

Loader::~Loader()
{
    stop();
}

// Hands the result back so that a step can log and return in one statement. The module's call is
// an argument and finishes first, so steps logged during it come before its own entry.
Host_result Loader::record(std::string what, Host_result result)
{
    step_log.push_back({std::move(what), result});
    return result;
}

bool Loader::load(const std::string& path)
{
    last_error.clear();
    if (is_loaded())
    {
        last_error = "a module is loaded already: " + module_path;
        return false;
    }

    // The resource manager numbers its modules in the order they are added, and the module
    // adds its resources while it is being loaded: the number after a probe's is the module's.
    const std::size_t modules_before = RSGetModuleCount();
    // For example, if the probe gets number 7 and is removed, the next module added is number 8.
    // The probe must come before dlopen, because the resources are added during it.
    const GSResModule probe = RSAddModule("");
    if (probe != rs_no_module)
        RSRemoveModule(probe);

    // Clears an error left by an earlier call, so that the message below belongs to this dlopen.
    dlerror();
    // RTLD_NOW makes an unresolved symbol fail here rather than at a later call; RTLD_LOCAL keeps
    // the module's symbols from serving libraries loaded afterwards.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        last_error = "cannot load the module " + path + ": " + dl_error_text();
        record("load", api::err_not_found);
        return false;
    }
    auto get_exported =
        reinterpret_cast<Get_exported_function>(dlsym(handle, "GetExportedFuncAddrs"));
    auto set_imported =
        reinterpret_cast<Set_imported_function>(dlsym(handle, "SetImportedFuncAddrs"));
    // Both entry points are needed. When one is missing the library is closed again and the
    // members are left as they were.
    if (get_exported == nullptr || set_imported == nullptr)
    {
        last_error = "the module " + path + " does not export " +
                     (get_exported == nullptr ? "GetExportedFuncAddrs" : "SetImportedFuncAddrs");
        dlclose(handle);
        record("load", api::err_not_found);
        return false;
    }

    module_handle = handle;
    module_path = path;
    get_exported_entry = get_exported;
    set_imported_entry = set_imported;
    export_record = api::Export_record();
    export_record_bytes.fill(export_fill);
    module_description = api::Description_record();
    initialised = false;
    released = false;

    module_resources = rs_no_module;
    char name[rs_string_size] = {};
    // The number is accepted only if exactly one module was added and it has a first string in the
    // list; otherwise module_resources stays rs_no_module and module_string answers empty texts.
    if (probe != rs_no_module && RSGetModuleCount() == modules_before + 1 &&
        RSGetIndString(name, addon_name_list, 1, probe + 1, 0))
        module_resources = probe + 1;

    record("load", api::err_ok);
    return true;
}

// Clears the pointers into the module's code before it is unmapped, so the step functions answer
// err_not_found instead of calling them. module_path is kept because unload still needs it.
void Loader::forget_module()
{
    module_handle = nullptr;
    get_exported_entry = nullptr;
    set_imported_entry = nullptr;
    export_record = api::Export_record();
    module_resources = rs_no_module;
}

bool Loader::unload()
{
    last_error.clear();
    if (!is_loaded())
        return false;
    // The handle is saved first because forget_module clears it. The loader has let go of the
    // module even if dlclose then fails.
    void* handle = module_handle;
    forget_module();
    if (dlclose(handle) != 0)
    {
        last_error = "cannot unload the module: " + dl_error_text();
        record("unload", api::err_bad_argument);
        return false;
    }
    // Still there when the dynamic loader keeps it mapped.
    void* still = dlopen(module_path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD loads nothing and gives a handle only if the library is still mapped. That
    // handle counts as a further reference, so it is closed as well.
    if (still != nullptr)
    {
        dlclose(still);
        record("unload", api::err_bad_argument);
        return false;
    }
    record("unload", api::err_ok);
    return true;
}

Host_result Loader::get_exports()
{
    if (get_exported_entry == nullptr)
        return record("GetExportedFuncAddrs", api::err_not_found);
    // The module writes into raw bytes filled beforehand, so bytes it leaves alone keep the fill
    // value. They are copied into the typed record whatever the result, so the result has to be
    // checked before the record is used.
    export_record_bytes.fill(export_fill);
    const Host_result result =
        get_exported_entry(reinterpret_cast<api::Export_record*>(export_record_bytes.data()));
    std::memcpy(static_cast<void*>(&export_record), export_record_bytes.data(),
                export_record_bytes.size());
    return record("GetExportedFuncAddrs", result);
}

Host_result Loader::hand_over_table()
{
    if (set_imported_entry == nullptr)
        return record("SetImportedFuncAddrs", api::err_not_found);
    return record("SetImportedFuncAddrs", set_imported_entry(&host.table()));
}

Host_result Loader::describe(api::Description_record& description)
{
    if (!is_loaded() || export_record.describe == nullptr)
        return record("describe", api::err_not_found);
    return record("describe", export_record.describe(&description));
}

Host_result Loader::register_addon()
{
    if (!is_loaded() || export_record.register_addon == nullptr)
        return record("register", api::err_not_found);
    return record("register", export_record.register_addon());
}

Host_result Loader::initialise(Host_context context)
{
    if (!is_loaded() || export_record.initialise == nullptr)
        return record("initialise", api::err_not_found);
    // Set before the call, so stop also releases a module whose initialisation failed part of the
    // way.
    initialised = true;
    return record("initialise", export_record.initialise(context));
}

Host_result Loader::release()
{
    if (!is_loaded() || export_record.release == nullptr)
        return record("release", api::err_not_found);
    // Set whatever the module answers, so stop does not release it a second time.
    released = true;
    return record("release", export_record.release());
}

// A failure after load leaves the module loaded; stop or the destructor unloads it. A false return
// always means the steps after the failing one were not run.
bool Loader::start(const std::string& path, Host_context context)
{
    if (!load(path))
        return false;
    // The add-on's own library parts join the project library before it registers, so that
    // its first command finds them.
    if (!load_module_library(host, module_resources, last_error))
        return false;
    Host_result result = get_exports();
    if (result != api::err_ok)
    {
        last_error = "GetExportedFuncAddrs answered " + std::to_string(result);
        return false;
    }
    // Checked before the table is handed over, so a module built for another interface does not
    // receive it.
    if (export_record.version != api::export_interface_version)
    {
        last_error = "the module's interface version is not the host's";
        return false;
    }
    result = hand_over_table();
    if (result != api::err_ok)
    {
        last_error = "SetImportedFuncAddrs answered " + std::to_string(result);
        return false;
    }
    // The description is optional: its result is logged but not tested, and a module without the
    // function starts with an empty record.
    module_description = api::Description_record();
    describe(module_description);
    result = register_addon();
    if (result != api::err_ok)
    {
        last_error = "the registration answered " + std::to_string(result);
        return false;
    }
    result = initialise(context);
    if (result != api::err_ok)
    {
        last_error = "the initialisation answered " + std::to_string(result);
        return false;
    }
    return true;
}

// Release has to come before unload, since it runs code in the module. It is skipped if initialise
// was never called or release already was.
void Loader::stop()
{
    if (!is_loaded())
        return;
    if (initialised && !released)
        release();
    unload();
}

Host_result Loader::menu_command(std::uint16_t menu_list_id, std::int16_t item)
{
    const std::string what = "menu " + std::to_string(menu_list_id) + "/" + std::to_string(item);
    if (!is_loaded())
        return record(what, api::err_not_found);
    return record(what, host.run_menu_command(menu_list_id, item));
}

Host_result Loader::import_file(const api::Import_record& import)
{
    const std::string what = "import " + std::to_string(import.file_type_reference);
    if (!is_loaded())
        return record(what, api::err_not_found);
    return record(what, host.run_import(import));
}

// A null notification is passed on to the host too; only the label changes, since there is no code
// to show.
Host_result Loader::notify(const api::Notification_record* notification)
{
    const std::string what =
        notification != nullptr ? "notify " + std::to_string(notification->code) : "notify";
    if (!is_loaded())
        return record(what, api::err_not_found);
    return record(what, host.run_notification(notification));
}

// Gathers what the host holds at this moment; later registrations do not appear in the returned
// copy.
Module_registrations Loader::registrations() const
{
    Module_registrations r;
    r.register_starts = host.register_start_count();
    r.menus = host.menu_registrations();
    r.subtypes = host.subtype_registrations();
    r.file_types = host.file_type_registrations();
    r.menu_handlers = host.menu_handlers();
    r.file_type_handlers = host.file_type_handlers();
    r.notify_handler = host.notify_handler();
    return r;
}

std::string Loader::module_string(std::int32_t list, std::int32_t index) const
{
    if (module_resources == rs_no_module)
        return std::string();
    char text[rs_string_size] = {};
    if (!RSGetIndString(text, list, index, module_resources, 0))
        return std::string();
    return text;
}

} // namespace host
