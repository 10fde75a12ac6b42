#pragma once

// The function type of each slot of the host function table, one alias per slot, named after
// the slot's wrapper. Slots marked "ctx" in the host's list take the context word first.

#include "platform/api/records.h"

#include <cstdint>

namespace platform::api
{

// Callbacks the add-on installs; each answers a 32-bit result to the host.
using Menu_handler = Host_result (*)(const Menu_record* record);
using Import_handler = Host_result (*)(const Import_record* record);
// Called with no record (null) as well.
using Notify_handler = Host_result (*)(const Notification_record* record);

// Registration.
using host_register_menu_fn = Host_result (*)(const Menu_registration* record);
using host_register_file_type_fn = Host_result (*)(const File_type_registration* record);
using host_register_subtype_fn = Host_result (*)(const Subtype_registration* record);
using host_register_start_fn = Host_result (*)(std::uint32_t value);

// Handlers.
using host_install_menu_handler_fn = Host_result (*)(Host_context context,
                                                     std::uint16_t menu_list_id,
                                                     Menu_handler handler);
using host_install_file_type_handler_fn = Host_result (*)(Host_context context,
                                                          std::uint32_t reference,
                                                          Import_handler handler);
using host_install_notify_handler_fn = Host_result (*)(Host_context context,
                                                       Notify_handler handler);

// State.
using host_set_active_fn = void (*)(Host_context context, std::uint8_t flag);

// Undoable steps.
using host_open_undo_step_fn = Host_result (*)(Host_context context, const char* name);
using host_close_undo_step_fn = Host_result (*)(Host_context context);

// Report window: flag 0 report only, 1 also a message.
using host_write_report_fn = Host_result (*)(const char* text, std::uint32_t flag);

// Dispatchers by four-character code (slots 57 to 61).
using host_dispatcher_fn = Host_result (*)(Host_context context, std::uint32_t code, void* p1,
                                           void* p2, void* p3);
using host_database_call_fn = host_dispatcher_fn;
using host_environment_call_fn = host_dispatcher_fn;
using host_interface_call_fn = host_dispatcher_fn;
using host_goodies_call_fn = host_dispatcher_fn;
using host_automate_call_fn = host_dispatcher_fn;

// The current notification's edit operation.
using host_notify_call_219_fn = Host_result (*)(Host_context context,
                                                Notification_edit_record* record);

} // namespace platform::api
