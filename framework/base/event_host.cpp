// The event operations that ask the host: menu-item flags, the element type of a part
// reference and the current edit operation.

#include "framework/base/event.h"
#include "framework/base/host_api.h"

#include "platform/api/fourcc.h"

#include <cstring>

namespace Archi_frame
{

namespace
{

using platform::api::fourcc;

// Reads the item's flags, sets or clears the bit, writes them back. A refused read leaves
// the flags at 0, so the write then sets only the bit asked for; neither answer is checked.
void change_menu_item_flag(platform::api::Menu_item_ref item, std::uint32_t bit, bool on)
{
    std::uint32_t flags = 0;
    host_interface_call(fourcc("GMIF"), &item, &flags);
    flags = on ? (flags | bit) : (flags & ~bit);
    host_interface_call(fourcc("SMIF"), &item, &flags);
}

} // namespace

void Archi_event::set_menu_item_bit1(std::uint16_t menu_id, std::int32_t item, bool on)
{
    platform::api::Menu_item_ref reference;
    reference.menu_id = menu_id;
    reference.item = item;
    change_menu_item_flag(reference, platform::api::menu_item_disabled, on);
}

void Archi_menu_event::set_item_bit2(bool on) const
{
    if (record == nullptr)
    {
        return;
    }
    // The menu record's first 8 bytes are the item reference.
    platform::api::Menu_item_ref reference;
    std::memcpy(static_cast<void*>(&reference), record, 8);
    change_menu_item_flag(reference, platform::api::menu_item_checked, on);
}

std::uint32_t Archi_event_9::query_ntoe() const
{
    std::uint32_t type = 0;
    host_goodies_call(fourcc("NTOE"), const_cast<void*>(record), &type);
    return type;
}

bool Archi_notification_event::get_edit_operation(Archi_edit_record& operation) const
{
    operation = Archi_edit_record();
    platform::api::Notification_edit_record host;
    if (host_notify_call_219(&host) != 0)
    {
        return false;
    }
    operation = edit_record_from_host(host);
    return true;
}

} // namespace Archi_frame
