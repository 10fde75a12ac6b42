// The user's actions: what each does to a dialog's items and which message it sends.

#include "platform/dg/dialog_state.h"

#include <cstdio>
#include <utility>

// Builds user actions as plain records and plays them against open dialogs through the state
// shared by the dialog manager. The factories fill in a kind and the fields that kind uses;
// nothing happens until DG_perform_action hands the record to perform. That logs the action, finds
// the dialog or tab page it aims at, changes the item's value or text, then sends the matching
// message. A non-zero answer to a click marks the enclosing modal run as ending. Callbacks may
// close dialogs, so dialogs are looked up again by id after a message before they are used.
DG_user_action DG_user_action::set_value_of(std::int16_t item, double value)
{
    DG_user_action action;
    action.kind = Kind::set_value;
    action.item = item;
    action.value = value;
    return action;
}

DG_user_action DG_user_action::set_text_of(std::int16_t item, std::string text)
{
    DG_user_action action;
    action.kind = Kind::set_text;
    action.item = item;
    action.text = std::move(text);
    return action;
}

DG_user_action DG_user_action::click_on(std::int16_t item)
{
    DG_user_action action;
    action.kind = Kind::click;
    action.item = item;
    return action;
}

DG_user_action DG_user_action::send(std::int16_t message, std::int16_t item, DGMessageData data)
{
    DG_user_action action;
    action.kind = Kind::message;
    action.message = message;
    action.item = item;
    action.data = data;
    return action;
}

DG_user_action DG_user_action::cancel_dialog()
{
    DG_user_action action;
    action.kind = Kind::cancel;
    return action;
}

// The callback runs inside perform and receives the id of the page when on_page was applied,
// otherwise that of the dialog.
DG_user_action DG_user_action::look(std::function<void(std::int16_t dialog_id)> inspect)
{
    DG_user_action action;
    action.kind = Kind::inspect;
    action.inspect = std::move(inspect);
    return action;
}

// Works on a copy, so it can be chained onto a factory call and the same base action reused for
// several pages.
DG_user_action DG_user_action::on_page(std::int16_t tab_item, std::int16_t tab_index) const
{
    DG_user_action action = *this;
    action.tab_item = tab_item;
    action.tab_index = tab_index;
    return action;
}

// Gives the text kept in the action log. A click on item 3 of the second page of tab item 7 reads
// "page 7/2 click 3"; without a tab item the page prefix is dropped.
std::string DG_user_action::describe() const
{
    // This local hides the member of the same name, which is why the set_text case has to write
    // this->text.
    std::string text;
    if (tab_item != 0)
        text = "page " + std::to_string(tab_item) + "/" + std::to_string(tab_index) + " ";
    char number[64];
    switch (kind)
    {
    case Kind::set_value:
        std::snprintf(number, sizeof number, "%.15g", value);
        return text + "set_value " + std::to_string(item) + " " + number;
    case Kind::set_text:
        return text + "set_text " + std::to_string(item) + " \"" + this->text + "\"";
    case Kind::click:
        return text + "click " + std::to_string(item);
    case Kind::message:
        return text + "message " + std::to_string(message) + " " + std::to_string(item) + " " +
               std::to_string(static_cast<long long>(data));
    case Kind::cancel:
        return text + "cancel";
    case Kind::inspect:
        return text + "inspect";
    }
    return text;
}

namespace dg
{

namespace
{

// Closes the dialog when it is an open modeless dialog or palette; modal runs and pages are
// left to their own ends.
void close_modeless(std::int16_t dialog_id)
{
    if (find_dialog(dialog_id) != nullptr)
        DGModelessClose(dialog_id);
}

// A click answered non-zero ends the modal run the dialog belongs to.
void note_click_answer(std::int16_t dialog_id, std::int16_t answer)
{
    if (answer == 0)
        return;
    Dialog* dialog = find_dialog(dialog_id);
    if (dialog == nullptr)
        return;
    Dialog* top = top_dialog(*dialog);
    // The first non-zero answer wins: once the run is ending, later clicks leave its result alone.
    // A click on a page counts for the dialog at the top of it.
    if (top->kind == DG_dialog_kind::modal && !top->ending)
    {
        top->ending = true;
        top->result = answer;
    }
}

// Takes the record's index rather than a reference, since callbacks can perform further actions
// and grow the log. Returns 0 so that callers can refuse in one statement.
std::int16_t refuse(std::size_t record, std::string why)
{
    State& s = state();
    s.action_log[record].applied = false;
    s.action_log[record].refusal = std::move(why);
    return 0;
}

// Tries the dialog's cancel item first, if it is enabled and visible, then the close box, and
// finally ends a modal run by force. Works on the top dialog even when given a page's id.
std::int16_t cancel(std::int16_t dialog_id, std::size_t record)
{
    Dialog* dialog = find_dialog(dialog_id);
    Dialog* top = top_dialog(*dialog);
    // Id and kind are copied out now because the callbacks below may close the dialog and leave
    // the pointer stale.
    const std::int16_t top_id = top->id;
    const bool modal = top->kind == DG_dialog_kind::modal;
    std::int16_t answer = 0;
    const std::int16_t cancel_item = top->cancel_item;
    if (cancel_item != 0)
    {
        Item* item = find_item(*top, cancel_item);
        if (item != nullptr && item->enabled && item->visible)
        {
            answer = send_message(top_id, DG_msg_click, cancel_item, 0);
            note_click_answer(top_id, answer);
        }
    }
    top = find_dialog(top_id);
    // The cancel item's click has already done the job, so no close box message follows.
    if (top == nullptr || top->closing || top->ending)
        return answer;
    if (!modal)
    {
        // A modeless dialog or palette the user closes: its close box, then it is closed
        // whatever the callback answered, as the host closes a palette.
        if (cancel_item == 0)
            answer = send_message(top_id, DG_msg_click, DG_close_box, 0);
        close_modeless(top_id);
        return answer;
    }
    // Reached also when a cancel item was clicked but answered 0; the close box answer then
    // replaces that one.
    answer = send_message(top_id, DG_msg_click, DG_close_box, 0);
    note_click_answer(top_id, answer);
    top = find_dialog(top_id);
    if (top != nullptr && !top->ending)
    {
        // Neither the cancel item nor the close box ended it: the run is aborted.
        top->ending = true;
        top->result = 0;
        // The record stays marked as applied; only the reason text shows that the run was aborted.
        state().action_log[record].refusal = "aborted";
    }
    return answer;
}

} // namespace

std::int16_t perform(std::int16_t dialog_id, const DG_user_action& action)
{
    State& s = state();
    // Taken before the push, so it is the index of the new record.
    const std::size_t record = s.action_log.size();
    s.action_log.push_back(DG_action_record{dialog_id, action.describe(), true, ""});
    Dialog* dialog = find_dialog(dialog_id);
    if (dialog == nullptr)
        return refuse(record, "no such dialog");
    std::int16_t target_id = dialog_id;
    if (action.tab_item != 0)
    {
        Item* tab = find_item(*dialog, action.tab_item);
        // Tab indices count from 1: index 2 picks page_ids[1], while 0 or anything past the last
        // page is refused.
        if (tab == nullptr || action.tab_index < 1 ||
            static_cast<std::size_t>(action.tab_index) > tab->page_ids.size())
            return refuse(record, "no such tab page");
        target_id = tab->page_ids[action.tab_index - 1];
    }
    Dialog* target = find_dialog(target_id);
    if (target == nullptr)
        return refuse(record, "no such tab page");
    // These kinds need no usable item, so they are handled before the item checks; a message is
    // sent even for a disabled, hidden or nonexistent item.
    switch (action.kind)
    {
    case DG_user_action::Kind::inspect:
        if (action.inspect)
            action.inspect(target_id);
        return 0;
    case DG_user_action::Kind::cancel:
        return cancel(dialog_id, record);
    case DG_user_action::Kind::message:
    {
        const std::int16_t answer =
            send_message(target_id, action.message, action.item, action.data);
        if (action.message == DG_msg_click)
            note_click_answer(target_id, answer);
        return answer;
    }
    default:
        break;
    }
    // The close box is a message code, not an item, so it skips the lookup and item stays null in
    // the click case.
    const bool close_box =
        action.kind == DG_user_action::Kind::click && action.item == DG_close_box;
    Item* item = close_box ? nullptr : find_item(*target, action.item);
    if (!close_box)
    {
        if (item == nullptr)
            return refuse(record, "no such item");
        if (!item->enabled)
            return refuse(record, "the item is disabled");
        if (!item->visible)
            return refuse(record, "the item is hidden");
    }
    switch (action.kind)
    {
    case DG_user_action::Kind::set_value:
        set_item_value(*target, *item, action.value);
        return send_message(target_id, DG_msg_change, action.item, 0);
    case DG_user_action::Kind::set_text:
        set_item_text(*item, action.text);
        return send_message(target_id, DG_msg_change, action.item, 0);
    case DG_user_action::Kind::click:
    {
        // A check box toggles and a radio button is selected; the change goes to the dialog
        // before the click, as a user's click sends it.
        bool changed = false;
        if (item != nullptr && item->type == DG_item_check_box)
        {
            set_item_value(*target, *item, item->value != 0.0 ? 0.0 : 1.0);
            changed = true;
        }
        else if (item != nullptr && item->type == DG_item_radio)
        {
            // Read before the value is set: clicking a radio button that is already selected sends
            // the click without a change.
            changed = item->value == 0.0;
            set_item_value(*target, *item, 1.0);
        }
        if (changed)
        {
            send_message(target_id, DG_msg_change, action.item, 0);
            // The change callback may have closed the dialog; the click is then dropped.
            if (find_dialog(target_id) == nullptr)
                return 0;
        }
        const std::int16_t answer = send_message(target_id, DG_msg_click, action.item, 0);
        note_click_answer(target_id, answer);
        if (close_box)
            close_modeless(dialog_id);
        return answer;
    }
    default:
        return 0;
    }
}

} // namespace dg

// Returns the previous user so a caller can put it back afterwards. Only the pointer is stored, so
// the object must outlive its registration.
DG_dialog_user* DG_set_dialog_user(DG_dialog_user* user)
{
    DG_dialog_user* before = dg::state().user;
    dg::state().user = user;
    return before;
}

DG_dialog_user* DG_get_dialog_user()
{
    return dg::state().user;
}

std::int16_t DG_perform_action(std::int16_t dialog_id, const DG_user_action& action)
{
    return dg::perform(dialog_id, action);
}

// Only records position and modifiers in the shared state; no message is sent.
void DG_set_mouse_position(std::int16_t h, std::int16_t v, std::int32_t modifiers)
{
    dg::State& s = dg::state();
    s.mouse.h = h;
    s.mouse.v = v;
    s.mouse.modifiers = modifiers;
}
