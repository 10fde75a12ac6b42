// The slot wrappers of the application shell.

#include "framework/app/host_api.h"

#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;

// The registration wrappers use host_call, while the handler installers below use host_ctx_call.
// The choice belongs to the slot's signature, so a new wrapper must follow its own function type.
Host_result host_register_menu(const api::Menu_registration* record)
{
    return host_call<api::slot_host_register_menu, api::host_register_menu_fn>(record);
}

Host_result host_register_file_type(const api::File_type_registration* record)
{
    // Answered here without reaching the host. The null test must come first, since the second
    // test reads the record.
    if (record == nullptr || record->extension[0] == 0)
        return api::err_no_extension;
    return host_call<api::slot_host_register_file_type, api::host_register_file_type_fn>(record);
}

Host_result host_register_subtype(const api::Subtype_registration* record)
{
    return host_call<api::slot_host_register_subtype, api::host_register_subtype_fn>(record);
}

Host_result host_register_start(std::uint32_t value)
{
    return host_call<api::slot_host_register_start, api::host_register_start_fn>(value);
}

Host_result host_install_menu_handler(std::uint16_t menu_list_id, api::Menu_handler handler)
{
    return host_ctx_call<api::slot_host_install_menu_handler, api::host_install_menu_handler_fn>(
        menu_list_id, handler);
}

Host_result host_install_file_type_handler(std::uint32_t reference, api::Import_handler handler)
{
    return host_ctx_call<api::slot_host_install_file_type_handler,
                         api::host_install_file_type_handler_fn>(reference, handler);
}

Host_result host_install_notify_handler(api::Notify_handler handler)
{
    return host_ctx_call<api::slot_host_install_notify_handler,
                         api::host_install_notify_handler_fn>(handler);
}

// Returns nothing, so a caller gets no result code to check. The context is passed explicitly as
// the first argument, because this goes through host_call_void and not through host_ctx_call.
void host_set_active(std::uint8_t flag)
{
    host_call_void<api::slot_host_set_active, api::host_set_active_fn>(host_context(), flag);
}

Host_result host_open_undo_step(const char* name)
{
    return host_ctx_call<api::slot_host_open_undo_step, api::host_open_undo_step_fn>(name);
}

// Takes no name or handle of the step, so nothing here ties it to a particular
// host_open_undo_step; callers must keep the two calls paired.
Host_result host_close_undo_step()
{
    return host_ctx_call<api::slot_host_close_undo_step, api::host_close_undo_step_fn>();
}

Host_result host_write_report(const char* text, std::uint32_t flag)
{
    return host_call<api::slot_host_write_report, api::host_write_report_fn>(text, flag);
}

// The first of five dispatchers that share one signature and differ only in their slot. The code
// selects the operation and thereby what the pointers mean: "GDAT" gets a record to fill in p1,
// while "STVS" gets a plain number there. The compiler cannot check either, so code and arguments
// must be kept in step by hand.
Host_result host_database_call(std::uint32_t code, void* p1, void* p2, void* p3)
{
    return host_ctx_call<api::slot_host_database_call, api::host_dispatcher_fn>(code, p1, p2, p3);
}

Host_result host_environment_call(std::uint32_t code, void* p1, void* p2, void* p3)
{
    return host_ctx_call<api::slot_host_environment_call, api::host_dispatcher_fn>(code, p1, p2,
                                                                                   p3);
}

// The menu calls show the use of two arguments: "GMIF" gets the item reference in p1 and the
// address of the flags in p2.
Host_result host_interface_call(std::uint32_t code, void* p1, void* p2, void* p3)
{
    return host_ctx_call<api::slot_host_interface_call, api::host_dispatcher_fn>(code, p1, p2, p3);
}

Host_result host_goodies_call(std::uint32_t code, void* p1, void* p2, void* p3)
{
    return host_ctx_call<api::slot_host_goodies_call, api::host_dispatcher_fn>(code, p1, p2, p3);
}

// A code belongs to its dispatcher: sending it through another of the five would compile just as
// well, as the signatures are equal.
Host_result host_automate_call(std::uint32_t code, void* p1, void* p2, void* p3)
{
    return host_ctx_call<api::slot_host_automate_call, api::host_dispatcher_fn>(code, p1, p2, p3);
}

// The record is passed writable, so callers should not assume that it is unchanged afterwards.
Host_result host_notify_call_219(api::Notification_edit_record* record)
{
    return host_ctx_call<api::slot_host_notify_call_219, api::host_notify_call_219_fn>(record);
}

} // namespace Archi_frame
