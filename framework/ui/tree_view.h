#pragma once

// The tree view control: a tree item of the dialog manager is its 32-bit id, 0 the invisible
// root and -1 none. Besides thin calls on one tree item it walks the tree: depths, the user
// data of one level, deselecting or expanding every item, and insertion in text order.

#include "framework/ui/control.h"
#include "platform/dg/dg.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame
{

class Archi_tree_view : public Archi_control
{
  public:
    Archi_tree_view(std::int16_t dialog_id, std::int16_t item_id);

    // The control never appends a tree-view item.
    void create() override;

    void delete_item(std::int32_t tree_item);
    void select(std::int32_t tree_item);
    void expand(std::int32_t tree_item);
    // Relations: 1 the next item on the same level, 3 the parent, 4 the first child.
    std::int32_t get_relative(std::int32_t tree_item, std::int16_t relation) const;
    DGUserData get_user_data(std::int32_t tree_item) const;
    void set_user_data(std::int32_t tree_item, std::int32_t value);
    void set_user_data(std::int32_t tree_item, DGUserData value);
    void set_text(std::int32_t tree_item, const std::string& text);
    void set_icon(std::int32_t tree_item, std::int32_t icon, std::int16_t icon_type);
    std::int16_t get_icon(std::int32_t tree_item, std::int16_t icon_type) const;
    void set_colour(std::int32_t tree_item, std::uint16_t red, std::uint16_t green,
                    std::uint16_t blue);
    void disable_draw();
    void enable_draw();
    std::int32_t get_selection_count() const;

    // The whole text; empty for an item that does not exist.
    std::string get_text(std::int32_t tree_item) const;
    // The first top-level item; -1 for an empty tree.
    std::int32_t get_first() const;
    // 1 for a top-level item, 2 for its child, ...; 0 for the root and items that do not exist.
    std::int32_t get_depth(std::int32_t tree_item) const;
    // Empties the list and fills it with the selected items; answers how many.
    std::int32_t get_selection(std::vector<std::int32_t>& list) const;
    // Appends the user data of every item at the depth (1: the top level), depth first in
    // sibling order.
    void get_level_data(std::int32_t depth, std::vector<std::int32_t>& list) const;
    // Every item, each item's children before the item.
    void deselect_all();
    // Every item, each item before its children.
    void expand_all();
    // Before every top-level item.
    std::int32_t add_first(const std::string& text, DGUserData user_data);
    // Among the parent's children in byte order: -65535 first, -65534 last, else the child
    // the text follows (after any equal ones).
    std::int32_t sorted_position(std::int32_t parent, const std::string& text) const;
    // Position 0 takes the sorted position.
    std::int32_t insert(std::int32_t parent, const std::string& text, DGUserData user_data,
                        std::int32_t position, std::int32_t icon);
    // In byte order of the lower-cased texts.
    std::int32_t insert_sorted(std::int32_t parent, const std::string& text, DGUserData user_data);

  private:
    void collect_level(std::int32_t parent, std::int32_t level, std::int32_t depth,
                       std::vector<std::int32_t>& list) const;
    void deselect_below(std::int32_t parent);
    void expand_below(std::int32_t parent);
};

} // namespace Archi_frame
