// Item state: values and limits, radio groups, texts, fonts, enable and show state, focus.

#include "platform/dg/dialog_state.h"

#include <cmath>
#include <limits>

namespace
{

using dg::Dialog;
using dg::Item;

// The limits a long value reads as: a double outside the 32-bit range is cut to it.
std::int32_t to_long(double value)
{
    // NaN fails both range comparisons below and would reach the cast, where the conversion is
    // undefined.
    if (std::isnan(value))
        return 0;
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    const double rounded = std::round(value);
    // The range is checked while the number is still a double, because casting one that does not
    // fit is undefined. Infinities end at the limits here as well.
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

// Sets one limit and keeps min <= max when both exist: the limit set last wins and pushes the
// other one along. The has_min and has_max flags tell a limit of 0 from no limit at all.
void set_limit(std::int16_t dialog_id, std::int16_t item_id, double value, bool minimum)
{
    Dialog* dialog = dg::find_dialog(dialog_id);
    Item* item = dialog == nullptr ? nullptr : dg::find_item(*dialog, item_id);
    if (item == nullptr)
        return;
    if (minimum)
    {
        item->has_min = true;
        item->min = value;
        // With limits 0 to 10, a new minimum of 20 raises the maximum to 20 too, which leaves 20
        // as the only value inside.
        if (item->has_max && item->max < value)
            item->max = value;
    }
    else
    {
        item->has_max = true;
        item->max = value;
        // The mirror case: with limits 5 to 10, a new maximum of 3 lowers the minimum to 3.
        if (item->has_min && item->min > value)
            item->min = value;
    }
    // The value moves inside the new limits at once.
    if (item->type != DG_item_check_box && item->type != DG_item_radio)
        dg::set_item_value(*dialog, *item, item->value);
}

// Shared by the double and long setters. The dialog is looked up separately because
// dg::set_item_value needs it along with the item; if either is missing, nothing happens.
void set_value(std::int16_t dialog_id, std::int16_t item_id, double value)
{
    Dialog* dialog = dg::find_dialog(dialog_id);
    Item* item = dialog == nullptr ? nullptr : dg::find_item(*dialog, item_id);
    if (item != nullptr)
        dg::set_item_value(*dialog, *item, value);
}

} // namespace

double DGGetItemValDouble(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGGetItemValDouble", dialog_id, {item});
    Item* found = dg::find_item(dialog_id, item);
    // A missing item reads as 0.0, which cannot be told from an item whose value is 0.
    return found == nullptr ? 0.0 : found->value;
}

void DGSetItemValDouble(std::int16_t dialog_id, std::int16_t item, double value)
{
    // The trace takes whole numbers only, so the double is left out of it, while DGSetItemValLong
    // does trace its value.
    dg::trace("DGSetItemValDouble", dialog_id, {item});
    set_value(dialog_id, item, value);
}

void DGSetItemMinDouble(std::int16_t dialog_id, std::int16_t item, double value)
{
    dg::trace("DGSetItemMinDouble", dialog_id, {item});
    // The last argument picks the limit: true for the minimum, false for the maximum.
    set_limit(dialog_id, item, value, true);
}

void DGSetItemMaxDouble(std::int16_t dialog_id, std::int16_t item, double value)
{
    dg::trace("DGSetItemMaxDouble", dialog_id, {item});
    set_limit(dialog_id, item, value, false);
}

std::int32_t DGGetItemValLong(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGGetItemValLong", dialog_id, {item});
    Item* found = dg::find_item(dialog_id, item);
    // Only the answer is rounded and cut to 32 bits; the item keeps its double. A stored 7.6 reads
    // as 8 here and still as 7.6 through DGGetItemValDouble.
    return found == nullptr ? 0 : to_long(found->value);
}

void DGSetItemValLong(std::int16_t dialog_id, std::int16_t item, std::int32_t value)
{
    dg::trace("DGSetItemValLong", dialog_id, {item, value});
    // Long and double calls work on the same stored value. A double holds every 32-bit integer
    // exactly, so nothing is lost in the conversion.
    set_value(dialog_id, item, static_cast<double>(value));
}

void DGSetItemMinLong(std::int16_t dialog_id, std::int16_t item, std::int32_t value)
{
    dg::trace("DGSetItemMinLong", dialog_id, {item, value});
    set_limit(dialog_id, item, static_cast<double>(value), true);
}

void DGSetItemMaxLong(std::int16_t dialog_id, std::int16_t item, std::int32_t value)
{
    dg::trace("DGSetItemMaxLong", dialog_id, {item, value});
    set_limit(dialog_id, item, static_cast<double>(value), false);
}

// Three kinds of answer: the id of the checked button, 0 when the group has buttons but none is
// checked, and -1 when the dialog is missing or has no radio button in that group.
std::int16_t DGGetCheckedRadio(std::int16_t dialog_id, std::int16_t group)
{
    dg::trace("DGGetCheckedRadio", dialog_id, {group});
    Dialog* dialog = dg::find_dialog(dialog_id);
    if (dialog == nullptr)
        return -1;
    bool any = false;
    for (const Item& item : dialog->items)
    {
        if (item.type != DG_item_radio || item.radio_group != group)
            continue;
        // Remembers that the group exists, which is what separates 0 from -1 at the end.
        any = true;
        // Any value other than 0 counts as checked, and the first such button in item order is
        // answered.
        if (item.value != 0.0)
            return item.id;
    }
    return any ? 0 : -1;
}

void DGSelectRadio(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGSelectRadio", dialog_id, {item});
    Dialog* dialog = dg::find_dialog(dialog_id);
    Item* found = dialog == nullptr ? nullptr : dg::find_item(*dialog, item);
    // Items of other types are ignored. The selection goes through the same call as a value set by
    // number, so both follow the same rules.
    if (found != nullptr && found->type == DG_item_radio)
        dg::set_item_value(*dialog, *found, 1.0);
}

std::int32_t DGGetItemText(std::int16_t dialog_id, std::int16_t item, char* buffer,
                           std::int32_t size)
{
    dg::trace("DGGetItemText", dialog_id, {item, size});
    Item* found = dg::find_item(dialog_id, item);
    if (found == nullptr)
    {
        // An unknown item leaves an empty, terminated text, so the caller's buffer does not keep
        // its old content.
        if (buffer != nullptr && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return dg::copy_text(found->text, buffer, size);
}

void DGSetItemText(std::int16_t dialog_id, std::int16_t item, const char* text)
{
    dg::trace("DGSetItemText", dialog_id, {item});
    // A null text empties the item.
    if (Item* found = dg::find_item(dialog_id, item))
        dg::set_item_text(*found, text == nullptr ? "" : text);
}

void DGSetItemFont(std::int16_t dialog_id, std::int16_t item, std::int32_t font)
{
    dg::trace("DGSetItemFont", dialog_id, {item, font});
    if (Item* found = dg::find_item(dialog_id, item))
        found->font = font;
}

std::int32_t DGGetItemFont(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGGetItemFont", dialog_id, {item});
    Item* found = dg::find_item(dialog_id, item);
    return found == nullptr ? 0 : found->font;
}

// Changes the flag only. The setters in this group do not look at it, so a disabled item can still
// be given a value or text by code, while a user's action on it is refused.
void DGEnableItem(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGEnableItem", dialog_id, {item});
    if (Item* found = dg::find_item(dialog_id, item))
        found->enabled = true;
}

void DGDisableItem(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGDisableItem", dialog_id, {item});
    if (Item* found = dg::find_item(dialog_id, item))
        found->enabled = false;
}

bool DGIsItemEnabled(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGIsItemEnabled", dialog_id, {item});
    Item* found = dg::find_item(dialog_id, item);
    // False stands both for a disabled item and for one that does not exist.
    return found != nullptr && found->enabled;
}

void DGShowItem(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGShowItem", dialog_id, {item});
    if (Item* found = dg::find_item(dialog_id, item))
        found->visible = true;
}

void DGHideItem(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGHideItem", dialog_id, {item});
    // A hidden item keeps its value, text and place; DGGetMousePosition passes over it and finds
    // what lies beneath.
    if (Item* found = dg::find_item(dialog_id, item))
        found->visible = false;
}

std::int32_t DGIsItemVisible(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGIsItemVisible", dialog_id, {item});
    Item* found = dg::find_item(dialog_id, item);
    // Answers 1 or 0 as a number, unlike DGIsItemEnabled; a missing item counts as not visible.
    return found != nullptr && found->visible ? 1 : 0;
}

void DGRedrawItem(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGRedrawItem", dialog_id, {item});
    // Nothing is drawn here: the request is only counted on the item.
    if (Item* found = dg::find_item(dialog_id, item))
        ++found->redraw_count;
}

void DGSetFocus(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGSetFocus", dialog_id, {item});
    Dialog* dialog = dg::find_dialog(dialog_id);
    // The focus moves only to an item the dialog has; an unknown id leaves it where it was.
    if (dialog != nullptr && dg::find_item(*dialog, item) != nullptr)
        dialog->focus = item;
}

std::int16_t DGGetFocus(std::int16_t dialog_id)
{
    dg::trace("DGGetFocus", dialog_id, {});
    Dialog* dialog = dg::find_dialog(dialog_id);
    // 0 is the answer for a missing dialog and also for one whose focus has not been set.
    return dialog == nullptr ? 0 : dialog->focus;
}

void DGEnableMessage(std::int16_t dialog_id, std::int16_t item, std::int16_t message, bool flag)
{
    dg::trace("DGEnableMessage", dialog_id, {item, message, flag ? 1 : 0});
    // Flags are kept per item and message number, and the entry is created the first time it is
    // set.
    if (Item* found = dg::find_item(dialog_id, item))
        found->message_flags[message] = flag;
}

bool DGGetMessageFlag(std::int16_t dialog_id, std::int16_t item, std::int16_t message)
{
    dg::trace("DGGetMessageFlag", dialog_id, {item, message});
    Item* found = dg::find_item(dialog_id, item);
    if (found == nullptr)
        return false;
    // Looks the flag up with find, since the index operator would add an entry just by asking. A
    // message whose flag was never set reads as false.
    auto flag = found->message_flags.find(message);
    return flag != found->message_flags.end() && flag->second;
}

void DGGetMousePosition(std::int16_t dialog_id, DG_mouse_position* position)
{
    dg::trace("DGGetMousePosition", dialog_id, {});
    if (position == nullptr)
        return;
    // There is one mouse position for all dialogs, and it is read as client coordinates of
    // whichever dialog is asked about, with no conversion from the screen.
    const DG_mouse_position& mouse = dg::state().mouse;
    *position = DG_mouse_position{};
    // The record has been reset by now, so for an unknown dialog the caller gets default values
    // rather than leftovers.
    Dialog* dialog = dg::find_dialog(dialog_id);
    if (dialog == nullptr)
        return;
    position->dialog_id = dialog_id;
    position->h = mouse.h;
    position->v = mouse.v;
    position->modifiers = mouse.modifiers;
    // The last item drawn lies on top.
    for (auto it = dialog->items.rbegin(); it != dialog->items.rend(); ++it)
    {
        // Left and top belong to the item, right and bottom do not: an item from 10 to 30 covers
        // 10 to 29, so neighbours sharing an edge never both match. Disabled items are still
        // found.
        if (it->visible && mouse.h >= it->left && mouse.h < it->right && mouse.v >= it->top &&
            mouse.v < it->bottom)
        {
            // The search stops at the first match, so an item further down cannot replace the
            // topmost one. With no match, `item` keeps its default.
            position->item = it->id;
            break;
        }
    }
}
