// Pop-ups and push menus: entries with texts, 64-bit user data and icons; the selected entry is
// the item's value.

#include "platform/dg/list_models.h"

#include <cmath>

namespace
{

using dg::Popup_entry;
using dg::Popup_model;

struct Popup
{
    // Both pointers stay null when the lookup fails. The accessors below dereference them
    // unchecked, so callers test the Popup as a bool before using it.
    dg::Item* item = nullptr;
    Popup_model* model = nullptr;

    explicit operator bool() const { return model != nullptr; }

    // The 1-based number of the selected entry, rounded from the item's double: 2.6 gives 3. It
    // may still exceed count(), as only the 16-bit range is checked here.
    std::int16_t selected() const
    {
        const double value = item->value;
        // NaN needs its own test because both comparisons are false for it. The range is checked
        // before rounding so that the cast cannot change the number; 40000 reads as 0, no
        // selection.
        if (std::isnan(value) || value < -32768.0 || value > 32767.0)
            return 0;
        return static_cast<std::int16_t>(std::lround(value));
    }
    // Stores the number without a range check, so callers must pass 0 or a number from 1 to
    // count().
    void select(std::ptrdiff_t entry) { item->value = static_cast<double>(entry); }
    std::size_t count() const { return model->entries.size(); }
};

// Resolves the item once for each call. The push menu functions use this same lookup, with the
// same DG_item_popup type.
Popup popup(std::int16_t dialog_id, std::int16_t item)
{
    Popup found;
    found.model = dg::model_of<Popup_model>(dialog_id, item, DG_item_popup);
    if (found.model != nullptr)
        found.item = dg::find_item(dialog_id, item);
    return found;
}

// The entry a setter names (-1 the last); null when none.
Popup_entry* entry_at(Popup& p, std::int16_t entry)
{
    // The result is a zero-based index, negative when nothing matches, so the sign must be tested
    // before the cast to size_t. The returned pointer refers into entries and must not be kept
    // across an insertion or removal.
    const std::ptrdiff_t at = dg::position_of(entry, p.count(), true);
    return at < 0 ? nullptr : &p.model->entries[static_cast<std::size_t>(at)];
}

// The entry a reader names (-1 the selected one); null when none.
Popup_entry* read_entry_at(Popup& p, std::int16_t entry)
{
    // DG_selected is replaced before the position is resolved, so a reader given -1 gets the
    // selected entry where a setter would get the last one.
    const std::int16_t wanted = entry == DG_selected ? p.selected() : entry;
    const std::ptrdiff_t at = dg::position_of(wanted, p.count(), false);
    return at < 0 ? nullptr : &p.model->entries[static_cast<std::size_t>(at)];
}

// Removes the entry at a zero-based index that must be valid, then repairs the selection, which is
// held as a number and does not follow its entry by itself.
void delete_at(Popup& p, std::size_t at)
{
    p.model->entries.erase(p.model->entries.begin() + static_cast<std::ptrdiff_t>(at));
    const std::int16_t selected = p.selected();
    const auto deleted = static_cast<std::int16_t>(at + 1);
    // With 5 entries and 4 selected, deleting entry 2 moves the selection to 3, the same entry.
    // Deleting the selected entry keeps the number, so its successor becomes selected; if it was
    // the last of 3, the selection drops to 2.
    if (p.count() == 0)
        p.select(0);
    else if (selected > deleted)
        p.select(selected - 1);
    else if (selected == deleted && static_cast<std::size_t>(selected) > p.count())
        p.select(static_cast<std::ptrdiff_t>(p.count()));
}

} // namespace

std::int16_t DGPopUpGetItemCount(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGPopUpGetItemCount", dialog_id, {item});
    Popup p = popup(dialog_id, item);
    return p ? static_cast<std::int16_t>(p.count()) : 0;
}

std::int16_t DGPopUpGetSelected(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGPopUpGetSelected", dialog_id, {item});
    Popup p = popup(dialog_id, item);
    return p ? p.selected() : 0;
}

void DGPopUpSelectItem(std::int16_t dialog_id, std::int16_t item, std::int16_t entry)
{
    dg::trace("DGPopUpSelectItem", dialog_id, {item, entry});
    Popup p = popup(dialog_id, item);
    // An entry outside 1..count leaves the selection as it was. The lower test is needed because 0
    // would pass the upper one.
    if (p && entry >= 1 && static_cast<std::size_t>(entry) <= p.count())
        p.select(entry);
}

std::int32_t DGPopUpGetItemText(std::int16_t dialog_id, std::int16_t item, std::int16_t entry,
                                char* buffer, std::int32_t size)
{
    dg::trace("DGPopUpGetItemText", dialog_id, {item, entry, size});
    Popup p = popup(dialog_id, item);
    Popup_entry* found = p ? read_entry_at(p, entry) : nullptr;
    return dg::read_text(found == nullptr ? nullptr : &found->text, buffer, size);
}

void DGPopUpSetItemText(std::int16_t dialog_id, std::int16_t item, std::int16_t entry,
                        const char* text)
{
    dg::trace("DGPopUpSetItemText", dialog_id, {item, entry});
    Popup p = popup(dialog_id, item);
    // A null text is stored as an empty string, since a std::string must not be assigned from a
    // null pointer.
    if (Popup_entry* found = p ? entry_at(p, entry) : nullptr)
        found->text = text == nullptr ? "" : text;
}

void DGPopUpSetItemUserData(std::int16_t dialog_id, std::int16_t item, std::int16_t entry,
                            std::int64_t value)
{
    dg::trace("DGPopUpSetItemUserData", dialog_id, {item, entry, value});
    Popup p = popup(dialog_id, item);
    if (Popup_entry* found = p ? entry_at(p, entry) : nullptr)
        found->user_data = value;
}

std::int64_t DGPopUpGetItemUserData(std::int16_t dialog_id, std::int16_t item, std::int16_t entry)
{
    dg::trace("DGPopUpGetItemUserData", dialog_id, {item, entry});
    Popup p = popup(dialog_id, item);
    Popup_entry* found = p ? read_entry_at(p, entry) : nullptr;
    // A missing entry also reads as 0, so the caller cannot tell it from stored user data of 0.
    return found == nullptr ? 0 : found->user_data;
}

bool DGPopUpInsertItem(std::int16_t dialog_id, std::int16_t item, std::int16_t entry)
{
    dg::trace("DGPopUpInsertItem", dialog_id, {item, entry});
    Popup p = popup(dialog_id, item);
    // Entry numbers and counts are 16-bit, so the list stops growing at 32767 entries.
    if (!p || p.count() >= 32767)
        return false;
    const std::ptrdiff_t at = dg::position_of(entry, p.count(), false);
    // Taken before the insertion, because both corrections below compare against the old
    // selection.
    const std::int16_t selected = p.selected();
    // An entry number that matches no existing position appends the new entry at the end.
    if (at < 0)
    {
        p.model->entries.emplace_back();
    }
    else
    {
        p.model->entries.insert(p.model->entries.begin() + at, Popup_entry{});
        // An insertion at or before the selected entry pushes it down by one: with 2 selected,
        // inserting at entry 2 (index 1) makes the selection 3.
        if (selected >= at + 1)
            p.select(selected + 1);
    }
    // A list without a valid selection gets its first entry selected, so the first insertion into
    // an empty pop-up changes the value from 0 to 1.
    if (selected < 1 || static_cast<std::size_t>(selected) > p.count())
        p.select(1);
    return true;
}

void DGPopUpDeleteItem(std::int16_t dialog_id, std::int16_t item, std::int16_t entry)
{
    dg::trace("DGPopUpDeleteItem", dialog_id, {item, entry});
    Popup p = popup(dialog_id, item);
    if (!p)
        return;
    // Handled before the position is resolved, since DG_all_rows is a command here and not an
    // entry number.
    if (entry == DG_all_rows)
    {
        p.model->entries.clear();
        p.select(0);
        return;
    }
    // Resolved as for the setters, so -1 deletes the last entry.
    const std::ptrdiff_t at = dg::position_of(entry, p.count(), true);
    if (at >= 0)
        delete_at(p, static_cast<std::size_t>(at));
}

void DGPopUpSetItemIconId(std::int16_t dialog_id, std::int16_t item, std::int16_t entry,
                          std::int32_t icon)
{
    dg::trace("DGPopUpSetItemIconId", dialog_id, {item, entry, icon});
    Popup p = popup(dialog_id, item);
    if (Popup_entry* found = p ? entry_at(p, entry) : nullptr)
        found->icon = icon;
}

std::int32_t DGPopUpGetItemIconId(std::int16_t dialog_id, std::int16_t item, std::int16_t entry)
{
    dg::trace("DGPopUpGetItemIconId", dialog_id, {item, entry});
    Popup p = popup(dialog_id, item);
    Popup_entry* found = p ? read_entry_at(p, entry) : nullptr;
    return found == nullptr ? 0 : found->icon;
}

std::int16_t DGPushMenuGetItemCount(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGPushMenuGetItemCount", dialog_id, {item});
    Popup p = popup(dialog_id, item);
    return p ? static_cast<std::int16_t>(p.count()) : 0;
}

void DGPushMenuSelectItem(std::int16_t dialog_id, std::int16_t item, std::int16_t entry)
{
    dg::trace("DGPushMenuSelectItem", dialog_id, {item, entry});
    Popup p = popup(dialog_id, item);
    // The same rule as for pop-ups: a number outside 1..count is ignored and the old selection
    // stays.
    if (p && entry >= 1 && static_cast<std::size_t>(entry) <= p.count())
        p.select(entry);
}

std::int16_t DGPushMenuGetSelected(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGPushMenuGetSelected", dialog_id, {item});
    Popup p = popup(dialog_id, item);
    return p ? p.selected() : 0;
}
