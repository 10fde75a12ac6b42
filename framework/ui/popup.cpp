/*
 * Presents the entries of a pop-up item as the rows of a one-column control by passing calls on to
 * the dialog manager. No entry or selection is cached: the count and the selected entry are read
 * from the item when needed, so a row's validity follows the entries present at that moment.
 * Setting or selecting an invalid cell does nothing.
 */
#include "framework/ui/popup.h"

#include "framework/ui/dialog_text.h"
#include "platform/dg/dg.h"

namespace Archi_frame
{

Archi_popup::Archi_popup(std::int16_t dialog_id, std::int16_t item_id)
    : Archi_text_control(dialog_id, item_id, 1, 1)
{
}

void Archi_popup::create()
{
    DGAppendDialogItem(dialog_id, DG_item_popup, 0, 0, 0, 0, 0, 0);
}

bool Archi_popup::is_valid_cell(std::int16_t row, std::int16_t column) const
{
    return column == 1 && row >= 1 && row <= DGPopUpGetItemCount(dialog_id, item_id);
}

void Archi_popup::set_image(std::int32_t icon, std::int16_t row, std::int16_t column)
{
    if (is_valid_cell(row, column))
        DGPopUpSetItemIconId(dialog_id, item_id, row, icon);
}

void Archi_popup::set_text(const std::string& text, std::int16_t row, std::int16_t column)
{
    if (is_valid_cell(row, column))
        DGPopUpSetItemText(dialog_id, item_id, row, text.c_str());
}

void Archi_popup::get_image(std::int32_t& icon, std::int16_t row, std::int16_t) const
{
    // The row goes to the dialog manager untested, so callers check it with is_valid_cell first.
    icon = DGPopUpGetItemIconId(dialog_id, item_id, row);
}

void Archi_popup::get_text(std::string& text, std::int16_t row, std::int16_t column) const
{
    text.clear();
    if (!is_valid_cell(row, column))
        return;
    // However long the entry, all of it: a fixed buffer would cut it.
    text = read_dg_text([&](char* buffer, std::int32_t size)
                        { return DGPopUpGetItemText(dialog_id, item_id, row, buffer, size); });
}

bool Archi_popup::is_selected(std::int16_t row) const
{
    // The cell test keeps row 0 from counting as selected when the item's value is 0.
    return is_valid_cell(row, 1) && row == get_selected(1);
}

std::int32_t Archi_popup::get_selected(std::int16_t) const
{
    return DGGetItemValLong(dialog_id, item_id);
}

void Archi_popup::select(std::int16_t row)
{
    if (is_valid_cell(row, 1))
        DGSetItemValLong(dialog_id, item_id, row);
}

} // namespace Archi_frame
