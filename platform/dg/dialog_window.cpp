// Dialog-level state: title, size, position, monitors, unit settings and tab pages.

#include "platform/dg/dialog_state.h"

#include <algorithm>
#include <cstdio>

namespace
{

using dg::Dialog;
using dg::find_dialog;

// The frame adds DG_frame_width across both sides, so half of it lies left of the client area. The
// frame height less that same half, taken as the bottom border, is what lies above it.
constexpr std::int16_t frame_left = DG_frame_width / 2;
constexpr std::int16_t frame_top = DG_frame_height - DG_frame_width / 2;

// The low bit of the size type decides: odd types measure the client area, even ones include the
// frame.
bool is_client(std::int16_t size_type)
{
    return (size_type & 1) != 0;
}

// Callers do their sums in 32 bits and pass the result through here, so a coordinate that outgrows
// the 16-bit fields stops at the limit instead of wrapping to the other side: 40000 becomes 32767.
std::int16_t clamp16(std::int32_t value)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, -32768, 32767));
}

// Right and bottom edges are exclusive, so a point on the border of two adjoining monitors belongs
// to just one of them. A point outside them all gets the first monitor, which means the list must
// hold at least one. The answer refers into the shared state and lasts only as long as that list
// is unchanged.
const DG_monitor& monitor_of(std::int32_t h, std::int32_t v)
{
    const std::vector<DG_monitor>& monitors = dg::state().monitors;
    for (const DG_monitor& monitor : monitors)
    {
        if (h >= monitor.left && h < monitor.right && v >= monitor.top && v < monitor.bottom)
            return monitor;
    }
    return monitors.front();
}

} // namespace

void DGSetDialogTitle(std::int16_t dialog_id, const char* title)
{
    dg::trace("DGSetDialogTitle", dialog_id, {});
    // A null title clears the title; an unknown dialog is ignored.
    if (Dialog* dialog = find_dialog(dialog_id))
        dialog->title = title == nullptr ? "" : title;
}

std::int32_t DGGetDialogTitle(std::int16_t dialog_id, char* buffer, std::int32_t size)
{
    dg::trace("DGGetDialogTitle", dialog_id, {size});
    Dialog* dialog = find_dialog(dialog_id);
    if (dialog == nullptr)
    {
        // Even without a dialog the caller gets a terminated, empty text, provided the buffer has
        // room for the 0.
        if (buffer != nullptr && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return dg::copy_text(dialog->title, buffer, size);
}

// Resizes around an anchor in a 3 by 3 grid numbered row by row: 1 is the top left, 5 the centre,
// 9 the bottom right. Growing from 200 x 100 to 240 x 120 leaves x and y alone with anchor 1,
// moves them by -20 and -10 with 5, and by -40 and -20 with 9. `redraw` is only traced.
void DGSetDialogSize(std::int16_t dialog_id, std::int16_t size_type, std::int16_t width,
                     std::int16_t height, std::int16_t anchor, bool redraw)
{
    dg::trace("DGSetDialogSize", dialog_id, {size_type, width, height, anchor, redraw ? 1 : 0});
    Dialog* dialog = find_dialog(dialog_id);
    if (dialog == nullptr)
        return;
    std::int32_t w = width;
    std::int32_t h = height;
    // The dialog stores its client size, so an outer size loses the frame before it is compared
    // with the minimum, which is a client size too.
    if (!is_client(size_type))
    {
        w -= DG_frame_width;
        h -= DG_frame_height;
    }
    w = std::max<std::int32_t>({w, dialog->min_width, 0});
    h = std::max<std::int32_t>({h, dialog->min_height, 0});
    // An anchor outside the grid counts as the top left, which keeps the position.
    if (anchor < 1 || anchor > 9)
        anchor = 1;
    const std::int32_t column = (anchor - 1) % 3;
    const std::int32_t row = (anchor - 1) / 3;
    // The shift is taken from the old width and height, so the position has to be worked out
    // before the new size is stored.
    dialog->x = clamp16(dialog->x - (w - dialog->width) * column / 2);
    dialog->y = clamp16(dialog->y - (h - dialog->height) * row / 2);
    dialog->width = clamp16(w);
    dialog->height = clamp16(h);
}

void DGGetDialogSize(std::int16_t dialog_id, std::int16_t size_type, std::int16_t* width,
                     std::int16_t* height)
{
    dg::trace("DGGetDialogSize", dialog_id, {size_type});
    Dialog* dialog = find_dialog(dialog_id);
    std::int32_t w = 0;
    std::int32_t h = 0;
    if (dialog != nullptr)
    {
        // The outer size is not stored; it is derived here by adding back the frame that
        // DGSetDialogSize takes off.
        w = dialog->width + (is_client(size_type) ? 0 : DG_frame_width);
        h = dialog->height + (is_client(size_type) ? 0 : DG_frame_height);
    }
    // Either pointer may be null when the caller wants one dimension only; an unknown dialog reads
    // as 0 x 0.
    if (width != nullptr)
        *width = clamp16(w);
    if (height != nullptr)
        *height = clamp16(h);
}

void DGSetDialogMinSize(std::int16_t dialog_id, std::int16_t size_type, std::int16_t width,
                        std::int16_t height)
{
    dg::trace("DGSetDialogMinSize", dialog_id, {size_type, width, height});
    Dialog* dialog = find_dialog(dialog_id);
    if (dialog == nullptr)
        return;
    std::int32_t w = width;
    std::int32_t h = height;
    if (!is_client(size_type))
    {
        w -= DG_frame_width;
        h -= DG_frame_height;
    }
    dialog->min_width = clamp16(std::max<std::int32_t>(w, 0));
    dialog->min_height = clamp16(std::max<std::int32_t>(h, 0));
    // A dialog smaller than its new minimum grows at once. Its position is untouched, so the
    // growth goes to the right and downwards.
    dialog->width = std::max(dialog->width, dialog->min_width);
    dialog->height = std::max(dialog->height, dialog->min_height);
}

void DGSetDialogPosition(std::int16_t dialog_id, std::int16_t position_type, std::int16_t unit,
                         std::int16_t h, std::int16_t v)
{
    dg::trace("DGSetDialogPosition", dialog_id, {position_type, unit, h, v});
    Dialog* dialog = find_dialog(dialog_id);
    if (dialog == nullptr)
        return;
    // x and y hold the client area's top left. Position type 1 gives that point directly; other
    // types give the frame's corner, which lies further left and up, so the frame offsets are
    // added. `unit` is only traced.
    const bool client = position_type == 1;
    dialog->x = clamp16(h + (client ? 0 : frame_left));
    dialog->y = clamp16(v + (client ? 0 : frame_top));
}

void DGGetDialogPosition(std::int16_t dialog_id, std::int16_t position_type, std::int16_t unit,
                         std::int16_t* h, std::int16_t* v)
{
    dg::trace("DGGetDialogPosition", dialog_id, {position_type, unit});
    Dialog* dialog = find_dialog(dialog_id);
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (dialog != nullptr)
    {
        const bool client = position_type == 1;
        // The reverse of DGSetDialogPosition: the same position type reads back the point that was
        // set, unless it was clamped on the way.
        x = dialog->x - (client ? 0 : frame_left);
        y = dialog->y - (client ? 0 : frame_top);
    }
    if (h != nullptr)
        *h = clamp16(x);
    if (v != nullptr)
        *v = clamp16(y);
}

void DGMoveDialog(std::int16_t dialog_id, std::int16_t dh, std::int16_t dv)
{
    dg::trace("DGMoveDialog", dialog_id, {dh, dv});
    if (Dialog* dialog = find_dialog(dialog_id))
    {
        // Frame and client area move together, so a relative move needs no position type.
        dialog->x = clamp16(dialog->x + dh);
        dialog->y = clamp16(dialog->y + dv);
    }
}

void DGCenterDialog(std::int16_t dialog_id)
{
    dg::trace("DGCenterDialog", dialog_id, {});
    Dialog* dialog = find_dialog(dialog_id);
    if (dialog == nullptr)
        return;
    // The centre of the client area picks the monitor, so a dialog straddling two monitors is
    // centred on the one that holds its middle.
    const DG_monitor& monitor =
        monitor_of(dialog->x + dialog->width / 2, dialog->y + dialog->height / 2);
    const std::int32_t frame_w = dialog->width + DG_frame_width;
    const std::int32_t frame_h = dialog->height + DG_frame_height;
    // Centres the framed rectangle, then adds the frame offset to get back to the client corner
    // that is stored. With a frame width of 16, a client width of 400 and a monitor from 0 to
    // 1920, the frame starts at (1920 - 416) / 2 = 752 and x becomes 760. A dialog wider than the
    // monitor overhangs on both sides.
    dialog->x = clamp16(monitor.left + (monitor.right - monitor.left - frame_w) / 2 + frame_left);
    dialog->y = clamp16(monitor.top + (monitor.bottom - monitor.top - frame_h) / 2 + frame_top);
}

void DGGetUnit(DG_unit_record* unit)
{
    dg::trace("DGGetUnit", 0, {});
    if (unit != nullptr)
        *unit = dg::state().unit;
}

void DGSetUnit(const DG_unit_record* unit)
{
    dg::trace("DGSetUnit", 0, {});
    // Replaces the whole record, which DGDoubleToStringUnit falls back on when it is given no
    // unit.
    if (unit != nullptr)
        dg::state().unit = *unit;
}

void DGDoubleToStringUnit(double value, std::int32_t format, const DG_unit_record* unit,
                          char* buffer)
{
    dg::trace("DGDoubleToStringUnit", 0, {format});
    if (buffer == nullptr)
        return;
    // The length is not passed in, so the caller's buffer must hold at least 255 bytes, the
    // closing 0 included.
    constexpr std::size_t size = 255;
    // Only format 6 applies a unit. The others print the plain value with six significant digits,
    // so 1234567 becomes 1.23457e+06.
    if (format != 6)
    {
        std::snprintf(buffer, size, "%.6g", value);
        return;
    }
    // The caller's record takes precedence over the shared one. Its third field selects both the
    // scale and the number of decimals.
    const std::uint32_t code = unit != nullptr ? unit->fields[2] : dg::state().unit.fields[2];
    double factor = 1.0;
    int decimals = 3;
    // A value of 2.5 prints as 250.0 for code 2, 2500 for code 3, 0.002500 for code 4, 98.43 for
    // codes 5 and 7, and 8.202 for codes 6, 8 and 9. Other codes leave it unscaled with three
    // decimals, 2.500.
    switch (code)
    {
    case 2:
        factor = 100.0, decimals = 1;
        break;
    case 3:
        factor = 1000.0, decimals = 0;
        break;
    case 4:
        factor = 0.001, decimals = 6;
        break;
    case 5:
    case 7:
        factor = 1.0 / 0.0254, decimals = 2;
        break;
    case 6:
    case 8:
    case 9:
        factor = 1.0 / 0.3048, decimals = 3;
        break;
    default:
        break;
    }
    std::snprintf(buffer, size, "%.*f", decimals, value * factor);
}

// The four pointers carry the rectangle in and the monitor's bounds out. The rectangle's centre
// picks the monitor, and if one pointer is null nothing is written.
void DGGetMonitorRectFromRect(std::int16_t* left, std::int16_t* top, std::int16_t* right,
                              std::int16_t* bottom)
{
    dg::trace("DGGetMonitorRectFromRect", 0, {});
    if (left == nullptr || top == nullptr || right == nullptr || bottom == nullptr)
        return;
    const DG_monitor& monitor = monitor_of((*left + *right) / 2, (*top + *bottom) / 2);
    *left = monitor.left;
    *top = monitor.top;
    *right = monitor.right;
    *bottom = monitor.bottom;
}

std::int16_t DGTabControlGetTabPageId(std::int16_t dialog_id, std::int16_t tab_control,
                                      std::int16_t tab_index)
{
    dg::trace("DGTabControlGetTabPageId", dialog_id, {tab_control, tab_index});
    dg::Item* item = dg::find_item(dialog_id, tab_control);
    // Tab indexes count from 1. With three pages, 3 answers the last entry and 4 answers 0; the
    // lower bound keeps an index of 0 from reading before the first entry.
    if (item == nullptr || tab_index < 1 ||
        static_cast<std::size_t>(tab_index) > item->page_ids.size())
        return 0;
    return item->page_ids[tab_index - 1];
}

void DGGetTabPageRect(std::int16_t dialog_id, std::int16_t* left, std::int16_t* top,
                      std::int16_t* right, std::int16_t* bottom)
{
    dg::trace("DGGetTabPageRect", dialog_id, {});
    std::int16_t edges[4] = {0, 0, 0, 0};
    Dialog* page = find_dialog(dialog_id);
    if (page != nullptr && page->kind == DG_dialog_kind::tab_page)
    {
        // A page has no rectangle of its own: it fills its tab control, whose item is looked up in
        // the parent dialog. Dialogs of another kind, and pages whose control is not found, answer
        // four zeros.
        if (dg::Item* tab = dg::find_item(page->parent, page->tab_control))
        {
            edges[0] = tab->left;
            edges[1] = tab->top;
            edges[2] = tab->right;
            edges[3] = tab->bottom;
        }
    }
    std::int16_t* out[4] = {left, top, right, bottom};
    for (int k = 0; k < 4; ++k)
    {
        if (out[k] != nullptr)
            *out[k] = edges[k];
    }
}
