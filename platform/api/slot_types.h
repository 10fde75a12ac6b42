#pragma once

// The function type of each slot of the host function table, one alias per slot, named after
// the slot's wrapper. Slots marked "ctx" in the host's list take the context word first.

#include "platform/api/records.h"
#include "platform/gsroot/memory.h"

#include <cstddef>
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

// Element services: edits, watches, yes/no queries and list data.
// A list entry of an element (slot 146): three words, a selector (0: read through slot 200, 2:
// through slot 202, 1: skipped) and a value.
struct List_entry
{
    std::uint32_t word_0 = 0;
    std::uint32_t word_4 = 0;
    std::uint32_t word_8 = 0;
    std::uint32_t selector = 0; // @12
    double value = 0.0;         // @16
    std::uint8_t pad_24[32] = {};
};
static_assert(sizeof(List_entry) == 56);
static_assert(offsetof(List_entry, selector) == 12 && offsetof(List_entry, value) == 16);

// The list data of an entry (slots 200, 202): kind 3, the entry's words, five C texts.
struct List_data_record
{
    std::uint32_t kind = 0;
    std::uint32_t word_4 = 0;
    std::uint32_t word_8 = 0;
    std::uint32_t pad_12 = 0;
    char text_16[32] = {};
    char text_48[32] = {};
    char text_80[128] = {};
    char text_208[32] = {};
    char text_240[72] = {};
};
static_assert(sizeof(List_data_record) == 312);
static_assert(offsetof(List_data_record, text_80) == 80 &&
              offsetof(List_data_record, text_208) == 208 &&
              offsetof(List_data_record, text_240) == 240);

using host_element_edit_fn = Host_result (*)(GSHandle references, std::uint32_t count,
                                             const Element_edit_record* record);
using host_element_call_133_fn = Host_result (*)(const Element_header* header, std::uint32_t value,
                                                 std::uint32_t zero);
using host_element_call_134_fn = host_element_call_133_fn;
using host_observe_element_fn = Host_result (*)(const Element_header* header, std::uint32_t zero);
using host_element_guid_140_fn = Host_result (*)(const Element_header* header, std::uint32_t a,
                                                 std::uint32_t b);
using host_element_guid_141_fn = Host_result (*)(GSHandle* headers, std::int32_t* count);
// Links between elements: a value stored from a source to a target (135), the targets of a
// source (137: a handle of 16-byte GUIDs and their count), the value of one link (138).
using host_element_guid_135_fn = Host_result (*)(const Host_guid* source, const Host_guid* target,
                                                 std::uint32_t value);
using host_element_guid_137_fn = Host_result (*)(const Host_guid* source, GSHandle* targets,
                                                 std::int32_t* count);
using host_element_guid_138_fn = Host_result (*)(const Host_guid* source, const Host_guid* target,
                                                 std::uint32_t* value);
// A solid operation ('SSUD', 'SSUB') of a tool element on a target element.
using host_solid_link_create_fn = Host_result (*)(const Host_guid* target, const Host_guid* tool,
                                                  std::uint32_t operation, std::uint32_t flags);
using host_call_146_fn = Host_result (*)(std::uint32_t type, std::int32_t index, GSHandle* entries,
                                         std::int32_t* count);
using host_call_200_fn = Host_result (*)(List_data_record* record);
using host_call_202_fn = Host_result (*)(std::uint32_t first, std::uint32_t type,
                                         std::int32_t index, List_data_record* record);

} // namespace platform::api
