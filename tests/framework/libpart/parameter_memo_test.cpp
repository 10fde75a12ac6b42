/*
 * Exercises the parameter memo on lists of fixed-size records built in memory, without a host
 * project. Records go in through set_from_handle or read_memo, become typed parameters, are
 * reached by name or position, and go out again through write_memo. A small memo class stands in
 * for a real owner: it decides whether loading succeeds and counts how often the owner is marked
 * as changed. Filling the memo does not mark it as loaded, so the first access still goes through
 * ensure_loaded. Tables of cases cover the reading of lists and the type rules of the getters.
 */
#include "framework/libpart/parameter_memo.h"

#include "parameter_records.h"

#include "host/parameter_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

using namespace Archi_frame;
using namespace parameter_test;

// Serves both as a stored value and, in the access table, as the mark for a case that must throw.
// It compares unequal to itself, so tests for it need std::isnan.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// A memo of no element: it loads by answering `loads`, and counts the owner's changes.
class Test_memo : public Archi_parameter_memo
{
  public:
    bool loads = true;
    int modified = 0;
    // Asks `loads` only while the memo is not loaded. Setting `loads` to false therefore has no
    // effect once an access has succeeded.
    bool ensure_loaded() override
    {
        if (!is_loaded())
            set_loaded(loads);
        return is_loaded();
    }
    // Leaves the parameter list alone, so what a test filled in survives the load.
    bool reload() override
    {
        set_loaded(loads);
        return loads;
    }
    bool load_from_host() override { return reload(); }
    bool export_memo(Memo_record& memo) override { return write_memo(memo); }
    void set_owner_modified() override { ++modified; }
};

// A handle of the records, owned by `handles`.
GSHandle records_handle(Handles& handles, const std::vector<Parameter_record>& records)
{
    return handles.bytes(records.data(), records.size() * sizeof(Parameter_record));
}

class ParameterMemo : public Leak_check
{
  protected:
    // The memo of these records, read from a bare handle.
    void fill(const std::vector<Parameter_record>& records)
    {
        // A failed ASSERT returns only from this helper. The calling test would go on with
        // whatever the memo then holds.
        ASSERT_TRUE(memo.set_from_handle(records_handle(handles, records)));
    }
    // Takes a plain function pointer, so the lambdas passed in cannot capture and get the memo as
    // their argument. Exceptions of other types pass through and fail the test.
    std::string thrown_message(void (*call)(Test_memo&))
    {
        try
        {
            call(memo);
        }
        catch (const Archi_except_param& e)
        {
            return e.get_message();
        }
        return "(nothing thrown)";
    }
    Test_memo memo;
};

// ---------------------------------------------------------------------------------------------
// Reading lists of records.

struct List_case
{
    const char* label;
    int records; // how many sound records the handle holds
    int bad;     // -1, or the record made bad
    // 0 reads every record in the handle and a positive number reads that many from the start. A
    // negative number, or one larger than the handle holds, makes the read fail.
    std::int32_t count;
    bool read;
    // How many parameters the memo holds afterwards; a failed read leaves 0.
    int parameters;
};

class ParameterMemoRead : public ParameterMemo, public ::testing::WithParamInterface<List_case>
{
};

// Builds the handle from the case, reads it over an older list, and checks the result, the number
// of parameters, the loaded flag and the lock state of the handle.
TEST_P(ParameterMemoRead, ReadsTheRecordsTheHandleHolds)
{
    const List_case& c = GetParam();
    std::vector<Parameter_record> records;
    for (int i = 0; i < c.records; ++i)
        records.push_back(scalar_record(4, i, "p" + std::to_string(i)));
    // The value of `bad` also picks the kind of damage. Record 1 gets type code 16, which no
    // parameter class handles, and record 2 becomes a 2 by 2 array whose handle holds two numbers
    // instead of four.
    if (c.bad >= 0)
        records[std::size_t(c.bad)] =
            c.bad == 1 ? scalar_record(16, 0.0) : array_record(4, 2, 2, handles.numbers({1, 2}));
    // A list read before is replaced, or emptied by a failed read.
    fill({scalar_record(1, 9.0, "old")});
    Memo_record memo_record;
    memo_record.parameters = records.empty() ? nullptr : records_handle(handles, records);
    EXPECT_EQ(memo.read_memo(memo_record, c.count), c.read);
    EXPECT_EQ(memo.parameters().size(), std::size_t(c.parameters));
    // Neither a good nor a failed read marks the memo as loaded; that is left to the owner.
    EXPECT_FALSE(memo.is_loaded());
    if (memo_record.parameters != nullptr)
    {
        // The reader must unlock the handle on its failure paths as well.
        EXPECT_FALSE(BMIsHandleLocked(memo_record.parameters));
    }
}

// "BadRecordNotCounted" reads two of three records, so the short array at position 2 is not
// reached and the read succeeds. A null handle is an empty list when the count is 0, but an error
// when the count asks for a record.
INSTANTIATE_TEST_SUITE_P(Parameter, ParameterMemoRead,
                         ::testing::Values(List_case{"AllRecords", 3, -1, 0, true, 3},
                                           List_case{"Counted", 3, -1, 2, true, 2},
                                           List_case{"CountBeyondHandle", 3, -1, 4, false, 0},
                                           List_case{"NegativeCount", 3, -1, -1, false, 0},
                                           List_case{"UnknownCode", 3, 1, 0, false, 0},
                                           List_case{"ShortArray", 3, 2, 0, false, 0},
                                           List_case{"BadRecordNotCounted", 3, 2, 2, true, 2},
                                           List_case{"NoHandle", 0, -1, 0, true, 0},
                                           List_case{"NoHandleCounted", 0, -1, 1, false, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ParameterMemo, WritingThenReadingGivesEqualParameters)
{
    // The eight units of "labels" are four null-terminated strings in row order: "a", an empty
    // one, "bc" and "d". The length is passed because the text contains nulls. "flags" includes a
    // NaN, which must not make the lists unequal after the round trip.
    fill({scalar_record(2, 1.25, "A"), text_record(u"walnut", "finish"),
          array_record(12, 2, 2, handles.units(std::u16string(u"a\0\0bc\0d\0", 8)), "labels"),
          array_record(13, 1, 3, handles.numbers({1, 0, nan}), "flags"),
          scalar_record(14, 0, "line"), scalar_record(11, 70000, "pen")});
    // Changes a value after filling, so that the write has to use the current parameters and not
    // the records first read.
    ASSERT_TRUE(memo.set_pen("pen", 5));
    Memo_record written;
    ASSERT_TRUE(memo.write_memo(written));
    ASSERT_NE(written.parameters, nullptr);
    // Each of the six records takes 1080 bytes. The cells of the arrays are not part of this size,
    // as they sit in handles of their own.
    EXPECT_EQ(BMGetHandleSize(written.parameters), 6 * 1080);

    Test_memo again;
    ASSERT_TRUE(again.read_memo(written));
    EXPECT_TRUE(again.equals(memo));
    EXPECT_EQ(again.get_string("labels", 1, 0), u"bc");
    EXPECT_EQ(again.get_pen("pen"), 5);
    // The written list belongs to the caller, so it is disposed here.
    host::dispose_parameter_handle(&written.parameters);
}

// Lets 0, 1 and then 2 allocations succeed before one fails. The list needs a handle for the
// records and one for each of the two arrays, so the failure is moved through all three.
TEST_F(ParameterMemo, AFailedWriteFreesWhatItMade)
{
    fill({array_record(4, 1, 2, handles.numbers({1, 2}), "a"),
          array_record(4, 1, 2, handles.numbers({3, 4}), "b")});
    Memo_record written;
    for (int skip = 0; skip < 3; ++skip)
    {
        // Counted after the memo was filled, so that a difference can come only from the write.
        const std::int64_t live = BMLiveHandleCount();
        BMInjectAllocationFailure(skip);
        EXPECT_FALSE(memo.write_memo(written)) << skip;
        // Cleared before the checks, so that a failure still pending cannot hit a later
        // allocation.
        BMClearAllocationFailure();
        EXPECT_EQ(written.parameters, nullptr);
        EXPECT_EQ(BMLiveHandleCount(), live) << skip;
    }
}

TEST_F(ParameterMemo, AMemoThatCannotLoadIsEmpty)
{
    fill({scalar_record(2, 1.0, "A")});
    // Still takes effect because fill() left the memo unloaded. One record is held, yet the
    // accessors below behave as if there were none.
    memo.loads = false;
    Memo_record written;
    EXPECT_EQ(memo.count(), 0);
    EXPECT_EQ(memo.at(0), nullptr);
    EXPECT_EQ(memo.find_parameter("A"), nullptr);
    EXPECT_THROW(memo.get_length("A"), Archi_except_param);
    EXPECT_FALSE(memo.write_memo(written));
    EXPECT_EQ(written.parameters, nullptr);
    Test_memo other;
    // Even against another empty list the answer is false, since a memo that cannot load has
    // nothing to compare.
    EXPECT_FALSE(memo.equals(other));
    EXPECT_FALSE(memo.copy_matching(other, false));
    EXPECT_TRUE(memo.has_parameters()); // does not load
}

// ---------------------------------------------------------------------------------------------
// Look-ups.

TEST_F(ParameterMemo, NamesAreComparedLowerCasedAndUntrimmed)
{
    fill({scalar_record(2, 1.0, "width"), scalar_record(2, 2.0, "Depth"),
          scalar_record(2, 3.0, "DEPTH"), scalar_record(2, 4.0, "H\xF6he")});
    // The wanted name and the stored one are both lowered before comparing, so either spelling
    // works. Blanks count: "width " with a trailing space finds nothing.
    EXPECT_EQ(memo.get_length("WIDTH"), 1.0);
    EXPECT_EQ(memo.get_length("depth"), 2.0); // the first of two
    EXPECT_EQ(memo.find_parameter("width "), nullptr);
    EXPECT_EQ(memo.find_parameter("wid"), nullptr);
    // 0xD6 and 0xF6 are the capital and small o-umlaut in the Western code page, so the lowering
    // has to cover more than ASCII letters.
    EXPECT_EQ(memo.get_length("H\xD6HE"), 4.0);
    EXPECT_EQ(memo.count(), 4);
    EXPECT_EQ(memo.at(-1), nullptr);
    EXPECT_EQ(memo.at(4), nullptr);
    EXPECT_EQ(memo.at(3)->name(), "H\xF6he"); // names are in the host's code page
}

TEST_F(ParameterMemo, RowsAndColumnsOfAParameter)
{
    fill({scalar_record(2, 1.0, "a"),
          array_record(4, 3, 2, handles.numbers({1, 2, 3, 4, 5, 6}), "table")});
    // A scalar reports itself as 1 by 1. An unknown name gives 0 by 0 without throwing, unlike the
    // typed getters.
    EXPECT_EQ(memo.get_rows("a"), 1);
    EXPECT_EQ(memo.get_columns("a"), 1);
    EXPECT_EQ(memo.get_rows("TABLE"), 3);
    EXPECT_EQ(memo.get_columns("table"), 2);
    EXPECT_EQ(memo.get_rows("none"), 0);
    EXPECT_EQ(memo.get_columns("none"), 0);
}

// ---------------------------------------------------------------------------------------------
// Typed access.

struct Access_case
{
    const char* label;
    std::uint32_t code;
    double stored;
    double (*get)(Test_memo&); // reads parameter "p"
    // Compared exactly, which works because the numbers in the table are small integers or exact
    // binary fractions.
    double expected;           // NaN: throws
    const char* type_name;     // the type the message names
};

class ParameterMemoAccess : public ParameterMemo, public ::testing::WithParamInterface<Access_case>
{
};

// Stores one scalar named "p" and reads it through the getter of the case. A parameter of the
// wrong class is reported just like a missing one, and the message names the type the getter
// wanted, not the type found.
TEST_P(ParameterMemoAccess, AcceptsItsClassesAndNamesTheTypeOtherwise)
{
    const Access_case& c = GetParam();
    fill({scalar_record(c.code, c.stored, "p")});
    // A comparison with == would miss the NaN mark, since NaN is not equal to itself.
    if (std::isnan(c.expected))
    {
        try
        {
            c.get(memo);
            ADD_FAILURE() << "nothing thrown";
        }
        catch (const Archi_except_param& e)
        {
            EXPECT_EQ(e.get_message(), std::string("Attempt to access missing parameter in "
                                                   "library part ''.\nThe missing parameter is "
                                                   "'p', of type ") +
                                           c.type_name + ".");
        }
    }
    else
        EXPECT_EQ(c.get(memo), c.expected);
}

// This and the functions below turn their getter's result into a double, so that one function
// pointer type fits the whole table.
double length(Test_memo& m)
{
    return m.get_length("p");
}
double real(Test_memo& m)
{
    return m.get_real("p");
}
double angle(Test_memo& m)
{
    return m.get_angle("p");
}
double boolean(Test_memo& m)
{
    return m.get_bool("p") ? 1 : 0;
}
double integer(Test_memo& m)
{
    return m.get_integer("p");
}
double pen(Test_memo& m)
{
    return m.get_pen("p");
}
double line_type(Test_memo& m)
{
    return m.get_line_type("p");
}
// A string has no number to compare, so its length stands in for it.
double text(Test_memo& m)
{
    return double(m.get_string("p").size());
}

// Getters differ in what they accept. get_real takes a length, an angle and an intensity but no
// integer, while get_length refuses a real. Integers drop the fraction toward zero, so -2.7 gives
// -2. Pens and line types keep the low 16 bits, 70000 - 65536 = 4464, and a NaN switch counts as
// true.
INSTANTIATE_TEST_SUITE_P(
    Parameter, ParameterMemoAccess,
    ::testing::Values(Access_case{"LengthOfReal", 4, 1.5, length, nan, "length"},
                      Access_case{"LengthOfLength", 2, 1.5, length, 1.5, "length"},
                      Access_case{"RealOfLength", 2, 1.5, real, 1.5, "real"},
                      Access_case{"RealOfAngle", 3, 0.5, real, 0.5, "real"},
                      Access_case{"RealOfIntensity", 7, 0.25, real, 0.25, "real"},
                      Access_case{"RealOfInteger", 1, 2, real, nan, "real"},
                      Access_case{"AngleOfReal", 4, 0.5, angle, nan, "angle"},
                      Access_case{"BoolOfSwitch", 5, 1, boolean, 1, "boolean"},
                      Access_case{"BoolOfNan", 13, nan, boolean, 1, "boolean"},
                      Access_case{"BoolOfInteger", 1, 1, boolean, nan, "boolean"},
                      Access_case{"IntegerOfPen", 11, 7, integer, 7, "integer"},
                      Access_case{"IntegerOfMaterial", 9, -2.7, integer, -2, "integer"},
                      Access_case{"IntegerOfReal", 4, 7, integer, nan, "integer"},
                      Access_case{"PenLowBits", 11, 70000, pen, 4464, "pen"},
                      Access_case{"PenOfInteger", 1, 3, pen, nan, "pen"},
                      Access_case{"LineTypeLowBits", 8, 70000, line_type, 4464, "line type"},
                      Access_case{"LineTypeOfPen", 11, 1, line_type, nan, "line type"},
                      Access_case{"StringOfReal", 4, 1, text, nan, "string"},
                      Access_case{"Separator", 14, 0, length, nan, "length"}),
    [](const auto& info) { return std::string(info.param.label); });

// The message keeps the caller's spelling, "Width", although look-ups ignore case. reset_parameter
// works on any type, so it has none to name and says "unknown". Neither failure marks the owner.
TEST_F(ParameterMemo, AMissingParameterNamesThePartTheParameterAndTheType)
{
    fill({scalar_record(2, 1.0, "A")});
    EXPECT_EQ(thrown_message([](Test_memo& m) { m.set_string("Width", u"x"); }),
              "Attempt to access missing parameter in library part ''.\nThe missing parameter is "
              "'Width', of type string.");
    EXPECT_EQ(thrown_message([](Test_memo& m) { m.reset_parameter("gone"); }),
              "Attempt to access missing parameter in library part ''.\nThe missing parameter is "
              "'gone', of type unknown.");
    EXPECT_EQ(memo.modified, 0);
}

// Values are cut toward zero and held within the 32-bit range, and NaN becomes 0. Converting such
// doubles directly would be undefined behaviour in C++.
TEST_F(ParameterMemo, PenAndLineTypeSettersTruncateAndClamp)
{
    fill({scalar_record(11, 1, "pen"), scalar_record(8, 1, "line")});
    const struct
    {
        double value;
        std::int32_t stored;
    } table[] = {
        {3.9, 3},           {-3.9, -3},    {nan, 0}, {inf, 2147483647}, {-inf, -2147483647 - 1},
        {1e12, 2147483647}, {70000, 70000}};
    for (const auto& row : table)
    {
        ASSERT_TRUE(memo.set_pen("pen", row.value)) << row.value;
        ASSERT_TRUE(memo.set_line_type("LINE", row.value)) << row.value;
        // Read with get_integer because get_pen gives only the low 16 bits and would show 4464 for
        // 70000.
        EXPECT_EQ(memo.get_integer("pen"), row.stored) << row.value;
        EXPECT_EQ(memo.get_integer("line"), row.stored) << row.value;
    }
    // Seven rows with two setters each; storing an unusual value still counts as a change.
    EXPECT_EQ(memo.modified, 14);
}

TEST_F(ParameterMemo, ASetterMarksTheOwnerOnlyWhenTheCellWasSet)
{
    fill({scalar_record(2, 1.0, "A"), array_record(2, 2, 1, handles.numbers({1, 2}), "B")});
    EXPECT_FALSE(memo.set_length("A", 5.0, 0, 1));
    // The last argument lets an array grow, but a scalar has just its one cell and does not turn
    // into an array.
    EXPECT_FALSE(memo.set_length("A", 5.0, 1, 0, true));
    EXPECT_EQ(memo.modified, 0);
    EXPECT_TRUE(memo.set_length("A", 5.0));
    EXPECT_EQ(memo.modified, 1);
    EXPECT_EQ(memo.get_length("a"), 5.0);

    EXPECT_FALSE(memo.set_length("B", 9.0, 3, 0));
    // Growing from 2 rows to 4 keeps 1 and 2, fills row 2 with 0 and puts 9 in row 3.
    EXPECT_TRUE(memo.set_length("B", 9.0, 3, 0, true));
    EXPECT_EQ(memo.get_rows("B"), 4);
    EXPECT_EQ(memo.get_length("B", 1, 0), 2.0);
    EXPECT_EQ(memo.get_length("B", 2, 0), 0.0);
    EXPECT_EQ(memo.get_length("B", 3, 0), 9.0);
    EXPECT_EQ(memo.get_length("B", 9, 9), 0.0); // a cell that cannot be read
    // One successful set on "A" and one on "B"; the four refused or read-only calls between them
    // add nothing.
    EXPECT_EQ(memo.modified, 2);
}

TEST_F(ParameterMemo, ResizeAndResetByName)
{
    fill({array_record(12, 1, 2, handles.units(std::u16string(u"x\0y\0", 4)), "names")});
    // Resizing an unknown name just returns false, whereas reset_parameter throws for one.
    EXPECT_FALSE(memo.resize_parameter("none", 2, 2));
    EXPECT_EQ(memo.modified, 0);
    ASSERT_TRUE(memo.resize_parameter("NAMES", 2, 2));
    EXPECT_EQ(memo.modified, 1);
    // Going from 1 by 2 to 2 by 2 leaves "y" in row 0, column 1, and the new row holds empty
    // strings.
    EXPECT_EQ(memo.get_string("names", 0, 1), u"y");
    EXPECT_EQ(memo.get_string("names", 1, 1), u"");
    ASSERT_TRUE(memo.reset_parameter("names"));
    EXPECT_EQ(memo.get_string("names", 0, 0), u"");
    // Still the 1 from the resize: a reset changes the cells but does not mark the owner.
    EXPECT_EQ(memo.modified, 1);
}

// ---------------------------------------------------------------------------------------------
// Comparing and copying lists.

TEST_F(ParameterMemo, CopyMatchingTakesTheFirstSameNamedParameter)
{
    fill({scalar_record(2, 1.0, "Width"), scalar_record(4, 1.0, "ratio"),
          array_record(4, 3, 2, handles.numbers({1, 2, 3, 4, 5, 6}), "table"),
          scalar_record(2, 7.0, "own")});
    Test_memo source;
    ASSERT_TRUE(source.set_from_handle(
        records_handle(handles, {scalar_record(2, 5.0, "WIDTH"), scalar_record(2, 6.0, "width"),
                                 scalar_record(2, 9.0, "Ratio"),
                                 array_record(4, 1, 2, handles.numbers({8, 9}), "TABLE")})));

    // With true, an array keeps its shape and takes only the cells both sides have. The 3 by 2
    // table 1 to 6 receives 8 and 9 in row 0, giving 8, 9, 3, 4, 5, 6.
    ASSERT_TRUE(memo.copy_matching(source, true));
    // The source holds the name twice, with 5.0 and 6.0, and the first one counts.
    EXPECT_EQ(memo.get_length("width"), 5.0);
    EXPECT_EQ(memo.get_real("ratio"), 1.0); // a length does not go into a real
    EXPECT_EQ(memo.get_rows("table"), 3);   // kept its shape
    EXPECT_EQ(memo.get_real("table", 0, 1), 9.0);
    EXPECT_EQ(memo.get_real("table", 1, 0), 3.0);
    EXPECT_EQ(memo.get_length("own"), 7.0);
    EXPECT_EQ(memo.at(0)->name(), "WIDTH"); // the whole record of a same-shaped one
    // Copying leaves the marking of the owner to the caller, unlike the setters.
    EXPECT_EQ(memo.modified, 0);

    // The overload for a bare list, now with false: the table takes over the source's shape and
    // shrinks from three rows to one.
    ASSERT_TRUE(memo.copy_matching(source.parameters(), false));
    EXPECT_EQ(memo.get_rows("table"), 1);
    EXPECT_EQ(memo.modified, 0);
}

TEST_F(ParameterMemo, EqualsComparesByPosition)
{
    fill({scalar_record(2, 1.0, "a"), scalar_record(4, 2.0, "b")});
    Test_memo same;
    ASSERT_TRUE(same.set_from_handle(
        records_handle(handles, {scalar_record(2, 1.0, "x"), scalar_record(4, 2.0, "y")})));
    // Names play no part: "a" and "b" equal "x" and "y" because type and value agree at each
    // position.
    EXPECT_TRUE(memo.equals(same));
    Test_memo swapped;
    ASSERT_TRUE(swapped.set_from_handle(
        records_handle(handles, {scalar_record(4, 2.0, "b"), scalar_record(2, 1.0, "a")})));
    // The same two parameters in the other order differ, since position 0 now compares a length
    // with a real.
    EXPECT_FALSE(memo.equals(swapped));
    Test_memo shorter;
    ASSERT_TRUE(shorter.set_from_handle(records_handle(handles, {scalar_record(2, 1.0, "a")})));
    EXPECT_FALSE(memo.equals(shorter));
}

TEST_F(ParameterMemo, CopiesCloneEveryParameterInItsClass)
{
    fill({scalar_record(11, 3, "pen"), scalar_record(15, 0, "title")});
    // Loaded first, so that the check on the copy shows that the flag is copied too.
    memo.ensure_loaded();
    Test_memo copy(memo);
    EXPECT_TRUE(copy.is_loaded());
    EXPECT_EQ(copy.get_pen("pen"), 3);
    // The copy has parameter objects of its own, so changing one memo leaves the other as it was.
    EXPECT_NE(copy.at(0), memo.at(0));
    EXPECT_NE(dynamic_cast<Archi_title_parameter*>(copy.at(1)), nullptr);
    Test_memo assigned;
    assigned = memo;
    EXPECT_TRUE(assigned.equals(memo));
    Test_memo& itself = assigned;
    // An assignment that cleared its own list before cloning the source would end up empty here.
    assigned = itself; // assigning a memo to itself keeps it
    EXPECT_EQ(assigned.count(), 2);
    // One factory for each type code from 1 to 15, which is why code 16 serves as the unknown one
    // above.
    EXPECT_EQ(Archi_parameter_memo::factories().size(), 15u);
}

} // namespace
