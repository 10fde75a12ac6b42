// The data tree's stored form in the project's add-on data: store, load and their refusals.

#include "data_fixture.h"

#include "framework/files/data_load.h"
#include "framework/files/data_ref.h"
#include "framework/files/data_tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace Archi_frame;
using data_test::Data_fixture;
using data_test::declaration_bytes;
namespace api = platform::api;

// The bytes of a stream, field by field.
struct Stream
{
    std::string bytes;
    // Copies the value in the machine's own byte order, which is how the tree writes its numbers.
    Stream& i32(std::int32_t value)
    {
        bytes.append(reinterpret_cast<const char*>(&value), 4);
        return *this;
    }
    // A text ends in a zero and carries no length, so without that zero its end cannot be found.
    Stream& text(const std::string& value)
    {
        bytes += value;
        bytes += '\0';
        return *this;
    }
    // Fields 1 to 10 of a record with empty descriptive texts and clear flags.
    Stream& head(const std::string& name, std::int32_t kind)
    {
        // Takes 13 bytes besides the letters of the name: the name's zero, 4 for the kind, two
        // empty texts, three flags and three more empty texts. A one-letter name gives 14 bytes,
        // and the offsets in the refusal table count on this.
        return text(name).i32(kind).text("").text("").raw("\0\0\0", 3).text("").text("").text("");
    }
    Stream& raw(const char* data, std::size_t n)
    {
        bytes.append(data, n);
        return *this;
    }
};

std::string text_at(const Archi_data_tree& tree, const std::string& path)
{
    // Also comes back when the node exists but get_text answers false and leaves the string alone.
    std::string text = "(none)";
    if (const Archi_data_node* node = tree.find(path))
        node->get_text(text);
    return text;
}

// Builds the tree whose stream is declaration_bytes: the Vector Project Settings holding one
// Number.
void declare(Archi_data_tree& tree)
{
    tree.set_number("Project Settings\\Section Gridlines", 1, "4", "Number", true, false);
}

// Reverses the four bytes at each offset.
std::string swapped(std::string bytes, std::initializer_list<std::size_t> offsets)
{
    // Each offset must be the start of a 4-byte number that lies wholly inside the string, since
    // the bytes up to at + 3 are touched.
    for (std::size_t at : offsets)
        std::swap(bytes[at], bytes[at + 3]), std::swap(bytes[at + 1], bytes[at + 2]);
    return bytes;
}

class DataTreeStore : public Data_fixture
{
  protected:
    // Loads the stored data into a new tree, which must refuse it: nothing comes in, the
    // reason with `offset` is reported, and a change made later is never stored over the data.
    void expect_refused(std::int32_t offset, const std::string& reason = "")
    {
        const std::string before = stored_bytes();
        // The reports are counted from here, so the helper can run many times in one test and
        // still ask for exactly one new report per load.
        const std::size_t reports = report_count();
        Archi_data_tree tree(100, 1);
        EXPECT_FALSE(tree.load());
        EXPECT_EQ(tree.node_count(), 0);
        EXPECT_TRUE(tree.is_blocked());
        EXPECT_FALSE(tree.is_changed());
        const std::string& error = tree.get_load_error();
        EXPECT_NE(error.find("(byte " + std::to_string(offset) + ")"), std::string::npos) << error;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        ASSERT_EQ(report_count(), reports + 1);
        EXPECT_EQ(last_report(), error);
        EXPECT_EQ(host().report_lines().back().flag, 0u);
        {
            // The scope ends the one reference to the tree, which is the moment a changed tree
            // would be stored. The block has to hold that back.
            Archi_data_ref ref(&tree);
            declare(*ref);
        }
        EXPECT_EQ(stored_bytes(), before);
        // Counts the stores of the whole test, so a test must not store anything before it calls
        // this helper. Data placed with put_stored is not counted.
        EXPECT_EQ(stores(), 0u);
    }
};

TEST_F(DataTreeStore, AnEmptyTreeStoresItsRootCountAlone)
{
    Archi_data_tree tree(100, 1);
    ASSERT_TRUE(tree.store());
    // The root count of 0 in 4 bytes, with no record after it.
    EXPECT_EQ(stored_bytes(), std::string(4, '\0'));
    EXPECT_EQ(project().addon_data[""].version, 100);
    // The sign goes with the byte order of the data: 0x5757 is written here, and data marked
    // 0x5758 is read with its numbers reversed.
    EXPECT_EQ(project().addon_data[""].platform_sign, 0x5757);
}

TEST_F(DataTreeStore, TheDeclarationStoresEightyFiveBytesAndComesBackByteForByte)
{
    Archi_data_tree tree(100, 1);
    declare(tree);
    ASSERT_TRUE(tree.store());
    // The root count takes 4 bytes, Project Settings with its child count 40, and Section
    // Gridlines with its number 41.
    ASSERT_EQ(stored_bytes().size(), 85u);
    EXPECT_EQ(stored_bytes(), declaration_bytes);

    Archi_data_tree later(100, 1);
    ASSERT_TRUE(later.load());
    EXPECT_FALSE(later.is_changed());
    EXPECT_FALSE(later.is_blocked());
    const Archi_data_node* settings = later.find("Project Settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->get_kind(), Archi_data_node::kind_vector);
    // set_number gave the Vector it made the type name, listname and limit flag of the leaf, and
    // the record carries them.
    EXPECT_EQ(settings->get_typename(), "4");
    EXPECT_EQ(settings->get_listname(), "Number");
    EXPECT_TRUE(settings->get_limit2list());
    std::int32_t gridlines = 0;
    ASSERT_TRUE(later.find("Project Settings\\Section Gridlines")->get_integer(gridlines));
    EXPECT_EQ(gridlines, 1);

    // Cleared so that the comparison sees bytes from the second store. store() writes an unchanged
    // tree as well; whether something changed is asked when the last reference is released.
    project().addon_data.clear();
    ASSERT_TRUE(later.store());
    EXPECT_EQ(stored_bytes(), declaration_bytes);
}

TEST_F(DataTreeStore, ALoadedTreeIsWrittenBackOnlyWhenChanged)
{
    put_stored(declaration_bytes);
    Archi_data_tree tree(100, 1);
    ASSERT_TRUE(tree.load());
    {
        // Two references come and go without a change, so the last release has nothing to write.
        Archi_data_ref first(&tree);
        Archi_data_ref second = first;
    }
    EXPECT_EQ(stores(), 0u);
    {
        Archi_data_ref ref(&tree);
        ref->set_text("Project Settings\\Name", "Plot 7");
    }
    EXPECT_EQ(stores(), 1u);
    EXPECT_FALSE(tree.is_changed());
}

TEST_F(DataTreeStore, LoadingKeepsEveryFieldAndEveryNodeTheRecordsCarry)
{
    Archi_data_tree tree(100, 1);
    // Nodes are appended to the root list directly, because the path setters would split a\b into
    // two levels and would find the first Twin again instead of adding a second.
    Archi_data_list* root = tree.get_root();
    // A Vector without leaves, with fields of its own.
    auto empty = std::make_unique<Archi_data_node>("Empty", std::make_unique<Archi_data_list>(),
                                                   "VT", "VL", true, true, false);
    empty->set_unitofmeasure("u");
    root->append(std::move(empty));
    // A text with its unit, minimum and maximum, and a name holding a backslash.
    auto text = std::make_unique<Archi_data_node>("a\\b", "value", "T", "L", false, true,
                                                  Archi_data_node::kind_list, true);
    text->set_unitofmeasure("m");
    text->set_minimum("0");
    text->set_maximum("9");
    root->append(std::move(text));
    // Two nodes of one name, a Decimal, and a kind without a value.
    root->append(std::make_unique<Archi_data_node>("Twin", "first", "", "", false, false, 0));
    root->append(std::make_unique<Archi_data_node>("Twin", 2.25, "D", "", false, false, "mm"));
    auto strange = std::make_unique<Archi_data_node>(Archi_data_node::of_kind("Odd", 9));
    strange->set_typename("Nine");
    root->append(std::move(strange));
    tree.set_text("Nested\\Deeper\\Leaf", "x", "NT", "NL", true, false, 1);
    ASSERT_TRUE(tree.store());
    const std::string stored = stored_bytes();

    Archi_data_tree later(100, 1);
    ASSERT_TRUE(later.load());
    EXPECT_FALSE(later.is_changed());
    // Both Twins are still there. Loading keeps nodes of one name apart, whereas copying a list
    // merges them.
    ASSERT_EQ(later.node_count(), 6);
    const Archi_data_node* vector = later.find("Empty");
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(vector->get_kind(), Archi_data_node::kind_vector);
    EXPECT_EQ(vector->get_typename(), "VT");
    EXPECT_EQ(vector->get_unitofmeasure(), "u");
    EXPECT_TRUE(vector->get_islocked());
    // Taken by its place, since find would read the backslash as a step to a lower level.
    const Archi_data_node* with_backslash = Archi_data_tree::node_at(later.get_root(), 1);
    EXPECT_EQ(with_backslash->get_name(), "a\\b");
    EXPECT_EQ(with_backslash->get_maximum(), "9");
    EXPECT_TRUE(with_backslash->get_isnull());
    EXPECT_EQ(text_at(later, "Twin"), "first");
    // Place 3 is the second Twin, which find cannot reach because it stops at the first.
    EXPECT_EQ(Archi_data_tree::node_at(later.get_root(), 3)->get_unitofmeasure(), "mm");
    const Archi_data_node* odd = later.find("Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->get_kind(), 9);
    EXPECT_EQ(odd->get_typename(), "Nine");

    project().addon_data.clear();
    ASSERT_TRUE(later.store());
    // Equal bytes after a second store also cover the fields that were not compared one by one
    // above.
    EXPECT_EQ(stored_bytes(), stored);
}

TEST_F(DataTreeStore, NumbersAreStoredAsTheirIntegerPart)
{
    Archi_data_tree tree(100, 1);
    struct Case
    {
        const char* name;
        double number;
        double back;
    };
    // A Number is stored as a 4-byte integer. The fraction is cut towards zero, so -2.5 comes back
    // as -2 and not -3, and 1e12 is held at the largest value that fits.
    const Case cases[] = {{"Half", 2.5, 2}, {"Minus", -2.5, -2}, {"Huge", 1e12, 2147483647}};
    for (const Case& c : cases)
    {
        auto node = std::make_unique<Archi_data_node>(c.name, std::int32_t(0));
        node->set_decimal(c.number); // a Number keeps its kind
        tree.get_root()->append(std::move(node));
    }
    ASSERT_TRUE(tree.store());
    Archi_data_tree later(100, 1);
    ASSERT_TRUE(later.load());
    for (const Case& c : cases)
    {
        double number = 0;
        ASSERT_TRUE(later.find(c.name)->get_number(number)) << c.name;
        EXPECT_EQ(number, c.back) << c.name;
    }
}

TEST_F(DataTreeStore, DamagedStreamsAreRefusedWithoutHarm)
{
    const std::string declaration = declaration_bytes;
    // Each level is a 14-byte record and a 4-byte child count, 18 bytes in all. The refusal is
    // expected at 4 + 256 * 18 = 4612, where the record below 256 Vectors starts, long before
    // 100000 levels could use up the stack.
    std::string deep = Stream().i32(1).bytes;
    for (int i = 0; i < 100000; ++i)
        deep += Stream().head("v", 6).i32(1).bytes;
    struct Case
    {
        const char* name;
        std::string bytes;
        std::int32_t offset;
        const char* reason;
    };
    // The offset is where the unreadable field starts, not where the bytes ran out: a name without
    // its zero is reported at 4, right after the root count. A record needs at least 13 bytes, so
    // a root count of 7 asks for 91 where 81 follow and is refused at byte 0. A count of 2 could
    // fit, so it fails later, at byte 85, where the second name should start.
    const Case cases[] = {
        {"a 0-byte handle", "", 0, "root count"},
        {"a root count cut short", std::string("\x01\x00", 2), 0, "root count"},
        {"a name without its zero", Stream().i32(1).bytes + "Project Settings", 4, "name"},
        {"a root count of 0x7FFFFFFF", Stream().i32(0x7FFFFFFF).bytes + declaration.substr(4), 0,
         "2147483647"},
        {"a negative root count", Stream().i32(-1).bytes, 0, "-1"},
        {"a second record missing", Stream().i32(2).bytes + declaration.substr(4), 85, "name"},
        {"more records than the bytes can hold", Stream().i32(7).bytes + declaration.substr(4), 0,
         "root count 7"},
        {"a child count of 0x7FFFFFFF",
         declaration.substr(0, 40) + Stream().i32(0x7FFFFFFF).bytes + declaration.substr(44), 40,
         "child count"},
        {"a record ending before its flags",
         Stream().i32(1).text("AAAAAAAAAA").i32(0).text("").text("").bytes, 21, "flags"},
        {"a value text without its zero", Stream().i32(1).head("A", 0).bytes + "val", 18, "value"},
        {"a decimal cut short", Stream().i32(1).head("D", 5).bytes + "1234", 18, "decimal"},
        {"a number cut short", declaration.substr(0, 84), 81, "number"},
        {"bytes after the last record", declaration + "x", 85, "1 bytes follow"},
        {"nesting 100000 deep", deep, 4 + 256 * 18, "deeper than 256"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        put_stored(c.bytes);
        expect_refused(c.offset, c.reason);
    }
}

TEST_F(DataTreeStore, TheDeclarationCutAtAnyByteIsRefused)
{
    // Cuts at 0 to 84 bytes, so the whole declaration is never among them.
    for (std::size_t length = 0; length < declaration_bytes.size(); ++length)
    {
        SCOPED_TRACE(length);
        put_stored(declaration_bytes.substr(0, length));
        Archi_data_tree tree(100, 1);
        EXPECT_FALSE(tree.load());
        EXPECT_EQ(tree.node_count(), 0);
        EXPECT_TRUE(tree.is_blocked());
        {
            Archi_data_ref ref(&tree);
            declare(*ref);
        }
        EXPECT_EQ(stored_bytes(), declaration_bytes.substr(0, length));
    }
    EXPECT_EQ(stores(), 0u);
    // One report for each of the 85 loads, so the changes and releases in between added none.
    EXPECT_EQ(report_count(), declaration_bytes.size());
}

TEST_F(DataTreeStore, AForeignSignIsReadInTheOtherByteOrderAndStoredInOurs)
{
    // The declaration as the other byte order writes it, with a Decimal 2.5 added.
    std::string foreign = swapped(declaration_bytes, {0, 21, 40, 62, 81});
    // The five swapped numbers are the root count, the two kinds, the child count and the value.
    // With the highest byte first, the root count has its low byte at position 3, so this turns 1
    // into 2 for the added record.
    foreign[3] = 2;
    foreign += Stream().head("D", 0).bytes;
    // After the name come 4 bytes of kind, five empty texts and three flags, so the kind starts 12
    // bytes before the end.
    const std::size_t kind_at = foreign.size() - 12;
    foreign.replace(kind_at, 4, std::string("\x00\x00\x00\x05", 4));
    // 2.5 as a double is 0x4004000000000000, written here with its highest byte first.
    foreign += std::string("\x40\x04\x00\x00\x00\x00\x00\x00", 8);
    put_stored(foreign, 100, 0x5758);

    Archi_data_tree tree(100, 1);
    ASSERT_TRUE(tree.load()) << tree.get_load_error();
    std::int32_t gridlines = 0;
    ASSERT_TRUE(tree.find("Project Settings\\Section Gridlines")->get_integer(gridlines));
    EXPECT_EQ(gridlines, 1);
    double decimal = 0;
    ASSERT_TRUE(tree.find("D")->get_number(decimal));
    EXPECT_EQ(decimal, 2.5);
    {
        Archi_data_ref ref(&tree);
    }
    EXPECT_EQ(stored_bytes(), foreign) << "an unchanged tree is not written back";

    // Without D the tree is the plain declaration again, so storing it must give those bytes in
    // our own order and under our own sign, whatever order they were read in.
    ASSERT_TRUE(Archi_data_tree::remove_node(tree.get_root(), "D"));
    ASSERT_TRUE(tree.store());
    EXPECT_EQ(stored_bytes(), declaration_bytes);
    EXPECT_EQ(project().addon_data[""].platform_sign, 0x5757);
}

TEST_F(DataTreeStore, StoredDataOfAnotherVersionIsNotRead)
{
    put_stored(declaration_bytes, 99);
    Archi_data_tree tree(100, 1);
    // False without a block or an error means that there was nothing to read. The tree may then be
    // filled and stored, which a refused load would prevent.
    EXPECT_FALSE(tree.load());
    EXPECT_FALSE(tree.is_blocked());
    EXPECT_EQ(tree.get_load_error(), "");
    EXPECT_EQ(report_count(), 0u);
    // The version is looked at before the data is asked for, so the host's load call is not made.
    EXPECT_EQ(host().count_calls(api::slot_host_addon_data_load), 0u);
    {
        Archi_data_ref ref(&tree);
        declare(*ref);
    }
    EXPECT_EQ(project().addon_data[""].version, 100) << "the described tree replaces it";
}

TEST_F(DataTreeStore, ALoadTheHostRefusesBlocksTheTree)
{
    put_stored(declaration_bytes);
    // The data exists but cannot be had, so the tree must not take the project for an empty one
    // and write over it. No byte was read, hence the offset 0.
    refuse_loads(api::err_not_found);
    expect_refused(0, "did not hand over");
}

TEST_F(DataTreeStore, StoredDataOverTenThousandBytesComesBack)
{
    Archi_data_tree tree(100, 1);
    // One text far longer than ten thousand bytes, with a second node after it to show that
    // reading goes on at the right place.
    tree.set_text("Long", std::string(30000, 'l'));
    tree.set_text("After", "end");
    ASSERT_TRUE(tree.store());
    Archi_data_tree later(100, 1);
    ASSERT_TRUE(later.load()) << later.get_load_error();
    EXPECT_EQ(text_at(later, "Long").size(), 30000u);
    EXPECT_EQ(text_at(later, "After"), "end");
}

TEST_F(DataTreeStore, TheLastReleaseOfAChangedTreeStoresIt)
{
    Archi_data_tree tree(100, 1);
    {
        Archi_data_ref ref(&tree);
        ref->set_text("Project Settings\\Section Gridlines", "on");
        // Both references end at the same brace. The first release leaves a count of 1, and just
        // the second one stores.
        Archi_data_ref other = ref;
    }
    EXPECT_EQ(stores(), 1u);
    EXPECT_FALSE(tree.is_changed());
    {
        // The store cleared the changed flag, so another reference and its release write nothing.
        Archi_data_ref again(&tree);
    }
    EXPECT_EQ(stores(), 1u);
}

TEST_F(DataTreeStore, AStoreTheHostRefusesKeepsTheTreeChangedForTheNextRelease)
{
    Archi_data_tree tree(100, 1);
    // Makes the host refuse the store that the release starts. A release gives no answer, so the
    // failure shows in the changed flag and in get_store_error.
    project().addon_store_answer = api::err_bad_argument;
    {
        Archi_data_ref ref(&tree);
        ref->set_number("N", 1);
    }
    EXPECT_TRUE(tree.is_changed());
    EXPECT_NE(tree.get_store_error(), "");
    EXPECT_FALSE(has_stored());
    project().addon_store_answer = 0;
    {
        // Nothing is changed here; the flag left from the failed store is enough to make this
        // release try again.
        Archi_data_ref ref(&tree);
    }
    EXPECT_FALSE(tree.is_changed());
    EXPECT_TRUE(has_stored());
}

TEST_F(DataTreeStore, StoringWithoutTheStoreFlagWritesNothingAndClearsTheChangedFlag)
{
    // The second argument is the store flag. With 0 the tree lives in memory alone, and a release
    // just clears the changed flag.
    Archi_data_tree tree(100, 0);
    {
        Archi_data_ref ref(&tree);
        ref->set_text("X", "y");
    }
    EXPECT_FALSE(tree.is_changed());
    EXPECT_EQ(stores(), 0u);
    EXPECT_FALSE(has_stored());
}

TEST_F(DataTreeStore, ATreeNestedDeeperThanTheFormTakesIsNotStored)
{
    Archi_data_tree tree(100, 1);
    std::string path = "leaf";
    // Puts max_depth Vectors above the leaf, one more than can be stored.
    for (int i = 0; i < Archi_data_tree::max_depth; ++i)
        path = "v\\" + path;
    tree.set_text(path, "deep");
    EXPECT_FALSE(tree.store());
    EXPECT_TRUE(tree.is_changed());
    EXPECT_NE(tree.get_store_error().find("256"), std::string::npos);
    EXPECT_FALSE(has_stored());

    // Removing the top Vector takes the whole chain with it. The new path drops its first two
    // characters, v and the backslash, and so loses one level.
    ASSERT_TRUE(Archi_data_tree::remove_node(tree.get_root(), "v"));
    tree.set_text(path.substr(2), "deep"); // 255 Vectors above the leaf
    ASSERT_TRUE(tree.store());
    Archi_data_tree later(100, 1);
    EXPECT_TRUE(later.load()) << later.get_load_error();
}

TEST_F(DataTreeStore, AnAllocationFailureWhileStoringKeepsEverything)
{
    Archi_data_tree tree(100, 1);
    tree.set_text("X", "y");
    BMInjectAllocationFailure(0, 10);
    EXPECT_FALSE(tree.store());
    // Cleared before the checks, so that these and the second store can allocate again.
    BMClearAllocationFailure();
    EXPECT_TRUE(tree.is_changed());
    EXPECT_NE(tree.get_store_error(), "");
    EXPECT_FALSE(has_stored());
    EXPECT_TRUE(tree.store());
}

TEST(DataLoad, TheBaseDeclaresNothingAndAcceptsALoad)
{
    // The store flag comes first here and the version second, the reverse of the order in
    // Archi_data_tree.
    Archi_data_load loader(1, 100);
    EXPECT_EQ(loader.get_store_in_project(), 1);
    EXPECT_EQ(loader.get_version(), 100);
    Archi_data_tree tree(100, 0);
    EXPECT_FALSE(loader.describe(Archi_data_ref(&tree)));
    EXPECT_TRUE(loader.loaded(tree));
    EXPECT_EQ(tree.node_count(), 0);
    loader.set_flag_on();
    EXPECT_TRUE(loader.get_flag());
    loader.set_flag_off();
    EXPECT_FALSE(loader.get_flag());
}

} // namespace
