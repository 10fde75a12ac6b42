#include "framework/files/data_ref.h"
#include "framework/files/data_request.h"
#include "framework/files/data_tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using Archi_frame::Archi_data_list;
using Archi_frame::Archi_data_node;
using Archi_frame::Archi_data_request;
using Archi_frame::Archi_data_tree;

std::string text_of(const Archi_data_node* node)
{
    std::string text = "(none)";
    if (node != nullptr)
        node->get_text(text);
    return text;
}

TEST(Data_tree, KeyPathsFindNodesThroughVectors)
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
    EXPECT_EQ(tree.node_count(), 2);
    EXPECT_TRUE(tree.is_changed());
}

TEST(Data_tree, SetNumberMakesTheMissingLevels)
{
    Archi_data_tree tree(100, 0);
    tree.set_number("A\\B\\C", 7, "Type", "List", true, false);
    const Archi_data_node* a = tree.find("A");
    const Archi_data_node* b = tree.find("A\\B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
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

TEST(Data_tree, SetValueTruncatesANewNumberButStoresAnExistingOneAsGiven)
{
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

TEST(Data_node, WritesConvertTheKind)
{
    Archi_data_node vector("V", std::make_unique<Archi_data_list>());
    Archi_data_list* children = nullptr;
    vector.get_children(children);
    children->append(std::make_unique<Archi_data_node>("child", 1));
    vector.set_text("Empty");
    EXPECT_EQ(vector.get_kind(), Archi_data_node::kind_vector);
    EXPECT_EQ(Archi_data_list::count(children), 0);
    vector.set_text("now text");
    EXPECT_EQ(vector.get_kind(), Archi_data_node::kind_string);
    EXPECT_EQ(text_of(&vector), "now text");
    EXPECT_FALSE(vector.get_children(children));

    Archi_data_node number("N", 5);
    number.set_text("five");
    double value = -1;
    EXPECT_FALSE(number.get_number(value));
    EXPECT_EQ(value, -1);
    number.set_decimal(1.5);
    EXPECT_EQ(number.get_kind(), Archi_data_node::kind_decimal);
    std::int32_t whole = -1;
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

TEST(Data_list, CopyingMergesNodesOfTheSameName)
{
    Archi_data_list list;
    list.append(std::make_unique<Archi_data_node>("A", "first", "", "", false, false, 0));
    list.append(std::make_unique<Archi_data_node>("A", "second", "", "", false, false, 0));
    EXPECT_EQ(text_of(Archi_data_tree::find_node(&list, "A")), "first");
    const Archi_data_list copy(list);
    ASSERT_EQ(copy.size(), 1);
    EXPECT_EQ(text_of(copy.at(0)), "second");
}

TEST(Data_list, RemoveAndIndexGuardTheirBounds)
{
    Archi_data_list list;
    for (const char* name : {"A", "B", "A"})
        list.append(std::make_unique<Archi_data_node>(name, "x", "", "", false, false, 0));
    EXPECT_TRUE(Archi_data_tree::remove_node(&list, "A"));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0)->get_name(), "B");
    EXPECT_FALSE(Archi_data_tree::remove_node(&list, "B\\Y"));
    EXPECT_EQ(Archi_data_tree::node_at(&list, -1), nullptr);
    EXPECT_EQ(Archi_data_tree::node_at(&list, 1), nullptr);
    EXPECT_EQ(Archi_data_tree::node_at(nullptr, 0), nullptr);
    EXPECT_EQ(Archi_data_tree::node_at(&list, 0)->get_name(), "B");
    EXPECT_EQ(Archi_data_list::count(nullptr), 0);
}

TEST(Data_node, AssignmentFromADescendantKeepsTheSourceAliveUntilCopied)
{
    Archi_data_tree tree(100, 0);
    tree.set_text("A\\B\\C", "deep");
    tree.set_text("A\\B\\D", "deeper");
    Archi_data_node* a = tree.find("A");
    const Archi_data_node* b = tree.find("A\\B");
    *a = *b; // b lives inside a's children, which the assignment replaces
    EXPECT_EQ(a->get_name(), "B");
    EXPECT_EQ(text_of(Archi_data_tree::find_node(tree.get_root(), "B\\C")), "deep");
    EXPECT_EQ(text_of(Archi_data_tree::find_node(tree.get_root(), "B\\D")), "deeper");

    Archi_data_node* outer = tree.find("B");
    Archi_data_list* inner = nullptr;
    ASSERT_TRUE(outer->get_children(inner));
    outer->set_children(*inner); // a node's own list: the copy takes the old list's place
    ASSERT_TRUE(outer->get_children(inner));
    EXPECT_EQ(Archi_data_list::count(inner), 2);

    // Putting a node over the Vector that holds it: the Vector takes the node's fields.
    ASSERT_TRUE(Archi_data_tree::put_node(tree.get_root(), "B", tree.find("B\\C")));
    EXPECT_EQ(tree.find("B"), nullptr);
    EXPECT_EQ(text_of(tree.find("C")), "deep");
    EXPECT_EQ(tree.node_count(), 1);
}

TEST(Data_ref, CountsReferencesAndReleasesWithoutStoringAnUnchangedTree)
{
    Archi_data_tree tree(100, 1);
    {
        Archi_frame::Archi_data_ref first(&tree);
        Archi_frame::Archi_data_ref second = first;
        EXPECT_EQ(tree.get_ref_count(), 2u);
        Archi_frame::Archi_data_ref none;
        second = none;
        EXPECT_EQ(tree.get_ref_count(), 1u);
        EXPECT_EQ(first->node_count(), 0);
    }
    EXPECT_EQ(tree.get_ref_count(), 0u);
    tree.release(); // one release too many changes nothing
    EXPECT_EQ(tree.get_ref_count(), 0u);
}

// ---- Requests.

TEST(Data_request, TypeKeywordAnswersTheKindName)
{
    Archi_data_node decimal("D", 2.5);
    Archi_data_request request("D", "Type", 0);
    EXPECT_EQ(request.get_keyword(), "type");
    request.add_node_field(&decimal);
    ASSERT_EQ(request.get_count(), 1);
    EXPECT_EQ(request.get_code(0), -1);
    EXPECT_EQ(request.get_text_size(), 9);
    EXPECT_EQ(std::string(request.get_texts().data(), 9), std::string("Decimal\0\0", 9));
    GSHandle copy = nullptr;
    ASSERT_TRUE(request.copy_texts(copy));
    EXPECT_EQ(BMGetHandleSize(copy), 9);
    EXPECT_EQ(std::string(*copy, 9), std::string("Decimal\0\0", 9));
    BMKillHandle(&copy);
    EXPECT_EQ(request.get_code(1), 0);
}

TEST(Data_request, FlagsAndYesNoAnswerNumbers)
{
    Archi_data_node flagged("F", "v", "", "", false, false, 0, true);
    Archi_data_request isnull("F", "isnull", 0);
    isnull.add_node_field(&flagged);
    ASSERT_EQ(isnull.get_count(), 1);
    EXPECT_EQ(isnull.get_code(0), 1);
    EXPECT_EQ(isnull.get_real(0), 1.0);

    for (const char* value : {"Yes", "yes"})
    {
        Archi_data_node yes_no("Y", value, "Yes/No", "", false, false, 0);
        Archi_data_request request("Y", "", 0);
        request.add_node_field(&yes_no);
        ASSERT_EQ(request.get_real_count(), 1) << value;
        EXPECT_EQ(request.get_real(0), std::string(value) == "Yes" ? 1.0 : 0.0);
    }
}

TEST(Data_request, ListKeywordAnswersTheControlListUpToTheLimit)
{
    Archi_data_tree tree(100, 0);
    for (const char* item : {"A", "B", "C"})
        tree.set_text(std::string("ControlLists\\Colours\\") + item, item);
    tree.set_text("ControlLists\\Colours\\Sub\\x", "x");
    tree.set_text("Wall\\Colour", "B", "", "Colours");
    const Archi_data_node* wall_colour = tree.find("Wall\\Colour");

    Archi_data_request all("Wall\\Colour", "list", 0);
    all.add_node_field(wall_colour, &tree);
    ASSERT_EQ(all.get_count(), 4);
    EXPECT_EQ(all.get_code(0), -1);
    EXPECT_EQ(all.get_code(1), -4);
    EXPECT_EQ(all.get_code(2), -7);
    EXPECT_EQ(std::string(all.get_texts().data() - all.get_code(3) - 1), "\\Sub");

    Archi_data_request two("Wall\\Colour", "list", 2);
    two.add_node_field(wall_colour, &tree);
    EXPECT_EQ(two.get_count(), 2);

    tree.set_text("Wall\\Other", "x", "", "NoSuchList");
    Archi_data_request none("Wall\\Other", "list", 0);
    none.add_node_field(tree.find("Wall\\Other"), &tree);
    EXPECT_EQ(none.get_count(), 0);
}

TEST(Data_request, ComplexListShowsTheDisplayTextOfComplexValues)
{
    Archi_data_tree tree(100, 0);
    tree.set_text("ControlLists\\Finishes\\F1", "code7", "Finish", "", false, false,
                  Archi_data_node::kind_complex);
    tree.set_text("ComplexValues\\Finish\\code7", "", "", "Polished stone");
    tree.set_text("Floor", "", "", "Finishes");
    for (const char* keyword : {"complexlist", "list"})
    {
        Archi_data_request request("Floor", keyword, 0);
        request.add_node_field(tree.find("Floor"), &tree);
        ASSERT_EQ(request.get_count(), 1) << keyword;
        EXPECT_EQ(std::string(request.get_texts().data()),
                  std::string(keyword) == "list" ? "code7" : "Polished stone");
    }
}

} // namespace
