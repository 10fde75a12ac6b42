// Tree views: items under an invisible root, each with a text, icons by type, user data, a
// colour, an expanded and a selected flag.

#include "platform/dg/list_models.h"

#include <algorithm>

namespace
{

using dg::Tree_model;
using dg::Tree_node;

// The functions below reach the model through here and treat null as an item without a tree,
// answering with their empty result.
Tree_model* tree(std::int16_t dialog_id, std::int16_t item)
{
    return dg::model_of<Tree_model>(dialog_id, item, DG_item_tree_view);
}

// Multiple selection is marked by subtype 1 on the dialog item, not in the tree model, hence the
// separate lookup. A missing item counts as single selection.
bool is_multiple(std::int16_t dialog_id, std::int16_t item)
{
    const dg::Item* found = dg::find_item(dialog_id, item);
    return found != nullptr && found->subtype == 1;
}

// A tree item other than the root; null when none.
Tree_node* node_at(Tree_model* model, std::int32_t tree_item)
{
    // The root is refused here so that the setters built on this lookup cannot give it a text, a
    // colour or a selected flag. Functions that accept the root search nodes themselves.
    if (model == nullptr || tree_item == DG_tree_root)
        return nullptr;
    auto found = model->nodes.find(tree_item);
    return found == model->nodes.end() ? nullptr : &found->second;
}

Tree_node* node_at(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item)
{
    return node_at(tree(dialog_id, item), tree_item);
}

// Each item before its children, siblings in order.
void walk(const Tree_model& model, std::int32_t from, std::vector<std::int32_t>& out)
{
    // at() throws for an unknown id, so each id in a children list must have its node in the map.
    // If the root holds 1 and 2, and 1 holds 3, the output is 1, 3, 2; the starting item itself is
    // not added.
    const Tree_node& node = model.nodes.at(from);
    for (std::int32_t child : node.children)
    {
        out.push_back(child);
        walk(model, child, out);
    }
}

// Removes the item and its whole subtree, children first. The item's id stays in its parent's
// children list, so the caller has to unlink it there; otherwise a later walk would throw on the
// dangling id.
void erase_below(Tree_model& model, std::int32_t tree_item)
{
    const std::vector<std::int32_t> children = model.nodes.at(tree_item).children;
    for (std::int32_t child : children)
        erase_below(model, child);
    model.nodes.erase(tree_item);
}

} // namespace

std::int32_t DGTreeViewGetItem(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item,
                               std::int16_t relation)
{
    dg::trace("DGTreeViewGetItem", dialog_id, {item, tree_item, relation});
    Tree_model* model = tree(dialog_id, item);
    if (model == nullptr)
        return DG_tree_none;
    // Searches the map directly instead of through node_at, because the root is a valid start: its
    // first child is the first top-level item.
    auto found = model->nodes.find(tree_item);
    if (found == model->nodes.end())
        return DG_tree_none;
    const Tree_node& node = found->second;
    switch (relation)
    {
    case DG_tree_first_child:
        return node.children.empty() ? DG_tree_none : node.children.front();
    case DG_tree_last_child:
        return node.children.empty() ? DG_tree_none : node.children.back();
    case DG_tree_parent:
        return node.parent;
    case DG_tree_next:
    case DG_tree_previous:
    {
        // The root is in no children list, so it has no siblings to search.
        if (tree_item == DG_tree_root)
            return DG_tree_none;
        const std::vector<std::int32_t>& siblings = model->nodes.at(node.parent).children;
        // Relies on each item being listed among its parent's children, which insertion and
        // deletion keep up. With siblings 4, 7, 9, the next of 7 is 9, and the previous of 4 is
        // DG_tree_none.
        auto at = std::find(siblings.begin(), siblings.end(), tree_item);
        if (relation == DG_tree_next)
            return at + 1 == siblings.end() ? DG_tree_none : *(at + 1);
        return at == siblings.begin() ? DG_tree_none : *(at - 1);
    }
    default:
        return DG_tree_none;
    }
}

// Adds an item under a parent, which may be the root, and returns its new id, or 0 when the tree,
// the parent or the sibling to follow is not found.
std::int32_t DGTreeViewInsertItem(std::int16_t dialog_id, std::int16_t item, std::int32_t parent,
                                  std::int32_t position)
{
    dg::trace("DGTreeViewInsertItem", dialog_id, {item, parent, position});
    Tree_model* model = tree(dialog_id, item);
    if (model == nullptr)
        return 0;
    auto found = model->nodes.find(parent);
    if (found == model->nodes.end())
        return 0;
    std::vector<std::int32_t>& siblings = found->second.children;
    auto at = siblings.end();
    if (position == DG_tree_first)
        at = siblings.begin();
    else if (position != DG_tree_last)
    {
        // Other position values are the id of the sibling to insert after. With children 4, 7 and
        // position 4, the new item lands between them. An id that is not a child of this parent
        // fails before anything is changed.
        auto after = std::find(siblings.begin(), siblings.end(), position);
        if (after == siblings.end())
            return 0;
        at = after + 1;
    }
    // The counter only moves forward here, so inserting after a deletion does not hand out the
    // deleted item's id again.
    const std::int32_t id = model->next_id++;
    // The children entry and the node's parent field describe the same link and must be written
    // together. The iterator is used before anything else can change the list.
    siblings.insert(at, id);
    Tree_node node;
    node.parent = parent;
    model->nodes[id] = node;
    return id;
}

void DGTreeViewDeleteItem(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item)
{
    dg::trace("DGTreeViewDeleteItem", dialog_id, {item, tree_item});
    Tree_model* model = tree(dialog_id, item);
    if (model == nullptr)
        return;
    // Deleting the root empties the tree but keeps the root node, which later insertions and walks
    // need.
    if (tree_item == DG_tree_root)
    {
        const std::vector<std::int32_t> top = model->nodes.at(DG_tree_root).children;
        for (std::int32_t child : top)
            erase_below(*model, child);
        // erase_below removed the nodes only, so the root's list still holds their ids until it is
        // cleared.
        model->nodes.at(DG_tree_root).children.clear();
        return;
    }
    Tree_node* node = node_at(model, tree_item);
    if (node == nullptr)
        return;
    // The item is unlinked while its node still exists, because the parent id is read from it.
    // After erase_below the node pointer is dangling.
    std::vector<std::int32_t>& siblings = model->nodes.at(node->parent).children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), tree_item));
    erase_below(*model, tree_item);
}

void DGTreeViewSetItemText(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item,
                           const char* text)
{
    dg::trace("DGTreeViewSetItemText", dialog_id, {item, tree_item});
    if (Tree_node* node = node_at(dialog_id, item, tree_item))
        node->text = text == nullptr ? "" : text;
}

std::int32_t DGTreeViewGetItemText(std::int16_t dialog_id, std::int16_t item,
                                   std::int32_t tree_item, char* buffer, std::int32_t size)
{
    dg::trace("DGTreeViewGetItemText", dialog_id, {item, tree_item, size});
    Tree_node* node = node_at(dialog_id, item, tree_item);
    return dg::read_text(node == nullptr ? nullptr : &node->text, buffer, size);
}

void DGTreeViewSetItemIconId(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item,
                             std::int16_t icon_type, std::int32_t icon)
{
    dg::trace("DGTreeViewSetItemIconId", dialog_id, {item, tree_item, icon_type, icon});
    // Adds the icon for this type or replaces the one already stored; icons of other types are
    // unaffected.
    if (Tree_node* node = node_at(dialog_id, item, tree_item))
        node->icons[icon_type] = icon;
}

std::int16_t DGTreeViewGetItemIconId(std::int16_t dialog_id, std::int16_t item,
                                     std::int32_t tree_item, std::int16_t icon_type)
{
    dg::trace("DGTreeViewGetItemIconId", dialog_id, {item, tree_item, icon_type});
    Tree_node* node = node_at(dialog_id, item, tree_item);
    if (node == nullptr)
        return 0;
    // Uses find rather than the subscript operator, which would add an entry for a type that is
    // merely being read.
    auto found = node->icons.find(icon_type);
    return found == node->icons.end() ? 0 : static_cast<std::int16_t>(found->second);
}

void DGTreeViewSetItemUserData(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item,
                               DGUserData value)
{
    dg::trace("DGTreeViewSetItemUserData", dialog_id, {item, tree_item});
    if (Tree_node* node = node_at(dialog_id, item, tree_item))
        node->user_data = value;
}

DGUserData DGTreeViewGetItemUserData(std::int16_t dialog_id, std::int16_t item,
                                     std::int32_t tree_item)
{
    dg::trace("DGTreeViewGetItemUserData", dialog_id, {item, tree_item});
    Tree_node* node = node_at(dialog_id, item, tree_item);
    return node == nullptr ? 0 : node->user_data;
}

void DGTreeViewSetItemColor(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item,
                            std::uint16_t red, std::uint16_t green, std::uint16_t blue)
{
    dg::trace("DGTreeViewSetItemColor", dialog_id, {item, tree_item, red, green, blue});
    // The leading true marks the colour as set, which lets the getter tell a black item from one
    // without a colour.
    if (Tree_node* node = node_at(dialog_id, item, tree_item))
        node->colour = dg::Colour{true, red, green, blue};
}

bool DGTreeViewGetItemColor(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item,
                            std::uint16_t* red, std::uint16_t* green, std::uint16_t* blue)
{
    dg::trace("DGTreeViewGetItemColor", dialog_id, {item, tree_item});
    Tree_node* node = node_at(dialog_id, item, tree_item);
    // Without a colour of its own the item gives false and the output values are left untouched.
    if (node == nullptr || !node->colour.set)
        return false;
    // Each output pointer is optional, so a caller may ask for a single component.
    if (red != nullptr)
        *red = node->colour.red;
    if (green != nullptr)
        *green = node->colour.green;
    if (blue != nullptr)
        *blue = node->colour.blue;
    return true;
}

void DGTreeViewSelectItem(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item)
{
    dg::trace("DGTreeViewSelectItem", dialog_id, {item, tree_item});
    Tree_model* model = tree(dialog_id, item);
    // Resolved before the old selection is cleared, so an unknown item or the root leaves the
    // selection unchanged.
    Tree_node* node = node_at(model, tree_item);
    if (node == nullptr)
        return;
    // In a single-selection tree the old selection is cleared first. The loop also covers the
    // target node, so its flag has to be set afterwards.
    if (!is_multiple(dialog_id, item))
    {
        for (auto& [id, each] : model->nodes)
            each.selected = false;
    }
    node->selected = true;
}

void DGTreeViewDeselectItem(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item)
{
    dg::trace("DGTreeViewDeselectItem", dialog_id, {item, tree_item});
    if (Tree_node* node = node_at(dialog_id, item, tree_item))
        node->selected = false;
}

std::int32_t DGTreeViewGetSelCount(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGTreeViewGetSelCount", dialog_id, {item});
    Tree_model* model = tree(dialog_id, item);
    if (model == nullptr)
        return 0;
    std::int32_t count = 0;
    // Counts over the whole map, whatever the depth. The root does not add to the count, since
    // node_at keeps it from being selected.
    for (const auto& [id, node] : model->nodes)
        count += node.selected ? 1 : 0;
    return count;
}

// Fills the buffer with selected ids in tree order, parents before children, and returns how many
// were written. Items below collapsed parents are included, as the walk ignores the expanded flag.
std::int32_t DGTreeViewGetSelItems(std::int16_t dialog_id, std::int16_t item, std::int32_t* buffer,
                                   std::int32_t count)
{
    dg::trace("DGTreeViewGetSelItems", dialog_id, {item, count});
    Tree_model* model = tree(dialog_id, item);
    if (model == nullptr || buffer == nullptr || count < 1)
        return 0;
    std::vector<std::int32_t> order;
    walk(*model, DG_tree_root, order);
    std::int32_t written = 0;
    for (std::int32_t id : order)
    {
        // Tested before each write so that the buffer is not overrun: with room for 2 and 3 items
        // selected, the first two in tree order are returned.
        if (written == count)
            break;
        if (model->nodes.at(id).selected)
            buffer[written++] = id;
    }
    return written;
}

void DGTreeViewExpandItem(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item)
{
    dg::trace("DGTreeViewExpandItem", dialog_id, {item, tree_item});
    // Only this item's flag changes; its parents and children keep theirs.
    if (Tree_node* node = node_at(dialog_id, item, tree_item))
        node->expanded = true;
}

void DGTreeViewCollapseItem(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item)
{
    dg::trace("DGTreeViewCollapseItem", dialog_id, {item, tree_item});
    if (Tree_node* node = node_at(dialog_id, item, tree_item))
        node->expanded = false;
}

bool DGTreeViewIsItemExpanded(std::int16_t dialog_id, std::int16_t item, std::int32_t tree_item)
{
    dg::trace("DGTreeViewIsItemExpanded", dialog_id, {item, tree_item});
    Tree_node* node = node_at(dialog_id, item, tree_item);
    return node != nullptr && node->expanded;
}

void DGTreeViewDisableDraw(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGTreeViewDisableDraw", dialog_id, {item});
    // A counter rather than a flag, so calls can nest: after two disables, one enable leaves it at
    // 1 and drawing is still marked as disabled.
    if (Tree_model* model = tree(dialog_id, item))
        ++model->draw_disabled;
}

void DGTreeViewEnableDraw(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGTreeViewEnableDraw", dialog_id, {item});
    Tree_model* model = tree(dialog_id, item);
    // The count stops at zero, so a surplus enable cannot cancel a later disable.
    if (model != nullptr && model->draw_disabled > 0)
        --model->draw_disabled;
}

std::int32_t DGTreeViewGetItemCount(std::int16_t dialog_id, std::int16_t item)
{
    dg::trace("DGTreeViewGetItemCount", dialog_id, {item});
    Tree_model* model = tree(dialog_id, item);
    // The map also holds the root, which is not counted. Items at all levels are included, not
    // just the top one.
    return model == nullptr ? 0 : static_cast<std::int32_t>(model->nodes.size()) - 1;
}
