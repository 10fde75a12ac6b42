/*
 * Holds the state that the dialog functions share: open dialogs by id, the logs, the monitors and
 * the installed user. open_dialog reads the templates, makes the dialogs and installs them, tab
 * pages included; send_message calls their callbacks; destroy_dialog stores the last look of the
 * items and removes them. Each open dialog knows the index of its record in the dialog log, so
 * whatever rearranges that log must update the indices. Item values pass through set_item_value or
 * set_item_text, which apply the limits and keep number edits and their text together.
 */
#include "platform/dg/dialog_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>

namespace dg
{

namespace
{

// Used at the start, after DG_reset and when DG_set_monitors gets an empty list.
std::vector<DG_monitor> default_monitors()
{
    return {DG_monitor{0, 0, 1920, 1080}};
}

// Hands out ids in a circle, so a closed dialog's id is not reused at once: after 32767 comes 1,
// and ids in use are passed over. The result is 0 when 32767 tries find none free; install treats
// that as failure.
std::int16_t allocate_id()
{
    State& s = state();
    for (std::int32_t tries = 0; tries < std::numeric_limits<std::int16_t>::max(); ++tries)
    {
        const std::int16_t id = s.next_id;
        s.next_id = static_cast<std::int16_t>(
            s.next_id == std::numeric_limits<std::int16_t>::max() ? 1 : s.next_id + 1);
        if (s.dialogs.count(id) == 0)
            return id;
    }
    return 0;
}

std::string number_text(const Item& item)
{
    char buffer[64];
    if (item.type == DG_item_integer_edit)
        std::snprintf(buffer, sizeof buffer, "%lld",
                      static_cast<long long>(std::llround(item.value)));
    else
        std::snprintf(buffer, sizeof buffer, "%.15g", item.value);
    return buffer;
}

// Each limit counts only if it was set. The maximum is applied last and would win over a larger
// minimum, a pair that the resource parser refuses.
double clamp_to_limits(const Item& item, double value)
{
    if (item.has_min && value < item.min)
        value = item.min;
    if (item.has_max && value > item.max)
        value = item.max;
    return value;
}

// Makes the dialog from its template; pages are made by the caller.
std::unique_ptr<Dialog> make_dialog(const DG_dialog_template& tpl, DG_dialog_kind kind,
                                    DGDialCallBack callback, DGUserData user_data)
{
    auto dialog = std::make_unique<Dialog>();
    dialog->resource_id = tpl.resource_id;
    dialog->kind = kind;
    dialog->callback = callback;
    dialog->user_data = user_data;
    dialog->title = tpl.title;
    dialog->width = tpl.width;
    dialog->height = tpl.height;
    // Dialogs without a position are centred on the first monitor in the list.
    const DG_monitor monitor = state().monitors.empty() ? DG_monitor{} : state().monitors.front();
    if (tpl.has_position)
    {
        dialog->x = tpl.x;
        dialog->y = tpl.y;
    }
    else
    {
        // For a 400 x 300 dialog on a 1920 x 1080 monitor at 0, 0 this gives x = 760 and y = 390.
        dialog->x = static_cast<std::int16_t>(monitor.left +
                                              (monitor.right - monitor.left - tpl.width) / 2);
        dialog->y = static_cast<std::int16_t>(monitor.top +
                                              (monitor.bottom - monitor.top - tpl.height) / 2);
    }
    dialog->cancel_item = tpl.cancel_item;
    for (const DG_item_template& item : tpl.items)
        add_item(*dialog, item);
    if (dialog->cancel_item == 0)
    {
        // A dialog that names no cancel item is cancelled by its button reading "Cancel".
        for (const Item& item : dialog->items)
        {
            if (item.type == DG_item_button && item.text == "Cancel")
            {
                dialog->cancel_item = item.id;
                break;
            }
        }
    }
    // One choice per radio group is shown: a group the resource leaves without a checked
    // button starts with its first button checked.
    std::set<std::int16_t> checked;
    // Buttons written without a group share group 0, which is treated like the others. The first
    // pass collects the groups and those with a checked button; the second checks the first button
    // of each group left over.
    std::set<std::int16_t> groups;
    for (const Item& item : dialog->items)
    {
        if (item.type != DG_item_radio)
            continue;
        groups.insert(item.radio_group);
        if (item.value != 0.0)
            checked.insert(item.radio_group);
    }
    for (std::int16_t group : groups)
    {
        if (checked.count(group) != 0)
            continue;
        for (Item& item : dialog->items)
        {
            if (item.type == DG_item_radio && item.radio_group == group)
            {
                item.value = 1.0;
                break;
            }
        }
    }
    return dialog;
}

// Gives the dialog its id and log record and puts it where find_dialog can see it. On failure it
// returns 0 and the dialog is freed with its pointer.
std::int16_t install(std::unique_ptr<Dialog> dialog)
{
    State& s = state();
    const std::int16_t id = allocate_id();
    if (id == 0)
        return 0;
    dialog->id = id;
    DG_dialog_record record;
    record.dialog_id = id;
    record.resource_id = dialog->resource_id;
    record.kind = dialog->kind;
    record.title = dialog->title;
    record.width = dialog->width;
    record.height = dialog->height;
    // The index is taken before the push, when the size equals the position of the new record. An
    // index stays valid as the log grows, where a pointer might not.
    dialog->record = s.dialog_log.size();
    s.dialog_log.push_back(record);
    snapshot(*dialog, s.dialog_log.back());
    // snapshot fills the final fields with the starting values but also marks the record as
    // closed, so the mark is taken back.
    s.dialog_log.back().closed = false;
    s.dialogs.emplace(id, std::move(dialog));
    return id;
}

} // namespace

// The state is made on the first call. The monitors are filled in separately because a plain State
// does not have the default one, so DG_reset has to do the same.
State& state()
{
    static State s = []
    {
        State fresh;
        fresh.monitors = default_monitors();
        return fresh;
    }();
    return s;
}

// The result is null for an unknown id. A callback can destroy dialogs, so look the dialog up
// again after send_message and do not keep the pointer.
Dialog* find_dialog(std::int16_t dialog_id)
{
    State& s = state();
    auto found = s.dialogs.find(dialog_id);
    return found == s.dialogs.end() ? nullptr : found->second.get();
}

Item* find_item(Dialog& dialog, std::int16_t item)
{
    for (Item& candidate : dialog.items)
    {
        if (candidate.id == item)
            return &candidate;
    }
    return nullptr;
}

Item* find_item(std::int16_t dialog_id, std::int16_t item)
{
    Dialog* dialog = find_dialog(dialog_id);
    return dialog == nullptr ? nullptr : find_item(*dialog, item);
}

// One step up is enough: open_dialog makes pages just for the dialog it opens, not for pages of
// pages. A page whose parent is gone stands for itself.
Dialog* top_dialog(Dialog& dialog)
{
    if (dialog.kind != DG_dialog_kind::tab_page)
        return &dialog;
    Dialog* parent = find_dialog(dialog.parent);
    return parent == nullptr ? &dialog : parent;
}

// The functions in dialog_run.cpp call this first, so calls that are then ignored appear in the
// log too.
void trace(const char* function, std::int16_t dialog_id, std::initializer_list<std::int64_t> args)
{
    state().call_log.push_back(
        DG_call_record{function, dialog_id, std::vector<std::int64_t>(args)});
}

std::int16_t add_item(Dialog& dialog, const DG_item_template& item_template)
{
    Item item;
    item.id = item_template.id;
    item.type = item_template.type;
    item.subtype = item_template.subtype;
    item.text = item_template.text;
    item.has_min = item_template.has_min;
    item.min = item_template.min;
    item.has_max = item_template.has_max;
    item.max = item_template.max;
    item.enabled = !item_template.disabled;
    item.visible = !item_template.hidden;
    item.left = item_template.x;
    item.top = item_template.y;
    // Items are kept as edges, not sizes: x 10 and width 80 give left 10 and right 90.
    item.right = static_cast<std::int16_t>(item_template.x + item_template.width);
    item.bottom = static_cast<std::int16_t>(item_template.y + item_template.height);
    item.font = item_template.font;
    item.image_id = item_template.image_id;
    item.radio_group = item_template.radio_group;
    item.entries = item_template.entries;
    // The item joins the dialog before its value is set, because checking a radio button has to
    // clear the others of its group. If a resource checks two buttons of one group, the later one
    // wins.
    dialog.items.push_back(std::move(item));
    Item& added = dialog.items.back();
    if (item_template.has_value)
        set_item_value(dialog, added, item_template.value);
    else if (DG_is_number_item(added.type))
    {
        // A number edit starts at 0 or at its minimum, and shows it.
        added.value = clamp_to_limits(added, 0.0);
        // The value was set first so that a text which is not a number has something to fall back
        // to. With min 5, the text "abc" becomes "5", while "7.5" in a real edit gives the value
        // 7.5.
        if (!added.text.empty())
            set_item_text(added, added.text);
        else
            added.text = number_text(added);
    }
    return added.id;
}

// Returns the id of a hidden dialog that has received no message yet; showing it and sending the
// init message are up to the caller. On failure it returns 0 and DG_resource_error tells why.
std::int16_t open_dialog(std::int16_t resource_id, DG_dialog_kind kind, DGDialCallBack callback,
                         DGUserData user_data)
{
    State& s = state();
    DG_dialog_template tpl;
    std::string error;
    if (!DG_load_dialog(rs_active_module, resource_id, tpl, error))
    {
        s.resource_error = error;
        return 0;
    }
    // Every page is read before anything is made, so a missing page leaves nothing behind.
    std::vector<std::pair<std::int16_t, std::vector<DG_dialog_template>>> pages;
    for (const DG_item_template& item : tpl.items)
    {
        if (item.pages.empty())
            continue;
        std::vector<DG_dialog_template> page_templates;
        for (std::int16_t page_resource : item.pages)
        {
            DG_dialog_template page;
            // The dialog's own id is compared first, so that case gets its own message and is not
            // loaded again.
            if (page_resource == resource_id ||
                !DG_load_dialog(rs_active_module, page_resource, page, error))
            {
                s.resource_error = page_resource == resource_id
                                       ? "dialog " + std::to_string(resource_id) +
                                             ": a tab page cannot be the dialog itself"
                                       : error;
                return 0;
            }
            page_templates.push_back(std::move(page));
        }
        pages.emplace_back(item.id, std::move(page_templates));
    }
    s.resource_error.clear();
    const std::int16_t id = install(make_dialog(tpl, kind, callback, user_data));
    if (id == 0)
    {
        s.resource_error = "no free dialog id";
        return 0;
    }
    for (auto& [tab_item, page_templates] : pages)
    {
        std::int16_t index = 0;
        for (const DG_dialog_template& page_tpl : page_templates)
        {
            // Pages share the callback and user data of their dialog, and their tab index counts
            // from 1 within each tab control.
            auto page = make_dialog(page_tpl, DG_dialog_kind::tab_page, callback, user_data);
            page->parent = id;
            page->tab_control = tab_item;
            page->tab_index = ++index;
            const std::int16_t page_id = install(std::move(page));
            if (page_id == 0)
            {
                // This also removes the pages installed so far, because each was entered in
                // page_ids as soon as it had an id.
                destroy_dialog(id);
                s.resource_error = "no free dialog id";
                return 0;
            }
            find_item(*find_dialog(id), tab_item)->page_ids.push_back(page_id);
        }
    }
    Dialog* dialog = find_dialog(id);
    dialog->visible = false;
    return id;
}

void destroy_dialog(std::int16_t dialog_id)
{
    State& s = state();
    Dialog* dialog = find_dialog(dialog_id);
    if (dialog == nullptr)
        return;
    // The page ids are copied because destroying a page calls this function again and changes the
    // set of open dialogs; for the same reason the dialog is looked up afresh afterwards.
    std::vector<std::int16_t> pages;
    for (const Item& item : dialog->items)
        pages.insert(pages.end(), item.page_ids.begin(), item.page_ids.end());
    for (std::int16_t page : pages)
        destroy_dialog(page);
    dialog = find_dialog(dialog_id);
    if (dialog == nullptr)
        return;
    // The snapshot must come before the erase, which frees the items. No message is sent here;
    // callers that want a close message send it first.
    snapshot(*dialog, s.dialog_log[dialog->record]);
    s.dialogs.erase(dialog_id);
}

std::int16_t send_message(std::int16_t dialog_id, std::int16_t message, std::int16_t item,
                          DGMessageData data)
{
    State& s = state();
    Dialog* dialog = find_dialog(dialog_id);
    if (dialog == nullptr || dialog->callback == nullptr)
        return 0;
    // The message is logged before the call, so messages sent from inside the callback come after
    // it. They can also make the log move in memory, which is why the record is reached by index.
    // The dialog is not touched after the call, as the callback may have destroyed it.
    const std::size_t index = s.message_log.size();
    s.message_log.push_back(
        DG_message_record{dialog_id, dialog->resource_id, message, item, data, 0, false});
    const std::int16_t answer = dialog->callback(message, dialog_id, item, dialog->user_data, data);
    s.message_log[index].answer = answer;
    s.message_log[index].answered = true;
    return answer;
}

void set_item_value(Dialog& dialog, Item& item, double value)
{
    switch (item.type)
    {
    case DG_item_check_box:
        item.value = value != 0.0 ? 1.0 : 0.0;
        return;
    case DG_item_radio:
        // Checking a button clears its whole group, itself included, and is then completed below.
        // Unchecking changes just this button and can leave the group without a choice.
        if (value != 0.0)
        {
            for (Item& other : dialog.items)
            {
                if (other.type == DG_item_radio && other.radio_group == item.radio_group)
                    other.value = 0.0;
            }
        }
        item.value = value != 0.0 ? 1.0 : 0.0;
        return;
    default:
        break;
    }
    // Types other than number edits are clamped too if they have limits, but their text stays as
    // it is.
    item.value = clamp_to_limits(item, value);
    if (DG_is_number_item(item.type))
        item.text = number_text(item);
}

// For a number edit the text is parsed and the value follows it; for other types the text is
// simply stored.
void set_item_text(Item& item, std::string text)
{
    item.text = std::move(text);
    if (!DG_is_number_item(item.type))
        return;
    const char* begin = item.text.c_str();
    char* end = nullptr;
    const double parsed = std::strtod(begin, &end);
    // strtod skips blanks before the number, and this loop skips those after it, so " 12 " is
    // accepted.
    while (end != nullptr && (*end == ' ' || *end == '\t'))
        ++end;
    // Covers empty text, where strtod reads nothing, trailing characters as in "12abc", and
    // results that are infinite or not a number.
    if (end == begin || end == nullptr || *end != '\0' || !std::isfinite(parsed))
    {
        // Not a number: the value stays, and the edit shows what it holds.
        item.text = number_text(item);
        return;
    }
    // Rounding comes before the limits: in an integer edit with max 10, "2.6" becomes 3 and "12"
    // becomes 10.
    const double kept = clamp_to_limits(item, item.type == DG_item_integer_edit
                                                  ? static_cast<double>(std::llround(parsed))
                                                  : parsed);
    item.value = kept;
    // The text is rewritten just when the value was changed, so "1.50" keeps its final zero.
    if (kept != parsed)
        item.text = number_text(item);
}

// Without a usable buffer the result is the size needed, including the final zero; otherwise it is
// the number of characters copied, without it. For "hello" that is 6 with a null buffer, and 3
// with a size of 4, which yields "hel".
std::int32_t copy_text(const std::string& text, char* buffer, std::int32_t size)
{
    if (buffer == nullptr || size <= 0)
        return static_cast<std::int32_t>(text.size()) + 1;
    const std::size_t count =
        std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<std::int32_t>(count);
}

DG_dialog_info info_of(const Dialog& dialog)
{
    // The values are given by position, so they must follow the field order of DG_dialog_info.
    return DG_dialog_info{dialog.id, dialog.resource_id, dialog.kind, dialog.title, dialog.depth};
}

// Overwrites the final fields and may run more than once on a record, which is why the item list
// is emptied first. The starting title and size, the result and the cancelled mark are left alone.
void snapshot(const Dialog& dialog, DG_dialog_record& record)
{
    record.closed = true;
    record.final_title = dialog.title;
    record.final_width = dialog.width;
    record.final_height = dialog.height;
    record.final_items.clear();
    for (const Item& item : dialog.items)
    {
        DG_item_snapshot shot;
        shot.id = item.id;
        shot.type = item.type;
        shot.subtype = item.subtype;
        shot.text = item.text;
        shot.value = item.value;
        shot.enabled = item.enabled;
        shot.visible = item.visible;
        shot.left = item.left;
        shot.top = item.top;
        shot.right = item.right;
        shot.bottom = item.bottom;
        shot.font = item.font;
        shot.image_id = item.image_id;
        shot.radio_group = item.radio_group;
        record.final_items.push_back(std::move(shot));
    }
}

} // namespace dg

// These are the types whose text and value are kept in step by set_item_value and set_item_text.
bool DG_is_number_item(std::int16_t type)
{
    return type == DG_item_integer_edit || type == DG_item_real_edit || type == DG_item_length_edit;
}

// This is the live log, not a copy: it grows with each dialog opened, and a reference to one
// record may not outlast the next opening.
const std::vector<DG_dialog_record>& DG_dialog_log()
{
    return dg::state().dialog_log;
}

const std::vector<DG_message_record>& DG_message_log()
{
    return dg::state().message_log;
}

const std::vector<DG_action_record>& DG_action_log()
{
    return dg::state().action_log;
}

const std::vector<DG_call_record>& DG_call_log()
{
    return dg::state().call_log;
}

void DG_clear_logs()
{
    dg::State& s = dg::state();
    // Open dialogs keep their records: they are moved to the front of the fresh log.
    std::vector<DG_dialog_record> kept;
    for (auto& [id, dialog] : s.dialogs)
    {
        // The record is copied through the old index before the index is changed. The kept records
        // end up in the order of the dialog map, which need not be the order in which they stood
        // in the log.
        kept.push_back(s.dialog_log[dialog->record]);
        dialog->record = kept.size() - 1;
    }
    s.dialog_log = std::move(kept);
    s.message_log.clear();
    s.action_log.clear();
    s.call_log.clear();
}

std::string DG_resource_error()
{
    return dg::state().resource_error;
}

// Affects dialogs opened from now on; those already open keep their position.
void DG_set_monitors(const std::vector<DG_monitor>& monitors)
{
    dg::state().monitors = monitors.empty() ? dg::default_monitors() : monitors;
}

std::int32_t DG_open_dialog_count()
{
    std::int32_t count = 0;
    for (const auto& [id, dialog] : dg::state().dialogs)
    {
        if (dialog->kind != DG_dialog_kind::tab_page)
            ++count;
    }
    return count;
}

// Replacing the whole state drops the open dialogs with it and also restarts the dialog ids. The
// user pointer is saved beforehand and put back, since the new state would lose it.
void DG_reset()
{
    dg::State& s = dg::state();
    DG_dialog_user* user = s.user;
    s = dg::State();
    s.monitors = dg::default_monitors();
    s.user = user;
}
