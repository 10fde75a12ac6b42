// Pop-ups and push menus of a dialog: entries addressed by text, with a user value each.

#include "framework/base/text_convert.h"
#include "framework/ui/dialog.h"
#include "framework/ui/dialog_text.h"
#include "platform/gsroot/text.h"

namespace Archi_frame
{

std::int32_t Archi_dialog::get_popup_count(std::int16_t item) const
{
    return DGPopUpGetItemCount(dialog_id, item);
}

std::int32_t Archi_dialog::get_popup_selected(std::int16_t item) const
{
    return DGPopUpGetSelected(dialog_id, item);
}

void Archi_dialog::select_popup_item(std::int16_t item, std::int16_t entry)
{
    DGPopUpSelectItem(dialog_id, item, entry);
}

std::string Archi_dialog::get_popup_text(std::int16_t item, std::int16_t entry) const
{
    return read_dg_text([&](char* buffer, std::int32_t size)
                        { return DGPopUpGetItemText(dialog_id, item, entry, buffer, size); });
}

// Gives the low 32 bits of the entry's user value as a signed number: a stored -1 comes back as
// -1, but 4294967301 comes back as 5. Use get_popup_data for values that need all 64 bits.
std::int32_t Archi_dialog::get_popup_value(std::int16_t item, std::int16_t entry) const
{
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(DGPopUpGetItemUserData(dialog_id, item, entry) & 0xFFFFFFFF));
}

std::int64_t Archi_dialog::get_popup_data(std::int16_t item, std::int16_t entry) const
{
    return DGPopUpGetItemUserData(dialog_id, item, entry);
}

// Index -2 asks for the sorted place and -1 appends. The text and the value are set through the
// same index as the insertion; for -1 this works because the new entry is then the last one.
void Archi_dialog::add_popup_item(std::int16_t item, const std::string& text, std::int16_t index,
                                  std::int64_t value)
{
    if (index == -2)
        index = static_cast<std::int16_t>(popup_sorted_position(item, text));
    DGPopUpInsertItem(dialog_id, item, index);
    DGPopUpSetItemText(dialog_id, item, index, text.c_str());
    DGPopUpSetItemUserData(dialog_id, item, index, value);
}

// Returns the first entry that does not sort before the text, so equal texts end up behind the new
// one. With "Door" and "Window", "Roof" gives 2, and "Zone" gives -1, which add_popup_item uses to
// append. The entries must already be in order.
std::int32_t Archi_dialog::popup_sorted_position(std::int16_t item, const std::string& text) const
{
    const std::int32_t count = get_popup_count(item);
    for (std::int32_t entry = 1; entry <= count; ++entry)
    {
        const std::string entry_text = get_popup_text(item, static_cast<std::int16_t>(entry));
        if (CHCompareTexts(text.c_str(), entry_text.c_str(), 1, 0) < 1)
            return entry;
    }
    return -1;
}

// Matches the whole text without regard to case but does not trim it, unlike select_popup_text.
// Returns the first match counted from 1, or -1.
std::int32_t Archi_dialog::find_popup_text(std::int16_t item, const std::string& text) const
{
    const std::string wanted = to_lower(text);
    const std::int32_t count = get_popup_count(item);
    for (std::int32_t entry = 1; entry <= count; ++entry)
    {
        if (to_lower(get_popup_text(item, static_cast<std::int16_t>(entry))) == wanted)
            return entry;
    }
    return -1;
}

// Both texts go through the same trim before they are compared, and case counts. The first match
// is selected; otherwise the fallback is passed on unchanged, without a range check.
void Archi_dialog::select_popup_text(std::int16_t item, const std::string& text,
                                     std::int16_t fallback)
{
    const std::string wanted = trim(text, false);
    const std::int32_t count = get_popup_count(item);
    for (std::int32_t entry = 1; entry <= count; ++entry)
    {
        if (trim(get_popup_text(item, static_cast<std::int16_t>(entry)), false) == wanted)
        {
            select_popup_item(item, static_cast<std::int16_t>(entry));
            return;
        }
    }
    select_popup_item(item, fallback);
}

// Entry 0 empties the pop-up; another value deletes just that entry, with -1 meaning the last.
void Archi_dialog::delete_popup_items(std::int16_t item, std::int16_t entry)
{
    if (entry != 0)
    {
        DGPopUpDeleteItem(dialog_id, item, entry);
        return;
    }
    // One at a time from the bottom; a pop-up that keeps its count is left alone rather than
    // asked forever.
    for (std::int32_t count = get_popup_count(item); count > 0;)
    {
        DGPopUpDeleteItem(dialog_id, item, -1);
        const std::int32_t left = get_popup_count(item);
        // Progress is judged by the count alone: going from 3 to 2 continues, while staying at 3
        // ends the loop with the remaining entries in place.
        if (left >= count)
            break;
        count = left;
    }
}

void Archi_dialog::set_popup_icon(std::int16_t item, std::int16_t entry, std::int32_t icon)
{
    DGPopUpSetItemIconId(dialog_id, item, entry, icon);
}

// An entry outside 1 to the count is ignored and the selection stays as it was. An empty menu
// therefore ignores every call.
void Archi_dialog::select_push_menu(std::int16_t item, std::int16_t entry)
{
    if (entry >= 1 && entry <= DGPushMenuGetItemCount(dialog_id, item))
        DGPushMenuSelectItem(dialog_id, item, entry);
}

std::int32_t Archi_dialog::get_push_menu_selected(std::int16_t item) const
{
    return DGPushMenuGetSelected(dialog_id, item);
}

} // namespace Archi_frame
