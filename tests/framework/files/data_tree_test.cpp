/*
 * Checks the tree of nodes in memory, with no project behind it. A tree holds a root list; paths
 * with backslashes lead down through Vectors, nodes that have a child list, and the setters make
 * the Vectors that are missing. The tests cover how writes change a node's kind, how copying,
 * merging and assigning treat names and children, how the searches differ, and how references are
 * counted. Several operations are static and take a list, so they also work on a list that belongs
 * to no tree.
 */
#include "framework/files/data_ref.h"
#include "framework/files/data_tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using Archi_frame::Archi_data_list;
using Archi_frame::Archi_data_node;
using Archi_frame::Archi_data_tree;

std::string text_of(const Archi_data_node* node)
{
    std::string text = "(none)";
    if (node != nullptr)
        node->get_text(text);
    return text;
}

TEST(DataTree, KeyPathsFindNodesThroughVectors)
{
    Archi_data_tree tree(100, 0);
    tree.set_text("Project Settings\\Section Gridlines", "on");
    tree.set_text("Top", "leaf");
    const Archi_data_node* gridlines = tree.find("Project Settings\\Section Gridlines");
    ASSERT_NE(gridlines, nullptr);
    EXPECT_EQ(text_of(gridlines), "on");
    EXPECT_EQ(tree.find("Project Settings")->get_kind(), Archi_data_node::kind_vector);
    EXPECT_EQ(tree.find("Project Settings\\Missing"), nullptr);
    // A path through a node that is not a Vector answers that node.
    EXPECT_EQ(tree.find("Top\\anything\\else"), tree.find("Top"));
    EXPECT_EQ(tree.find("top"), nullptr); // names match exactly
    // Counts the nodes of the root list, Project Settings and Top, and not the leaf below.
    EXPECT_EQ(tree.node_count(), 2);
    EXPECT_TRUE(tree.is_changed());
}

TEST(DataTree, SetNumberMakesTheMissingLevels)
{
    Archi_data_tree tree(100, 0);
    tree.set_number("A\\B\\C", 7, "Type", "List", true, false);
    const Archi_data_node* a = tree.find("A");
    const Archi_data_node* b = tree.find("A\\B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Levels made on the way take the type name, listname and limit flag of the leaf they were
    // made for.
    for (const Archi_data_node* level : {a, b})
    {
        EXPECT_EQ(level->get_kind(), Archi_data_node::kind_vector);
        EXPECT_EQ(level->get_typename(), "Type");
        EXPECT_EQ(level->get_listname(), "List");
        EXPECT_TRUE(level->get_limit2list());
    }
    double number = 0;
    ASSERT_TRUE(tree.find("A\\B\\C")->get_number(number));
    EXPECT_EQ(number, 7.0);
    std::int32_t whole = 0;
    EXPECT_TRUE(tree.find("A\\B\\C")->get_integer(whole));
    EXPECT_EQ(whole, 7);
}

TEST(DataTree, SetValueTruncatesANewNumberButStoresAnExistingOneAsGiven)
{
    // The list starts without N, so the first call makes the node and cuts 2.7 to 2. The second
    // call finds it and writes 2.7 as it is, but leaves the unit m alone.
    Archi_data_list list;
    Archi_data_tree::set_value(&list, "N", Archi_data_node::kind_number, "", "", false, false, "",
                               2.7, "m", "0", "9", false);
    double number = 0;
    list.at(0)->get_number(number);
    EXPECT_EQ(number, 2.0);
    EXPECT_EQ(list.at(0)->get_unitofmeasure(), "m");
    Archi_data_tree::set_value(&list, "N", Archi_data_node::kind_number, "", "", false, false, "",
                               2.7, "cm", "", "", true);
    list.at(0)->get_number(number);
    EXPECT_EQ(number, 2.7);
    // Existing leaves keep their own unit and flags.
    EXPECT_EQ(list.at(0)->get_unitofmeasure(), "m");
    EXPECT_FALSE(list.at(0)->get_isnull());
}

TEST(DataNode, WritesConvertTheKind)
{
    Archi_data_node vector("V", std::make_unique<Archi_data_list>());
    Archi_data_list* children = nullptr;
    vector.get_children(children);
    children->append(std::make_unique<Archi_data_node>("child", 1));
    // For a Vector an empty text or the word Empty means to drop the children and stay a Vector.
    // Other texts turn it into a string node.
    vector.set_text("Empty");
    EXPECT_EQ(vector.get_kind(), Archi_data_node::kind_vector);
    // The pointer was taken before the write, so the same list object must still be there, now
    // without nodes.
    EXPECT_EQ(Archi_data_list::count(children), 0);
    vector.set_text("now text");
    EXPECT_EQ(vector.get_kind(), Archi_data_node::kind_string);
    EXPECT_EQ(text_of(&vector), "now text");
    EXPECT_FALSE(vector.get_children(children));

    Archi_data_node number("N", 5);
    number.set_text("five");
    // Set to -1 to show that a getter which answers false does not touch its argument.
    double value = -1;
    EXPECT_FALSE(number.get_number(value));
    EXPECT_EQ(value, -1);
    number.set_decimal(1.5);
    EXPECT_EQ(number.get_kind(), Archi_data_node::kind_decimal);
    std::int32_t whole = -1;
    // A Decimal is not rounded on the way out; get_integer refuses it.
    EXPECT_FALSE(number.get_integer(whole));
    number.set_integer(3);
    EXPECT_EQ(number.get_kind(), Archi_data_node::kind_number);

    // A kind the tree carries without giving it a value.
    Archi_data_node strange = Archi_data_node::of_kind("S", 17);
    strange.set_text("ignored");
    EXPECT_EQ(strange.get_kind(), 17);
    std::string text = "untouched";
    EXPECT_FALSE(strange.get_text(text));
    EXPECT_EQ(text, "untouched");
}

TEST(DataList, CopyingMergesNodesOfTheSameName)
{
    Archi_data_list list;
    list.append(std::make_unique<Archi_data_node>("A", "first", "", "", false, false, 0));
    list.append(std::make_unique<Archi_data_node>("A", "second", "", "", false, false, 0));
    // The search answers the first node of a name, while the copy below ends up with the value of
    // the last one.
    EXPECT_EQ(text_of(Archi_data_tree::find_node(&list, "A")), "first");
    const Archi_data_list copy(list);
    ASSERT_EQ(copy.size(), 1);
    EXPECT_EQ(text_of(copy.at(0)), "second");
}

TEST(DataList, RemoveAndIndexGuardTheirBounds)
{
    Archi_data_list list;
    for (const char* name : {"A", "B", "A"})
        list.append(std::make_unique<Archi_data_node>(name, "x", "", "", false, false, 0));
    // Takes out both nodes named A, not just the first.
    EXPECT_TRUE(Archi_data_tree::remove_node(&list, "A"));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0)->get_name(), "B");
    // B is a leaf with nothing below it. A search for this path would answer B itself, but a
    // removal must not take a node the path does not name exactly.
    EXPECT_FALSE(Archi_data_tree::remove_node(&list, "B\\Y"));
    EXPECT_EQ(Archi_data_tree::node_at(&list, -1), nullptr);
    EXPECT_EQ(Archi_data_tree::node_at(&list, 1), nullptr);
    EXPECT_EQ(Archi_data_tree::node_at(nullptr, 0), nullptr);
    EXPECT_EQ(Archi_data_tree::node_at(&list, 0)->get_name(), "B");
    EXPECT_EQ(Archi_data_list::count(nullptr), 0);
}

TEST(DataNode, AssignmentFromADescendantKeepsTheSourceAliveUntilCopied)
{
    Archi_data_tree tree(100, 0);
    tree.set_text("A\\B\\C", "deep");
    tree.set_text("A\\B\\D", "deeper");
    Archi_data_node* a = tree.find("A");
    const Archi_data_node* b = tree.find("A\\B");
    *a = *b; // b lives inside a's children, which the assignment replaces
    // The assignment copies the name too, so the paths that follow start at B and no longer at A.
    EXPECT_EQ(a->get_name(), "B");
    EXPECT_EQ(text_of(Archi_data_tree::find_node(tree.get_root(), "B\\C")), "deep");
    EXPECT_EQ(text_of(Archi_data_tree::find_node(tree.get_root(), "B\\D")), "deeper");

    Archi_data_node* outer = tree.find("B");
    Archi_data_list* inner = nullptr;
    ASSERT_TRUE(outer->get_children(inner));
    outer->set_children(*inner); // a node's own list: the copy takes the old list's place
    // Asked for again, because set_children puts a new list in place of the one inner pointed to.
    ASSERT_TRUE(outer->get_children(inner));
    EXPECT_EQ(Archi_data_list::count(inner), 2);

    // Putting a node over the Vector that holds it: the Vector takes the node's fields.
    ASSERT_TRUE(Archi_data_tree::put_node(tree.get_root(), "B", tree.find("B\\C")));
    // The source C lies inside the Vector being overwritten, so it has to be copied before the old
    // children go. The node then bears the name C at the root.
    EXPECT_EQ(tree.find("B"), nullptr);
    EXPECT_EQ(text_of(tree.find("C")), "deep");
    EXPECT_EQ(tree.node_count(), 1);
}

TEST(DataRef, CountsReferencesAndReleasesWithoutStoringAnUnchangedTree)
{
    // The store flag is set although no host is prepared here. This works because the tree is
    // never changed, so the last release does not try to store.
    Archi_data_tree tree(100, 1);
    {
        Archi_frame::Archi_data_ref first(&tree);
        Archi_frame::Archi_data_ref second = first;
        EXPECT_EQ(tree.get_ref_count(), 2u);
        Archi_frame::Archi_data_ref none;
        // Assigning an empty reference gives up the tree that second held.
        second = none;
        EXPECT_EQ(tree.get_ref_count(), 1u);
        EXPECT_EQ(first->node_count(), 0);
    }
    EXPECT_EQ(tree.get_ref_count(), 0u);
    tree.release(); // one release too many changes nothing
    EXPECT_EQ(tree.get_ref_count(), 0u);
}

// A node of the kind: Complex "old", Number 7, Decimal 7.5, a Vector of two children, kind 9.
Archi_data_node node_of_kind(std::int32_t kind)
{
    switch (kind)
    {
    case 4:
        return Archi_data_node("N", std::int32_t(7));
    case 5:
        return Archi_data_node("N", 7.5);
    case 6:
    {
        auto two = std::make_unique<Archi_data_list>();
        two->append(std::make_unique<Archi_data_node>("a", std::int32_t(1)));
        two->append(std::make_unique<Archi_data_node>("b", std::int32_t(2)));
        return Archi_data_node("N", std::move(two));
    }
    case 9:
        return Archi_data_node::of_kind("N", 9);
    default:
        // The remaining kinds share the text constructor, so 2 gives a Complex that holds old.
        return Archi_data_node("N", "old", "", "", false, false, kind);
    }
}

TEST(DataNode, WritesConvertTheKindAsTheTableSays)
{
    enum Write
    {
        text,
        decimal,
        integer,
        children
    };
    struct Case
    {
        std::int32_t before;
        Write write;
        // Read by the text writes; the others use the fixed values 1.5, 3 and the list of one
        // node.
        const char* given;
        std::int32_t kind;
        const char* value;
        double number;
        std::int32_t child_count; // -1: get_children answers false
    };
    // What a write leaves depends on the kind before it. A Complex keeps its kind for a text,
    // while a Number or Decimal becomes kind 0. A Number takes 1.5 without becoming a Decimal, but
    // a Decimal given an integer becomes a Number. Turning into a Vector leaves the old value in
    // place, so kind 2 still holds old and kind 4 still holds 7. Kind 9 ignores values but does
    // accept children.
    const Case cases[] = {
        {2, text, "t", 2, "t", 0, -1},    {2, decimal, "", 5, "", 1.5, -1},
        {2, integer, "", 4, "", 3, -1},   {2, children, "", 6, "old", 0, 1},
        {4, text, "t", 0, "t", 0, -1},    {4, decimal, "", 4, "", 1.5, -1},
        {4, integer, "", 4, "", 3, -1},   {4, children, "", 6, "", 7, 1},
        {5, text, "t", 0, "t", 0, -1},    {5, decimal, "", 5, "", 1.5, -1},
        {5, integer, "", 4, "", 3, -1},   {6, text, "", 6, "", 0, 0},
        {6, text, "Empty", 6, "", 0, 0},  {6, text, "t", 0, "t", 0, -1},
        {6, decimal, "", 5, "", 1.5, -1}, {6, integer, "", 4, "", 3, -1},
        {6, children, "", 6, "", 0, 1},   {9, text, "t", 9, "", 0, -1},
        {9, decimal, "", 9, "", 0, -1},   {9, integer, "", 9, "", 0, -1},
        {9, children, "", 6, "", 0, 1},
    };
    // Serves all the rows that write children. set_children copies it, so it still has its one
    // node for the next row.
    Archi_data_list one;
    one.append(std::make_unique<Archi_data_node>("only", "x", "", "", false, false, 0));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.before) + " write " + std::to_string(c.write) + " " +
                     c.given);
        Archi_data_node node = node_of_kind(c.before);
        switch (c.write)
        {
        case text:
            // Also true for kind 9, where nothing is written, so the answer does not tell whether
            // the text was taken.
            EXPECT_TRUE(node.set_text(c.given));
            break;
        case decimal:
            EXPECT_TRUE(node.set_decimal(1.5));
            break;
        case integer:
            EXPECT_TRUE(node.set_integer(3));
            break;
        case children:
            EXPECT_TRUE(node.set_children(one));
            break;
        }
        EXPECT_EQ(node.get_kind(), c.kind);
        // The raw fields are compared because the ordinary getters go by the kind and would not
        // show a value left behind in a Vector.
        EXPECT_EQ(node.raw_value(), c.value);
        EXPECT_EQ(node.raw_number(), c.number);
        Archi_data_list* list = nullptr;
        // Counting -1 for a node without a child list keeps it apart from a Vector with an empty
        // one, which gives 0.
        EXPECT_EQ(node.get_children(list) ? Archi_data_list::count(list) : -1, c.child_count);
    }
}

TEST(DataNode, MergeTakesTheSourcesValueAndChangesTheKindOnlyForAVector)
{
    Archi_data_node target("A", "same", "", "", false, false, 0);
    // merge answers whether it changed something. A different kind with the same text does not
    // count, and the target keeps its own kind.
    EXPECT_FALSE(target.merge(Archi_data_node("A", "same", "", "", false, false, 3)));
    EXPECT_TRUE(target.merge(Archi_data_node("A", "other", "", "", false, false, 3)));
    EXPECT_EQ(target.raw_value(), "other");
    EXPECT_EQ(target.get_kind(), 0);
    EXPECT_TRUE(target.merge(Archi_data_node("A", 2.5)));
    EXPECT_EQ(target.get_kind(), 0) << "a number merged into a text leaves its kind";
    EXPECT_EQ(target.raw_number(), 2.5);
    EXPECT_FALSE(target.merge(Archi_data_node("A", 2.5)));
    // A kind that carries no value has nothing to merge.
    EXPECT_FALSE(target.merge(Archi_data_node::of_kind("A", 9)));
    auto list = std::make_unique<Archi_data_list>();
    list->append(std::make_unique<Archi_data_node>("c", std::int32_t(1)));
    EXPECT_TRUE(target.merge(Archi_data_node("A", std::move(list))));
    EXPECT_EQ(target.get_kind(), Archi_data_node::kind_vector);
}

TEST(DataList, ACopyMergesLaterNodesOfANameIntoTheFirstInOrder)
{
    Archi_data_list list;
    // The values are the positions, so A goes through 0, 2 and 5, B through 1 and 4, and C has
    // just 3. The last value of a name ends up at the place of its first node.
    const char* names[] = {"A", "B", "A", "C", "B", "A"};
    for (int i = 0; i < 6; ++i)
        list.append(std::make_unique<Archi_data_node>(names[i], std::to_string(i), "", "", false,
                                                      false, 0));
    Archi_data_list copy;
    // Goes through assignment, which must merge in the same way as the copy constructor.
    copy = list;
    ASSERT_EQ(copy.size(), 3);
    EXPECT_EQ(copy.at(0)->get_name(), "A");
    EXPECT_EQ(text_of(copy.at(0)), "5");
    EXPECT_EQ(copy.at(1)->get_name(), "B");
    EXPECT_EQ(text_of(copy.at(1)), "4");
    EXPECT_EQ(text_of(copy.at(2)), "3");
    EXPECT_EQ(list.size(), 6) << "the source stays as it was";
}

TEST(DataTree, SetValueKeepsAnExistingLeafsNamesAndTurnsALeafOnThePathIntoAVector)
{
    Archi_data_tree tree(100, 0);
    tree.set_text("Leaf", "v", "Type", "List", true, false);
    // Uses the default type name and listname, which must not wipe out those given when the leaf
    // was made.
    tree.set_text("Leaf", "w");
    const Archi_data_node* leaf = tree.find("Leaf");
    EXPECT_EQ(leaf->get_typename(), "Type");
    EXPECT_EQ(leaf->get_listname(), "List");
    EXPECT_EQ(text_of(leaf), "w");

    // A leaf in the middle of a path becomes a Vector and keeps its other fields.
    tree.set_text("Leaf\\Below", "b", "Other");
    // The pointer from before the write is still good, because the node is changed in place and
    // not replaced by a new one.
    ASSERT_EQ(leaf->get_kind(), Archi_data_node::kind_vector);
    EXPECT_EQ(leaf->get_typename(), "Type");
    EXPECT_EQ(text_of(tree.find("Leaf\\Below")), "b");

    // Kind 6 and other kinds make no leaf.
    tree.set_changed(false);
    Archi_data_tree::set_value(tree.get_root(), "V", 6, "", "", false, false, "", 0, "", "", "",
                               false);
    Archi_data_tree::set_value(tree.get_root(), "X", 12, "", "", false, false, "", 0, "", "", "",
                               false);
    // Leaf is still alone in the root list, so neither V nor X was added.
    EXPECT_EQ(tree.node_count(), 1);
    // Every setter marks the tree changed, whether or not a value changed.
    tree.set_text("Leaf\\Below", "b");
    EXPECT_TRUE(tree.is_changed());
}

TEST(DataTree, FindLeafSearchesDepthFirstAndNeverAnswersAVector)
{
    Archi_data_tree tree(100, 0);
    tree.set_text("V\\W\\Target", "deep");
    tree.set_text("Target\\X", "x"); // a Vector named Target
    tree.set_text("U\\Target", "later");
    // The search goes all the way down V before it looks at U, although U\Target lies one level
    // higher. The Target in the root list is passed over because it is a Vector.
    EXPECT_EQ(text_of(Archi_data_tree::find_leaf(tree.get_root(), "Target")), "deep");
    EXPECT_EQ(Archi_data_tree::find_leaf(tree.get_root(), "W"), nullptr);
    EXPECT_EQ(Archi_data_tree::find_leaf(nullptr, "Target"), nullptr);
}

TEST(DataTree, FindControlListMatchesAListnameOrANameFirstInOrder)
{
    Archi_data_tree tree(100, 0);
    tree.set_text("ByName\\Item", "1");
    // The new Vector Other takes the listname ByName from its leaf, so two Vectors now answer to
    // that word, one by name and one by listname.
    tree.set_text("Other\\Item", "2", "", "ByName");
    tree.set_text("Lists\\Item", "3", "", "Colours");
    // The first match in list order wins, which is the Vector called ByName and not the one with
    // that listname.
    EXPECT_EQ(text_of(tree.find_control_list("ByName\\Item")), "1");
    EXPECT_EQ(text_of(tree.find_control_list("Colours\\Item")), "3");
    // find compares names alone, so a listname is no way to reach a node with it.
    EXPECT_EQ(tree.find("Colours"), nullptr);
}

TEST(DataTree, PutNodePlacesACopyAndMakesTheMissingLevels)
{
    Archi_data_tree tree(100, 0);
    const Archi_data_node leaf("L", "v", "T", "Li", true, false, 0);
    EXPECT_FALSE(Archi_data_tree::put_node(tree.get_root(), "A\\B", nullptr));
    // The missing level A is made with the type name and limit flag of the node being placed, as
    // the setters do for their leaves.
    ASSERT_TRUE(Archi_data_tree::put_node(tree.get_root(), "A\\B", &leaf));
    const Archi_data_node* a = tree.find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->get_typename(), "T");
    EXPECT_TRUE(a->get_limit2list());
    // The leaf takes the node's own name when it replaces one; an absent one is added under
    // the node's name.
    EXPECT_EQ(tree.find("A\\B"), nullptr);
    EXPECT_EQ(text_of(tree.find("A\\L")), "v");
    const Archi_data_node renamed("Renamed", std::int32_t(4));
    // This time the last name of the path exists, so its node is overwritten, name included, and
    // the old path leads nowhere.
    ASSERT_TRUE(Archi_data_tree::put_node(tree.get_root(), "A\\L", &renamed));
    EXPECT_EQ(tree.find("A\\L"), nullptr);
    EXPECT_NE(tree.find("A\\Renamed"), nullptr);
}

TEST(DataList, ACopyTakesANameHoldingABackslashForANameNotAPath)
{
    Archi_data_list list;
    auto children = std::make_unique<Archi_data_list>();
    children->append(std::make_unique<Archi_data_node>("B", "inner", "", "", false, false, 0));
    list.append(std::make_unique<Archi_data_node>("A", std::move(children)));
    // Reads like the path to the B inside A but is the name of a single node in the outer list.
    list.append(std::make_unique<Archi_data_node>("A\\B", "outer", "", "", false, false, 0));
    const Archi_data_list copy(list);
    // Had the copy followed the name as a path, outer would have been merged into the inner B and
    // one node would be left.
    ASSERT_EQ(copy.size(), 2);
    EXPECT_EQ(text_of(copy.at(1)), "outer");
    // A search does split at the backslash and so reaches the inner B. The node named A\B has to
    // be taken by its place.
    EXPECT_EQ(text_of(Archi_data_tree::find_node(&copy, "A\\B")), "inner");
}

} // namespace
