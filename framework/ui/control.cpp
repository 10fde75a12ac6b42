/*
 * Forwards the operations of a control to the dialog manager, which holds the item's real state;
 * the objects keep just the dialog and item ids and, for text controls, a row and column count.
 * Geometry calls turn plan values into 16-bit coordinates through dg_coordinate and send the
 * change between a begin and an end call. The text calls first ask the virtual is_valid_cell, so a
 * derived class can narrow the accepted cells without rewriting them.
 */
#include "framework/ui/control.h"

#include "platform/dg/dg.h"

#include <cmath>

namespace Archi_frame
{

std::int16_t dg_coordinate(double value)
{
    // Not a number compares false with both limits below and would reach the cast, so it is caught
    // first.
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    // Converting a double outside the target's range is undefined in C++, so the limits are tested
    // before the cast: 40000.0 gives 32767, -3.7 gives -3.
    if (truncated <= -32768.0)
        return -32768;
    if (truncated >= 32767.0)
        return 32767;
    return static_cast<std::int16_t>(truncated);
}

void Archi_control::show()
{
    DGShowItem(dialog_id, item_id);
}

void Archi_control::hide()
{
    DGHideItem(dialog_id, item_id);
}

void Archi_control::disable()
{
    DGDisableItem(dialog_id, item_id);
}

void Archi_control::enable()
{
    DGEnableItem(dialog_id, item_id);
}

bool Archi_control::is_enabled() const
{
    return DGIsItemEnabled(dialog_id, item_id);
}

Archi_box Archi_control::get_rect() const
{
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    DGGetItemRect(dialog_id, item_id, &left, &top, &right, &bottom);
    return Archi_box(Archi_point(left, top, 0.0), Archi_point(right, bottom, 0.0));
}

void Archi_control::move(const Archi_point& vector)
{
    DGBeginMoveGrowItems(dialog_id);
    DGMoveItem(dialog_id, item_id, dg_coordinate(vector.get_x()), dg_coordinate(vector.get_y()));
    DGEndMoveGrowItems(dialog_id);
}

void Archi_control::grow(const Archi_point& vector)
{
    DGBeginMoveGrowItems(dialog_id);
    DGGrowItem(dialog_id, item_id, dg_coordinate(vector.get_x()), dg_coordinate(vector.get_y()));
    DGEndMoveGrowItems(dialog_id);
}

// The box is absolute but the dialog manager takes differences, so the current rectangle is read
// first. An item at (10, 10) to (110, 30) sent to (15, 10) to (115, 40) gets dh 5, dv 0, dw 0, dd
// 10, in one combined call.
void Archi_control::move_grow(const Archi_box& box)
{
    const std::int32_t new_left = dg_coordinate(box.get_first().get_x());
    const std::int32_t new_top = dg_coordinate(box.get_first().get_y());
    // The size is truncated from the difference, not from the corners: x from 0.6 to 10.4 gives
    // width 9, not 10.
    const std::int32_t new_width =
        dg_coordinate(box.get_second().get_x() - box.get_first().get_x());
    const std::int32_t new_height =
        dg_coordinate(box.get_second().get_y() - box.get_first().get_y());
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    DGGetItemRect(dialog_id, item_id, &left, &top, &right, &bottom);
    const auto dh = static_cast<std::int16_t>(new_left - left);
    const auto dv = static_cast<std::int16_t>(new_top - top);
    const auto dw = static_cast<std::int16_t>(new_width - (right - left));
    const auto dd = static_cast<std::int16_t>(new_height - (bottom - top));
    // Leaves before the bracket is opened, so no begin call stays without its end.
    if (dh == 0 && dv == 0 && dw == 0 && dd == 0)
        return;
    const bool moves = dh != 0 || dv != 0;
    const bool grows = dw != 0 || dd != 0;
    DGBeginMoveGrowItems(dialog_id);
    if (moves && grows)
        DGMoveGrowItem(dialog_id, item_id, dh, dv, dw, dd);
    else if (moves)
        DGMoveItem(dialog_id, item_id, dh, dv);
    else
        DGGrowItem(dialog_id, item_id, dw, dd);
    DGEndMoveGrowItems(dialog_id);
}

bool Archi_text_control::is_valid_cell(std::int16_t, std::int16_t) const
{
    return true;
}

void Archi_text_control::set_cell(std::int16_t rows, std::int16_t columns)
{
    if (rows >= 0)
        row_count = rows;
    if (columns >= 0)
        column_count = columns;
}

// Only the count changes; the position is ignored and the item itself is not touched.
void Archi_text_control::add_row(std::int16_t)
{
    ++row_count;
}

void Archi_text_control::remove_row(std::int16_t position)
{
    if (position == 0)
        row_count = 1;
    else
        --row_count;
}

void Archi_text_control::set_image(std::int32_t image_id, std::int16_t row, std::int16_t column)
{
    if (is_valid_cell(row, column))
        DGSetItemImageId(dialog_id, item_id, image_id);
}

// The cell only decides whether the call is made; the text is set on the item as a whole.
void Archi_text_control::set_text(const std::string& text, std::int16_t row, std::int16_t column)
{
    if (is_valid_cell(row, column))
        DGSetItemText(dialog_id, item_id, text.c_str());
}

void Archi_text_control::get_image(std::int32_t& image_id, std::int16_t row,
                                   std::int16_t column) const
{
    // Unlike get_text, this assigns the output for a refused cell too.
    image_id = is_valid_cell(row, column) ? DGGetItemImageId(dialog_id, item_id) : 0;
}

void Archi_text_control::get_text(std::string& text, std::int16_t row, std::int16_t column) const
{
    if (!is_valid_cell(row, column))
        return;
    // Zero-filled, so the text becomes empty if the call writes nothing.
    char buffer[256] = {};
    DGGetItemText(dialog_id, item_id, buffer, sizeof buffer);
    text = buffer;
}

void Archi_static_text::create()
{
    DGAppendDialogItem(dialog_id, DG_item_static_text, 0, 0, 0, 0, 0, 0);
}

bool Archi_static_text::is_selected(std::int16_t) const
{
    return false;
}

// Agrees with is_selected, which is false for every row.
std::int32_t Archi_static_text::get_selected(std::int16_t) const
{
    return -1;
}

} // namespace Archi_frame
