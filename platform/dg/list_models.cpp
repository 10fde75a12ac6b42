// The row models' shared parts: how a new model takes the resource's entries, row positions
// and text reads.

#include "platform/dg/list_models.h"

namespace dg
{

// Fills a freshly made model from the entry texts of its item, with one overload per model kind,
// and turns callers' 1-based row numbers into vector positions. model_of runs the matching
// overload once, when it creates the model, so later changes to the item's entries do not reach
// the rows.
void seed(List_view_model& model, Item& item)
{
    for (const std::string& entry : item.entries)
        model.rows.push_back(List_view_row{entry, 0, false, {}, 0, {}});
    model.row_height = 16;
    model.row_width = static_cast<std::int16_t>(item.right - item.left);
}

void seed(Popup_model& model, Item& item)
{
    for (const std::string& entry : item.entries)
        model.entries.push_back(Popup_entry{entry, 0, 0});
    // A pop-up with entries always shows one.
    if (!model.entries.empty() &&
        (item.value < 1.0 || item.value > static_cast<double>(model.entries.size())))
        item.value = 1.0;
}

void seed(Tree_model& model, Item& item)
{
    // Resource entries are top-level items.
    for (const std::string& entry : item.entries)
    {
        // Ids follow entry order from 1, since 0 belongs to the root.
        const std::int32_t id = model.next_id++;
        Tree_node node;
        node.parent = DG_tree_root;
        node.text = entry;
        model.nodes[id] = node;
        model.nodes[DG_tree_root].children.push_back(id);
    }
}

void seed(List_box_model& model, Item& item)
{
    for (const std::string& entry : item.entries)
    {
        List_box_row row;
        // Field 1 is the one field a list box has before tabs are set.
        row.cells[1].text = entry;
        model.rows.push_back(row);
    }
}

void seed(User_control_model&, Item&) {}

std::ptrdiff_t position_of(std::int16_t row, std::size_t count, bool bottom_ok)
{
    if (row == DG_bottom && bottom_ok)
        return count == 0 ? -1 : static_cast<std::ptrdiff_t>(count) - 1;
    // In a list of 3, row 3 gives 2 and row 4 gives -1.
    if (row < 1 || static_cast<std::size_t>(row) > count)
        return -1;
    return row - 1;
}

std::int32_t read_text(const std::string* text, char* buffer, std::int32_t size)
{
    if (text == nullptr)
    {
        // A missing text still ends the caller's buffer properly.
        if (buffer != nullptr && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return copy_text(*text, buffer, size);
}

} // namespace dg
