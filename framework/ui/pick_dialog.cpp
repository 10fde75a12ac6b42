/*
 * Shows a selection's picks as rows of a list and writes the user's answer back into their chosen
 * flags. choose runs the dialog; on the way in, initialising appends the items, fills the rows and
 * selects those of picks already chosen, and item_clicked later sets the flags and answers an item
 * number. Row n stands for pick n - 1 throughout, so filling, preselecting and reading back must
 * keep the same order. The selection is held by reference and must outlive the dialog.
 */
#include "framework/ui/pick_dialog.h"

#include "framework/database/element.h"
#include "framework/database/select.h"
#include "platform/dg/dg_lists.h"

#include <algorithm>

namespace Archi_frame
{

namespace
{

constexpr std::int16_t width = 320;
constexpr std::int16_t height = 290;
constexpr std::int16_t size_type_client = 1;
// A list box of any subtype but 2 keeps several rows selected.
constexpr std::int16_t multiple_selection = 0;

} // namespace

Archi_pick_dialog::Archi_pick_dialog(Archi_select& selection)
    : Archi_dialog(0, false), selection(selection)
{
}

Archi_pick_dialog::~Archi_pick_dialog() = default;

std::string Archi_pick_dialog::name() const
{
    return "Pick Dialog";
}

bool Archi_pick_dialog::choose()
{
    // The same object can be run again, so a cancel from an earlier run must not remain.
    cancelled = false;
    run_modal();
    return !cancelled;
}

void Archi_pick_dialog::set_message(const std::string& text)
{
    // Kept even while no dialog exists; append_items puts it into the message item when the dialog
    // opens.
    message = text;
    if (is_created())
        set_item_text(message_item, message);
}

void Archi_pick_dialog::append_items()
{
    set_size(width, height, size_type_client);
    // Items are numbered in the order they are appended, so these five calls must stay in step
    // with the item constants 1 to 5.
    append_item(DG_item_button, 1, 0, 10, 255, 95, 24);
    append_item(DG_item_button, 1, 0, 112, 255, 95, 24);
    append_item(DG_item_button, 1, 0, 214, 255, 95, 24);
    append_item(DG_item_list_box, multiple_selection, 0, 10, 10, 300, 200);
    append_item(DG_item_static_text, 0, 0, 10, 220, 300, 28);
    set_item_text(choose_all_item, "Choose All");
    set_item_text(cancel_item, "Cancel");
    set_item_text(choose_item, "Choose Selected");
    set_item_text(message_item, message);
    for (std::int16_t item = choose_all_item; item <= message_item; ++item)
        show_item(item);
}

void Archi_pick_dialog::initialising(std::int64_t)
{
    cancelled = false;
    // The order matters: the list box must exist before rows go in, and the rows before any can be
    // selected.
    append_items();
    fill();
    set_up();
}

std::string Archi_pick_dialog::row_text(std::int32_t pick) const
{
    const Archi_pick* at = selection.at(pick);
    const Archi_element* element = at != nullptr ? at->get_element() : nullptr;
    if (element == nullptr)
        return "-";
    std::string type = element->type_name();
    // An element of type 6 and index 3 whose type has no name reads "Type 6 3".
    if (type.empty())
        type = "Type " + std::to_string(element->get_type());
    return type + " " + std::to_string(element->get_index());
}

void Archi_pick_dialog::fill()
{
    const std::int16_t dialog = get_id();
    // Item 0 stands for all rows, so filling again replaces the list instead of adding to it.
    DGListDeleteItem(dialog, list_item, 0);
    // A list box counts its rows in 16 bits: picks beyond that have no row and stay unchosen
    // when the rows are taken as the choice.
    const std::int32_t rows = std::min<std::int32_t>(selection.size(), 32767);
    for (std::int32_t pick = 0; pick < rows; ++pick)
    {
        const auto row = static_cast<std::int16_t>(pick + 1);
        DGListInsertItem(dialog, list_item, row);
        DGListSetTabItemText(dialog, list_item, row, 1, row_text(pick).c_str());
    }
}

void Archi_pick_dialog::set_up()
{
    const std::int16_t dialog = get_id();
    const std::int16_t rows = DGListGetItemCount(dialog, list_item);
    for (std::int16_t row = 1; row <= rows; ++row)
        if (const Archi_pick* pick = selection.at(row - 1); pick != nullptr && pick->is_chosen())
            DGListSelectItem(dialog, list_item, row);
}

void Archi_pick_dialog::take_rows_as_choice()
{
    const std::int16_t dialog = get_id();
    // Cleared first, so that only the picks of selected rows end up chosen.
    selection.set_all_chosen(false);
    // Each search starts one row after the last hit, and an answer of 0 or less ends the loop. Row
    // 32767 ends it too, since 32768 does not fit the 16-bit row.
    for (std::int16_t row = DGListGetSelected(dialog, list_item, 1); row > 0;
         row = row < 32767 ? DGListGetSelected(dialog, list_item, std::int16_t(row + 1)) : 0)
        if (Archi_pick* pick = selection.at(row - 1))
            pick->set_chosen(true);
}

std::int16_t Archi_pick_dialog::item_clicked(std::int16_t item, std::int64_t data)
{
    switch (item)
    {
    case choose_all_item:
        // Goes through the selection, not the rows, so picks beyond the last row are chosen as
        // well.
        selection.set_all_chosen(true);
        return item;
    case cancel_item:
        selection.set_all_chosen(false);
        cancelled = true;
        return item;
    case choose_item:
        take_rows_as_choice();
        return item;
    case DG_close_box:
        // Closing the window is no choice: it cancels as the Cancel button does.
        selection.set_all_chosen(false);
        cancelled = true;
        return cancel_item;
    default:
        return Archi_dialog::item_clicked(item, data);
    }
}

} // namespace Archi_frame
