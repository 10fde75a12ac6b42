/*
 * Keeps a host list box in step with a row count, a column count and a table of column edges.
 * Changes to the counts or edges go through set_cell into layout, which adjusts the edge table,
 * sends it to the list when needed, and then adds or deletes list items until their number
 * matches. The other methods pass single rows and cells on to the host, several of them after a
 * range check. Cell rows and columns count from 1, while indexes into the edge table count from 0.
 */
#include "framework/ui/list_box.h"

#include "framework/ui/dialog_text.h"
#include "platform/gsroot/memory.h"

#include <cstring>

namespace Archi_frame
{

namespace
{

constexpr std::uint16_t default_truncation = 4096;

DG_list_tab_data tab_between(std::int16_t begin, std::int16_t end)
{
    DG_list_tab_data tab;
    tab.begin = begin;
    tab.end = end;
    tab.justification = 0;
    tab.truncation = default_truncation;
    return tab;
}

} // namespace

Archi_list_box::Archi_list_box(std::int16_t dialog_id, std::int16_t item_id,
                               std::int16_t column_count, std::int16_t row_count)
    : Archi_text_control(dialog_id, item_id, column_count, row_count)
{
    // The edge table is still empty here, so this first call creates the evenly spaced columns and
    // the rows for the counts given to the base class.
    set_cell(-1, -1);
}

Archi_list_box::~Archi_list_box() = default;

void Archi_list_box::create()
{
    DGAppendDialogItem(dialog_id, DG_item_list_box, 2, 0, 0, 0, 0, 0);
}

// Rows and columns count from 1, so 0 is refused along with anything past the counts.
bool Archi_list_box::is_valid_cell(std::int16_t row, std::int16_t column) const
{
    return row != 0 && column != 0 && row <= row_count && column <= column_count;
}

void Archi_list_box::set_cell(std::int16_t rows, std::int16_t columns)
{
    Archi_text_control::set_cell(rows, columns);
    // A column argument of -1 asks for the edges to be sent again even if the number of columns is
    // unchanged.
    layout(columns == -1);
}

// Growing the table spaces all columns evenly again, dropping edges set earlier; shrinking it cuts
// off the last columns and leaves the others where they were.
void Archi_list_box::layout(bool reapply)
{
    const std::int16_t columns = column_count < 0 ? 0 : column_count;
    const auto wanted = static_cast<std::size_t>(columns);
    if (tabs.size() < wanted)
    {
        // This branch needs more tabs than there are, so columns is at least 1 and the division is
        // defined. It rounds down: a width of 500 in 3 columns gives 166 each, and the last one
        // ends at 498.
        const auto width =
            static_cast<std::int16_t>(DGListGetItemWidth(dialog_id, item_id) / columns);
        for (std::size_t i = 0; i < wanted; ++i)
        {
            const auto left = static_cast<std::int16_t>(static_cast<std::int32_t>(i) * width);
            const auto right = static_cast<std::int16_t>(left + width);
            if (i < tabs.size())
            {
                // Only the edges change, so an existing tab keeps its justification and
                // truncation.
                tabs[i].begin = left;
                tabs[i].end = right;
            }
            else
            {
                tabs.push_back(tab_between(left, right));
            }
        }
        apply_tab_data();
    }
    else if (tabs.size() > wanted)
    {
        tabs.resize(wanted);
        apply_tab_data();
    }
    else if (reapply)
    {
        apply_tab_data();
    }

    // The list's own item count is the starting point, so only the difference is made up: with 2
    // items and a row count of 5, three are inserted. The test against 0 in the second loop ends
    // it at an empty list should the row count be negative.
    std::int32_t present = DGListGetItemCount(dialog_id, item_id);
    for (; present < row_count; ++present)
        DGListInsertItem(dialog_id, item_id, -1);
    for (; present > row_count && present > 0; --present)
        DGListDeleteItem(dialog_id, item_id, -1);
}

// Hands the list a copy of the edge table in a host memory block, which is freed right after the
// call. If the block cannot be had, the list is not told of the new edges.
void Archi_list_box::apply_tab_data()
{
    const auto count = static_cast<std::int16_t>(tabs.size());
    const std::size_t bytes = tabs.size() * sizeof(DG_list_tab_data);
    GSPtr block = BMAllocatePtr(static_cast<GSSize>(bytes), 0, 0);
    // With no tabs there is nothing to copy, so a null block is no failure then and a count of 0
    // is still sent.
    if (block == nullptr && bytes != 0)
        return;
    if (bytes != 0)
        std::memcpy(block, tabs.data(), bytes);
    DGListSetTabData(dialog_id, item_id, count, reinterpret_cast<const DG_list_tab_data*>(block));
    if (block != nullptr)
        BMKillPtr(&block);
}

// The base class and the list must both learn of the row: layout trims the list to row_count, so
// an item inserted without raising that count would be deleted at the next layout.
void Archi_list_box::add_row(std::int16_t position)
{
    Archi_text_control::add_row(position);
    DGListInsertItem(dialog_id, item_id, position);
}

void Archi_list_box::remove_row(std::int16_t position)
{
    Archi_text_control::remove_row(position);
    DGListDeleteItem(dialog_id, item_id, position);
}

void Archi_list_box::set_image(std::int32_t icon, std::int16_t row, std::int16_t column)
{
    DGListSetTabItemIconId(dialog_id, item_id, row, column, icon);
}

void Archi_list_box::set_text(const std::string& text, std::int16_t row, std::int16_t column)
{
    if (is_valid_cell(row, column))
        DGListSetTabItemText(dialog_id, item_id, row, column, text.c_str());
}

void Archi_list_box::get_image(std::int32_t& icon, std::int16_t row, std::int16_t column) const
{
    // Set first, so a cell out of range reads as icon 0.
    icon = 0;
    if (is_valid_cell(row, column))
        icon = DGListGetTabItemIconId(dialog_id, item_id, row, column);
}

void Archi_list_box::get_text(std::string& text, std::int16_t row, std::int16_t column) const
{
    // Cleared first, so a cell out of range gives an empty text and not the caller's old one.
    text.clear();
    if (!is_valid_cell(row, column))
        return;
    text = read_dg_text(
        [&](char* buffer, std::int32_t size)
        { return DGListGetTabItemText(dialog_id, item_id, row, column, buffer, size); });
}

bool Archi_list_box::is_selected(std::int16_t row) const
{
    // The host is asked for a selected row with this row as the start; the row is selected only if
    // the answer is the row itself.
    return is_valid_cell(row, 1) && DGListGetSelected(dialog_id, item_id, row) == row;
}

std::int32_t Archi_list_box::get_selected(std::int16_t start_row) const
{
    const std::int16_t row = DGListGetSelected(dialog_id, item_id, start_row);
    // The host's 0 for no selected row becomes -1 for callers.
    return row == 0 ? -1 : row;
}

void Archi_list_box::set_status(std::int16_t row, std::int16_t status)
{
    DGListSetItemStatus(dialog_id, item_id, row, status);
}

std::int16_t Archi_list_box::get_status(std::int16_t row) const
{
    return DGListGetItemStatus(dialog_id, item_id, row);
}

std::int32_t Archi_list_box::get_selection_count() const
{
    return DGListGetSelCount(dialog_id, item_id);
}

void Archi_list_box::select(std::int16_t row)
{
    if (is_valid_cell(row, 1))
        DGListSelectItem(dialog_id, item_id, row);
}

DGUserData Archi_list_box::get_user_data(std::int16_t row) const
{
    return DGListGetItemUserData(dialog_id, item_id, row);
}

void Archi_list_box::set_user_data(std::int16_t row, DGUserData value)
{
    DGListSetItemUserData(dialog_id, item_id, row, value);
}

void Archi_list_box::set_background(std::int16_t row, std::uint16_t red, std::uint16_t green,
                                    std::uint16_t blue)
{
    DGListSetItemBackgroundColor(dialog_id, item_id, row, red, green, blue);
}

void Archi_list_box::set_cell_icon(std::int16_t row, std::int16_t column, std::int32_t icon)
{
    DGListSetTabItemIconId(dialog_id, item_id, row, column, icon);
}

void Archi_list_box::set_style(std::int16_t row, std::int16_t style)
{
    DGListSetItemStyle(dialog_id, item_id, row, style);
}

// The pointer leads into the vector, so it must not be kept across a change in the number of
// columns or a clear.
const DG_list_tab_data* Archi_list_box::tab_field(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= tabs.size())
        return nullptr;
    return &tabs[static_cast<std::size_t>(index)];
}

// Moves a column's left edge and returns the position really used, or -1 for an unknown index.
// Moving right stops one unit before the column's own end. Moving left stops one unit after the
// left neighbour's begin and pulls that neighbour's end back. With columns 0-100 and 100-200,
// moving the second to 60 gives 0-60 and 60-200; asking for 250 gives 199.
std::int32_t Archi_list_box::set_tab_begin(std::int32_t index, std::int16_t x)
{
    if (tab_field(index) == nullptr)
        return -1;
    DG_list_tab_data& tab = tabs[static_cast<std::size_t>(index)];
    if (x >= tab.begin)
    {
        if (x >= tab.end)
            x = static_cast<std::int16_t>(tab.end - 1);
    }
    else if (index >= 1)
    {
        DG_list_tab_data& left = tabs[static_cast<std::size_t>(index) - 1];
        if (x <= left.begin)
            x = static_cast<std::int16_t>(left.begin + 1);
        // An end that already lies left of x stays put, so a gap between the two columns is kept.
        if (left.end > x)
            left.end = x;
    }
    else if (x < 0)
    {
        x = 0;
    }
    tab.begin = x;
    // The number of tabs has not changed by this edit, so without the -1 layout would see no
    // reason to send the new edge to the list.
    set_cell(-1, -1);
    return x;
}

// The mirror image of set_tab_begin. With columns 0-100 and 100-200, moving the first end to 150
// makes the second begin at 150, and asking for 250 stops at 199 so that the neighbour keeps one
// unit. The last column has no neighbour and may grow freely.
std::int32_t Archi_list_box::set_tab_end(std::int32_t index, std::int16_t x)
{
    if (tab_field(index) == nullptr)
        return -1;
    DG_list_tab_data& tab = tabs[static_cast<std::size_t>(index)];
    if (x <= tab.end)
    {
        if (x <= tab.begin)
            x = static_cast<std::int16_t>(tab.begin + 1);
    }
    else if (static_cast<std::size_t>(index) + 1 < tabs.size())
    {
        DG_list_tab_data& right = tabs[static_cast<std::size_t>(index) + 1];
        if (x >= right.end)
            x = static_cast<std::int16_t>(right.end - 1);
        if (right.begin < x)
            right.begin = x;
    }
    tab.end = x;
    set_cell(-1, -1);
    return x;
}

void Archi_list_box::clear()
{
    DGListDeleteItem(dialog_id, item_id, 0);
    DGListSetTabFieldCount(dialog_id, item_id, 1);
    // With the table empty, the next layout for one or more columns builds evenly spaced edges
    // from scratch.
    tabs.clear();
}

} // namespace Archi_frame
