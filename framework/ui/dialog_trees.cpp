// Tree views of a dialog: children and selection as lists, sorted insertion, and a tree filled
// from the project's data tree.

#include "framework/base/text_convert.h"
#include "framework/database/string_less.h"
#include "framework/files/data_node.h"
#include "framework/files/data_tree.h"
#include "framework/ui/dialog.h"
#include "framework/ui/dialog_text.h"

namespace Archi_frame
{

namespace
{

// The relation codes tell DGTreeViewGetItem which neighbour of an item to return.
constexpr std::int16_t relation_next = 1;
constexpr std::int16_t relation_parent = 3;
constexpr std::int16_t relation_first_child = 4;
// The answer when there is no such neighbour; the loops over siblings end on it.
constexpr std::int32_t no_item = -1;
// The two positions stand where the item to insert after is otherwise given. Being negative, they
// cannot be mistaken for an item, which is a positive number.
constexpr std::int32_t position_first = -65535;
constexpr std::int32_t position_last = -65534;

} // namespace

std::string Archi_dialog::get_tree_text(std::int16_t item, std::int32_t tree_item) const
{
    return read_dg_text(
        [&](char* buffer, std::int32_t size)
        { return DGTreeViewGetItemText(dialog_id, item, tree_item, buffer, size); });
}

// The relative returned is the parent of the item.
std::int32_t Archi_dialog::get_tree_relative(std::int16_t item, std::int32_t tree_item) const
{
    return DGTreeViewGetItem(dialog_id, item, tree_item, relation_parent);
}

bool Archi_dialog::has_tree_children(std::int16_t item, std::int32_t tree_item) const
{
    return DGTreeViewGetItem(dialog_id, item, tree_item, relation_first_child) > 0;
}

// Appends the direct children in display order, without going deeper. The list is not cleared
// first, so the caller passes an empty one to get these children alone.
std::int32_t Archi_dialog::get_tree_children(std::int16_t item, std::int32_t tree_item,
                                             std::vector<std::int32_t>& list) const
{
    std::int32_t child = DGTreeViewGetItem(dialog_id, item, tree_item, relation_first_child);
    if (child == no_item)
        return 0;
    while (child != no_item)
    {
        list.push_back(child);
        child = DGTreeViewGetItem(dialog_id, item, child, relation_next);
    }
    return static_cast<std::int32_t>(list.size());
}

// Appends the selected items to the list and returns how many were added, not the length of the
// list.
std::int32_t Archi_dialog::get_tree_selection(std::int16_t item,
                                              std::vector<std::int32_t>& list) const
{
    const std::int32_t count = DGTreeViewGetSelCount(dialog_id, item);
    if (count <= 0)
        return 0;
    std::vector<std::int32_t> buffer(static_cast<std::size_t>(count), 0);
    std::int32_t got = DGTreeViewGetSelItems(dialog_id, item, buffer.data(), count);
    // The answer is forced into 0 to count before it is used as a range: a negative error code
    // adds nothing, and a larger number cannot read past the buffer.
    if (got < 0)
        got = 0;
    if (got > count)
        got = count;
    list.insert(list.end(), buffer.begin(), buffer.begin() + got);
    return got;
}

// Returns the sibling to insert after, not a row number. With children "A" and "C", "B" passes "A"
// and stops at "C", so the item of "A" is returned. A text before the first child gives
// position_first, and one that is not less than any child gives position_last. Equal texts
// therefore keep their order of insertion. The children must already be sorted.
std::int32_t Archi_dialog::tree_sorted_position(std::int16_t item, std::int32_t parent,
                                                const std::string& text) const
{
    std::int32_t previous = position_first;
    for (std::int32_t child = DGTreeViewGetItem(dialog_id, item, parent, relation_first_child);
         child != no_item; child = DGTreeViewGetItem(dialog_id, item, child, relation_next))
    {
        if (string_less(text, get_tree_text(item, child)))
            return previous;
        previous = child;
    }
    return position_last;
}

// Position 0 asks for the sorted place among the parent's children; other values go to the dialog
// manager as they are. The new item is returned so that children can be added below it.
std::int32_t Archi_dialog::add_tree_item(std::int16_t item, std::int32_t parent,
                                         const std::string& text, std::int32_t icon,
                                         std::int32_t position)
{
    if (position == 0)
        position = tree_sorted_position(item, parent, text);
    const std::int32_t added = DGTreeViewInsertItem(dialog_id, item, parent, position);
    DGTreeViewSetItemText(dialog_id, item, added, text.c_str());
    DGTreeViewSetItemIconId(dialog_id, item, added, 0, icon);
    return added;
}

// Copies the data list into the tree, one item per node in the order of the data, and calls itself
// for nested lists. Texts and numbers become leaves; a vector becomes a folder.
void Archi_dialog::fill_tree_from_data(std::int16_t item, const Archi_data_list* list,
                                       bool show_names, std::int32_t parent,
                                       std::int32_t folder_icon, std::int32_t leaf_icon)
{
    // Parent 0 is the top level, and filling it replaces the whole tree. The recursive calls pass
    // a positive folder, so they add to the tree and never clear it.
    if (parent == 0)
        DGTreeViewDeleteItem(dialog_id, item, 0);
    const std::int32_t count = Archi_data_list::count(list);
    for (std::int32_t i = 0; i < count; ++i)
    {
        const Archi_data_node* node = Archi_data_tree::node_at(list, i);
        if (node == nullptr)
            continue;
        // With names shown, a node "Floor" holding "Oak" reads "Floor - Oak", otherwise just
        // "Oak". Folders do not use the prefix and carry their name in both cases, as they have no
        // value to show.
        const std::string prefix = show_names ? node->get_name() + " - " : std::string();
        switch (node->get_kind())
        {
        case Archi_data_node::kind_string:
        {
            std::string value;
            node->get_text(value);
            // Adding at the end keeps the order of the data and saves the walk over all siblings
            // that a sorted insertion makes.
            add_tree_item(item, parent, prefix + value, leaf_icon, position_last);
            break;
        }
        case Archi_data_node::kind_number:
        case Archi_data_node::kind_decimal:
        {
            double value = 0.0;
            node->get_number(value);
            add_tree_item(item, parent, prefix + to_string(value), leaf_icon, position_last);
            break;
        }
        case Archi_data_node::kind_vector:
        {
            const std::int32_t folder =
                add_tree_item(item, parent, node->get_name(), folder_icon, position_last);
            // The child list is only borrowed from the node and is not deleted here.
            Archi_data_list* children = nullptr;
            node->get_children(children);
            // A folder that could not be made keeps its children out of the top level.
            if (folder > 0)
                fill_tree_from_data(item, children, show_names, folder, folder_icon, leaf_icon);
            break;
        }
        // Nodes of other kinds get no item, and the nodes after them are still added.
        default:
            break;
        }
    }
}

} // namespace Archi_frame
