// List views: rows with texts, user data, images, styles, colours and a selection.

#include "platform/dg/list_models.h"

namespace
{

using dg::List_view_model;
using dg::List_view_row;

// Keeps a list view's rows in a model on the dialog item, created at first use from the resource's
// entries. Two lookups divide the work: row_at serves the setters and takes -1 as the last row,
// while read_row_at serves the readers and takes -1 as the first selected row, so writing to -1
// and reading it back can touch different rows. Each row holds one image record whose form tells
// how its value is meant. The image strip and the row size belong to the list as a whole.
List_view_model* list_view(std::int16_t dialog_id, std::int16_t item)
{
    return dg::model_of<List_view_model>(dialog_id, item, DG_item_list_view);
}

// Only subtype 1 takes several selected rows. An unlisted subtype therefore counts as single here,
// while for a list box it would count as multiple.
bool is_multiple(std::int16_t dialog_id, std::int16_t item)
{
    const dg::Item* found = dg::find_item(dialog_id, item);
    return found != nullptr && found->subtype == 1;
}

// The row a setter names (-1 the last); null when none.
List_view_row* row_at(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    List_view_model* model = list_view(dialog_id, item);
    if (model == nullptr)
        return nullptr;
    // The address is good until the next insert or delete, which can move the rows; the callers
    // use it at once.
    const std::ptrdiff_t at = dg::position_of(row, model->rows.size(), true);
    return at < 0 ? nullptr : &model->rows[static_cast<std::size_t>(at)];
}

// The row a reader names (-1 the first selected); null when none.
List_view_row* read_row_at(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    List_view_model* model = list_view(dialog_id, item);
    if (model == nullptr)
        return nullptr;
    // This must come before position_of, which would answer none for -1. With rows 2 and 3
    // selected it reads row 2; with no selection the result is the same null as for a missing row.
    if (row == DG_selected)
    {
        for (List_view_row& candidate : model->rows)
        {
            if (candidate.selected)
                return &candidate;
        }
        return nullptr;
    }
    const std::ptrdiff_t at = dg::position_of(row, model->rows.size(), false);
    return at < 0 ? nullptr : &model->rows[static_cast<std::size_t>(at)];
}

void set_image(std::int16_t dialog_id, std::int16_t item, std::int16_t row, DG_row_image_form form,
               std::int16_t type, DGUserData value)
{
    // The whole record is replaced, so a row has one form at a time: giving it an image id drops
    // an earlier picture value. The four row image setters all end here.
    if (List_view_row* found = row_at(dialog_id, item, row))
        found->image = DG_row_image{form, type, value};
}

} // namespace

std::int16_t DGListViewGetItemCount(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGListViewGetItemCount", dialog_id, {item});
    List_view_model* model = list_view(dialog_id, item);
    // Even as the first call on an item this includes the resource's entries, because the lookup
    // seeds the model before the size is read.
    return model == nullptr ? 0 : static_cast<std::int16_t>(model->rows.size());
}

void DGListViewDisableDraw(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGListViewDisableDraw", dialog_id, {item});
    // Disables nest, and each needs its own enable.
    if (List_view_model* model = list_view(dialog_id, item))
        ++model->draw_disabled;
}

void DGListViewEnableDraw(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGListViewEnableDraw", dialog_id, {item});
    List_view_model* model = list_view(dialog_id, item);
    // The test keeps the count from going below 0, where a later disable would only bring it back
    // to 0.
    if (model != nullptr && model->draw_disabled > 0)
        --model->draw_disabled;
}

bool DGListViewInsertItem(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    dg::trace("DGListViewInsertItem", dialog_id, {item, row});
    List_view_model* model = list_view(dialog_id, item);
    // In a list of 3, row 2 puts the blank row between rows 1 and 2, while 0, -1 or 4 adds it as
    // row 4.
    return model != nullptr && dg::insert_row(model->rows, row);
}

void DGListViewDeleteItem(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    dg::trace("DGListViewDeleteItem", dialog_id, {item, row});
    // DG_all_rows empties the rows but leaves the image strip and the row size in place.
    if (List_view_model* model = list_view(dialog_id, item))
        dg::delete_row(model->rows, row);
}

void DGListViewSetItemText(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                           const char* text)
{
    dg::trace("DGListViewSetItemText", dialog_id, {item, row});
    // A null text clears the row's text, since a std::string cannot be assigned from a null
    // pointer.
    if (List_view_row* found = row_at(dialog_id, item, row))
        found->text = text == nullptr ? "" : text;
}

std::int32_t DGListViewGetItemText(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                                   char* buffer, std::int32_t size)
{
    dg::trace("DGListViewGetItemText", dialog_id, {item, row, size});
    List_view_row* found = read_row_at(dialog_id, item, row);
    // A missing row is passed on as null, so read_text empties the buffer and returns 0.
    return dg::read_text(found == nullptr ? nullptr : &found->text, buffer, size);
}

std::int16_t DGListViewGetSelected(std::int16_t dialog_id, std::int16_t item, std::int16_t start)
{
    dg::trace("DGListViewGetSelected", dialog_id, {item, start});
    List_view_model* model = list_view(dialog_id, item);
    // The search includes the start row, so a caller looking for the next one must pass the last
    // answer plus 1.
    return model == nullptr ? 0 : dg::first_selected(model->rows, start);
}

void DGListViewSelectItem(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    dg::trace("DGListViewSelectItem", dialog_id, {item, row});
    // With a single selection DG_all_rows changes nothing, and another valid row replaces the one
    // selected before.
    if (List_view_model* model = list_view(dialog_id, item))
        dg::select_row(model->rows, row, is_multiple(dialog_id, item));
}

void DGListViewDeselectItem(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    dg::trace("DGListViewDeselectItem", dialog_id, {item, row});
    // -1 means the last row here, not the selected one as it does in the readers.
    if (List_view_model* model = list_view(dialog_id, item))
        dg::deselect_row(model->rows, row);
}

std::int16_t DGListViewGetSelCount(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGListViewGetSelCount", dialog_id, {item});
    List_view_model* model = list_view(dialog_id, item);
    return model == nullptr ? 0 : dg::selected_count(model->rows);
}

void DGListViewSetItemUserData(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                               DGUserData value)
{
    dg::trace("DGListViewSetItemUserData", dialog_id, {item, row});
    if (List_view_row* found = row_at(dialog_id, item, row))
        found->user_data = value;
}

DGUserData DGListViewGetItemUserData(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    dg::trace("DGListViewGetItemUserData", dialog_id, {item, row});
    // With -1 this gives the first selected row's data without a separate search for its number.
    List_view_row* found = read_row_at(dialog_id, item, row);
    return found == nullptr ? 0 : found->user_data;
}

void DGListViewSetImage(std::int16_t dialog_id, std::int16_t item, std::int16_t type,
                        DGUserData value, std::int16_t image_count, std::int16_t row_count)
{
    dg::trace("DGListViewSetImage", dialog_id, {item, type, image_count, row_count});
    if (List_view_model* model = list_view(dialog_id, item))
    {
        // The strip is stored once for the list. Replacing it leaves the rows' strip indexes as
        // they are, so they then refer to the new strip.
        model->strip_type = type;
        model->strip_value = value;
        model->strip_image_count = image_count;
        model->strip_row_count = row_count;
    }
}

DGUserData DGListViewGetImage(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGListViewGetImage", dialog_id, {item});
    List_view_model* model = list_view(dialog_id, item);
    return model == nullptr ? 0 : model->strip_value;
}

void DGListViewGetImageLayout(std::int16_t dialog_id, std::int16_t item, std::int16_t* image_count,
                              std::int16_t* row_count)
{
    dg::trace("DGListViewGetImageLayout", dialog_id, {item});
    List_view_model* model = list_view(dialog_id, item);
    // Without a list view the outputs are set to 0, unlike the colour getter, which leaves them
    // alone.
    if (image_count != nullptr)
        *image_count = model == nullptr ? 0 : model->strip_image_count;
    if (row_count != nullptr)
        *row_count = model == nullptr ? 0 : model->strip_row_count;
}

void DGListViewSetItemImage(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                            std::int16_t type, DGUserData value)
{
    dg::trace("DGListViewSetItemImage", dialog_id, {item, row, type});
    set_image(dialog_id, item, row, DG_row_image_form::picture, type, value);
}

void DGListViewSetItemImageId(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                              std::int16_t type, std::int16_t image_id)
{
    dg::trace("DGListViewSetItemImageId", dialog_id, {item, row, type, image_id});
    set_image(dialog_id, item, row, DG_row_image_form::image_id, type, image_id);
}

void DGListViewSetItemImageIndex(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                                 std::int16_t index)
{
    dg::trace("DGListViewSetItemImageIndex", dialog_id, {item, row, index});
    // The index is stored without reading the strip, so the strip may be set before or after. No
    // type is given, so it is stored as 0.
    set_image(dialog_id, item, row, DG_row_image_form::strip_index, 0, index);
}

void DGListViewSetItemOwnerDrawFlag(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    dg::trace("DGListViewSetItemOwnerDrawFlag", dialog_id, {item, row});
    // This replaces an image set earlier; both row image getters then answer 0.
    set_image(dialog_id, item, row, DG_row_image_form::owner_drawn, 0, 0);
}

std::int16_t DGListViewGetItemImageId(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    dg::trace("DGListViewGetItemImageId", dialog_id, {item, row});
    List_view_row* found = read_row_at(dialog_id, item, row);
    // Ids and strip indexes share this getter, as both were stored from 16-bit numbers and survive
    // the cast back. A picture's value could be cut short by it, so that form gives 0.
    if (found == nullptr || (found->image.form != DG_row_image_form::image_id &&
                             found->image.form != DG_row_image_form::strip_index))
        return 0;
    return static_cast<std::int16_t>(found->image.value);
}

DGUserData DGListViewGetItemImage(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    dg::trace("DGListViewGetItemImage", dialog_id, {item, row});
    List_view_row* found = read_row_at(dialog_id, item, row);
    // An id or index is not handed out as a picture; those forms read as 0.
    if (found == nullptr || found->image.form != DG_row_image_form::picture)
        return 0;
    return found->image.value;
}

// Gives the record with its form, so a caller can tell an id from a strip index, which the plain
// getter does not. A null image just tests whether the row exists.
bool DG_list_view_row_image(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                            DG_row_image* image)
{
    List_view_row* found = read_row_at(dialog_id, item, row);
    if (found == nullptr)
        return false;
    if (image != nullptr)
        *image = found->image;
    return true;
}

void DGListViewSetItemStyle(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                            std::int16_t style)
{
    dg::trace("DGListViewSetItemStyle", dialog_id, {item, row, style});
    if (List_view_row* found = row_at(dialog_id, item, row))
        found->style = style;
}

std::int16_t DGListViewGetItemStyle(std::int16_t dialog_id, std::int16_t item, std::int16_t row)
{
    dg::trace("DGListViewGetItemStyle", dialog_id, {item, row});
    List_view_row* found = read_row_at(dialog_id, item, row);
    // 0 can be a stored style as well as the answer for no row.
    return found == nullptr ? 0 : found->style;
}

void DGListViewSetItemColor(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                            std::uint16_t red, std::uint16_t green, std::uint16_t blue)
{
    dg::trace("DGListViewSetItemColor", dialog_id, {item, row, red, green, blue});
    // The set flag goes in with the three parts, and nothing here clears it again, so the row
    // keeps a colour until it is deleted.
    if (List_view_row* found = row_at(dialog_id, item, row))
        found->colour = dg::Colour{true, red, green, blue};
}

bool DGListViewGetItemColor(std::int16_t dialog_id, std::int16_t item, std::int16_t row,
                            std::uint16_t* red, std::uint16_t* green, std::uint16_t* blue)
{
    dg::trace("DGListViewGetItemColor", dialog_id, {item, row});
    List_view_row* found = read_row_at(dialog_id, item, row);
    // False covers both a missing row and one never coloured, and the outputs are not written.
    if (found == nullptr || !found->colour.set)
        return false;
    if (red != nullptr)
        *red = found->colour.red;
    if (green != nullptr)
        *green = found->colour.green;
    if (blue != nullptr)
        *blue = found->colour.blue;
    return true;
}

void DGListViewSetItemSize(std::int16_t dialog_id, std::int16_t item, std::int16_t width,
                           std::int16_t height)
{
    dg::trace("DGListViewSetItemSize", dialog_id, {item, width, height});
    if (List_view_model* model = list_view(dialog_id, item))
    {
        // Replaces the seeded size, which was the item's width at first use and a height of 16.
        // The row width is a copy, so growing the item later does not change it.
        model->row_width = width;
        model->row_height = height;
    }
}

void DGListViewGetItemSize(std::int16_t dialog_id, std::int16_t item, std::int16_t* width,
                           std::int16_t* height)
{
    dg::trace("DGListViewGetItemSize", dialog_id, {item});
    List_view_model* model = list_view(dialog_id, item);
    // Either output may be null, for a caller that wants just one of the two.
    if (width != nullptr)
        *width = model == nullptr ? 0 : model->row_width;
    if (height != nullptr)
        *height = model == nullptr ? 0 : model->row_height;
}
