// Operations on the open dialog as a whole (title, size, position, monitor) and its pages.

#include "framework/ui/dialog.h"

#include <vector>

namespace Archi_frame
{

namespace
{

// The margin a dialog needs below it on its monitor.
constexpr std::int16_t monitor_margin = 70;

// The corners are inclusive, hence the 1 taken off: x 10 with width 100 gives a box from 10 to
// 109. A caller that computes the width back from the corners has to add it again.
Archi_box rect_of(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height)
{
    return Archi_box(Archi_point(x, y, 0.0), Archi_point(x + width - 1, y + height - 1, 0.0));
}

} // namespace

void Archi_dialog::set_title(const std::string& title)
{
    DGSetDialogTitle(dialog_id, title.c_str());
}

std::string Archi_dialog::get_title() const
{
    // The title is read into a fixed buffer rather than by a length query. It starts filled with
    // zeros, and a result of 0 from the dialog manager gives an empty title.
    std::vector<char> buffer(1024, '\0');
    if (DGGetDialogTitle(dialog_id, buffer.data(), static_cast<std::int32_t>(buffer.size())) == 0)
        return std::string();
    return std::string(buffer.data());
}

void Archi_dialog::set_size(std::int16_t width, std::int16_t height, std::int16_t size_type)
{
    DGSetDialogSize(dialog_id, size_type, width, height, 1, true);
}

void Archi_dialog::get_size(std::int16_t& width, std::int16_t& height, std::int16_t size_type) const
{
    DGGetDialogSize(dialog_id, size_type, &width, &height);
}

void Archi_dialog::set_min_size(std::int16_t width, std::int16_t height, std::int16_t size_type)
{
    DGSetDialogMinSize(dialog_id, size_type, width, height);
}

// The dialog manager takes the type and the unit before the coordinates, the reverse of the order
// here; get_position is arranged the same way.
void Archi_dialog::set_position(std::int16_t h, std::int16_t v, std::int16_t position_type,
                                std::int16_t unit)
{
    DGSetDialogPosition(dialog_id, position_type, unit, h, v);
}

void Archi_dialog::get_position(std::int16_t& h, std::int16_t& v, std::int16_t position_type,
                                std::int16_t unit) const
{
    DGGetDialogPosition(dialog_id, position_type, unit, &h, &v);
}

void Archi_dialog::move_dialog(std::int16_t dh, std::int16_t dv)
{
    DGMoveDialog(dialog_id, dh, dv);
}

// Size and position are both read with the lower type of their pair, 0, or 2 for the size when
// flag_b is set. flag_a chooses the unit of the position alone, so it does not rescale the width
// and height.
Archi_box Archi_dialog::get_rect_0(bool flag_a, bool flag_b) const
{
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    DGGetDialogSize(dialog_id, flag_b ? 2 : 0, &width, &height);
    DGGetDialogPosition(dialog_id, 0, flag_a ? 1 : 0, &x, &y);
    return rect_of(x, y, width, height);
}

// The counterpart of get_rect_0 with position type 1 and size type 1, or 3 when flag_b is set.
Archi_box Archi_dialog::get_rect_1(bool flag_a, bool flag_b) const
{
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    DGGetDialogSize(dialog_id, flag_b ? 3 : 1, &width, &height);
    DGGetDialogPosition(dialog_id, 1, flag_a ? 1 : 0, &x, &y);
    return rect_of(x, y, width, height);
}

DG_unit_record Archi_dialog::get_unit()
{
    DG_unit_record unit;
    DGGetUnit(&unit);
    return unit;
}

void Archi_dialog::get_monitor_size(std::int16_t& width, std::int16_t& height) const
{
    // The monitor is chosen by the dialog's own frame.
    std::int16_t frame_width = 0;
    std::int16_t frame_height = 0;
    std::int16_t left = 0;
    std::int16_t top = 0;
    DGGetDialogSize(dialog_id, 0, &frame_width, &frame_height);
    DGGetDialogPosition(dialog_id, 0, 0, &left, &top);
    std::int16_t right = static_cast<std::int16_t>(left + frame_width);
    std::int16_t bottom = static_cast<std::int16_t>(top + frame_height);
    // The four edges go in as the dialog's frame and come back as the monitor's. A frame of 300 by
    // 200 at 100, 50 goes in as 100, 50, 400, 250. The differences below are thus the size of the
    // monitor and no longer that of the dialog.
    DGGetMonitorRectFromRect(&left, &top, &right, &bottom);
    width = static_cast<std::int16_t>(right - left);
    height = static_cast<std::int16_t>(bottom - top);
}

// Tells whether the dialog, with the margin below it, fits the height of its monitor, and with
// move set shifts it up when that is enough. Only the vertical position is considered; the width
// plays no part.
bool Archi_dialog::fit_to_monitor(bool move)
{
    std::int16_t h = 0;
    std::int16_t v = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    get_position(h, v, 1, 0);
    get_size(width, height, 1);
    const std::int32_t needed = height + monitor_margin;
    std::int16_t monitor_width = 0;
    std::int16_t monitor_height = 0;
    get_monitor_size(monitor_width, monitor_height);
    // With height 500 the need is 570. On a monitor 1080 high, a dialog at 400 reaches 970 and
    // stays where it is; one at 600 would reach 1170 and goes on to the checks below.
    if (v + needed < monitor_height)
        return true;
    // A dialog of height 1020 needs 1090 of 1080, so no position would help and it is not moved.
    if (needed > monitor_height)
        return false;
    if (!move)
        return false;
    // The new position leaves exactly the margin below the dialog: 1080 less 570 puts it at 510.
    // The horizontal position is kept.
    set_position(h, static_cast<std::int16_t>(monitor_height - needed), 1, 0);
    return true;
}

// Pages go one level deep: a page takes no pages itself, and only a dialog marked as a page is
// accepted. An accepted page is owned from here on and deleted by delete_pages; a refused one
// stays with the caller, who is not told.
void Archi_dialog::add_page(Archi_dialog* page)
{
    if (is_tab_page || page == nullptr || !page->is_tab_page)
        return;
    pages.push_back(page);
}

void Archi_dialog::delete_pages()
{
    std::vector<Archi_dialog*> owned;
    // The member is emptied before the first page is deleted, so a look-up made while a page is
    // being destroyed cannot find a pointer that is already dead.
    owned.swap(pages);
    for (Archi_dialog* page : owned)
        delete page;
}

// Looks among the pages added with add_page, by the dialog number of the page. The pointer
// returned still belongs to this dialog. Null means an unknown number, or that this dialog is
// itself a page.
Archi_dialog* Archi_dialog::get_page(std::int16_t page_dialog_id) const
{
    if (is_tab_page)
        return nullptr;
    for (Archi_dialog* page : pages)
    {
        if (page != nullptr && page->dialog_id == page_dialog_id)
            return page;
    }
    return nullptr;
}

// Taken from the tab page rectangle of this dialog as the plain difference of its edges, without
// the 1 that rect_of takes off.
std::int16_t Archi_dialog::get_page_height() const
{
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    DGGetTabPageRect(dialog_id, &left, &top, &right, &bottom);
    return static_cast<std::int16_t>(bottom - top);
}

std::int16_t Archi_dialog::get_page_width() const
{
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    DGGetTabPageRect(dialog_id, &left, &top, &right, &bottom);
    return static_cast<std::int16_t>(right - left);
}

} // namespace Archi_frame
