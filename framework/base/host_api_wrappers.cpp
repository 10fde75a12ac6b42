// The slot wrappers of the application shell.

#include "framework/base/host_api.h"

#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;

Host_result host_register_menu(const api::Menu_registration* record)
{
    return host_call<api::slot_host_register_menu>(record);
}

// Rejects a record without an extension before the host sees it. The null test must come first,
// since the second test reads through the pointer; both cases answer err_no_extension.
Host_result host_register_file_type(const api::File_type_registration* record)
{
    if (record == nullptr || record->extension[0] == 0)
        return api::err_no_extension;
    return host_call<api::slot_host_register_file_type>(record);
}

Host_result host_register_subtype(const api::Subtype_registration* record)
{
    return host_call<api::slot_host_register_subtype>(record);
}

Host_result host_register_start(std::uint32_t value)
{
    return host_call<api::slot_host_register_start>(value);
}

// The handler is passed as a plain function pointer for one menu list, so each list needs its own
// call.
Host_result host_install_menu_handler(std::uint16_t menu_list_id, api::Menu_handler handler)
{
    return host_ctx_call<api::slot_host_install_menu_handler>(
        menu_list_id, handler);
}

Host_result host_install_file_type_handler(std::uint32_t reference, api::Import_handler handler)
{
    return host_ctx_call<api::slot_host_install_file_type_handler>(reference, handler);
}

Host_result host_install_notify_handler(api::Notify_handler handler)
{
    return host_ctx_call<api::slot_host_install_notify_handler>(handler);
}

// Passes the context explicitly and returns nothing, so a caller cannot learn whether the host
// took the flag.
void host_set_active(std::uint8_t flag)
{
    host_call_void<api::slot_host_set_active>(host_context(), flag);
}

// No state is kept here about an open step, so the caller must pair each successful call with
// host_close_undo_step, on its error paths too.
Host_result host_open_undo_step(const char* name)
{
    return host_ctx_call<api::slot_host_open_undo_step>(name);
}

Host_result host_close_undo_step()
{
    return host_ctx_call<api::slot_host_close_undo_step>();
}

Host_result host_write_report(const char* text, std::uint32_t flag)
{
    return host_call<api::slot_host_write_report>(text, flag);
}

// The code selects the operation, and it alone decides what p1 to p3 must point to; the compiler
// cannot check them, so a wrong record type goes unnoticed.
Host_result host_database_call(std::uint32_t code, void* p1, void* p2, void* p3)
{
    return host_ctx_call<api::slot_host_database_call>(code, p1, p2, p3);
}

// For example, 'GPRF' takes the preference record in p1 and the address of the kind in p2, while
// 'ISSG' takes just one byte in p1.
Host_result host_environment_call(std::uint32_t code, void* p1, void* p2, void* p3)
{
    return host_ctx_call<api::slot_host_environment_call>(code, p1, p2,
                                                                                   p3);
}

// Serves both dialogs and the progress window: 'IPWD' takes the title in p1 and the address of the
// phase count in p2, and 'CPWD' takes no parameters. 'CANC' answers through the result itself, so
// the result is not always a plain success or failure.
Host_result host_interface_call(std::uint32_t code, void* p1, void* p2, void* p3)
{
    return host_ctx_call<api::slot_host_interface_call>(code, p1, p2, p3);
}

Host_result host_goodies_call(std::uint32_t code, void* p1, void* p2, void* p3)
{
    return host_ctx_call<api::slot_host_goodies_call>(code, p1, p2, p3);
}

Host_result host_automate_call(std::uint32_t code, void* p1, void* p2, void* p3)
{
    return host_ctx_call<api::slot_host_automate_call>(code, p1, p2, p3);
}

Host_result host_notify_call_219(api::Notification_edit_record* record)
{
    return host_ctx_call<api::slot_host_notify_call_219>(record);
}

} // namespace Archi_frame
