// State slots: the add-on setting itself active, and the edit operation of the notification
// being delivered.

#include "host/slot_groups.h"

#include <cstring>

namespace host
{

namespace api = platform::api;

namespace
{

void set_active(Host_context context, std::uint8_t flag)
{
    if (Host* host = record_slot_call(api::slot_host_set_active, "host_set_active", 0,
                                      {std::to_string(flag)}))
        host->set_active(context, flag);
}

Host_result notify_call_219(Host_context /*context*/, api::Notification_edit_record* record)
{
    Host* host = record_slot_call(api::slot_host_notify_call_219, "host_notify_call_219");
    return host == nullptr ? api::err_no_host : host->get_edit_operation(record);
}

} // namespace

void Host::set_active(Host_context context, std::uint8_t flag)
{
    active_call_log.push_back({context, flag});
}

Host_result Host::get_edit_operation(api::Notification_edit_record* record) const
{
    if (record == nullptr)
        return api::err_bad_argument;
    if (!edit_operation)
        return api::err_not_found;
    // The host writes the first 88 bytes only; the rest stays as the caller left it.
    std::memcpy(static_cast<void*>(record), &*edit_operation, api::notification_edit_written_bytes);
    return api::err_ok;
}

void install_state_slots(api::Host_function_table& table)
{
    put_slot<api::slot_host_set_active>(table, set_active);
    put_slot<api::slot_host_notify_call_219>(table, notify_call_219);
}

} // namespace host
