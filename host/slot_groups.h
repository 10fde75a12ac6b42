#pragma once

// The host's groups of slots. Each group fills its slots of the host's table with trampolines
// into Host::current(); the Host constructor installs every group with one line.

#include "host/host.h"

namespace host
{

void install_registration_slots(platform::api::Host_function_table& table);
void install_handler_slots(platform::api::Host_function_table& table);
void install_state_slots(platform::api::Host_function_table& table);
void install_undo_slots(platform::api::Host_function_table& table);
void install_report_slots(platform::api::Host_function_table& table);
void install_dispatcher_slots(platform::api::Host_function_table& table);

// Puts a trampoline into its slot; it must have the slot's own function type.
template <std::size_t Slot>
void put_slot(platform::api::Host_function_table& table, platform::api::slot_function_t<Slot> fn)
{
    table.slots[Slot] = platform::api::slot_from(fn);
}

// Records a call on the current host; null when there is no host.
Host* record_slot_call(std::size_t slot, const char* wrapper, std::uint32_t code = 0,
                       std::vector<std::string> texts = {});

// A C text as the log keeps it ("(null)" for a null pointer).
std::string logged_text(const char* text);

} // namespace host
