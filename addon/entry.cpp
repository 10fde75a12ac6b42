// The two exports the host looks up by name, and the four entry points behind the export
// record. Until the host has handed over its function table the entry points do nothing:
// registration, initialisation and release answer err_no_table, the description 0. No failure
// leaves an entry point towards the host: each is answered with a code.

#include "addon/addon.h"
#include "framework/base/host_api.h"
#include "platform/api/result_codes.h"

#include <cstring>
#include <new>

namespace api = platform::api;
using platform::api::Host_result;

namespace
{

// The general refusal, also given before the table is there.
constexpr Host_result err_failed = 0x81060001;

Host_result entry_describe_addon(api::Description_record* record)
{
    if (!Archi_frame::host_table_present())
        return 0;
    try
    {
        return addon::describe(record);
    }
    catch (...)
    {
        return 0; // nothing described
    }
}

Host_result entry_register()
{
    if (!Archi_frame::host_table_present())
        return api::err_no_table;
    try
    {
        return addon::register_addon();
    }
    catch (const std::bad_alloc&)
    {
        return api::err_memory;
    }
    catch (...)
    {
        return err_failed;
    }
}

Host_result entry_initialise(api::Host_context context)
{
    if (!Archi_frame::host_table_present())
        return api::err_no_table;
    // Kept before anything else runs: the calls of the initialisation carry it.
    Archi_frame::host_set_context(context);
    return addon::initialise();
}

Host_result entry_release()
{
    if (!Archi_frame::host_table_present())
        return api::err_no_table;
    const Host_result result = addon::release();
    Archi_frame::host_clear_context();
    return result;
}

} // namespace

// Fills the host's 120-byte export record: the interface version, the four entry points and
// 14000; every other byte 0.
extern "C" __attribute__((visibility("default"))) Host_result
GetExportedFuncAddrs(api::Export_record* record)
{
    if (record == nullptr)
        return api::err_bad_argument;
    std::memset(static_cast<void*>(record), 0, sizeof(api::Export_record));
    record->version = api::export_interface_version;
    record->describe = &entry_describe_addon;
    record->register_addon = &entry_register;
    record->initialise = &entry_initialise;
    record->release = &entry_release;
    record->value_40 = api::export_value_40;
    return api::err_ok;
}

// Keeps a copy of the host's function table; every host call of the add-on goes through it.
extern "C" __attribute__((visibility("default"))) Host_result
SetImportedFuncAddrs(const api::Host_function_table* table)
{
    return Archi_frame::set_imported_function_table(table);
}
