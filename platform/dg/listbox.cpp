// List boxes: rows of cells laid out in tab fields, with a selection, a status, user data, a
// background colour and a style per row.

#include "platform/dg/list_models.h"

#include <iterator>

namespace
{

using dg::List_box_model;
using dg::List_box_row;
using dg::List_cell;

// Keeps the rows of a list box in a model that hangs on the dialog item and is made by the first
// call that needs it. A call looks the model up, resolves a 1-based row and field, and reads or
// changes the record found; a missing one is ignored by setters and answered with 0 or false by
// getters. Setters take -1 as the last row, while the row readers do not. The field count bounds
// both the cells and the dial items, so lowering it discards what lies beyond.
List_box_model* list_box(std::int16_t dialog_id, std::int16_t item)
{
    return dg::model_of<List_box_model>(dialog_id, item, DG_item_list_box);
}

// Subtype 2 is the one that holds a single selected row; other subtypes, and a missing item, count
// as taking several.
bool is_single(std::int16_t dialog_id, std::int16_t item)
{
    const dg::Item* found = dg::find_item(dialog_id, item);
    return found != nullptr && found->subtype == 2;
}

// The row a setter names (-1 the last); null when none.
List_box_row* row_at(List_box_model* model, std::int16_t row, bool bottom_ok)
{
    if (model == nullptr)
        return nullptr;
    // The pointer returned leads into the rows vector, so it must not be kept across an insert or
    // delete.
    const std::ptrdiff_t at = dg::position_of(row, model->rows.size(), bottom_ok);
    return at < 0 ? nullptr : &model->rows[static_cast<std::size_t>(at)];
}

// The setters' short form, with -1 accepted. Readers use the other overload and pass false.
List_box_row* row_at(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    return row_at(list_box(dialog_id, item), row, true);
}

// A list without tabs still has one field, where the resource's entry texts are kept. The cast
// fits because the tabs are sized from 16-bit counts.
std::int16_t field_count(const List_box_model& model)
{
    return model.tabs.empty() ? 1 : static_cast<std::int16_t>(model.tabs.size());
}

// A cell of an existing row and field; null when none.
List_cell* cell_at(std::int16_t dialog_id, std::int16_t item, std::int16_t row, std::int16_t field,
                   bool create)
{
    List_box_model* model = list_box(dialog_id, item);
    List_box_row* found = row_at(model, row, true);
    // The row test must come first: row_at also answers null for a missing model, so field_count
    // is not reached without one.
    if (found == nullptr || field < 1 || field > field_count(*model))
        return nullptr;
    auto cell = found->cells.find(field);
    if (cell == found->cells.end())
    {
        // Cells exist only once written. Readers pass create as false, so looking at an untouched
        // field adds nothing to the row.
        if (!create)
            return nullptr;
        cell = found->cells.emplace(field, List_cell{}).first;
    }
    return &cell->second;
}

// Needs a count of at least 1, which both callers check; a negative one would turn into a huge
// size. Going from 4 fields to 2 erases cells and dial items 3 and 4, and growing back to 4 does
// not restore them.
void set_field_count(List_box_model& model, std::int16_t count)
{
    model.tabs.resize(static_cast<std::size_t>(count));
    for (List_box_row& row : model.rows)
    {
        // erase returns the following iterator, so the loop has no step of its own; advancing an
        // erased one would be undefined.
        for (auto cell = row.cells.begin(); cell != row.cells.end();)
            cell = cell->first > count ? row.cells.erase(cell) : std::next(cell);
    }
    for (auto dial = model.dial_items.begin(); dial != model.dial_items.end();)
        dial = dial->first > count ? model.dial_items.erase(dial) : std::next(dial);
}

} // namespace

std::int16_t DGListGetItemWidth(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGListGetItemWidth", dialog_id, {item});
    if (list_box(dialog_id, item) == nullptr)
        return 0;
    const dg::Item* found = dg::find_item(dialog_id, item);
    // list_box has already shown that the item exists, so found is not null here. The width comes
    // from the current rectangle and follows later growth.
    return static_cast<std::int16_t>(found->right - found->left);
}

void DGListSetTabFieldCount(std::int16_t dialog_id, std::int16_t item, std::int16_t count)
{
    dg::trace("DGListSetTabFieldCount", dialog_id, {item, count});
    List_box_model* model = list_box(dialog_id, item);
    if (model != nullptr && count >= 1)
        set_field_count(*model, count);
}

std::int16_t DGListGetTabFieldCount(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGListGetTabFieldCount", dialog_id, {item});
    List_box_model* model = list_box(dialog_id, item);
    return model == nullptr ? 0 : field_count(*model);
}

void DGListSetTabData(std::int16_t dialog_id, std::int16_t item, std::int16_t count,
                      const DG_list_tab_data* tabs)
{
    dg::trace("DGListSetTabData", dialog_id, {item, count});
    List_box_model* model = list_box(dialog_id, item);
    if (model == nullptr || tabs == nullptr || count < 1)
        return;
    // This drops cells and dial items beyond the new count, which assign alone would leave behind.
    // assign then overwrites the tabs that the resize kept.
    set_field_count(*model, count);
    model->tabs.assign(tabs, tabs + count);
    // Counts accepted calls, not tabs; setting just the field count does not add to it.
    ++model->tab_data_applied;
}

std::int16_t DGListGetTabData(std::int16_t dialog_id, std::int16_t item, std::int16_t count,
                              DG_list_tab_data* tabs)
{
    dg::trace("DGListGetTabData", dialog_id, {item, count});
    List_box_model* model = list_box(dialog_id, item);
    if (model == nullptr || tabs == nullptr || count < 1)
        return 0;
    std::int16_t copied = 0;
    // Stops at the smaller of the caller's room and the stored tabs: room for 5 with 3 stored
    // copies 3. Before any tabs are set it copies none, although the field count reads 1.
    for (; copied < count && static_cast<std::size_t>(copied) < model->tabs.size(); ++copied)
        tabs[copied] = model->tabs[static_cast<std::size_t>(copied)];
    return copied;
}

// Reads the counter without a trace call, so asking leaves no entry among the traced calls.
std::int32_t DG_list_tab_data_count(std::int16_t dialog_id, std::int16_t item)
{
    List_box_model* model = list_box(dialog_id, item);
    return model == nullptr ? 0 : model->tab_data_applied;
}

void DGListSetDialItemOnTabField(std::int16_t dialog_id, std::int16_t item, std::int16_t tab_field,
                                 std::int16_t dial_item)
{
    dg::trace("DGListSetDialItemOnTabField", dialog_id, {item, tab_field, dial_item});
    List_box_model* model = list_box(dialog_id, item);
    if (model == nullptr || tab_field < 1 || tab_field > field_count(*model))
        return;
    // 0 removes the link, so a cleared field and one never set read back the same.
    if (dial_item == 0)
        model->dial_items.erase(tab_field);
    else
        model->dial_items[tab_field] = dial_item;
}

std::int16_t DGListGetDialItemOnTabField(std::int16_t dialog_id, std::int16_t item,
                                         std::int16_t tab_field)
{
    dg::trace("DGListGetDialItemOnTabField", dialog_id, {item, tab_field});
    List_box_model* model = list_box(dialog_id, item);
    if (model == nullptr)
        return 0;
    // The field needs no range check: entries beyond the count were erased when it shrank, and an
    // unknown field is simply not found.
    auto found = model->dial_items.find(tab_field);
    return found == model->dial_items.end() ? 0 : found->second;
}

std::int16_t DGListGetItemCount(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGListGetItemCount", dialog_id, {item});
    List_box_model* model = list_box(dialog_id, item);
    // insert_row refuses to go past 32767 rows, which keeps inserted rows within this 16-bit
    // count.
    return model == nullptr ? 0 : static_cast<std::int16_t>(model->rows.size());
}

bool DGListInsertItem(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    dg::trace("DGListInsertItem", dialog_id, {item, row});
    List_box_model* model = list_box(dialog_id, item);
    // A row that names none, including 0 and -1, appends instead of failing. False means there is
    // no such list box or it is full.
    return model != nullptr && dg::insert_row(model->rows, row);
}

void DGListDeleteItem(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    dg::trace("DGListDeleteItem", dialog_id, {item, row});
    // Later rows move up: after deleting row 2, the former row 3 answers to 2. Delete several by
    // number from the bottom upwards.
    if (List_box_model* model = list_box(dialog_id, item))
        dg::delete_row(model->rows, row);
}

void DGListSetTabItemText(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                          std::int16_t field, const char* text)
{
    dg::trace("DGListSetTabItemText", dialog_id, {item, row, field});
    // Writing creates the cell if needed, and a null text is stored as an empty one.
    if (List_cell* cell = cell_at(dialog_id, item, row, field, true))
        cell->text = text == nullptr ? "" : text;
}

std::int32_t DGListGetTabItemText(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                                  std::int16_t field, char* buffer, std::int32_t size)
{
    dg::trace("DGListGetTabItemText", dialog_id, {item, row, field, size});
    static const std::string empty;
    List_box_model* model = list_box(dialog_id, item);
    // -1 is refused here, before cell_at below, which would take it as the last row.
    List_box_row* found = row_at(model, row, false);
    // A missing row or field goes down the null path and returns 0, while a valid field that was
    // never written reads as an empty text.
    if (found == nullptr || field < 1 || field > field_count(*model))
        return dg::read_text(nullptr, buffer, size);
    const List_cell* cell = cell_at(dialog_id, item, row, field, false);
    return dg::read_text(cell == nullptr ? &empty : &cell->text, buffer, size);
}

void DGListSetTabItemIconId(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                            std::int16_t field, std::int32_t icon)
{
    dg::trace("DGListSetTabItemIconId", dialog_id, {item, row, field, icon});
    if (List_cell* cell = cell_at(dialog_id, item, row, field, true))
        cell->icon = icon;
}

std::int32_t DGListGetTabItemIconId(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                                    std::int16_t field)
{
    dg::trace("DGListGetTabItemIconId", dialog_id, {item, row, field});
    // cell_at takes -1 as the last row, so a reader has to turn rows below 1 away first.
    const List_cell* cell = row < 1 ? nullptr : cell_at(dialog_id, item, row, field, false);
    return cell == nullptr ? 0 : cell->icon;
}

std::int16_t DGListGetSelected(std::int16_t dialog_id, std::int16_t item, std::int16_t start)
{
    dg::trace("DGListGetSelected", dialog_id, {item, start});
    List_box_model* model = list_box(dialog_id, item);
    // Passing the last answer plus 1 walks the selection: with rows 2 and 5 selected, starts 1, 3
    // and 6 give 2, 5 and 0.
    return model == nullptr ? 0 : dg::first_selected(model->rows, start);
}

void DGListSelectItem(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    dg::trace("DGListSelectItem", dialog_id, {item, row});
    // The row is resolved before the others are deselected, so a bad number leaves a single
    // selection as it was.
    if (List_box_model* model = list_box(dialog_id, item))
        dg::select_row(model->rows, row, !is_single(dialog_id, item));
}

void DGListDeselectItem(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    dg::trace("DGListDeselectItem", dialog_id, {item, row});
    if (List_box_model* model = list_box(dialog_id, item))
        dg::deselect_row(model->rows, row);
}

std::int16_t DGListGetSelCount(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGListGetSelCount", dialog_id, {item});
    List_box_model* model = list_box(dialog_id, item);
    // Counted from the row flags at each call, so deleting a selected row needs no bookkeeping.
    return model == nullptr ? 0 : dg::selected_count(model->rows);
}

void DGListSetItemStatus(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                         std::int16_t status)
{
    dg::trace("DGListSetItemStatus", dialog_id, {item, row, status});
    if (List_box_row* found = row_at(dialog_id, item, row))
        found->status = status;
}

std::int16_t DGListGetItemStatus(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    dg::trace("DGListGetItemStatus", dialog_id, {item, row});
    // The setter accepts -1 but this reader answers 0 for it.
    List_box_row* found = row_at(list_box(dialog_id, item), row, false);
    return found == nullptr ? 0 : found->status;
}

void DGListSetItemUserData(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                           DGUserData value)
{
    dg::trace("DGListSetItemUserData", dialog_id, {item, row});
    if (List_box_row* found = row_at(dialog_id, item, row))
        found->user_data = value;
}

DGUserData DGListGetItemUserData(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    dg::trace("DGListGetItemUserData", dialog_id, {item, row});
    List_box_row* found = row_at(list_box(dialog_id, item), row, false);
    // A new row also holds 0, so this answer does not prove that the row is missing.
    return found == nullptr ? 0 : found->user_data;
}

void DGListSetItemBackgroundColor(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                                  std::uint16_t red, std::uint16_t green, std::uint16_t blue)
{
    dg::trace("DGListSetItemBackgroundColor", dialog_id, {item, row, red, green, blue});
    // The leading true marks the colour as set, which lets black (0, 0, 0) be told from no colour.
    if (List_box_row* found = row_at(dialog_id, item, row))
        found->background = dg::Colour{true, red, green, blue};
}

bool DGListGetItemBackgroundColor(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                                  std::uint16_t* red, std::uint16_t* green, std::uint16_t* blue)
{
    dg::trace("DGListGetItemBackgroundColor", dialog_id, {item, row});
    List_box_row* found = row_at(list_box(dialog_id, item), row, false);
    // On false the outputs keep their old values, so the caller must check the result before using
    // them.
    if (found == nullptr || !found->background.set)
        return false;
    if (red != nullptr)
        *red = found->background.red;
    if (green != nullptr)
        *green = found->background.green;
    if (blue != nullptr)
        *blue = found->background.blue;
    return true;
}

void DGListSetItemStyle(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                        std::int16_t style)
{
    dg::trace("DGListSetItemStyle", dialog_id, {item, row, style});
    if (List_box_row* found = row_at(dialog_id, item, row))
        found->style = style;
}

std::int16_t DGListGetItemStyle(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    dg::trace("DGListGetItemStyle", dialog_id, {item, row});
    List_box_row* found = row_at(list_box(dialog_id, item), row, false);
    return found == nullptr ? 0 : found->style;
}

void DGListDisableDraw(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGListDisableDraw", dialog_id, {item});
    // A count, not a flag: two disables and one enable leave it at 1.
    if (List_box_model* model = list_box(dialog_id, item))
        ++model->draw_disabled;
}

void DGListEnableDraw(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGListEnableDraw", dialog_id, {item});
    List_box_model* model = list_box(dialog_id, item);
    // A surplus enable is ignored; a count of -1 would swallow the next disable.
    if (model != nullptr && model->draw_disabled > 0)
        --model->draw_disabled;
}
