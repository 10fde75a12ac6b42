/*
 * Checks how a request turns a node into answers. A request is made from a path, a keyword and a
 * limit; add_node_field then takes the field the keyword names, or the value, and adds texts to
 * one shared buffer and numbers to a separate list. The entries keep the order and say where each
 * answer lies. The list tests also hand over the tree, because control lists and display texts are
 * looked up there.
 */
#include "framework/files/data_request.h"
#include "framework/files/data_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Archi_frame::Archi_data_node;
using Archi_frame::Archi_data_request;
using Archi_frame::Archi_data_tree;

// The texts and numbers of the answer in entry order, texts as they are, numbers as "#n".
std::vector<std::string> answers(const Archi_data_request& request)
{
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < request.answer_count(); ++i)
    {
        // A positive entry n means number n - 1, a negative one a text at byte -n - 1, so -1
        // starts at byte 0 and -4 at byte 3. An index out of range answers 0, which fits neither,
        // so the loop must stay below answer_count.
        const std::int32_t entry = request.entry_at(i);
        // Keeps three characters of the number: 2.5 becomes 2.500000 and then #2.5.
        if (entry > 0)
            out.push_back("#" + std::to_string(request.number_at(entry - 1)).substr(0, 3));
        else
            out.push_back(std::string(request.get_strings().data() - entry - 1));
    }
    return out;
}

using Texts = std::vector<std::string>;

TEST(DataRequest, TypeWithACapitalAnswersTheKindNameFollowedByTwoZeros)
{
    Archi_data_node decimal("D", 2.5);
    Archi_data_request request("D", "Type", 0);
    EXPECT_EQ(request.get_keyword(), "type");
    request.add_node_field(&decimal);
    ASSERT_EQ(request.answer_count(), 1);
    EXPECT_EQ(request.entry_at(0), -1);
    // Seven letters and two zeros make 9 bytes, and the next text would start there.
    EXPECT_EQ(request.get_next_text(), 9);
    EXPECT_EQ(std::string(request.get_strings().data(), 9), std::string("Decimal\0\0", 9));
    // The copy is a handle of its own, which the caller has to free with BMKillHandle.
    GSHandle copy = request.copy_strings();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(BMGetHandleSize(copy), 9);
    EXPECT_EQ(std::string(*copy, 9), std::string("Decimal\0\0", 9));
    BMKillHandle(&copy);
    EXPECT_EQ(request.entry_at(1), 0);
    EXPECT_EQ(request.entry_at(-1), 0);
}

TEST(DataRequest, EachKeywordAnswersItsField)
{
    Archi_data_node node("N", "v", "TN", "LN", true, false, Archi_data_node::kind_complex, true);
    node.set_unitofmeasure("m");
    node.set_minimum("1");
    node.set_maximum("9");
    struct Case
    {
        const char* keyword;
        Texts answer;
    };
    // Capitals in a keyword make no difference, an empty or unknown keyword answers the value, and
    // a false flag answers the number 0 instead of nothing. The list row is empty because no tree
    // is handed over below.
    const Case cases[] = {
        {"type", {"Complex"}},    {"TypeName", {"TN"}},
        {"listname", {"LN"}},     {"unitofmeasure", {"m"}},
        {"minimum", {"1"}},       {"maximum", {"9"}},
        {"limit2list", {"#1.0"}}, {"islocked", {"#0.0"}},
        {"isnull", {"#1.0"}},     {"", {"v"}},
        {"anything", {"v"}},      {"list", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keyword);
        Archi_data_request request("N", c.keyword, 0);
        request.add_node_field(&node);
        EXPECT_EQ(answers(request), c.answer);
    }
    // Kind 8 has neither a kind name nor a value to give: type answers one empty text, while
    // asking for the value adds no entry.
    Archi_data_request strange("S", "type", 0);
    const Archi_data_node odd = Archi_data_node::of_kind("S", 8);
    strange.add_node_field(&odd);
    EXPECT_EQ(answers(strange), Texts{""});
    Archi_data_request none("S", "", 0);
    none.add_node_field(&odd);
    EXPECT_EQ(none.answer_count(), 0);
}

TEST(DataRequest, YesNoTextsAnswerNumbers)
{
    // The type name Yes/No turns the text into a number. The match is exact, so Yes gives 1 while
    // yes gives 0, as No does.
    for (const char* value : {"Yes", "yes", "No"})
    {
        SCOPED_TRACE(value);
        Archi_data_node yes_no("Y", value, "Yes/No", "", false, false, 0);
        Archi_data_request request("Y", "", 0);
        request.add_node_field(&yes_no);
        ASSERT_EQ(request.number_count(), 1);
        EXPECT_EQ(request.entry_at(0), 1);
        EXPECT_EQ(request.number_at(0), std::string(value) == "Yes" ? 1.0 : 0.0);
    }
}

// Gives each test a tree with the control list Colours and a leaf Wall\Colour whose listname leads
// to it. The test framework makes a new object for each test, so nodes added in one are not seen
// in another.
class DataRequestLists : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        for (const char* item : {"A", "B", "C"})
            tree.set_text(std::string("ControlLists\\Colours\\") + item, item);
        tree.set_text("Wall\\Colour", "B", "", "Colours");
    }
    Texts ask(const std::string& path, const char* keyword, std::int32_t limit)
    {
        Archi_data_request request(path, keyword, limit);
        request.add_node_field(tree.find(path), &tree);
        return answers(request);
    }
    Archi_data_tree tree{100, 0};
};

TEST_F(DataRequestLists, ListAnswersTheControlListUpToTheLimit)
{
    // A limit of 0 means no limit.
    Archi_data_request all("Wall\\Colour", "list", 0);
    all.add_node_field(tree.find("Wall\\Colour"), &tree);
    ASSERT_EQ(all.answer_count(), 3);
    // Each one-letter text takes 3 bytes with its two zeros, so the texts start at bytes 0, 3 and
    // 6 and the next would start at 9.
    EXPECT_EQ(all.entry_at(0), -1);
    EXPECT_EQ(all.entry_at(1), -4);
    EXPECT_EQ(all.entry_at(2), -7);
    EXPECT_EQ(all.get_next_text(), 9);
    EXPECT_EQ(ask("Wall\\Colour", "list", 2), (Texts{"A", "B"}));
    EXPECT_EQ(ask("Wall\\Colour", "list", 0x7FFFFFFF), (Texts{"A", "B", "C"}));

    // A Vector inside the control list answers its name with a backslash in front, which tells it
    // from a plain text.
    tree.set_text("ControlLists\\Colours\\Sub\\x", "x");
    EXPECT_EQ(ask("Wall\\Colour", "list", 0), (Texts{"A", "B", "C", "\\Sub"}));

    tree.set_text("Wall\\Other", "x", "", "NoSuchList");
    EXPECT_EQ(ask("Wall\\Other", "list", 0), Texts{});
}

TEST_F(DataRequestLists, ControlListsAreAlsoFoundUnderTheFileNode)
{
    // The item's name and value differ here, which shows that the value is what gets answered.
    tree.set_text("ArdentreeFile\\ControlLists\\Sizes\\S", "small");
    tree.set_text("Wall\\Size", "S", "", "Sizes");
    EXPECT_EQ(ask("Wall\\Size", "list", 0), Texts{"small"});
}

TEST_F(DataRequestLists, AnEmptyListnameAnswersTheControlListsThemselves)
{
    tree.set_text("ControlLists\\Sizes\\S", "small");
    tree.set_text("Plain", "p");
    EXPECT_EQ(ask("Plain", "list", 0), (Texts{"\\Colours", "\\Sizes"}));
    // The limit cuts the names of the control lists just as it cuts their items.
    EXPECT_EQ(ask("Plain", "list", 1), Texts{"\\Colours"});
}

TEST_F(DataRequestLists, ComplexListShowsTheDisplayTextOfComplexValuesAndProducts)
{
    tree.set_text("ControlLists\\Finishes\\F1", "code7", "Finish", "", false, false,
                  Archi_data_node::kind_complex);
    tree.set_text("ControlLists\\Finishes\\F2", "code8", "Finish", "", false, false,
                  Archi_data_node::kind_complex);
    tree.set_text("ControlLists\\Finishes\\Brick", "", "", "", false, false,
                  Archi_data_node::kind_product);
    // The display text is the listname of the node found under ComplexValues by type name and
    // value, so code7 of type Finish gives Polished stone. code8 has no such node and falls back
    // to its value. A product is looked up by name under Products of the file node.
    tree.set_text("ComplexValues\\Finish\\code7", "", "", "Polished stone");
    tree.set_text("ArdentreeFile\\Products\\Brick", "", "", "Red brick");
    tree.set_text("Floor", "", "", "Finishes");
    EXPECT_EQ(ask("Floor", "complexlist", 0), (Texts{"Polished stone", "code8", "Red brick"}));
    // The product has an empty value, so its name is answered instead.
    EXPECT_EQ(ask("Floor", "list", 0), (Texts{"code7", "code8", "Brick"}));
}

TEST_F(DataRequestLists, AVectorAskedDirectlyAnswersItsChildren)
{
    // A Decimal among the children answers as a number, so one request can mix texts and numbers.
    tree.set_decimal("ControlLists\\Colours\\Weight", 0.5);
    EXPECT_EQ(ask("ControlLists\\Colours", "", 0), (Texts{"A", "B", "C", "#0.5"}));
}

} // namespace
