// The dialog manager's callbacks and the map from its messages to the dialog's handlers.

#include "framework/base/event.h"
#include "framework/base/listener_registry.h"
#include "framework/ui/dialog.h"

namespace Archi_frame
{

// Takes the dialog manager's messages and ends them in calls to the dialog's handlers. The dialog
// comes out of user_data, route_message picks it or one of its tab pages and packs the arguments
// into an event, and dispatch_message chooses the handler by message number. The second callback
// goes through the current listener registry instead. Both callbacks catch what is thrown below
// them, keep it for later and answer 0. The dialog's own id is stored on DG_msg_init and cleared
// at closing, and routing depends on it in between.
std::int16_t Archi_dialog::dg_callback(std::int16_t message, std::int16_t dialog_id,
                                       std::int16_t item, DGUserData user_data,
                                       DGMessageData message_data)
{
    auto* dialog = reinterpret_cast<Archi_dialog*>(user_data);
    if (dialog == nullptr)
        return 0;
    try
    {
        return dialog->route_message(message, dialog_id, item, user_data, message_data);
    }
    catch (...)
    {
        // Nothing may pass into the dialog manager: the failure waits for the caller.
        dialog->fail(std::current_exception(), dialog_id);
        return 0;
    }
}

std::int16_t Archi_dialog::listener_callback(std::int16_t message, std::int16_t dialog_id,
                                             std::int16_t item, DGUserData user_data,
                                             DGMessageData message_data)
{
    try
    {
        Archi_listener_registry* registry = Archi_listener_registry::current();
        // Message, dialog id and item travel as unsigned 16-bit values, so an item of -1 reaches
        // the registry as 65535. Without a registry the answer is 0.
        const std::uint32_t answer =
            registry == nullptr
                ? 0
                : registry->post_dialog_message(
                      static_cast<std::uint16_t>(message), static_cast<std::uint16_t>(dialog_id),
                      static_cast<std::uint16_t>(item), static_cast<std::int32_t>(message_data),
                      static_cast<std::int32_t>(user_data));
        // Only the low 16 bits of the answer go back, read as signed: 0xFFFF becomes -1.
        return static_cast<std::int16_t>(answer);
    }
    catch (...)
    {
        // The user data is read as a dialog only on this failure path; on the normal path it is
        // just a number handed to the registry.
        if (auto* dialog = reinterpret_cast<Archi_dialog*>(user_data))
        {
            dialog->fail(std::current_exception(), dialog_id);
        }
        else
        {
            // No dialog to keep it: the run is ended and the failure waits to be reported.
            keep_pending_failure(std::current_exception());
            DGAbortModalDialog(dialog_id);
        }
        return 0;
    }
}

std::int16_t Archi_dialog::route_message(std::int16_t message, std::int16_t message_dialog_id,
                                         std::int16_t item, DGUserData user_data,
                                         DGMessageData data)
{
    // The id must be stored before the comparison below, or the dialog's first message would be
    // taken for one of a tab page.
    if (message == DG_msg_init)
        dialog_id = message_dialog_id;
    Archi_dialog* receiver = this;
    if (dialog_id != message_dialog_id)
    {
        // A message for one of the dialog's tab pages.
        if (is_tab_page || pages.empty())
            return 0;
        // The page found here replaces the dialog as receiver; an id that gives no page is
        // answered with 0 and reaches no handler.
        receiver = get_page(message_dialog_id);
        if (receiver == nullptr)
            return 0;
    }
    // The message data is widened as a signed value first, so that -1 fills all 64 bits and
    // dispatch_message reads -1 again from the event.
    Archi_dialog_event event(static_cast<std::uint16_t>(message),
                             static_cast<std::uint16_t>(message_dialog_id),
                             static_cast<std::uint16_t>(item),
                             static_cast<std::uint64_t>(static_cast<std::int64_t>(data)),
                             static_cast<std::uint64_t>(user_data));
    return receiver->dispatch_message(event);
}

// Handlers that return nothing are answered with 0 here; the others give their own result to the
// dialog manager. The same code serves a dialog and a tab page, since route_message may call it on
// either.
std::int16_t Archi_dialog::dispatch_message(Archi_dialog_event& event)
{
    // The event holds unsigned values; the casts bring the sign back, so 65535 is item -1 again.
    const auto code = static_cast<std::int16_t>(event.get_dialog_message());
    const auto item = static_cast<std::int16_t>(event.get_dialog_item());
    const auto data = static_cast<std::int64_t>(event.get_message_data());
    // Tested before the range check, so that the user message reaches its handler even if its
    // number lies outside 0 to 27.
    if (code == DG_msg_user)
        return on_user_message(item, data);
    if (code < 0 || code >= 28)
        return 0;
    switch (code)
    {
    case 0:
        return on_message_0();
    case 1:
    {
        // Initialising runs in two rounds: pre_initialising for the dialog and then its pages,
        // after that initialising in the same order. A page's initialising can thus count on the
        // first round being complete everywhere.
        const auto message_dialog_id = static_cast<std::int16_t>(event.get_dialog_id());
        pre_initialising(data);
        for (Archi_dialog* page : pages)
        {
            // A page needs its own id before its handlers run, because the item operations pass
            // dialog_id to DG. A -1 in either field means no tab place, and the page's id is left
            // as it is.
            if (page->tab_control_item != -1 && page->tab_index != -1)
                page->dialog_id = DGTabControlGetTabPageId(message_dialog_id,
                                                           page->tab_control_item, page->tab_index);
            page->pre_initialising(data);
        }
        initialising(data);
        for (Archi_dialog* page : pages)
            page->initialising(data);
        return 0;
    }
    case 3:
        // Pages close before the dialog that holds them, and row data is released only after the
        // closing handler, which may still read it.
        for (Archi_dialog* page : pages)
        {
            page->closing(item);
            page->release_list_row_data();
        }
        closing(item);
        release_list_row_data();
        // Cleared last, so the closing handlers can still reach the items through the id.
        dialog_id = 0;
        return 0;
    case 4:
        return item_clicked(item, data);
    case 5:
        on_message_5(item, data);
        return 0;
    case 6:
        item_changed(item, data);
        return 0;
    case 7:
        on_message_7(item);
        return 0;
    case 8:
        return on_message_8(item, data);
    case 9:
        // Only a data value of exactly 1 counts as true.
        on_message_9(item, data == 1);
        return 0;
    case 10:
        return on_message_10(item, data);
    case 11:
        return on_message_11(data) ? 1 : 0;
    case 12:
        // Two signed 16-bit values share the data, the low half first: 0x00050003 gives 3 and 5.
        on_message_12(static_cast<std::int16_t>(data & 0xFFFF),
                      static_cast<std::int16_t>((data >> 16) & 0xFFFF));
        return 0;
    case 14:
        on_message_14(data == 1);
        return 0;
    case 15:
        on_message_15(data);
        return 0;
    case 16:
        on_message_16(item, data);
        return 0;
    case 17:
        return on_message_17(item, data);
    case 21:
        return on_message_21(item, data);
    case 27:
        on_message_27(item, data);
        return 0;
    default:
        // 2, 13, 18-20 and 22-26 reach no handler.
        return 0;
    }
}

void Archi_dialog::on_message_14(bool) {}

void Archi_dialog::item_changed(std::int16_t, std::int64_t) {}

// The close box answers 2 and other items 0, and dispatch_message returns that number unchanged.
std::int16_t Archi_dialog::item_clicked(std::int16_t item, std::int64_t)
{
    return item == DG_close_box ? 2 : 0;
}

void Archi_dialog::closing(std::int16_t) {}

void Archi_dialog::on_message_5(std::int16_t, std::int64_t) {}

std::int16_t Archi_dialog::on_message_17(std::int16_t, std::int64_t)
{
    return 0;
}

std::int16_t Archi_dialog::on_message_10(std::int16_t, std::int64_t)
{
    return 0;
}

void Archi_dialog::on_message_9(std::int16_t, bool) {}

void Archi_dialog::on_message_12(std::int16_t, std::int16_t) {}

bool Archi_dialog::on_message_11(std::int64_t)
{
    return false;
}

void Archi_dialog::initialising(std::int64_t) {}

std::int16_t Archi_dialog::on_message_21(std::int16_t, std::int64_t)
{
    return 0;
}

void Archi_dialog::pre_initialising(std::int64_t) {}

std::int16_t Archi_dialog::on_message_8(std::int16_t, std::int64_t)
{
    return 0;
}

std::int16_t Archi_dialog::on_message_0()
{
    return 0;
}

void Archi_dialog::on_message_27(std::int16_t, std::int64_t) {}

void Archi_dialog::on_message_15(std::int64_t) {}

void Archi_dialog::on_message_7(std::int16_t) {}

void Archi_dialog::on_message_16(std::int16_t, std::int64_t) {}

std::int16_t Archi_dialog::on_user_message(std::int16_t, std::int64_t)
{
    return 0;
}

} // namespace Archi_frame
