// Item rectangles, moving and growing, images and items appended at run time.

#include "platform/dg/dialog_state.h"

#include <algorithm>

namespace
{

using dg::Dialog;
using dg::Item;

// Looks an item up by dialog and item number, then reads or edits its stored rectangle, image id
// or picture in place. When the item does not exist, setters do nothing and getters answer zero,
// null or false. The three move and grow calls feed one helper, with zeros for the parts they
// leave alone, so clamping is settled in one place. The begin and end calls keep a nesting counter
// on the dialog, while the moves here take effect at once. Appending builds a template under a
// fresh number and hands it to the dialog manager.
std::int16_t clamp16(std::int32_t value)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, -32768, 32767));
}

// A rectangle never turns inside out: a growth below zero size stops at zero.
void move_grow(Item& item, std::int32_t dh, std::int32_t dv, std::int32_t dw, std::int32_t dd)
{
    // The new left and top are stored first because they are the floor for right and bottom below.
    // With left 10, right 50, dh 5 and dw -60, left becomes 15 and right would be -5, so it stops
    // at 15.
    item.left = clamp16(item.left + dh);
    item.top = clamp16(item.top + dv);
    item.right = clamp16(std::max<std::int32_t>(item.right + dh + dw, item.left));
    item.bottom = clamp16(std::max<std::int32_t>(item.bottom + dv + dd, item.top));
}

// A plain range check: each number between the two constants passes.
bool known_type(std::int16_t type)
{
    return type >= DG_item_button && type <= DG_item_length_edit;
}

} // namespace

bool DGGetItemRect(std::int16_t dialog_id, std::int16_t item, std::int16_t* left, std::int16_t* top,
                   std::int16_t* right, std::int16_t* bottom)
{
    dg::trace("DGGetItemRect", dialog_id, {item});
    Item* found = dg::find_item(dialog_id, item);
    // Zeros stand in for a missing item, so each non-null output gets a defined value even when
    // the result is false.
    const std::int16_t edges[4] = {
        found ? found->left : std::int16_t(0), found ? found->top : std::int16_t(0),
        found ? found->right : std::int16_t(0), found ? found->bottom : std::int16_t(0)};
    std::int16_t* out[4] = {left, top, right, bottom};
    for (int k = 0; k < 4; ++k)
    {
        if (out[k] != nullptr)
            *out[k] = edges[k];
    }
    return found != nullptr;
}

void DGMoveItem(std::int16_t dialog_id, std::int16_t item, std::int16_t dh, std::int16_t dv)
{
    dg::trace("DGMoveItem", dialog_id, {item, dh, dv});
    if (Item* found = dg::find_item(dialog_id, item))
        move_grow(*found, dh, dv, 0, 0);
}

void DGGrowItem(std::int16_t dialog_id, std::int16_t item, std::int16_t dwidth,
                std::int16_t dheight)
{
    dg::trace("DGGrowItem", dialog_id, {item, dwidth, dheight});
    if (Item* found = dg::find_item(dialog_id, item))
        move_grow(*found, 0, 0, dwidth, dheight);
}

void DGMoveGrowItem(std::int16_t dialog_id, std::int16_t item, std::int16_t dh, std::int16_t dv,
                    std::int16_t dwidth, std::int16_t dheight)
{
    dg::trace("DGMoveGrowItem", dialog_id, {item, dh, dv, dwidth, dheight});
    if (Item* found = dg::find_item(dialog_id, item))
        move_grow(*found, dh, dv, dwidth, dheight);
}

void DGBeginMoveGrowItems(std::int16_t dialog_id)
{
    dg::trace("DGBeginMoveGrowItems", dialog_id, {});
    if (Dialog* dialog = dg::find_dialog(dialog_id))
        ++dialog->move_grow_depth;
}

void DGEndMoveGrowItems(std::int16_t dialog_id)
{
    dg::trace("DGEndMoveGrowItems", dialog_id, {});
    Dialog* dialog = dg::find_dialog(dialog_id);
    // A surplus end leaves the counter at 0 instead of taking it negative.
    if (dialog != nullptr && dialog->move_grow_depth > 0)
        --dialog->move_grow_depth;
}

void DGSetItemImageId(std::int16_t dialog_id, std::int16_t item, std::int32_t image_id)
{
    dg::trace("DGSetItemImageId", dialog_id, {item, image_id});
    if (Item* found = dg::find_item(dialog_id, item))
        found->image_id = image_id;
}

std::int32_t DGGetItemImageId(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGGetItemImageId", dialog_id, {item});
    Item* found = dg::find_item(dialog_id, item);
    return found == nullptr ? 0 : found->image_id;
}

void DGSetItemImage(std::int16_t dialog_id, std::int16_t item, DGPicture picture)
{
    dg::trace("DGSetItemImage", dialog_id, {item});
    if (Item* found = dg::find_item(dialog_id, item))
        found->picture = picture;
}

DGPicture DGGetItemImage(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGGetItemImage", dialog_id, {item});
    Item* found = dg::find_item(dialog_id, item);
    return found == nullptr ? nullptr : found->picture;
}

std::int16_t DGAppendDialogItem(std::int16_t dialog_id, std::int16_t type, std::int16_t subtype,
                                std::int16_t value, std::int16_t left, std::int16_t top,
                                std::int16_t width, std::int16_t height)
{
    dg::trace("DGAppendDialogItem", dialog_id, {type, subtype, value, left, top, width, height});
    Dialog* dialog = dg::find_dialog(dialog_id);
    // A tab control is refused even when its type passes the range check.
    if (dialog == nullptr || !known_type(type) || type == DG_item_tab_control)
        return 0;
    // The new number is one above the highest in use, so gaps are not refilled: items 1, 2 and 7
    // give 8, and an empty dialog gives 1.
    std::int16_t last = 0;
    for (const Item& item : dialog->items)
        last = std::max(last, item.id);
    // The next number would not fit the 16-bit id.
    if (last == 32767)
        return 0;
    DG_item_template item;
    item.id = static_cast<std::int16_t>(last + 1);
    item.type = type;
    item.subtype = subtype;
    item.x = left;
    item.y = top;
    // A negative size becomes 0, so the item does not start with an inverted rectangle.
    item.width = std::max<std::int16_t>(width, 0);
    item.height = std::max<std::int16_t>(height, 0);
    // The third value is the item's first value (0 at every call the add-on makes).
    item.has_value = value != 0;
    item.value = value;
    return dg::add_item(*dialog, item);
}
