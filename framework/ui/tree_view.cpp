#include "framework/ui/tree_view.h"

#include "framework/base/text_convert.h"
#include "framework/database/string_less.h"
#include "framework/ui/dialog_text.h"

namespace Archi_frame
{

namespace
{

constexpr std::int32_t no_item = -1;
constexpr std::int32_t root = 0;
constexpr std::int16_t relation_next = 1;
constexpr std::int16_t relation_parent = 3;
constexpr std::int16_t relation_first_child = 4;
constexpr std::int32_t position_first = -65535;
constexpr std::int32_t position_last = -65534;
// No tree is deeper: a walk up that has not reached the root by then has met a broken tree.
constexpr std::int32_t deepest = 65536;

} // namespace

Archi_tree_view::Archi_tree_view(std::int16_t dialog_id, std::int16_t item_id)
    : Archi_control(dialog_id, item_id)
{
}

void Archi_tree_view::create() {}

void Archi_tree_view::delete_item(std::int32_t tree_item)
{
    DGTreeViewDeleteItem(dialog_id, item_id, tree_item);
}

void Archi_tree_view::select(std::int32_t tree_item)
{
    DGTreeViewSelectItem(dialog_id, item_id, tree_item);
}

void Archi_tree_view::expand(std::int32_t tree_item)
{
    DGTreeViewExpandItem(dialog_id, item_id, tree_item);
}

std::int32_t Archi_tree_view::get_relative(std::int32_t tree_item, std::int16_t relation) const
{
    return DGTreeViewGetItem(dialog_id, item_id, tree_item, relation);
}

DGUserData Archi_tree_view::get_user_data(std::int32_t tree_item) const
{
    return DGTreeViewGetItemUserData(dialog_id, item_id, tree_item);
}

void Archi_tree_view::set_user_data(std::int32_t tree_item, std::int32_t value)
{
    DGTreeViewSetItemUserData(dialog_id, item_id, tree_item, value);
}

void Archi_tree_view::set_user_data(std::int32_t tree_item, DGUserData value)
{
    DGTreeViewSetItemUserData(dialog_id, item_id, tree_item, value);
}

void Archi_tree_view::set_text(std::int32_t tree_item, const std::string& text)
{
    DGTreeViewSetItemText(dialog_id, item_id, tree_item, text.c_str());
}

void Archi_tree_view::set_icon(std::int32_t tree_item, std::int32_t icon, std::int16_t icon_type)
{
    DGTreeViewSetItemIconId(dialog_id, item_id, tree_item, icon_type, icon);
}

std::int16_t Archi_tree_view::get_icon(std::int32_t tree_item, std::int16_t icon_type) const
{
    return DGTreeViewGetItemIconId(dialog_id, item_id, tree_item, icon_type);
}

void Archi_tree_view::set_colour(std::int32_t tree_item, std::uint16_t red, std::uint16_t green,
                                 std::uint16_t blue)
{
    DGTreeViewSetItemColor(dialog_id, item_id, tree_item, red, green, blue);
}

void Archi_tree_view::disable_draw()
{
    DGTreeViewDisableDraw(dialog_id, item_id);
}

void Archi_tree_view::enable_draw()
{
    DGTreeViewEnableDraw(dialog_id, item_id);
}

std::int32_t Archi_tree_view::get_selection_count() const
{
    return DGTreeViewGetSelCount(dialog_id, item_id);
}

std::string Archi_tree_view::get_text(std::int32_t tree_item) const
{
    // However long the text, all of it: a fixed buffer would cut it.
    return read_dg_text(
        [&](char* buffer, std::int32_t size)
        { return DGTreeViewGetItemText(dialog_id, item_id, tree_item, buffer, size); });
}

std::int32_t Archi_tree_view::get_first() const
{
    return get_relative(root, relation_first_child);
}

std::int32_t Archi_tree_view::get_depth(std::int32_t tree_item) const
{
    std::int32_t above = 0;
    for (std::int32_t current = tree_item; above < deepest; ++above)
    {
        const std::int32_t parent = get_relative(current, relation_parent);
        if (parent == no_item)
            return above;
        if (parent == root)
            return above + 1;
        current = parent;
    }
    return 0;
}

std::int32_t Archi_tree_view::get_selection(std::vector<std::int32_t>& list) const
{
    list.clear();
    const std::int32_t count = get_selection_count();
    if (count <= 0)
        return 0;
    std::vector<std::int32_t> buffer(static_cast<std::size_t>(count), 0);
    std::int32_t got = DGTreeViewGetSelItems(dialog_id, item_id, buffer.data(), count);
    if (got < 0)
        got = 0;
    if (got > count)
        got = count;
    list.assign(buffer.begin(), buffer.begin() + got);
    return static_cast<std::int32_t>(list.size());
}

void Archi_tree_view::collect_level(std::int32_t parent, std::int32_t level, std::int32_t depth,
                                    std::vector<std::int32_t>& list) const
{
    for (std::int32_t child = get_relative(parent, relation_first_child); child != no_item;
         child = get_relative(child, relation_next))
    {
        if (level == depth)
            list.push_back(static_cast<std::int32_t>(get_user_data(child)));
        else
            collect_level(child, level + 1, depth, list);
    }
}

void Archi_tree_view::get_level_data(std::int32_t depth, std::vector<std::int32_t>& list) const
{
    if (depth >= 1)
        collect_level(root, 1, depth, list);
}

void Archi_tree_view::deselect_below(std::int32_t parent)
{
    for (std::int32_t child = get_relative(parent, relation_first_child); child != no_item;
         child = get_relative(child, relation_next))
    {
        deselect_below(child);
        DGTreeViewDeselectItem(dialog_id, item_id, child);
    }
}

void Archi_tree_view::deselect_all()
{
    deselect_below(root);
}

void Archi_tree_view::expand_below(std::int32_t parent)
{
    for (std::int32_t child = get_relative(parent, relation_first_child); child != no_item;
         child = get_relative(child, relation_next))
    {
        DGTreeViewExpandItem(dialog_id, item_id, child);
        expand_below(child);
    }
}

void Archi_tree_view::expand_all()
{
    expand_below(root);
}

std::int32_t Archi_tree_view::add_first(const std::string& text, DGUserData user_data)
{
    const std::int32_t added = DGTreeViewInsertItem(dialog_id, item_id, root, position_first);
    set_text(added, text);
    set_user_data(added, user_data);
    return added;
}

std::int32_t Archi_tree_view::sorted_position(std::int32_t parent, const std::string& text) const
{
    std::int32_t previous = position_first;
    for (std::int32_t child = get_relative(parent, relation_first_child); child != no_item;
         child = get_relative(child, relation_next))
    {
        if (string_less(text, get_text(child)))
            return previous;
        previous = child;
    }
    return position_last;
}

std::int32_t Archi_tree_view::insert(std::int32_t parent, const std::string& text,
                                     DGUserData user_data, std::int32_t position, std::int32_t icon)
{
    if (position == 0)
        position = sorted_position(parent, text);
    const std::int32_t added = DGTreeViewInsertItem(dialog_id, item_id, parent, position);
    set_text(added, text);
    set_user_data(added, user_data);
    set_icon(added, icon, 0);
    return added;
}

std::int32_t Archi_tree_view::insert_sorted(std::int32_t parent, const std::string& text,
                                            DGUserData user_data)
{
    const std::string wanted = lower_copy(text);
    std::int32_t position = position_first;
    for (std::int32_t child = get_relative(parent, relation_first_child); child != no_item;
         child = get_relative(child, relation_next))
    {
        if (string_less(wanted, lower_copy(get_text(child))))
            break;
        position = child;
    }
    const std::int32_t added = DGTreeViewInsertItem(dialog_id, item_id, parent, position);
    set_text(added, text);
    set_user_data(added, user_data);
    return added;
}

} // namespace Archi_frame
