/*
 * Checks how typed parameters are made from host records, written back to records, and edited,
 * resized, assigned and compared in between. Host data comes from the scalar_record, text_record
 * and array_record builders; make turns a record into a parameter, and cells_of flattens it to
 * strings so one table can cover every value kind. Array handles belong to a Handles object, and a
 * handle that get_record returns has to be adopted by it, or it outlives the test. The Leak_check
 * fixtures compare the live handle count before and after. Tables drive the record and resize
 * cases, while the other tests spell out their steps.
 */
#include "framework/libpart/parameter_types.h"

#include "parameter_records.h"

#include "platform/gsroot/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{

using namespace Archi_frame;
using namespace parameter_test;

// Used both as bad input, where an integer parameter reads it as 0 and a boolean as true, and to
// show that equals compares numbers as floating point does.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The cells of a valued parameter as texts, whatever its kind.
std::vector<std::string> cells_of(const Archi_parameter& p)
{
    // The casts test for a family, so a length or an angle is found through Archi_real_parameter
    // and a pen through Archi_int_parameter. A parameter of none of the four families, such as a
    // separator, falls through and gives an empty list.
    std::vector<std::string> out;
    if (auto b = dynamic_cast<const Archi_bool_parameter*>(&p))
        for (bool v : b->values())
            out.push_back(v ? "true" : "false");
    else if (auto i = dynamic_cast<const Archi_int_parameter*>(&p))
        for (std::int32_t v : i->values())
            out.push_back(std::to_string(v));
    else if (auto r = dynamic_cast<const Archi_real_parameter*>(&p))
        for (double v : r->values())
        {
            char text[32];
            // %g drops trailing zeros and keeps six significant digits, so 4.5 prints as "4.5" and
            // 1 as "1". A table value needing more digits would not compare exactly.
            std::snprintf(text, sizeof text, "%g", v);
            out.emplace_back(text);
        }
    else if (auto s = dynamic_cast<const Archi_string_parameter*>(&p))
        for (const std::u16string& v : s->values())
            out.push_back(CHUnicodeToUTF8(v));
    return out;
}

std::unique_ptr<Archi_parameter> make(const Parameter_record& record)
{
    // Filled before every lookup so that a test also works when run alone. Repeated calls must
    // leave the same set, since many tests in one process come through here.
    Archi_parameter::fill_factories();
    return Archi_parameter::make(record);
}

// ---------------------------------------------------------------------------------------------
// Records from the host, sound and malformed, and what each gives.

struct Record_case
{
    // Becomes the suffix of the test's name, so it must be unique within the table and hold
    // nothing but letters, digits and underscores.
    const char* label;
    std::uint32_t type;
    // Decides which other fields count: rows, columns, numbers, units and handle are read just for
    // an array, and number or text just for the rest.
    std::int16_t modifier;
    std::int32_t rows, columns;
    double number;
    std::u16string text;         // a scalar text (type 12)
    std::vector<double> numbers; // array handle of numbers
    std::u16string units;        // array handle of text units
    // Tells a missing handle from an empty one: false passes null, while true with no numbers or
    // units passes a real handle of size 0.
    bool handle;                 // whether the array has a handle
    // When false, make has to return null and cells is not looked at.
    bool makes;                  // whether the record becomes a parameter
    std::vector<std::string> cells;
};

// Built on Leak_check so that a record that is turned down is also checked for leaving no handle
// behind.
class Records : public Leak_check, public ::testing::WithParamInterface<Record_case>
{
};

TEST_P(Records, BecomeTheParameterTheirShapeHolds)
{
    // Builds the record from the fields its modifier and type select, then expects either null or
    // a parameter with exactly the listed cells. The parameter is gone when the body ends, before
    // TearDown kills the handles.
    const Record_case& c = GetParam();
    Parameter_record record;
    if (c.modifier == env::parameter_array)
    {
        // Stays null for the cases without a handle, so the reader meets a shape with no data
        // behind it.
        GSHandle h = nullptr;
        if (c.handle)
            h = c.type == 12 ? handles.units(c.units) : handles.numbers(c.numbers);
        record = array_record(c.type, c.rows, c.columns, h);
    }
    else if (c.type == 12)
        record = text_record(c.text);
    else
        record = scalar_record(c.type, c.number);
    // The builders set the modifier themselves, scalar_record to zero and array_record to the
    // array value. Writing the case's own value last lets OtherModifier pass a 1, which neither
    // builder produces.
    record.modifier = c.modifier;

    auto p = make(record);
    // ASSERT leaves the test on a mismatch, so a parameter made against expectation is not
    // compared with the empty cell list as well.
    ASSERT_EQ(p != nullptr, c.makes);
    if (p)
    {
        EXPECT_EQ(cells_of(*p), c.cells);
    }
}

const std::u16string full_text(256, u'x'); // fills the text area with no 0 unit

// Arrays are laid out row by row, and each text cell ends with a zero unit: a 2 by 2 text "a", "",
// "bc", "d" takes 2 + 1 + 3 + 2 = 8 units, and with 7 the last cell runs past the handle. Spare
// units are accepted. BothNegative has a product of 2, which its two numbers would satisfy, so
// each dimension's sign matters. In 32 bits, 0x7fffffff squared wraps to 1 and 0x40000000 times 4
// to 0, so a wrapped count would seem to fit these small handles.
INSTANTIATE_TEST_SUITE_P(
    Parameter, Records,
    ::testing::Values(
        Record_case{"IntegerTruncatesUp", 1, 0, 0, 0, 2.7, {}, {}, {}, false, true, {"2"}},
        Record_case{"IntegerTruncatesDown", 11, 0, 0, 0, -2.7, {}, {}, {}, false, true, {"-2"}},
        Record_case{"IntegerNan", 1, 0, 0, 0, nan, {}, {}, {}, false, true, {"0"}},
        Record_case{"IntegerInfinity", 8, 0, 0, 0, inf, {}, {}, {}, false, true, {"2147483647"}},
        Record_case{"IntegerHuge", 6, 0, 0, 0, 1e12, {}, {}, {}, false, true, {"2147483647"}},
        Record_case{
            "IntegerHugeNegative", 9, 0, 0, 0, -1e12, {}, {}, {}, false, true, {"-2147483648"}},
        Record_case{"BooleanNan", 13, 0, 0, 0, nan, {}, {}, {}, false, true, {"true"}},
        Record_case{"SwitchZero", 5, 0, 0, 0, 0.0, {}, {}, {}, false, true, {"false"}},
        Record_case{"Length", 2, 0, 0, 0, 1.5, {}, {}, {}, false, true, {"1.5"}},
        Record_case{"Text", 12, 0, 0, 0, 0, u"abc", {}, {}, false, true, {"abc"}},
        Record_case{"TextWithoutZero",
                    12,
                    0,
                    0,
                    0,
                    0,
                    full_text,
                    {},
                    {},
                    false,
                    true,
                    {std::string(256, 'x')}},
        Record_case{"NumberArray",
                    4,
                    2,
                    2,
                    2,
                    0,
                    {},
                    {1, 2, 3, 4.5},
                    {},
                    true,
                    true,
                    {"1", "2", "3", "4.5"}},
        Record_case{
            "IntegerArrayTruncates", 1, 2, 1, 2, 0, {}, {2.7, -2.7}, {}, true, true, {"2", "-2"}},
        Record_case{"TextArray",
                    12,
                    2,
                    2,
                    2,
                    0,
                    {},
                    {},
                    std::u16string(u"a\0\0bc\0d\0", 8),
                    true,
                    true,
                    {"a", "", "bc", "d"}},
        Record_case{"TextArrayLongerHandle",
                    12,
                    2,
                    1,
                    1,
                    0,
                    {},
                    {},
                    std::u16string(u"a\0b\0", 4),
                    true,
                    true,
                    {"a"}},
        Record_case{"ZeroRowsNoHandle", 4, 2, 0, 3, 0, {}, {}, {}, false, true, {}},
        Record_case{"OtherModifier", 4, 1, 0, 0, 3.0, {}, {}, {}, false, true, {}},
        Record_case{"Separator", 14, 0, 0, 0, 0, {}, {}, {}, false, true, {}},
        Record_case{"Title", 15, 0, 0, 0, 0, {}, {}, {}, false, true, {}},
        Record_case{"ShortNumberHandle", 4, 2, 2, 2, 0, {}, {1, 2, 3}, {}, true, false, {}},
        Record_case{"TextRunsPastHandle",
                    12,
                    2,
                    2,
                    2,
                    0,
                    {},
                    {},
                    std::u16string(u"a\0\0bc\0d", 7),
                    true,
                    false,
                    {}},
        Record_case{"TextHandleTooFewCells",
                    12,
                    2,
                    3,
                    1,
                    0,
                    {},
                    {},
                    std::u16string(u"a\0b\0", 4),
                    true,
                    false,
                    {}},
        Record_case{"EmptyHandle", 4, 2, 1, 2, 0, {}, {}, {}, true, false, {}},
        Record_case{"NoHandle", 4, 2, 1, 2, 0, {}, {}, {}, false, false, {}},
        Record_case{"NegativeRows", 4, 2, -1, 2, 0, {}, {1, 2}, {}, true, false, {}},
        Record_case{"BothNegative", 4, 2, -1, -2, 0, {}, {1, 2}, {}, true, false, {}},
        Record_case{
            "OverflowingShape", 4, 2, 0x7fffffff, 0x7fffffff, 0, {}, {1, 2}, {}, true, false, {}},
        Record_case{"OverflowingTextShape",
                    12,
                    2,
                    0x40000000,
                    4,
                    0,
                    {},
                    {},
                    std::u16string(u"a\0", 2),
                    true,
                    false,
                    {}},
        Record_case{"UnknownCode", 16, 0, 0, 0, 1.0, {}, {}, {}, false, false, {}},
        Record_case{"CodeZero", 0, 0, 0, 0, 1.0, {}, {}, {}, false, false, {}}),
    [](const auto& info) { return std::string(info.param.label); });

// scalar_record copies the name without adding a zero byte, so zeros follow it just where the name
// is shorter than the field. The reader has to stop at the field's end as well as at a zero, and
// the long name must come back whole.
TEST(Parameter, NameIsReadWithinItsField)
{
    Parameter_record record = scalar_record(4, 1.0, std::string(544, 'n'));
    Archi_real_parameter p(record);
    EXPECT_EQ(p.name(), std::string(544, 'n'));
    record = scalar_record(4, 1.0, "Width");
    EXPECT_EQ(Archi_real_parameter(record).name(), "Width");
}

TEST(Parameter, EveryCodeMakesItsOwnClassAndClonesKeepIt)
{
    struct Expect
    {
        std::uint32_t code;
        // The exact class expected, while family checks the base through which cells_of reads the
        // values. Both are needed: a length made as a plain real would still pass the family
        // check.
        const std::type_info& type;
        bool (*family)(const Archi_parameter&);
    };
    auto is_bool = [](const Archi_parameter& p)
    { return dynamic_cast<const Archi_bool_parameter*>(&p) != nullptr; };
    auto is_int = [](const Archi_parameter& p)
    { return dynamic_cast<const Archi_int_parameter*>(&p) != nullptr; };
    auto is_real = [](const Archi_parameter& p)
    { return dynamic_cast<const Archi_real_parameter*>(&p) != nullptr; };
    auto is_string = [](const Archi_parameter& p)
    { return dynamic_cast<const Archi_string_parameter*>(&p) != nullptr; };
    auto is_none = [](const Archi_parameter& p)
    { return dynamic_cast<const Archi_valueless_parameter*>(&p) != nullptr; };
    // Ties each type code to its class. A new code needs a row here and a new count in the size
    // check below, as well as its factory.
    const Expect table[] = {
        {1, typeid(Archi_int_parameter), is_int},
        {2, typeid(Archi_length_parameter), is_real},
        {3, typeid(Archi_angle_parameter), is_real},
        {4, typeid(Archi_real_parameter), is_real},
        {5, typeid(Archi_switch_parameter), is_bool},
        {6, typeid(Archi_colour_parameter), is_int},
        {7, typeid(Archi_intensity_parameter), is_real},
        {8, typeid(Archi_linetype_parameter), is_int},
        {9, typeid(Archi_material_parameter), is_int},
        {10, typeid(Archi_pattern_parameter), is_int},
        {11, typeid(Archi_pen_parameter), is_int},
        {12, typeid(Archi_string_parameter), is_string},
        {13, typeid(Archi_bool_parameter), is_bool},
        {14, typeid(Archi_separator_parameter), is_none},
        {15, typeid(Archi_title_parameter), is_none},
    };
    Archi_parameter::fill_factories();
    // Also shows that filling again adds nothing, because earlier tests in the same process may
    // already have filled the factories.
    EXPECT_EQ(Archi_parameter::factories().size(), 15u);
    for (const Expect& e : table)
    {
        auto p = make(scalar_record(e.code, 0.0));
        ASSERT_NE(p, nullptr) << e.code;
        // typeid looks up the dynamic class through a reference to a polymorphic type, so this
        // yields the made class and not Archi_parameter.
        const Archi_parameter& made = *p;
        EXPECT_EQ(typeid(made), e.type) << e.code;
        EXPECT_TRUE(e.family(*p)) << e.code;
        // A clone has to keep the derived class and the code in its record; a copy made by a base
        // class would fail the typeid check for codes such as 2 or 11.
        auto copy = p->clone();
        const Archi_parameter& cloned = *copy;
        EXPECT_EQ(typeid(cloned), e.type) << e.code;
        EXPECT_EQ(copy->type_code(), e.code);
    }
}

// The shape constructor picks the modifier from the cell count: 1 by 1 gives a scalar and 1 by 2
// an array. With -1 by -2 the product is 2, yet the result is a scalar of one row, so a negative
// dimension may not pass as an array. Each class also puts its own type code in the record.
TEST(Parameter, ConstructedFromAShapeIsAScalarUnlessItHoldsTwoCells)
{
    Archi_int_parameter scalar;
    EXPECT_EQ(scalar.modifier(), env::parameter_scalar);
    EXPECT_EQ(scalar.type_code(), 1u);
    EXPECT_EQ(scalar.rows(), 1);
    Archi_pen_parameter one(1, 1);
    EXPECT_EQ(one.modifier(), env::parameter_scalar);
    EXPECT_EQ(one.type_code(), 11u);
    Archi_length_parameter row(1, 2);
    EXPECT_EQ(row.modifier(), env::parameter_array);
    EXPECT_EQ(row.rows(), 1);
    EXPECT_EQ(row.columns(), 2);
    Archi_real_parameter negative(-1, -2);
    EXPECT_EQ(negative.modifier(), env::parameter_scalar);
    EXPECT_EQ(negative.rows(), 1);
}

// ---------------------------------------------------------------------------------------------
// Storing into the record.

class Storing : public Leak_check
{
};

TEST_F(Storing, ScalarsAreWrittenInTheirKind)
{
    // A NaN reads as true, and the stored number comes from the boolean, so 1.0 is written and the
    // NaN does not travel back to the host.
    Archi_bool_parameter flag(scalar_record(13, nan));
    Parameter_record out;
    ASSERT_TRUE(flag.get_record(out));
    EXPECT_EQ(out.value.number, 1.0);
    ASSERT_TRUE(flag.set_cell(false, 0, 0, false));
    ASSERT_TRUE(flag.get_record(out));
    EXPECT_EQ(out.value.number, 0.0);

    // The fraction is lost on reading, so 2.7 is held as 2 and written as 2.0.
    Archi_int_parameter count(scalar_record(1, 2.7));
    ASSERT_TRUE(count.get_record(out));
    EXPECT_EQ(out.value.number, 2.0);
}

// Writing reserves the last of the 256 units for a zero, so 300 units are cut to 255. Reading is
// more lenient: a text area with no zero at all gives 256 units, as the TextWithoutZero case
// shows.
TEST_F(Storing, ALongTextKeepsItsFirst255Units)
{
    Archi_string_parameter text(text_record(u"short"));
    ASSERT_TRUE(text.set_cell(std::u16string(300, u'y'), 0, 0, false));
    Parameter_record out;
    ASSERT_TRUE(text.get_record(out));
    // Building the string from the bare array reads up to the first zero unit, so this comparison
    // relies on the terminator that the next line checks.
    EXPECT_EQ(std::u16string(out.value.text), std::u16string(255, u'y'));
    EXPECT_EQ(out.value.text[255], 0);
    // Read back, the text is the cut one.
    EXPECT_EQ(cells_of(Archi_string_parameter(out)),
              std::vector<std::string>{std::string(255, 'y')});
}

TEST_F(Storing, ATextArrayTakesEachCellAndItsZeroUnit)
{
    // Any four texts would do as the starting content; the handle is needed because a 2 by 2
    // record without one makes no parameter.
    GSHandle source = handles.units(std::u16string(u"x\0y\0z\0w\0", 8));
    Archi_string_parameter texts(array_record(12, 2, 2, source));
    const std::u16string cells[] = {u"a", u"", u"bc", u"d"};
    // i / 2 is the row and i % 2 the column, so 0 to 3 visit the cells in the order in which they
    // are stored.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(texts.set_cell(cells[i], i / 2, i % 2, false));
    Parameter_record out;
    ASSERT_TRUE(texts.get_record(out));
    // get_record allocates a new handle for an array and the caller owns it. Adopting it before
    // the next ASSERT means that a failure there still leaves it to be killed.
    handles.adopt(out.value.array);
    ASSERT_NE(out.value.array, source);
    // Eight units of two bytes each; the empty cell still costs its zero unit.
    EXPECT_EQ(BMGetHandleSize(out.value.array), 16);
    EXPECT_EQ(handle_units(out.value.array), std::u16string(u"a\0\0bc\0d\0", 8));
    EXPECT_FALSE(BMIsHandleLocked(out.value.array));
    EXPECT_EQ(cells_of(Archi_string_parameter(out)),
              (std::vector<std::string>{"a", "", "bc", "d"}));
    // The record's old handle is left to whoever made it.
    EXPECT_TRUE(BMIsValidHandle(source));
}

// Integers go into the handle as doubles, so three cells take 3 * 8 = 24 bytes, and 1.9 comes back
// as 1.0 because it was truncated on reading.
TEST_F(Storing, ANumberArrayIsRowsTimesColumnsValues)
{
    Archi_int_parameter numbers(array_record(1, 1, 3, handles.numbers({1.9, -4, 7})));
    Parameter_record out;
    ASSERT_TRUE(numbers.get_record(out));
    handles.adopt(out.value.array);
    ASSERT_EQ(BMGetHandleSize(out.value.array), 24);
    double stored[3];
    std::memcpy(stored, *out.value.array, sizeof stored);
    EXPECT_EQ(stored[0], 1.0);
    EXPECT_EQ(stored[1], -4.0);
    EXPECT_EQ(stored[2], 7.0);
}

// A failed store must return false without touching the caller's record: the 9.0 put there
// beforehand has to survive, and the parameter's own record must still hold the source handle.
TEST_F(Storing, AFailedAllocationIsReportedAndLeavesTheRecord)
{
    GSHandle source = handles.numbers({1, 2});
    Archi_real_parameter numbers(array_record(4, 1, 2, source));
    Parameter_record out = scalar_record(4, 9.0);
    // Set after source is allocated, so that the failure hits the allocation inside get_record.
    BMInjectAllocationFailure(0);
    // EXPECT and not ASSERT, because an early return would skip the call that clears the injected
    // failure and later tests would inherit it.
    EXPECT_FALSE(numbers.get_record(out));
    BMClearAllocationFailure();
    EXPECT_EQ(out.value.number, 9.0);
    EXPECT_EQ(numbers.get_record_copy().value.array, source);
}

// ---------------------------------------------------------------------------------------------
// Cells.

// An integer array whose cell (r, c) holds r * 10 + c.
Archi_int_parameter numbered(std::int32_t rows, std::int32_t columns)
{
    Archi_int_parameter p(rows, columns);
    // The constructor sets just the shape and leaves the list empty, so the cells have to be
    // created before set_cell can write into them.
    p.fill_values(0, rows, columns);
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < columns; ++c)
            p.set_cell(r * 10 + c, r, c, false);
    return p;
}

// An index other than (0, 0) is refused for a scalar, and a failed get_cell leaves the output
// variable alone. Permission to grow, the last argument of set_cell, does not turn a scalar into
// an array.
TEST(ParameterCell, AScalarHasOnlyCellZero)
{
    Archi_real_parameter p(scalar_record(4, 2.5));
    double v = -1;
    EXPECT_FALSE(p.get_cell(v, 0, 1));
    EXPECT_EQ(v, -1);
    EXPECT_TRUE(p.get_cell(v, 0, 0));
    EXPECT_EQ(v, 2.5);
    EXPECT_FALSE(p.set_cell(7.0, 1, 0, true));
    EXPECT_EQ(p.rows(), 1);
    EXPECT_EQ(p.values(), std::vector<double>{2.5});
}

// Row and column are checked one by one, not as a flat index: in a 2 by 2 array, (0, 2) would
// compute to index 2 and hit cell (1, 0). A negative row is refused even when growing is allowed.
TEST(ParameterCell, NegativeAndOutsideCellsAreRejected)
{
    Archi_int_parameter p = numbered(2, 2);
    std::int32_t v = 0;
    for (auto [r, c] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}})
    {
        EXPECT_FALSE(p.get_cell(v, r, c)) << r << "," << c;
        EXPECT_FALSE(p.set_cell(5, r, c, false)) << r << "," << c;
    }
    EXPECT_FALSE(p.set_cell(5, -1, 0, true));
    EXPECT_EQ(p.rows(), 2);
    EXPECT_TRUE(p.get_cell(v, 1, 1));
    EXPECT_EQ(v, 11);
}

// Growing adds rows and keeps the column count. Setting row 3 of a two-row array gives four rows,
// the skipped row 2 is filled with zeros, and 99 lands at index 3 * 2 + 0 = 6. Without the grow
// flag the same call changes nothing.
TEST(ParameterCell, GrowingSetsTheCellBeyondTheLastRow)
{
    Archi_int_parameter p = numbered(2, 2);
    EXPECT_FALSE(p.set_cell(99, 3, 0, false));
    EXPECT_EQ(p.rows(), 2);
    ASSERT_TRUE(p.set_cell(99, 3, 0, true));
    EXPECT_EQ(p.rows(), 4);
    EXPECT_EQ(p.columns(), 2);
    EXPECT_EQ(p.values(), (std::vector<std::int32_t>{0, 1, 10, 11, 0, 0, 99, 0}));
}

TEST(ParameterCell, GrowingBeyondTheLargestArrayIsRefused)
{
    Archi_int_parameter p = numbered(2, 2);
    // Row 0x7fffffff would need one row more than a signed 32-bit count can hold, so the limit has
    // to be tested before the addition wraps.
    EXPECT_FALSE(p.set_cell(1, 0x7fffffff, 0, true));
    EXPECT_FALSE(p.set_cell(1, 5000, 5000, true));
    EXPECT_EQ(p.rows(), 2);
    EXPECT_EQ(p.values().size(), 4u);
}

// Resetting a cell outside the shape fails for a parameter with values, but a valueless one
// reports success at any position, having nothing to reset.
TEST(ParameterCell, ResetPutsTheDefault)
{
    Archi_string_parameter p(text_record(u"abc"));
    EXPECT_TRUE(p.reset_cell(0, 0));
    EXPECT_EQ(p.values(), std::vector<std::u16string>{u""});
    EXPECT_FALSE(p.reset_cell(0, 1));
    Archi_separator_parameter s;
    EXPECT_TRUE(s.reset_cell(3, 3));
}

// ---------------------------------------------------------------------------------------------
// Resizing.

struct Resize_case
{
    const char* label;
    // The shape before and after; the expected cells are worked out from these four numbers, so a
    // new case needs no value list.
    std::int32_t rows, columns, to_rows, to_columns;
};

class ParameterResize : public ::testing::TestWithParam<Resize_case>
{
};

// Cells keep their row and column, not their place in the flat list. For 2 by 3 widened to 2 by 5,
// cell (1, 0) moves from index 3 to 5, where (1, 2) used to be, so a front-to-back move within one
// buffer would overwrite a cell still to be moved. The r * 10 + c values show up any such mix-up.
TEST_P(ParameterResize, KeepsTheCellsOfBothShapesAndDefaultsTheNewOnes)
{
    const Resize_case& c = GetParam();
    Archi_int_parameter p = numbered(c.rows, c.columns);
    ASSERT_TRUE(p.resize(c.to_rows, c.to_columns));
    EXPECT_EQ(p.rows(), c.to_rows);
    EXPECT_EQ(p.columns(), c.to_columns);
    ASSERT_EQ(p.values().size(), std::size_t(c.to_rows * c.to_columns));
    for (std::int32_t r = 0; r < c.to_rows; ++r)
        for (std::int32_t col = 0; col < c.to_columns; ++col)
        {
            // Starts at -1, a value no cell may hold here, so an untouched output cannot pass for
            // the default 0.
            std::int32_t v = -1;
            ASSERT_TRUE(p.get_cell(v, r, col));
            const bool old = r < c.rows && col < c.columns;
            EXPECT_EQ(v, old ? r * 10 + col : 0) << r << "," << col;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Parameter, ParameterResize,
    ::testing::Values(Resize_case{"Widen", 2, 3, 2, 5}, Resize_case{"Narrow", 3, 4, 3, 2},
                      Resize_case{"CutRow", 3, 2, 2, 2}, Resize_case{"AddRows", 2, 2, 4, 2},
                      Resize_case{"WidenAndCut", 3, 2, 2, 4},
                      Resize_case{"NarrowAndAdd", 2, 4, 3, 1}, Resize_case{"Same", 2, 2, 2, 2}),
    [](const auto& info) { return std::string(info.param.label); });

// A 0 by 3 array has no cells to carry over and needs no handle, so after resizing to 2 by 2 every
// cell is a default.
TEST(Parameter, ResizingAZeroDimensionGivesDefaults)
{
    Handles handles;
    Archi_real_parameter p(array_record(4, 0, 3, nullptr));
    ASSERT_TRUE(p.values().empty());
    ASSERT_TRUE(p.resize(2, 2));
    EXPECT_EQ(p.values(), std::vector<double>(4, 0.0));
    EXPECT_EQ(p.rows(), 2);
}

// Resizing a scalar reports success but does nothing, so a true result does not prove that the
// shape was taken. A negative or overflowing shape returns false and leaves both the shape and the
// list as they were.
TEST(Parameter, ResizingAScalarOrABadShapeChangesNothing)
{
    Archi_int_parameter scalar(scalar_record(1, 4));
    EXPECT_TRUE(scalar.resize(3, 3));
    EXPECT_EQ(scalar.rows(), 1);
    EXPECT_EQ(scalar.values(), std::vector<std::int32_t>{4});
    Archi_int_parameter p = numbered(2, 2);
    EXPECT_FALSE(p.resize(-1, 2));
    EXPECT_FALSE(p.resize(0x7fffffff, 0x7fffffff));
    EXPECT_EQ(p.rows(), 2);
    EXPECT_EQ(p.values().size(), 4u);
}

TEST(Parameter, AListShorterThanItsShapeReflowsAndStoresWithinItself)
{
    Handles handles;
    Archi_int_parameter p(2, 3);
    // The list is now 5, 5, 5, 5 under three columns, so cell (1, 0) is index 3 and set_cell makes
    // it 5, 5, 5, 7. Cells (1, 1) and (1, 2) lie past the end of the list.
    p.fill_values(5, 2, 2); // four values for six cells
    p.set_cell(7, 1, 0, false);
    // Narrowing to two columns keeps 5, 5 from the first row and 7 from the second; cell (1, 1)
    // had no value, so it becomes 0.
    ASSERT_TRUE(p.resize(2, 2));
    EXPECT_EQ(p.values(), (std::vector<std::int32_t>{5, 5, 7, 0}));

    Archi_int_parameter q(2, 3);
    q.fill_values(5, 2, 2);
    Parameter_record out;
    ASSERT_TRUE(q.get_record(out));
    handles.adopt(out.value.array);
    // The handle holds the whole shape, the missing cells as defaults.
    EXPECT_EQ(cells_of(Archi_int_parameter(out)),
              (std::vector<std::string>{"5", "5", "5", "5", "0", "0"}));
}

// A zero unit is the separator between stored cells. If "a", zero, "b" were written whole, "b"
// would be read back as the second cell in place of "c". Cut at the zero, the handle holds "a" and
// "c" with a terminator each: four units, 8 bytes.
TEST(Parameter, ATextCellEndsAtItsFirstZeroUnitWhenStored)
{
    Handles handles;
    Archi_string_parameter p(1, 2);
    p.fill_values(u"", 1, 2);
    p.set_cell(std::u16string(u"a\0b", 3), 0, 0, false);
    p.set_cell(u"c", 0, 1, false);
    Parameter_record out;
    ASSERT_TRUE(p.get_record(out));
    handles.adopt(out.value.array);
    EXPECT_EQ(BMGetHandleSize(out.value.array), 8);
    EXPECT_EQ(cells_of(Archi_string_parameter(out)), (std::vector<std::string>{"a", "c"}));
}

// The fill value goes just into cells that are added. One cell of 4 stays as it is for 1 by 1,
// becomes 4, 7, 7 for 1 by 3, and is cut to 4, 7 for 2 by 1.
TEST(Parameter, FillValuesBringsTheListToTheShape)
{
    Archi_int_parameter p(scalar_record(1, 4));
    p.fill_values(7, 1, 1);
    EXPECT_EQ(p.values(), std::vector<std::int32_t>{4});
    p.fill_values(7, 1, 3);
    EXPECT_EQ(p.values(), (std::vector<std::int32_t>{4, 7, 7}));
    p.fill_values(7, 2, 1);
    EXPECT_EQ(p.values(), (std::vector<std::int32_t>{4, 7}));
    EXPECT_EQ(p.rows(), 1); // the record is not changed
}

// ---------------------------------------------------------------------------------------------
// Assigning and comparing.

TEST(Parameter, AssignKeepingTheShapeCopiesTheCellsThatExistHere)
{
    Archi_int_parameter row(1, 2);
    row.fill_values(0, 1, 2);
    row.set_cell(5, 0, 0, false);
    row.set_cell(6, 0, 1, false);
    Archi_int_parameter table = numbered(3, 2);
    const std::string name = table.name();

    // Keeping a different shape copies the overlap alone: the 1 by 2 source replaces row 0, rows 1
    // and 2 keep their values, and the target's name stays.
    ASSERT_TRUE(table.assign(row, true));
    EXPECT_EQ(table.rows(), 3);
    EXPECT_EQ(table.values(), (std::vector<std::int32_t>{5, 6, 10, 11, 20, 21}));
    EXPECT_EQ(table.name(), name);

    Archi_int_parameter other = numbered(3, 2);
    // Without keeping the shape the target takes over the source's dimensions, so its old second
    // and third rows are gone.
    ASSERT_TRUE(other.assign(row, false));
    EXPECT_EQ(other.rows(), 1);
    EXPECT_EQ(other.columns(), 2);
    EXPECT_TRUE(other.equals(row));
}

TEST(Parameter, StrayDimensionsOfAScalarOrAnEmptyArrayCostNothing)
{
    // A scalar record's dimensions mean nothing and may hold anything.
    Parameter_record stray = scalar_record(1, 42);
    // If these dimensions were believed, assign would walk 0x7fffffff columns. The scalar has to
    // count as one cell, so 42 replaces cell (0, 0) and the neighbouring 1 stays.
    stray.rows = 1;
    stray.columns = 0x7fffffff;
    Archi_int_parameter scalar(stray);
    Archi_int_parameter table = numbered(3, 2);
    ASSERT_TRUE(table.assign(scalar, true));
    EXPECT_EQ(table.values(), (std::vector<std::int32_t>{42, 1, 10, 11, 20, 21}));

    // Zero rows by a huge column count is a valid empty array, so equals should finish at once and
    // not loop over the columns; the tall pair below checks the same for rows.
    Archi_real_parameter empty(array_record(4, 0, 0x7fffffff, nullptr));
    Archi_real_parameter same(array_record(4, 0, 0x7fffffff, nullptr));
    EXPECT_TRUE(empty.equals(same));
    Archi_real_parameter tall(array_record(4, 0x7fffffff, 0, nullptr));
    EXPECT_TRUE(tall.equals(Archi_real_parameter(array_record(4, 0x7fffffff, 0, nullptr))));
}

TEST(Parameter, AssignWithoutKeepingTheShapeTakesTheWholeRecord)
{
    // The shapes match, so the request to keep the shape does not limit the copy and the name
    // comes along too, unlike in the 3 by 2 case above.
    Archi_length_parameter mine(scalar_record(2, 1.0, "mine"));
    Archi_length_parameter theirs(scalar_record(2, 3.0, "theirs"));
    ASSERT_TRUE(mine.assign(theirs, true)); // same shape: the whole record too
    EXPECT_EQ(mine.name(), "theirs");
    EXPECT_EQ(mine.values(), std::vector<double>{3.0});
}

// Classes must match exactly. A length is also an Archi_real_parameter, so a plain cast would let
// it through and could carry its type code into a real; the check on code 4 guards against that.
// Two separators with different names are equal, as they have no values to compare.
TEST(Parameter, AssignAndEqualsRefuseAnotherClass)
{
    Archi_length_parameter length(scalar_record(2, 1.0));
    Archi_real_parameter real(scalar_record(4, 1.0));
    EXPECT_FALSE(length.equals(real));
    EXPECT_FALSE(real.assign(length, false));
    EXPECT_EQ(real.type_code(), 4u);
    Archi_separator_parameter a;
    Archi_title_parameter b;
    EXPECT_FALSE(a.assign(b, false));
    EXPECT_FALSE(a.equals(b));
    EXPECT_TRUE(a.equals(Archi_separator_parameter(scalar_record(14, 0, "other"))));
}

TEST(Parameter, EqualsComparesShapeAndCells)
{
    // NaN differs from itself, so even a.equals(a) is false; a shortcut for comparing an object
    // with itself would change that result.
    Archi_real_parameter a(scalar_record(4, nan));
    Archi_real_parameter b(scalar_record(4, nan));
    EXPECT_FALSE(a.equals(b));
    EXPECT_FALSE(a.equals(a));
    EXPECT_TRUE(numbered(2, 3).equals(numbered(2, 3)));
    // Both hold six cells, so the shape has to be compared and not just the length of the list.
    EXPECT_FALSE(numbered(2, 3).equals(numbered(3, 2)));
    Archi_int_parameter changed = numbered(2, 3);
    changed.set_cell(-1, 1, 2, false);
    EXPECT_FALSE(changed.equals(numbered(2, 3)));
    // The names differ and the result is still true: equals ignores the name.
    Archi_string_parameter x(text_record(u"x", "one"));
    EXPECT_TRUE(x.equals(Archi_string_parameter(text_record(u"x", "two"))));
}

} // namespace
