// The five dispatchers by four-character code. Each code is served by a handler that a group of
// the host (or a test) registers; a code nobody registered is answered err_not_found and kept
// in the list of unhandled codes.

#include "host/slot_groups.h"

namespace host
{

namespace api = platform::api;

namespace
{

template <std::size_t Slot>
Host_result dispatcher(Host_context context, std::uint32_t code, void* p1, void* p2, void* p3)
{
    static constexpr const char* names[] = {"host_database_call", "host_environment_call",
                                            "host_interface_call", "host_goodies_call",
                                            "host_automate_call"};
    static_assert(Slot >= api::slot_host_database_call && Slot <= api::slot_host_automate_call);
    Host* host = record_slot_call(Slot, names[Slot - api::slot_host_database_call], code,
                                  {fourcc_text(code)});
    return host == nullptr ? api::err_no_host : host->dispatch(Slot, context, code, p1, p2, p3);
}

bool is_dispatcher(std::size_t slot)
{
    return slot >= api::slot_host_database_call && slot <= api::slot_host_automate_call;
}

} // namespace

void Host::register_code(std::size_t slot, std::uint32_t code, Dispatch_handler handler)
{
    if (!is_dispatcher(slot))
        return;
    if (handler)
        code_handlers[{slot, code}] = std::move(handler);
    else
        code_handlers.erase({slot, code});
}

void Host::unregister_code(std::size_t slot, std::uint32_t code)
{
    code_handlers.erase({slot, code});
}

bool Host::has_code(std::size_t slot, std::uint32_t code) const
{
    return code_handlers.count({slot, code}) != 0;
}

Host_result Host::dispatch(std::size_t slot, Host_context /*context*/, std::uint32_t code, void* p1,
                           void* p2, void* p3)
{
    auto it = code_handlers.find({slot, code});
    if (it == code_handlers.end())
    {
        unhandled.push_back({slot, code});
        return api::err_not_found;
    }
    // A copy: the handler may register or remove codes while it runs.
    Dispatch_handler handler = it->second;
    return handler(p1, p2, p3);
}

void install_dispatcher_slots(api::Host_function_table& table)
{
    put_slot<api::slot_host_database_call>(table, dispatcher<api::slot_host_database_call>);
    put_slot<api::slot_host_environment_call>(table, dispatcher<api::slot_host_environment_call>);
    put_slot<api::slot_host_interface_call>(table, dispatcher<api::slot_host_interface_call>);
    put_slot<api::slot_host_goodies_call>(table, dispatcher<api::slot_host_goodies_call>);
    put_slot<api::slot_host_automate_call>(table, dispatcher<api::slot_host_automate_call>);
}

} // namespace host
