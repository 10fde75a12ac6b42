#pragma once

// Inside the dialog manager: the row models of list views, pop-ups, tree views, list boxes and
// picker user items, kept in the item's model slot. Not for the add-on.

#include "platform/dg/dg_lists.h"
#include "platform/dg/dialog_state.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dg
{

struct Colour
{
    bool set = false;
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
};

struct List_view_row
{
    std::string text;
    DGUserData user_data = 0;
    bool selected = false;
    DG_row_image image;
    std::int16_t style = 0;
    Colour colour;
};

class List_view_model : public Item_model
{
  public:
    std::vector<List_view_row> rows;
    std::int16_t strip_type = 0;
    DGUserData strip_value = 0;
    std::int16_t strip_image_count = 0;
    std::int16_t strip_row_count = 0;
    std::int16_t row_width = 0;
    std::int16_t row_height = 0;
    std::int32_t draw_disabled = 0;
};

struct Popup_entry
{
    std::string text;
    std::int64_t user_data = 0;
    std::int32_t icon = 0;
};

class Popup_model : public Item_model
{
  public:
    std::vector<Popup_entry> entries;
};

struct Tree_node
{
    std::int32_t parent = DG_tree_root;
    std::vector<std::int32_t> children;
    std::string text;
    std::map<std::int16_t, std::int32_t> icons;
    DGUserData user_data = 0;
    bool expanded = false;
    bool selected = false;
    Colour colour;
};

class Tree_model : public Item_model
{
  public:
    Tree_model() { nodes[DG_tree_root] = Tree_node{DG_tree_none, {}, {}, {}, 0, true, false, {}}; }
    // The root (0) is a node without text whose parent is none.
    std::map<std::int32_t, Tree_node> nodes;
    std::int32_t next_id = 1;
    std::int32_t draw_disabled = 0;
};

struct List_cell
{
    std::string text;
    std::int32_t icon = 0;
};

struct List_box_row
{
    std::map<std::int16_t, List_cell> cells;
    bool selected = false;
    std::int16_t status = 0;
    DGUserData user_data = 0;
    Colour background;
    std::int16_t style = 0;
};

class List_box_model : public Item_model
{
  public:
    std::vector<List_box_row> rows;
    std::vector<DG_list_tab_data> tabs;
    std::map<std::int16_t, std::int16_t> dial_items;
    std::int32_t tab_data_applied = 0;
    std::int32_t draw_disabled = 0;
};

class User_control_model : public Item_model
{
  public:
    std::uint32_t control_type = 0;
    std::vector<std::int32_t> choices;
};

// A new model takes the resource's entries as its first rows or entries.
void seed(List_view_model& model, Item& item);
void seed(Popup_model& model, Item& item);
void seed(Tree_model& model, Item& item);
void seed(List_box_model& model, Item& item);
void seed(User_control_model& model, Item& item);

// The item's model of that kind, made on first use; null when the item does not exist or is
// not of `type`.
template <class Model> Model* model_of(std::int16_t dialog_id, std::int16_t item, std::int16_t type)
{
    Item* found = find_item(dialog_id, item);
    if (found == nullptr || found->type != type)
        return nullptr;
    if (!found->model)
    {
        auto model = std::make_unique<Model>();
        seed(*model, *found);
        found->model = std::move(model);
    }
    return dynamic_cast<Model*>(found->model.get());
}

// The 0-based position of a 1-based row or entry in a list of `count`, with -1 (when
// `bottom_ok`) the last; -1 when it names none.
std::ptrdiff_t position_of(std::int16_t row, std::size_t count, bool bottom_ok);

// Inserts an empty row before a 1-based row, or at the end for a row that names none; false
// when the list is full (the dialog manager's 16-bit row numbers).
template <class Row> bool insert_row(std::vector<Row>& rows, std::int16_t row)
{
    if (rows.size() >= 32767)
        return false;
    const std::ptrdiff_t at = position_of(row, rows.size(), false);
    if (at < 0)
        rows.emplace_back();
    else
        rows.insert(rows.begin() + at, Row{});
    return true;
}

// Deletes a 1-based row, the last for -1, or every row for DG_all_rows.
template <class Row> void delete_row(std::vector<Row>& rows, std::int16_t row)
{
    if (row == DG_all_rows)
    {
        rows.clear();
        return;
    }
    const std::ptrdiff_t at = position_of(row, rows.size(), true);
    if (at >= 0)
        rows.erase(rows.begin() + at);
}

// Marks every row selected or not.
template <class Row> void set_all_selected(std::vector<Row>& rows, bool selected)
{
    for (Row& each : rows)
        each.selected = selected;
}

// The number of selected rows.
template <class Row> std::int16_t selected_count(const std::vector<Row>& rows)
{
    std::int16_t count = 0;
    for (const Row& each : rows)
        count = static_cast<std::int16_t>(count + (each.selected ? 1 : 0));
    return count;
}

// The 1-based number of the first selected row from the 1-based `start` on (below 1: from the
// first); 0 when none is.
template <class Row> std::int16_t first_selected(const std::vector<Row>& rows, std::int16_t start)
{
    for (std::size_t i = start < 1 ? 0 : static_cast<std::size_t>(start) - 1; i < rows.size(); ++i)
    {
        if (rows[i].selected)
            return static_cast<std::int16_t>(i + 1);
    }
    return 0;
}

// Selects a 1-based row (-1 the last). DG_all_rows selects every row of a list that takes
// several and nothing of one that takes one; selecting in a list that takes one deselects the
// others first.
template <class Row> void select_row(std::vector<Row>& rows, std::int16_t row, bool multiple)
{
    if (row == DG_all_rows)
    {
        if (multiple)
            set_all_selected(rows, true);
        return;
    }
    const std::ptrdiff_t at = position_of(row, rows.size(), true);
    if (at < 0)
        return;
    if (!multiple)
        set_all_selected(rows, false);
    rows[static_cast<std::size_t>(at)].selected = true;
}

// Deselects a 1-based row (-1 the last), or every row for DG_all_rows.
template <class Row> void deselect_row(std::vector<Row>& rows, std::int16_t row)
{
    if (row == DG_all_rows)
    {
        set_all_selected(rows, false);
        return;
    }
    const std::ptrdiff_t at = position_of(row, rows.size(), true);
    if (at >= 0)
        rows[static_cast<std::size_t>(at)].selected = false;
}

// Copies a text as dg.h says and logs nothing: the shared reader of every row text.
std::int32_t read_text(const std::string* text, char* buffer, std::int32_t size);

} // namespace dg
