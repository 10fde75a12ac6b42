// List views of a dialog: rows addressed by text (sorted insertion, look-up ignoring case,
// selection by text) and rows that own an image from which their picture is set.

#include "framework/base/string_util.h"
#include "framework/base/text_convert.h"
#include "framework/ui/dialog.h"
#include "framework/ui/dialog_text.h"
#include "framework/ui/image.h"
#include "platform/gsroot/text.h"

#include <vector>

namespace Archi_frame
{

namespace
{

// DG picture kinds of a row's image, as set_list_row_data hands them on.
constexpr std::int32_t picture_lowest = -1;
// Kinds from picture_lowest up to this one hand the dialog manager a picture value together with
// the kind, through DGListViewSetItemImage.
constexpr std::int32_t picture_highest = 2;
// Kinds 3 and 4 hand over a number instead of a picture, so a picture loaded for them has to be
// released again.
constexpr std::int32_t image_id_lowest = 3;
constexpr std::int32_t image_id_highest = 4;
// The row shows one entry of the strip attached to the whole list. set_list_row_data picks this
// kind itself when the strip covers the image's number, whatever kind the image reports.
constexpr std::int32_t strip_index = 5;
constexpr std::int32_t owner_drawn = 6;

// The user data of a row is the raw pointer to the image it owns, and 0 comes back as null, which
// can be deleted without harm. Code that stores anything else as user data of a list row would
// have it deleted as an image later.
Archi_image* image_of(DGUserData data)
{
    return reinterpret_cast<Archi_image*>(data);
}

} // namespace

std::int32_t Archi_dialog::get_list_count(std::int16_t item) const
{
    return DGListViewGetItemCount(dialog_id, item);
}

// The call is passed straight on and nothing here counts it, so a caller has to match it with
// enable_list_draw on every path out.
void Archi_dialog::disable_list_draw(std::int16_t item)
{
    DGListViewDisableDraw(dialog_id, item);
}

void Archi_dialog::enable_list_draw(std::int16_t item)
{
    DGListViewEnableDraw(dialog_id, item);
}

// Index -2 asks for the sorted place, -1 appends, and another value is the row to insert at. The
// image belongs to the dialog from this call on: it ends up as the row's user data, or is deleted
// when the insertion fails.
void Archi_dialog::add_list_row(std::int16_t item, const std::string& text, Archi_image* image,
                                std::int16_t index)
{
    if (index == -2)
        index = static_cast<std::int16_t>(list_sorted_position(item, text));
    std::string shown = text;
    // A row with no text but with an image is labelled from the image's file name, cut at a dot.
    if (shown.empty() && image != nullptr)
        shown = text_before(image->get_file_name(), '.', true);
    const bool inserted = DGListViewInsertItem(dialog_id, item, index);
    DGListViewSetItemText(dialog_id, item, index, shown.c_str());
    // After an append the new row is the last one, so the count is its number: a fifth row gives
    // 5. set_list_row_data refuses rows below 1, so -1 cannot be passed on to it.
    if (index == -1)
        index = static_cast<std::int16_t>(get_list_count(item));
    if (!inserted)
    {
        // The image was handed over for the row; without a row nobody would delete it.
        delete image;
        return;
    }
    set_list_row_data(item, image, index);
}

// read_dg_text calls the lambda twice, first without a buffer to learn the length and then to fill
// one, so the text is not cut at a fixed size. A row without text gives an empty string.
std::string Archi_dialog::get_list_text(std::int16_t item, std::int16_t row) const
{
    return read_dg_text([&](char* buffer, std::int32_t size)
                        { return DGListViewGetItemText(dialog_id, item, row, buffer, size); });
}

// Compares whole texts in lower case and returns the first matching row, counted from 1, or -1.
// With duplicates the later rows are never reported.
std::int32_t Archi_dialog::find_list_row(std::int16_t item, const std::string& text) const
{
    const std::string wanted = to_lower(text);
    const std::int32_t count = get_list_count(item);
    for (std::int32_t row = 1; row <= count; ++row)
    {
        if (to_lower(get_list_text(item, static_cast<std::int16_t>(row))) == wanted)
            return row;
    }
    return -1;
}

// Finds the first row whose text does not sort before the given one, so the new row goes ahead of
// equal texts. With rows "Beam" and "Slab", "Column" passes "Beam" and stops at "Slab", giving 2.
// The answer -1, for an empty list or a text after all others, makes the insertion an append. The
// result is meaningful only while the rows are already in this order.
std::int32_t Archi_dialog::list_sorted_position(std::int16_t item, const std::string& text) const
{
    const std::int32_t count = get_list_count(item);
    for (std::int32_t row = 1; row <= count; ++row)
    {
        const std::string row_text = get_list_text(item, static_cast<std::int16_t>(row));
        if (CHCompareTexts(text.c_str(), row_text.c_str(), 1, 0) < 1)
            return row;
    }
    return -1;
}

std::int32_t Archi_dialog::get_list_selected(std::int16_t item, std::int16_t start_row) const
{
    return DGListViewGetSelected(dialog_id, item, start_row);
}

// A row below 1 becomes 1 and a row beyond the end becomes -1. With five rows, 0 selects row 1 and
// 9 is passed on as -1; in an empty list even 1 is beyond the end and becomes -1.
void Archi_dialog::select_list_row(std::int16_t item, std::int32_t row)
{
    if (row < 1)
        row = 1;
    if (row > get_list_count(item))
        row = -1;
    DGListViewSelectItem(dialog_id, item, static_cast<std::int16_t>(row));
}

// Unlike find_list_row this match respects case. The first equal row wins; without one the
// fallback goes through the same range handling in select_list_row.
void Archi_dialog::select_list_text(std::int16_t item, const std::string& text,
                                    std::int32_t fallback_row)
{
    const std::int32_t count = get_list_count(item);
    for (std::int32_t row = 1; row <= count; ++row)
    {
        if (get_list_text(item, static_cast<std::int16_t>(row)) == text)
        {
            select_list_row(item, row);
            return;
        }
    }
    select_list_row(item, fallback_row);
}

void Archi_dialog::deselect_list_row(std::int16_t item, std::int16_t row)
{
    DGListViewDeselectItem(dialog_id, item, row);
}

// The row must still exist, because both its picture and its image are read back from the dialog
// manager.
void Archi_dialog::drop_list_row_data(std::int16_t item, std::int16_t row)
{
    // A row's image goes with it, and so does the picture the row showed.
    Archi_image::release_picture(
        reinterpret_cast<const void*>(DGListViewGetItemImage(dialog_id, item, row)));
    delete image_of(DGListViewGetItemUserData(dialog_id, item, row));
    // Clearing the user data keeps a later get_list_row_data or set_list_row_data from reaching
    // the deleted image.
    DGListViewSetItemUserData(dialog_id, item, row, 0);
}

// Visits only the lists that were given an image at some time. The rows are read through the
// dialog manager, so this has to run while the dialog and its lists still exist. Rows without an
// image pass through harmlessly, since their user data is null.
void Archi_dialog::release_list_row_data()
{
    for (const std::int16_t item : list_items_with_data)
    {
        const std::int32_t count = get_list_count(item);
        for (std::int32_t row = 1; row <= count; ++row)
            drop_list_row_data(item, static_cast<std::int16_t>(row));
    }
    list_items_with_data.clear();
}

// Row 0 stands for all rows and -1 for the last one. The images are dropped before the rows are
// deleted, because afterwards the dialog manager can no longer say which image a row had. A row
// outside the list drops nothing, and the request is still passed on.
void Archi_dialog::delete_list_rows(std::int16_t item, std::int16_t row)
{
    auto drop_row_data = [&](std::int16_t each) { drop_list_row_data(item, each); };
    const std::int32_t count = get_list_count(item);
    if (row == 0)
    {
        for (std::int32_t each = 1; each <= count; ++each)
            drop_row_data(static_cast<std::int16_t>(each));
    }
    else if (row == -1 && count > 0)
    {
        // The dialog manager deletes the last row.
        drop_row_data(static_cast<std::int16_t>(count));
    }
    else if (row >= 1 && row <= count)
    {
        drop_row_data(row);
    }
    DGListViewDeleteItem(dialog_id, item, row);
}

Archi_image* Archi_dialog::get_list_row_data(std::int16_t item, std::int16_t row) const
{
    return image_of(DGListViewGetItemUserData(dialog_id, item, row));
}

// Gives the row its image, replacing the earlier one, and chooses how the image is shown: as a
// picture, as a numbered resource, as an entry of the list's strip, or drawn by the row itself. A
// null image just empties the row.
void Archi_dialog::set_list_row_data(std::int16_t item, Archi_image* image, std::int16_t row)
{
    if (row < 1 || row > get_list_count(item))
        return;
    Archi_image* previous = get_list_row_data(item, row);
    // Setting the same image again must not delete it, because the pointer is stored back into the
    // row a few lines further on.
    if (previous != nullptr && previous != image)
        delete previous;
    // The picture the row showed is the previous image's.
    Archi_image::release_picture(
        reinterpret_cast<const void*>(DGListViewGetItemImage(dialog_id, item, row)));
    DGListViewSetItemUserData(dialog_id, item, row, reinterpret_cast<DGUserData>(image));
    if (image == nullptr)
        return;
    // Remembers the list for release_list_row_data, which would otherwise not visit it and would
    // leave its images undeleted.
    list_items_with_data.insert(item);
    const DGUserData strip = DGListViewGetImage(dialog_id, item);
    std::int16_t image_count = 0;
    std::int16_t strip_rows = 0;
    DGListViewGetImageLayout(dialog_id, item, &image_count, &strip_rows);
    const std::int32_t number = image->get_number();
    // The strip is preferred whenever it has an entry for the number. With a strip of 12, number 7
    // uses the strip, while 0 or 40 falls back to the image's own kind.
    const std::int32_t type = strip != 0 && number > 0 && number <= image_count
                                  ? strip_index
                                  : static_cast<std::int32_t>(image->get_kind());
    if (type == owner_drawn)
    {
        // The row paints itself from its image; no picture goes to the dialog manager.
        DGListViewSetItemOwnerDrawFlag(dialog_id, item, row);
        return;
    }
    const bool used = (type >= picture_lowest && type <= picture_highest) ||
                      (type >= image_id_lowest && type <= image_id_highest) || type == strip_index;
    // An image of another kind stays attached to the row as data but shows nothing. Leaving before
    // get_dg_picture means that no picture is obtained that nobody would release.
    if (!used)
        return;
    std::int32_t picture_type = 0;
    std::intptr_t value = 0;
    image->get_dg_picture(picture_type, value);
    if (type >= picture_lowest && type <= picture_highest)
    {
        DGListViewSetItemImage(dialog_id, item, row, static_cast<std::int16_t>(type), value);
        return;
    }
    // The other forms take a number: a loaded picture is not handed on, the image's number is.
    if (picture_type != 3)
    {
        Archi_image::release_picture(reinterpret_cast<const void*>(value));
        value = number;
    }
    if (type == strip_index)
        DGListViewSetItemImageIndex(dialog_id, item, row, static_cast<std::int16_t>(value));
    else
        DGListViewSetItemImageId(dialog_id, item, row, static_cast<std::int16_t>(type),
                                 static_cast<std::int16_t>(value));
}

// The last two arguments reach the dialog manager in reverse order, b before a.
void Archi_dialog::set_list_image(std::int16_t item, const Archi_image& image, std::int16_t a,
                                  std::int16_t b)
{
    std::int32_t type = 0;
    std::intptr_t value = 0;
    image.get_dg_picture(type, value);
    DGListViewSetImage(dialog_id, item, static_cast<std::int16_t>(type), value, b, a);
}

std::int32_t Archi_dialog::get_list_row_image_id(std::int16_t item, std::int16_t row) const
{
    return DGListViewGetItemImageId(dialog_id, item, row);
}

DGUserData Archi_dialog::get_list_row_image(std::int16_t item, std::int16_t row) const
{
    return DGListViewGetItemImage(dialog_id, item, row);
}

void Archi_dialog::set_list_row_style(std::int16_t item, std::int16_t row, std::int16_t style)
{
    DGListViewSetItemStyle(dialog_id, item, row, style);
}

void Archi_dialog::set_list_row_colour(std::int16_t item, std::int16_t row, std::uint16_t red,
                                       std::uint16_t green, std::uint16_t blue)
{
    DGListViewSetItemColor(dialog_id, item, row, red, green, blue);
}

// Only these four lower-case names are known; for another name the row keeps the colour it has.
void Archi_dialog::set_list_row_colour_name(std::int16_t item, std::int16_t row,
                                            const std::string& name)
{
    constexpr std::uint16_t full = 65535;
    if (name == "black")
        set_list_row_colour(item, row, 0, 0, 0);
    else if (name == "red")
        set_list_row_colour(item, row, full, 0, 0);
    else if (name == "green")
        set_list_row_colour(item, row, 0, full, 0);
    else if (name == "blue")
        set_list_row_colour(item, row, 0, 0, full);
}

void Archi_dialog::set_list_row_size(std::int16_t item, std::int16_t width, std::int16_t height)
{
    DGListViewSetItemSize(dialog_id, item, width, height);
}

void Archi_dialog::get_list_row_size(std::int16_t item, std::int16_t& width,
                                     std::int16_t& height) const
{
    DGListViewGetItemSize(dialog_id, item, &width, &height);
}

} // namespace Archi_frame
