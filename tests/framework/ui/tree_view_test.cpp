// Tree views: the dialog's tree operations, the tree filled from a data tree, and the tree view
// control.

#include "lists_fixture.h"

#include "framework/files/data_node.h"
#include "framework/ui/tree_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Archi_frame::Archi_data_list;
using Archi_frame::Archi_data_node;
using Archi_frame::Archi_tree_view;
using lists_test::Lists_fixture;
using lists_test::multi_tree;
using lists_test::tree;

// Marks for the front and the end of a parent's children. They serve both as positions to insert
// at and as answers of the sorted position, where any other answer is the item to insert after.
constexpr std::int32_t first = -65535;
constexpr std::int32_t last = -65534;

using TreeViewTest = Lists_fixture;

// The kind can be changed while name and value stay plain texts, which gives settings_list() the
// nodes that a fill leaves out.
std::unique_ptr<Archi_data_node> text_node(const std::string& name, const std::string& value,
                                           std::int32_t kind = Archi_data_node::kind_string)
{
    return std::make_unique<Archi_data_node>(name, value, "", "", false, false, kind);
}

// Settings { Width = 2.5, Label = "x" }, then a Product, a Complex and a List node.
std::unique_ptr<Archi_data_list> settings_list()
{
    // The children are built first because the Settings node takes the list over by move.
    auto children = std::make_unique<Archi_data_list>();
    children->append(std::make_unique<Archi_data_node>("Width", 2.5));
    children->append(text_node("Label", "x"));
    children->append(std::make_unique<Archi_data_node>("Count", std::int32_t(3)));
    auto list = std::make_unique<Archi_data_list>();
    list->append(std::make_unique<Archi_data_node>("Settings", std::move(children)));
    // These three kinds do not appear in the tree when the list is filled in.
    list->append(text_node("P", "p", Archi_data_node::kind_product));
    list->append(text_node("C", "c", Archi_data_node::kind_complex));
    list->append(text_node("L", "l", Archi_data_node::kind_list));
    return list;
}

TEST_F(TreeViewTest, SortedPositionFollowsTheLastChildNotSortingAfterTheText)
{
    const std::int32_t a = dialog.add_tree_item(tree, 0, "A", 1, last);
    const std::int32_t c = dialog.add_tree_item(tree, 0, "C", 1, last);
    dialog.add_tree_item(tree, 0, "E", 1, last);
    // B belongs behind A, so the answer is A's id. Behind E, the last child, the answer is the end
    // mark and not E's id.
    EXPECT_EQ(dialog.tree_sorted_position(tree, 0, "B"), a);
    EXPECT_EQ(dialog.tree_sorted_position(tree, 0, "0"), first);
    EXPECT_EQ(dialog.tree_sorted_position(tree, 0, "F"), last);
    // Equal texts go after the ones there; byte order puts capitals first.
    EXPECT_EQ(dialog.tree_sorted_position(tree, 0, "C"), c);
    // In byte order "a" (97) comes after "E" (69).
    EXPECT_EQ(dialog.tree_sorted_position(tree, 0, "a"), last);
    // Position 0 asks for the sorted place; the 7 before it is the icon.
    dialog.add_tree_item(tree, 0, "B", 7, 0);
    EXPECT_EQ(tree_lines(tree), (std::vector<std::string>{"A", "B", "C", "E"}));
    // Relation 1 gives the next sibling, so this is the B just put in behind A.
    const std::int32_t b = DGTreeViewGetItem(id, tree, a, 1);
    EXPECT_EQ(DGTreeViewGetItemIconId(id, tree, b, 0), 7);
}

TEST_F(TreeViewTest, ChildrenParentsAndSelection)
{
    const std::int32_t top = dialog.add_tree_item(tree, 0, "top", 0, last);
    const std::int32_t one = dialog.add_tree_item(tree, top, "one", 0, last);
    const std::int32_t two = dialog.add_tree_item(tree, top, "two", 0, last);
    std::vector<std::int32_t> list{99};
    // The ids are appended to what the list holds, and the answer is the length of the list: 99
    // and two children make 3.
    EXPECT_EQ(dialog.get_tree_children(tree, top, list), 3);
    EXPECT_EQ(list, (std::vector<std::int32_t>{99, one, two}));
    std::vector<std::int32_t> none;
    EXPECT_EQ(dialog.get_tree_children(tree, one, none), 0);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(dialog.has_tree_children(tree, top));
    EXPECT_FALSE(dialog.has_tree_children(tree, two));
    EXPECT_EQ(dialog.get_tree_relative(tree, two), top);
    // An item at the top level has no parent, which reads as 0.
    EXPECT_EQ(dialog.get_tree_relative(tree, top), 0);

    const std::int32_t x = dialog.add_tree_item(multi_tree, 0, "x", 0, last);
    const std::int32_t y = dialog.add_tree_item(multi_tree, x, "y", 0, last);
    const std::int32_t z = dialog.add_tree_item(multi_tree, 0, "z", 0, last);
    // Selected in the order z, y, but the selection is read in tree order, so y, the child of x,
    // comes before z.
    DGTreeViewSelectItem(id, multi_tree, z);
    DGTreeViewSelectItem(id, multi_tree, y);
    std::vector<std::int32_t> selected{5};
    // This also appends, but the answer counts the selected items only: 2, although the list now
    // holds three numbers.
    EXPECT_EQ(dialog.get_tree_selection(multi_tree, selected), 2);
    EXPECT_EQ(selected, (std::vector<std::int32_t>{5, y, z}));
    std::vector<std::int32_t> empty;
    EXPECT_EQ(dialog.get_tree_selection(tree, empty), 0);
}

TEST_F(TreeViewTest, DataTreesBecomeFoldersAndLeaves)
{
    dialog.add_tree_item(tree, 0, "old", 0, last);
    const std::unique_ptr<Archi_data_list> list = settings_list();
    // The flag puts each leaf's name before its value, 0 fills at the top level, and 10 and 20 are
    // the icons of folders and leaves. The item "old" is gone afterwards, as a top-level fill
    // empties the tree first.
    dialog.fill_tree_from_data(tree, list.get(), true, 0, 10, 20);
    EXPECT_EQ(tree_lines(tree), (std::vector<std::string>{"Settings", "  Width - 2.5",
                                                          "  Label - x", "  Count - 3"}));
    const std::int32_t folder = DGTreeViewGetItem(id, tree, 0, 4);
    EXPECT_EQ(DGTreeViewGetItemIconId(id, tree, folder, 0), 10);
    EXPECT_EQ(DGTreeViewGetItemIconId(id, tree, DGTreeViewGetItem(id, tree, folder, 4), 0), 20);

    // Without names a leaf shows its value alone, while a folder keeps its name. The lines replace
    // the earlier ones and do not double them.
    dialog.fill_tree_from_data(tree, list.get(), false, 0, 10, 20);
    EXPECT_EQ(tree_lines(tree), (std::vector<std::string>{"Settings", "  2.5", "  x", "  3"}));
    // No list, or an empty one, adds nothing (and a top-level fill still empties the tree).
    dialog.fill_tree_from_data(tree, nullptr, false, 0, 10, 20);
    EXPECT_TRUE(tree_lines(tree).empty());
}

TEST_F(TreeViewTest, AFolderThatCannotBeMadeLeavesTheTreeAlone)
{
    dialog.add_tree_item(tree, 0, "kept", 0, last);
    const std::unique_ptr<Archi_data_list> list = settings_list();
    // Under an item that does not exist, nothing can be added: the tree keeps what it holds.
    dialog.fill_tree_from_data(tree, list.get(), true, 4711, 10, 20);
    EXPECT_EQ(tree_lines(tree), (std::vector<std::string>{"kept"}));
}

TEST_F(TreeViewTest, LongTextsReadWhole)
{
    // More than 1024 characters, so a reader with a fixed buffer of that size would cut the text.
    const std::string long_text(1500, 't');
    const std::int32_t added = dialog.add_tree_item(tree, 0, long_text, 0, last);
    EXPECT_EQ(dialog.get_tree_text(tree, added), long_text);
    Archi_tree_view control(id, tree);
    EXPECT_EQ(control.get_text(added), long_text);
    // An id that is not in the tree reads as an empty text.
    EXPECT_EQ(control.get_text(9999), "");
}

TEST_F(TreeViewTest, TheControlInsertsInTextOrder)
{
    Archi_tree_view control(id, tree);
    // The order of arguments differs from add_tree_item: after the text come the user data, the
    // position and then the icon, here 1, last and 3.
    const std::int32_t b = control.insert(0, "B", 1, last, 3);
    control.insert(0, "D", 2, last, 3);
    EXPECT_EQ(control.sorted_position(0, "A"), first);
    EXPECT_EQ(control.sorted_position(0, "C"), b);
    EXPECT_EQ(control.sorted_position(0, "E"), last);
    EXPECT_EQ(control.get_icon(b, 0), 3);
    // Position 0 means the sorted place here too, so C goes between B and D.
    control.insert(0, "C", 5, 0, 4);
    EXPECT_EQ(tree_lines(tree), (std::vector<std::string>{"B", "C", "D"}));

    Archi_tree_view other(id, multi_tree);
    other.insert(0, "A", 1, last, 0);
    other.insert(0, "C", 2, last, 0);
    // insert_sorted ignores case: "b" goes between A and C, and "a" counts as equal to A and goes
    // right behind it. In byte order both would stand after C.
    other.insert_sorted(0, "b", 3);
    other.insert_sorted(0, "a", 4);
    other.insert_sorted(0, "Z", 5);
    EXPECT_EQ(tree_lines(multi_tree), (std::vector<std::string>{"A", "a", "b", "C", "Z"}));
    // The text would sort between C and Z, but add_first puts it in front of all; 6 is its user
    // data.
    const std::int32_t top = other.add_first("first", 6);
    EXPECT_EQ(other.get_first(), top);
    EXPECT_EQ(other.get_user_data(top), 6);
}

TEST_F(TreeViewTest, TheControlWalksTheTree)
{
    Archi_tree_view control(id, multi_tree);
    // The user data repeats the path, 111 being the first child of the first child of the first
    // item, so that the levels can be told apart below.
    const std::int32_t p = control.insert(0, "p", 1, last, 0);
    const std::int32_t p1 = control.insert(p, "p1", 11, last, 0);
    const std::int32_t p11 = control.insert(p1, "p11", 111, last, 0);
    const std::int32_t p2 = control.insert(p, "p2", 12, last, 0);
    const std::int32_t q = control.insert(0, "q", 2, last, 0);
    const std::int32_t q1 = control.insert(q, "q1", 21, last, 0);
    EXPECT_EQ(control.get_depth(p), 1);
    EXPECT_EQ(control.get_depth(p1), 2);
    EXPECT_EQ(control.get_depth(p11), 3);
    // Top-level items have depth 1; 0 answers both for the root and for an id that does not exist.
    EXPECT_EQ(control.get_depth(0), 0);
    EXPECT_EQ(control.get_depth(4711), 0);
    std::vector<std::int32_t> level;
    // Collects the user data of the second level across both parents, in tree order; p11 is one
    // level too deep.
    control.get_level_data(2, level);
    EXPECT_EQ(level, (std::vector<std::int32_t>{11, 12, 21}));

    for (std::int32_t each : {p, p11, q1})
        control.select(each);
    std::vector<std::int32_t> selected{42};
    // Unlike the dialog's get_tree_selection, the control replaces the list, so 42 is gone.
    EXPECT_EQ(control.get_selection(selected), 3);
    EXPECT_EQ(selected, (std::vector<std::int32_t>{p, p11, q1}));

    DG_clear_logs();
    control.deselect_all();
    std::vector<std::int64_t> order;
    for (const auto& call : calls_of("DGTreeViewDeselectItem"))
        order.push_back(call[1]);
    // Children are deselected before their parent, and all six items get a call although only
    // three were selected. In each call the item id follows the number of the tree.
    EXPECT_EQ(order, (std::vector<std::int64_t>{p11, p1, p2, p, q1, q}));
    EXPECT_EQ(control.get_selection_count(), 0);
    EXPECT_EQ(control.get_selection(selected), 0);
    EXPECT_TRUE(selected.empty());

    DG_clear_logs();
    control.expand_all();
    order.clear();
    for (const auto& call : calls_of("DGTreeViewExpandItem"))
        order.push_back(call[1]);
    // Expanding goes the other way, each parent before its children, and includes items without
    // children.
    EXPECT_EQ(order, (std::vector<std::int64_t>{p, p1, p11, p2, q, q1}));

    control.set_colour(q, 1, 2, 3);
    std::uint16_t red = 0, green = 0, blue = 0;
    ASSERT_TRUE(DGTreeViewGetItemColor(id, multi_tree, q, &red, &green, &blue));
    EXPECT_EQ(red + green + blue, 6);
    // Deleting p takes p1, p11 and p2 with it.
    control.delete_item(p);
    EXPECT_EQ(tree_lines(multi_tree), (std::vector<std::string>{"q", "  q1"}));
}

} // namespace
