#pragma once

// The add-on's boundary to its host: the copy of the host function table with one wrapper per
// slot, the host context word, the module's own handle and path, and the add-on's resource
// module.
//
// Every wrapper that answers a code answers err_empty_slot (0x81060387) without calling anything
// while the table is absent or its slot is empty, and otherwise passes the host's answer
// through; it checks nothing else. Wrappers of slots that take the context word supply the
// stored word themselves.
//
// Adding a wrapper for another slot is one line in a source file:
//
//     Host_result host_foo(Foo_record* r) { return host_call<slot_host_foo>(r); }
//     Host_result host_bar(std::uint32_t v) { return host_ctx_call<slot_host_bar>(v); }
//
// once the slot has its constant in platform/api/slots.h, its function type in slot_types.h (or
// its records header) and its binding in platform/api/slot_functions.h.

#include "platform/api/function_table.h"
#include "platform/api/records.h"
#include "platform/api/result_codes.h"
#include "platform/api/slot_functions.h"
#include "platform/api/slot_types.h"
#include "platform/gsroot/resources.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace IO
{
class Location;
}

namespace Archi_frame
{

using platform::api::Host_context;
using platform::api::Host_function;
using platform::api::Host_function_table;
using platform::api::Host_result;
// The record a tool posts as a notification to the other add-ons.
using platform::api::Notification_record;

// ---------------------------------------------------------------------------------------------
// The function table.

// What SetImportedFuncAddrs does: copies the host's 344 pointers once, marks the table present
// and answers 0. A null table is refused with err_bad_argument and leaves the table absent; a
// later call while the table is present keeps the first copy and answers 0.
Host_result set_imported_function_table(const Host_function_table* table);
bool host_table_present();
// The slot's function; null while the table is absent, for an empty slot and for a slot number
// past the table.
Host_function host_slot(std::size_t slot);
// Tests only: forgets the table, so the next set_imported_function_table copies again.
void reset_function_table_for_tests();

// ---------------------------------------------------------------------------------------------
// The host context word.

void host_set_context(Host_context context);
Host_context host_context();
void host_clear_context();

// ---------------------------------------------------------------------------------------------
// The module: its handle, its path and its resource module.

inline constexpr std::size_t host_module_path_size = 260;

// At library attach: keeps the handle and the path (cut to 259 bytes), adds the resource text
// to the resource manager as the add-on's module, leaving the active module as it was.
void host_attach_module(void* module_handle, const char* module_path,
                        std::string_view resource_text);
// At library detach: removes the resource module; when the context word is still set (the
// release entry point never ran) writes the debug line "Abnormal add-on termination (\"<path>\")"
// and a line end, and clears the word.
void host_detach_module();
// The 260-byte buffer holding the module path (empty before attach).
const char* host_module_path();
void* host_module_handle();
// The add-on's resource module; rs_no_module before attach.
GSResModule host_resource_module();
// Tests that register the module's resources themselves (as the attach would) hand the
// module over here; rs_no_module forgets it.
void host_set_resource_module(GSResModule module);

// ---------------------------------------------------------------------------------------------
// Calling a slot.

// Each slot's function type comes from platform::api::Slot_function, so a call cannot name a
// slot with another slot's type.
template <std::size_t Slot, class... Args> Host_result host_call(Args&&... args)
{
    Host_function fn = host_slot(Slot);
    if (fn == nullptr)
        return platform::api::err_empty_slot;
    return platform::api::slot_cast<platform::api::slot_function_t<Slot>>(fn)(
        std::forward<Args>(args)...);
}

template <std::size_t Slot, class... Args> Host_result host_ctx_call(Args&&... args)
{
    return host_call<Slot>(host_context(), std::forward<Args>(args)...);
}

// For slots without a result: does nothing when the slot is empty; answers whether it called.
template <std::size_t Slot, class... Args> bool host_call_void(Args&&... args)
{
    Host_function fn = host_slot(Slot);
    if (fn == nullptr)
        return false;
    platform::api::slot_cast<platform::api::slot_function_t<Slot>>(fn)(std::forward<Args>(args)...);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The wrappers of the application shell.

Host_result host_register_menu(const platform::api::Menu_registration* record);
// err_no_extension without calling when the record or its extension text is missing.
Host_result host_register_file_type(const platform::api::File_type_registration* record);
Host_result host_register_subtype(const platform::api::Subtype_registration* record);
Host_result host_register_start(std::uint32_t value = 0);
Host_result host_install_menu_handler(std::uint16_t menu_list_id,
                                      platform::api::Menu_handler handler);
Host_result host_install_file_type_handler(std::uint32_t reference,
                                           platform::api::Import_handler handler);
Host_result host_install_notify_handler(platform::api::Notify_handler handler);
// Does nothing when the slot is empty.
void host_set_active(std::uint8_t flag);
Host_result host_open_undo_step(const char* name);
Host_result host_close_undo_step();
Host_result host_write_report(const char* text, std::uint32_t flag);
Host_result host_database_call(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr,
                               void* p3 = nullptr);
Host_result host_environment_call(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr,
                                  void* p3 = nullptr);
Host_result host_interface_call(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr,
                                void* p3 = nullptr);
Host_result host_goodies_call(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr,
                              void* p3 = nullptr);
Host_result host_automate_call(std::uint32_t code, void* p1 = nullptr, void* p2 = nullptr,
                               void* p3 = nullptr);
Host_result host_notify_call_219(platform::api::Notification_edit_record* record);

// ---------------------------------------------------------------------------------------------
// The add-on's resources.

// Makes the add-on's resource module active; answers the one active before.
GSResModule host_push_resource_module();
void host_pop_resource_module(GSResModule previous);
// The add-on's resource module active for the scope's life; the one before comes back after.
class Resource_module_scope
{
  public:
    Resource_module_scope() : previous(host_push_resource_module()) {}
    Resource_module_scope(const Resource_module_scope&) = delete;
    Resource_module_scope& operator=(const Resource_module_scope&) = delete;
    ~Resource_module_scope() { host_pop_resource_module(previous); }

  private:
    GSResModule previous;
};
// RSGetIndString(buffer, list, index, active module, 0 localised / 1 fixed): whether the text
// was found. The buffer needs room for 256 bytes.
bool host_localised_string(char* buffer, std::int16_t list_id, std::int16_t index);
bool host_fixed_string(char* buffer, std::int16_t list_id, std::int16_t index);

// The location of the add-on file, built from the module path on first use: 0 and the location
// copied when it is complete, otherwise err_location_incomplete and the caller's location
// cleared.
Host_result host_addon_location(IO::Location& location);

} // namespace Archi_frame
