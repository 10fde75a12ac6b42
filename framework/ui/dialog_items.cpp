// The per-item operations of a dialog: each adds the dialog's DG id and passes the rest on.

#include "framework/ui/control.h"
#include "framework/ui/dialog.h"

#include <vector>

namespace Archi_frame
{

// Gives the dialog's code access to its items by number, with dialog_id added to each DG call. The
// id has to be valid by then, so these methods belong between the dialog's initialising and its
// closing. DG changes positions and sizes by differences, so the methods that take absolute values
// first read the item's present rectangle and pass on what is missing. toggle_group builds on them
// to fold and unfold a run of items and to fit the dialog's height.
double Archi_dialog::get_item_real(std::int16_t item) const
{
    return DGGetItemValDouble(dialog_id, item);
}

void Archi_dialog::set_item_real(std::int16_t item, double value)
{
    DGSetItemValDouble(dialog_id, item, value);
}

void Archi_dialog::set_item_max_real(std::int16_t item, double value)
{
    DGSetItemMaxDouble(dialog_id, item, value);
}

void Archi_dialog::set_item_min_real(std::int16_t item, double value)
{
    DGSetItemMinDouble(dialog_id, item, value);
}

std::int32_t Archi_dialog::get_item_long(std::int16_t item) const
{
    return DGGetItemValLong(dialog_id, item);
}

void Archi_dialog::set_item_long(std::int16_t item, std::int32_t value)
{
    DGSetItemValLong(dialog_id, item, value);
}

void Archi_dialog::set_item_max_long(std::int16_t item, std::int32_t value)
{
    DGSetItemMaxLong(dialog_id, item, value);
}

void Archi_dialog::set_item_min_long(std::int16_t item, std::int32_t value)
{
    DGSetItemMinLong(dialog_id, item, value);
}

void Archi_dialog::set_item_long_limits(std::int16_t item, std::int32_t min, std::int32_t max)
{
    DGSetItemMinLong(dialog_id, item, min);
    DGSetItemMaxLong(dialog_id, item, max);
}

std::int32_t Archi_dialog::get_checked_radio(std::int16_t group) const
{
    return DGGetCheckedRadio(dialog_id, group);
}

void Archi_dialog::select_radio(std::int16_t item)
{
    DGSelectRadio(dialog_id, item);
}

std::string Archi_dialog::get_item_text(std::int16_t item) const
{
    // The length asked first includes the terminating 0, so the buffer holds the whole text.
    const std::int32_t length = DGGetItemText(dialog_id, item, nullptr, 0);
    // A length of 0 or less still gives a buffer of one 0 byte, so that data() points at a valid
    // empty text.
    std::vector<char> buffer(length > 0 ? static_cast<std::size_t>(length) : 1, '\0');
    if (DGGetItemText(dialog_id, item, buffer.data(), length) == 0)
        return std::string();
    // Built from the pointer, so the string ends at the first 0 and does not take in the
    // terminator.
    return std::string(buffer.data());
}

void Archi_dialog::set_item_text(std::int16_t item, const std::string& text)
{
    DGSetItemText(dialog_id, item, text.c_str());
}

void Archi_dialog::set_item_font(std::int16_t item, std::int32_t font)
{
    DGSetItemFont(dialog_id, item, font);
}

void Archi_dialog::enable_item(std::int16_t item)
{
    DGEnableItem(dialog_id, item);
}

void Archi_dialog::disable_item(std::int16_t item)
{
    DGDisableItem(dialog_id, item);
}

bool Archi_dialog::is_item_enabled(std::int16_t item) const
{
    return DGIsItemEnabled(dialog_id, item);
}

void Archi_dialog::show_item(std::int16_t item)
{
    DGShowItem(dialog_id, item);
}

void Archi_dialog::hide_item(std::int16_t item)
{
    DGHideItem(dialog_id, item);
}

// Only an answer of exactly 1 counts as visible.
bool Archi_dialog::is_item_visible(std::int16_t item) const
{
    return DGIsItemVisible(dialog_id, item) == 1;
}

void Archi_dialog::redraw_item(std::int16_t item)
{
    DGRedrawItem(dialog_id, item);
}

void Archi_dialog::set_focus(std::int16_t item)
{
    DGSetFocus(dialog_id, item);
}

void Archi_dialog::enable_message(std::int16_t item, std::int16_t message)
{
    DGEnableMessage(dialog_id, item, message, false);
}

void Archi_dialog::get_mouse_position(DG_mouse_position& position) const
{
    DGGetMousePosition(dialog_id, &position);
}

bool Archi_dialog::get_item_rect(std::int16_t item, std::int16_t& left, std::int16_t& top,
                                 std::int16_t& right, std::int16_t& bottom) const
{
    return DGGetItemRect(dialog_id, item, &left, &top, &right, &bottom);
}

Archi_box Archi_dialog::get_item_box(std::int16_t item) const
{
    // The corners start at 0, so an item for which DG writes nothing gives an empty box at the
    // origin.
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    DGGetItemRect(dialog_id, item, &left, &top, &right, &bottom);
    return Archi_box(Archi_point(left, top, 0.0), Archi_point(right, bottom, 0.0));
}

// Goes through get_item_box, whose axis 0 is horizontal and axis 1 vertical, and turns each extent
// back into a DG coordinate.
void Archi_dialog::get_item_size(std::int16_t item, std::int16_t& width, std::int16_t& height) const
{
    const Archi_box box = get_item_box(item);
    width = dg_coordinate(box.get_size(0));
    height = dg_coordinate(box.get_size(1));
}

// DG grows by differences: an item of 100 by 20 set to 120 by 16 is grown by 20 and -4.
void Archi_dialog::set_item_size(std::int16_t item, std::int16_t width, std::int16_t height)
{
    std::int16_t present_width = 0;
    std::int16_t present_height = 0;
    get_item_size(item, present_width, present_height);
    DGGrowItem(dialog_id, item, static_cast<std::int16_t>(width - present_width),
               static_cast<std::int16_t>(height - present_height));
}

void Archi_dialog::move_item(std::int16_t item, std::int16_t dh, std::int16_t dv)
{
    DGMoveItem(dialog_id, item, dh, dv);
}

// The shift is the target less the present upper left corner: an item at x 30 sent to 50 moves by
// 20.
void Archi_dialog::move_item_to(std::int16_t item, std::int16_t x, std::int16_t y)
{
    const Archi_box box = get_item_box(item);
    DGMoveItem(dialog_id, item, static_cast<std::int16_t>(x - dg_coordinate(box.get_min(0))),
               static_cast<std::int16_t>(y - dg_coordinate(box.get_min(1))));
}

void Archi_dialog::grow_item(std::int16_t item, std::int16_t dwidth, std::int16_t dheight)
{
    DGGrowItem(dialog_id, item, dwidth, dheight);
}

void Archi_dialog::move_grow_item(std::int16_t item, std::int16_t dh, std::int16_t dv,
                                  std::int16_t dwidth, std::int16_t dheight)
{
    DGMoveGrowItem(dialog_id, item, dh, dv, dwidth, dheight);
}

// Takes a width and a height, not a right and bottom edge. Move and growth go to DG in one call.
void Archi_dialog::set_item_rect(std::int16_t item, std::int16_t left, std::int16_t top,
                                 std::int16_t width, std::int16_t height)
{
    std::int16_t l = 0;
    std::int16_t t = 0;
    std::int16_t r = 0;
    std::int16_t b = 0;
    DGGetItemRect(dialog_id, item, &l, &t, &r, &b);
    // With the item from 10 to 110, a left of 15 and a width of 80 give a move of 5 and a growth
    // of 80 - 100 = -20.
    DGMoveGrowItem(dialog_id, item, static_cast<std::int16_t>(left - l),
                   static_cast<std::int16_t>(top - t), static_cast<std::int16_t>(width - (r - l)),
                   static_cast<std::int16_t>(height - (b - t)));
}

// Opens a group of moves and size changes; end_move_grow has to close it.
void Archi_dialog::begin_move_grow()
{
    DGBeginMoveGrowItems(dialog_id);
}

void Archi_dialog::end_move_grow()
{
    DGEndMoveGrowItems(dialog_id);
}

// The flag names the end: true closes the group and false opens it.
void Archi_dialog::move_grow_bracket(bool end)
{
    if (end)
        DGEndMoveGrowItems(dialog_id);
    else
        DGBeginMoveGrowItems(dialog_id);
}

void Archi_dialog::set_item_image_id(std::int16_t item, std::int32_t image_id)
{
    DGSetItemImageId(dialog_id, item, image_id);
}

DGPicture Archi_dialog::get_item_image(std::int16_t item) const
{
    return DGGetItemImage(dialog_id, item);
}

void Archi_dialog::set_item_picture(std::int16_t item, DGPicture picture)
{
    DGSetItemImage(dialog_id, item, picture);
}

std::int16_t Archi_dialog::append_item(std::int16_t type, std::int16_t subtype, std::int16_t value,
                                       std::int16_t left, std::int16_t top, std::int16_t width,
                                       std::int16_t height)
{
    return DGAppendDialogItem(dialog_id, type, subtype, value, left, top, width, height);
}

// Folds or unfolds the items numbered just below toggle_item and returns the signed change in
// height, for instance -60 when folding by 60 and 60 when unfolding. Items 1 to toggle_item - 1
// are shifted, inside the group or not; items with higher numbers stay. With keep_size neither the
// toggle item nor the dialog changes size, so the caller has to act on the returned change itself.
std::int16_t Archi_dialog::toggle_group(std::int16_t toggle_item, std::int16_t height_change,
                                        std::int16_t group_size, bool keep_size)
{
    std::int16_t width = 0;
    std::int16_t height = 0;
    get_size(width, height, 1);
    // This number is itself outside the group. Toggle item 10 with a group size of 4 gives 6, and
    // the loops handle 9, 8 and 7, so the size counts the toggle item too.
    const std::int32_t last_of_group = toggle_item - group_size;
    std::int16_t change = 0;
    // The item just below the toggle item stands for the state of the whole group. A group size
    // under 2 would leave that item untouched, and the state would never flip.
    if (is_item_visible(static_cast<std::int16_t>(toggle_item - 1)))
    {
        if (!keep_size)
        {
            std::int16_t item_width = 0;
            std::int16_t item_height = 0;
            get_item_size(toggle_item, item_width, item_height);
            // The toggle item is 16 high when folded and 28 when unfolded; its width is passed
            // back as read.
            set_item_size(toggle_item, item_width, 16);
        }
        // Hidden before the shift, so the group is not seen moving.
        for (std::int32_t i = toggle_item - 1; i > last_of_group; --i)
            hide_item(static_cast<std::int16_t>(i));
        // The hidden items are shifted as well, which keeps them in line with the others for the
        // next unfolding.
        for (std::int32_t i = toggle_item - 1; i >= 1; --i)
            move_item(static_cast<std::int16_t>(i), 0, static_cast<std::int16_t>(-height_change));
        height = static_cast<std::int16_t>(height - height_change);
        change = static_cast<std::int16_t>(-height_change);
    }
    else
    {
        // Unfolding reverses the order: the items move first and are shown after that, already in
        // their final place.
        for (std::int32_t i = 1; i <= toggle_item - 1; ++i)
            move_item(static_cast<std::int16_t>(i), 0, height_change);
        for (std::int32_t i = toggle_item - 1; i > last_of_group; --i)
            show_item(static_cast<std::int16_t>(i));
        height = static_cast<std::int16_t>(height + height_change);
        change = height_change;
        if (!keep_size)
        {
            std::int16_t item_width = 0;
            std::int16_t item_height = 0;
            get_item_size(toggle_item, item_width, item_height);
            set_item_size(toggle_item, item_width, 28);
        }
    }
    redraw_item(toggle_item);
    // The width is the one read at the start; only the height has changed.
    if (!keep_size)
        set_size(width, height, 1);
    return change;
}

} // namespace Archi_frame
