// Handler slots: the menu, file-type and notification callbacks the add-on installs, and the
// host calling them.

#include "host/element_services_store.h"
#include "host/slot_groups.h"

namespace host
{

namespace api = platform::api;

namespace
{

// Like the two slot functions below, records the call and then hands over to the Host method of
// the same name. A null from record_slot_call means there is no host to hand over to.
Host_result install_menu_handler(Host_context context, std::uint16_t menu_list_id,
                                 api::Menu_handler handler)
{
    Host* host = record_slot_call(api::slot_host_install_menu_handler, "host_install_menu_handler",
                                  0, {std::to_string(menu_list_id)});
    return host == nullptr ? api::err_no_host
                           : host->install_menu_handler(context, menu_list_id, handler);
}

Host_result install_file_type_handler(Host_context context, std::uint32_t reference,
                                      api::Import_handler handler)
{
    Host* host = record_slot_call(api::slot_host_install_file_type_handler,
                                  "host_install_file_type_handler", 0, {std::to_string(reference)});
    return host == nullptr ? api::err_no_host
                           : host->install_file_type_handler(context, reference, handler);
}

Host_result install_notify_handler(Host_context context, api::Notify_handler handler)
{
    Host* host =
        record_slot_call(api::slot_host_install_notify_handler, "host_install_notify_handler");
    return host == nullptr ? api::err_no_host : host->install_notify_handler(context, handler);
}

} // namespace

// Keeps at most one entry per menu_list_id: the old one goes before the new one is added.
// Installing A and then B for list 5 leaves just B, and a null handler only removes. Removing what
// was not there is still err_ok.
Host_result Host::install_menu_handler(Host_context context, std::uint16_t menu_list_id,
                                       api::Menu_handler handler)
{
    std::erase_if(menu_handler_entries,
                  [&](const Menu_handler_entry& e) { return e.menu_list_id == menu_list_id; });
    if (handler != nullptr)
        menu_handler_entries.push_back({context, menu_list_id, handler});
    return api::err_ok;
}

// Follows the same replacement rule as the menu handlers, keyed by reference.
Host_result Host::install_file_type_handler(Host_context context, std::uint32_t reference,
                                            api::Import_handler handler)
{
    std::erase_if(file_type_handler_entries,
                  [&](const File_type_handler_entry& e) { return e.reference == reference; });
    if (handler != nullptr)
        file_type_handler_entries.push_back({context, reference, handler});
    return api::err_ok;
}

// The host holds a single notification handler, so a new one replaces the old whatever its
// context.
Host_result Host::install_notify_handler(Host_context context, api::Notify_handler handler)
{
    if (handler == nullptr)
        notify_handler_entry.reset();
    else
        notify_handler_entry = Notify_handler_entry{context, handler};
    return api::err_ok;
}

Host_result Host::run_menu_command(std::uint16_t menu_list_id, std::int16_t item)
{
    for (const Menu_handler_entry& e : menu_handler_entries)
    {
        if (e.menu_list_id != menu_list_id)
            continue;
        api::Menu_record record;
        record.menu_list_id = menu_list_id;
        record.item = item;
        // The handler may install or remove menu handlers and so change the vector that e refers
        // into. e must not be used after this call, and the loop ends here.
        const Host_result answer = e.handler(&record);
        // Runs once the handler has returned, whatever it answered, so an error result does not
        // hold back the delivery.
        deliver_edit_notifications(*this);
        return answer;
    }
    return api::err_not_found;
}

Host_result Host::run_import(const api::Import_record& record)
{
    for (const File_type_handler_entry& e : file_type_handler_entries)
        if (e.reference == record.file_type_reference)
        {
            const Host_result answer = e.handler(&record);
            deliver_edit_notifications(*this);
            return answer;
        }
    return api::err_not_found;
}

// The record goes to the handler as it came, null included.
Host_result Host::run_notification(const api::Notification_record* record)
{
    if (!notify_handler_entry)
        return api::err_not_found;
    const Host_result answer = notify_handler_entry->handler(record);
    deliver_edit_notifications(*this);
    return answer;
}

// Binds the free functions above, not the Host methods of the same name. No Host is needed here,
// because each function gets its host from record_slot_call when it is called.
void install_handler_slots(api::Host_function_table& table)
{
    put_slot<api::slot_host_install_menu_handler>(table, install_menu_handler);
    put_slot<api::slot_host_install_file_type_handler>(table, install_file_type_handler);
    put_slot<api::slot_host_install_notify_handler>(table, install_notify_handler);
}

} // namespace host
