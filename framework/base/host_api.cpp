// The host function table, the context word and the module's attach and detach.

#include "framework/base/host_api.h"

#include "platform/win/debug_output.h"

#include <cstdio>
#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;

namespace
{

struct Module_state
{
    Host_function_table table;
    bool table_present = false;
    Host_context context = 0;
    void* module_handle = nullptr;
    char module_path[host_module_path_size] = {};
    GSResModule resource_module = rs_no_module;
};

Module_state& state()
{
    static Module_state s;
    return s;
}

} // namespace

// Defined with the add-on's location, which caches what it built from the path.
void forget_addon_location();

Host_result set_imported_function_table(const Host_function_table* table)
{
    if (table == nullptr)
        return api::err_bad_argument;
    Module_state& s = state();
    if (s.table_present)
        return api::err_ok; // the table is copied once and never changed
    std::memcpy(s.table.slots, table->slots, sizeof s.table.slots);
    s.table_present = true;
    return api::err_ok;
}

bool host_table_present()
{
    return state().table_present;
}

Host_function host_slot(std::size_t slot)
{
    const Module_state& s = state();
    if (!s.table_present || slot >= api::slot_count)
        return nullptr;
    return s.table.slots[slot];
}

void reset_function_table_for_tests()
{
    Module_state& s = state();
    s.table = Host_function_table();
    s.table_present = false;
}

void host_set_context(Host_context context)
{
    state().context = context;
}

Host_context host_context()
{
    return state().context;
}

void host_clear_context()
{
    state().context = 0;
}

void host_attach_module(void* module_handle, const char* module_path,
                        std::string_view resource_text)
{
    Module_state& s = state();
    s.module_handle = module_handle;
    std::memset(s.module_path, 0, sizeof s.module_path);
    if (module_path != nullptr)
        std::strncpy(s.module_path, module_path, sizeof s.module_path - 1);
    forget_addon_location();
    // Adding a module leaves the active module as it was.
    s.resource_module = RSAddModule(resource_text);
}

void host_detach_module()
{
    Module_state& s = state();
    if (s.resource_module != rs_no_module)
        RSRemoveModule(s.resource_module);
    s.resource_module = rs_no_module;
    if (s.context != 0)
    {
        // The release entry point never ran.
        char line[host_module_path_size + 64];
        std::snprintf(line, sizeof line, "Abnormal add-on termination (\"%s\")\n", s.module_path);
        OutputDebugStringA(line);
        s.context = 0;
    }
}

const char* host_module_path()
{
    return state().module_path;
}

void* host_module_handle()
{
    return state().module_handle;
}

GSResModule host_resource_module()
{
    return state().resource_module;
}

void host_set_resource_module(GSResModule module)
{
    state().resource_module = module;
}

} // namespace Archi_frame
