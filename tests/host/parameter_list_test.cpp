// Parameter lists in the host's form: the fresh handles the host hands out, and the checks of
// the lists the add-on sends back.

#include "host/parameter_list.h"

#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

namespace env = platform::api::environment;
using host::Host_parameter;

// Turns parameter lists into memory handles of fixed-size records and back, and checks that values
// survive, that unfit records are refused with a reason and that no handle is left over. The first
// tests start from the host's values, built by scalar, array and every_kind, and look into the
// handle made from them. The later ones start from a raw record that a Sent_case has changed and
// give it to the reader. The fixture compares the number of live handles before and after a test,
// so a test must free what it makes.
constexpr std::size_t record_size = sizeof(env::Parameter_record);

Host_parameter scalar(const std::string& name, std::uint32_t type, double number)
{
    Host_parameter p;
    p.name = name;
    p.type = type;
    p.number = number;
    return p;
}

// Cells go into numbers, or into texts for type 12. Their count is not compared with rows x
// columns here, which lets a test build a list that does not fit its shape.
Host_parameter array(const std::string& name, std::uint32_t type, std::int32_t rows,
                     std::int32_t columns, std::vector<double> numbers,
                     std::vector<std::u16string> texts = {})
{
    Host_parameter p = scalar(name, type, 0);
    p.array = true;
    p.rows = rows;
    p.columns = columns;
    p.numbers = std::move(numbers);
    p.texts = std::move(texts);
    return p;
}

// The record is copied bytewise, so an array handle in the copy is still the list's own and must
// not be freed through it.
env::Parameter_record record_at(GSConstHandle handle, std::size_t i)
{
    env::Parameter_record record;
    std::memcpy(static_cast<void*>(&record), *handle + i * record_size, record_size);
    return record;
}

bool same(const Host_parameter& a, const Host_parameter& b)
{
    // The single number counts only for scalars that are not text, as arrays keep their values in
    // the cells and text in its own field.
    return a.name == b.name && a.type == b.type && a.array == b.array && a.rows == b.rows &&
           a.columns == b.columns && a.numbers == b.numbers && a.texts == b.texts &&
           a.text == b.text && (a.array || a.type == 12 || a.number == b.number);
}

class ParameterList : public ::testing::Test
{
  protected:
    // The count at the start is the measure, not zero, so handles alive before the test do no
    // harm.
    void SetUp() override { live = BMLiveHandleCount(); }
    void TearDown() override
    {
        EXPECT_EQ(BMLiveHandleCount(), live) << "a memory handle was left alive";
    }
    std::int64_t live = 0;
};

// The order matters, because tests pick records by index: the types 1 to 15 without 12 fill 0 to
// 13, then come the text at 14, the table at 15, the labels at 16 and an array without rows at 17.
// Each scalar has half its type code as its value, so records that were swapped would show.
std::vector<Host_parameter> every_kind()
{
    std::vector<Host_parameter> list;
    for (std::uint32_t type = 1; type <= 15; ++type)
        if (type != 12)
            list.push_back(scalar(host::parameter_type_name(type), type, double(type) / 2));
    Host_parameter text = scalar("text", 12, 0);
    text.text = u"walnut";
    list.push_back(text);
    list.push_back(array("table", 2, 2, 3, {1, 2, 3, 4, 5, 6}));
    list.push_back(array("labels", 12, 2, 2, {}, {u"a", u"", u"bc", u"d"}));
    list.push_back(array("empty", 4, 0, 3, {}));
    return list;
}

TEST_F(ParameterList, AHandedOutListIsFreshWithArraysTheHostsWay)
{
    const std::vector<Host_parameter> list = every_kind();
    GSHandle handle = host::make_parameter_handle(list);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(std::size_t(BMGetHandleSize(handle)), list.size() * record_size);

    // Index 10 holds type 11, whose value is 11 / 2 = 5.5.
    const env::Parameter_record pen = record_at(handle, 10);
    EXPECT_EQ(pen.type, 11u);
    EXPECT_EQ(pen.modifier, env::parameter_scalar);
    EXPECT_STREQ(pen.name, "pen");
    EXPECT_EQ(pen.value.number, 5.5);
    EXPECT_EQ(std::u16string(record_at(handle, 14).value.text), u"walnut");

    const env::Parameter_record table = record_at(handle, 15);
    EXPECT_EQ(table.modifier, env::parameter_array);
    EXPECT_EQ(table.rows, 2);
    EXPECT_EQ(table.columns, 3);
    // Six numbers of 8 bytes each for 2 x 3 cells.
    EXPECT_EQ(BMGetHandleSize(table.value.array), 48);
    const env::Parameter_record labels = record_at(handle, 16);
    // Texts lie one after another, each with its terminator, row by row: a, an empty one, bc and d
    // take 2 + 1 + 3 + 2 = 8 units of 2 bytes.
    ASSERT_EQ(BMGetHandleSize(labels.value.array), 16);
    EXPECT_EQ(std::memcmp(*labels.value.array, u"a\0\0bc\0d\0", 16), 0);

    // A second list is made anew, arrays included.
    GSHandle again = host::make_parameter_handle(list);
    EXPECT_NE(record_at(again, 15).value.array, table.value.array);

    std::vector<Host_parameter> read;
    std::string why;
    // Reading the handle back must give the list it was made from, including the array that has no
    // cells.
    ASSERT_TRUE(host::read_parameter_handle(handle, &read, &why)) << why;
    ASSERT_EQ(read.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_TRUE(same(read[i], list[i])) << list[i].name;

    // Disposing frees the arrays along with the list, which the live count in TearDown confirms,
    // and sets the caller's handle to null.
    host::dispose_parameter_handle(&handle);
    host::dispose_parameter_handle(&again);
    EXPECT_EQ(handle, nullptr);
}

TEST_F(ParameterList, ANameOrTextTooLongForItsFieldIsCutAndTerminated)
{
    Host_parameter text = scalar(std::string(600, 'n'), 12, 0);
    text.text = std::u16string(300, u't');
    GSHandle handle = host::make_parameter_handle({text});
    const env::Parameter_record record = record_at(handle, 0);
    // The name field keeps 543 of the 600 characters and the text field 255 of the 300, each
    // followed by the terminator that lets them be read as strings here.
    EXPECT_EQ(std::string(record.name), std::string(543, 'n'));
    EXPECT_EQ(std::u16string(record.value.text), std::u16string(255, u't'));
    host::dispose_parameter_handle(&handle);
}

TEST_F(ParameterList, AListThatCannotBeMadeLeavesNothing)
{
    const std::vector<Host_parameter> list = every_kind();
    for (int skip = 0; skip < 4; ++skip)
    {
        // The failure comes one allocation later in each round, so the list breaks off with more
        // and more handles already made. All of them have to be freed again.
        BMInjectAllocationFailure(skip);
        EXPECT_EQ(host::make_parameter_handle(list), nullptr) << skip;
        // Cleared straight away, so that a failure still waiting cannot hit a later allocation.
        BMClearAllocationFailure();
        EXPECT_EQ(BMLiveHandleCount(), live) << skip;
    }
    // Cells that do not match their shape make no list either.
    EXPECT_EQ(host::make_parameter_handle({array("ragged", 4, 2, 2, {1, 2, 3})}), nullptr);
    EXPECT_EQ(host::make_parameter_handle({array("texts", 12, 1, 2, {}, {u"a"})}), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Lists the add-on sends, checked against their shapes.

struct Sent_case
{
    const char* label;
    // Changes a record that would be accepted as it stands. Handles it allocates go into made,
    // from where the test frees them.
    void (*spoil)(env::Parameter_record& record, std::vector<GSHandle>& made);
    const char* why; // a part of the reason; empty: accepted
};

// Copies the bytes into a new handle and notes it in made, so a case never frees anything itself.
GSHandle handle_of(std::vector<GSHandle>& made, const void* data, std::size_t size)
{
    GSHandle h = BMAllocateHandle(GSSize(size), 2, 0);
    std::memcpy(*h, data, size);
    made.push_back(h);
    return h;
}

// Sets the shape but no handle. On a zeroed record the array is therefore still missing, which two
// of the cases rely on.
void make_array(env::Parameter_record& r, std::uint32_t type, std::int32_t rows,
                std::int32_t columns)
{
    r.type = type;
    r.modifier = env::parameter_array;
    r.rows = rows;
    r.columns = columns;
}

// Takes over the live handle check for every case, so a refused list must not leave a handle
// behind either.
class ParameterListSent : public ParameterList, public ::testing::WithParamInterface<Sent_case>
{
};

TEST_P(ParameterListSent, IsKeptAsValuesOnlyWhenEveryRecordFits)
{
    std::vector<GSHandle> made;
    env::Parameter_record record;
    // A zeroed record with a type and a name is a valid scalar, as the first case shows, so a
    // refusal is due to what spoil changed.
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    record.type = 4;
    std::strcpy(record.name, "p");
    GetParam().spoil(record, made);
    GSHandle list = handle_of(made, &record, sizeof record);

    // A value already in the output shows whether a refused list leaves it alone.
    std::vector<Host_parameter> out = {scalar("kept", 4, 1)};
    std::string why;
    const bool read = host::read_parameter_handle(list, &out, &why);
    const std::string expected = GetParam().why;
    EXPECT_EQ(read, expected.empty()) << why;
    std::string checked;
    // Without an output list the reader only checks. It must come to the same verdict and give the
    // same reason as when it keeps the values.
    EXPECT_EQ(host::read_parameter_handle(list, nullptr, &checked), read);
    EXPECT_EQ(checked, why);
    if (!expected.empty())
    {
        EXPECT_NE(why.find(expected), std::string::npos) << why;
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].name, "kept");
    }
    // The reader does not take over the handles, so the list and its arrays are freed here after
    // both calls.
    for (GSHandle& h : made)
        BMKillHandle(&h);
}

INSTANTIATE_TEST_SUITE_P(
    Parameter, ParameterListSent,
    ::testing::Values(
        Sent_case{"Scalar", [](env::Parameter_record&, std::vector<GSHandle>&) {}, ""},
        Sent_case{"UnknownCode",
                  [](env::Parameter_record& r, std::vector<GSHandle>&) { r.type = 16; },
                  "unknown type code 16"},
        Sent_case{"OtherModifier",
                  [](env::Parameter_record& r, std::vector<GSHandle>&) { r.modifier = 1; },
                  "modifier 1"},
        Sent_case{"UnterminatedName",
                  [](env::Parameter_record& r, std::vector<GSHandle>&)
                  { std::memset(r.name, 'n', sizeof r.name); },
                  "name without"},
        Sent_case{"UnterminatedText",
                  [](env::Parameter_record& r, std::vector<GSHandle>&)
                  {
                      r.type = 12;
                      // Every unit is filled, the last one included, so no terminator is left in
                      // the field.
                      std::fill(std::begin(r.value.text), std::end(r.value.text), u'x');
                  },
                  "text without"},
        Sent_case{"NumberArray",
                  [](env::Parameter_record& r, std::vector<GSHandle>& made)
                  {
                      const double v[] = {1, 2};
                      make_array(r, 4, 1, 2);
                      r.value.array = handle_of(made, v, sizeof v);
                  },
                  ""},
        Sent_case{"ShortNumberArray",
                  [](env::Parameter_record& r, std::vector<GSHandle>& made)
                  {
                      const double v[] = {1, 2, 3};
                      // Four numbers need 32 bytes and the handle has 24. The next case has 24
                      // where 16 are needed, since the size must match exactly and not merely
                      // suffice.
                      make_array(r, 4, 2, 2);
                      r.value.array = handle_of(made, v, sizeof v);
                  },
                  "24 bytes for 2 x 2 numbers"},
        Sent_case{"LongNumberArray",
                  [](env::Parameter_record& r, std::vector<GSHandle>& made)
                  {
                      const double v[] = {1, 2, 3};
                      make_array(r, 4, 1, 2);
                      r.value.array = handle_of(made, v, sizeof v);
                  },
                  "24 bytes for 1 x 2 numbers"},
        Sent_case{"NegativeRows",
                  [](env::Parameter_record& r, std::vector<GSHandle>&) { make_array(r, 4, -1, 2); },
                  "negative"},
        Sent_case{"MissingArray",
                  [](env::Parameter_record& r, std::vector<GSHandle>&) { make_array(r, 4, 1, 2); },
                  "no array handle"},
        Sent_case{"DeadArray",
                  [](env::Parameter_record& r, std::vector<GSHandle>&)
                  {
                      make_array(r, 4, 1, 2);
                      // An address that is no handle of the memory manager.
                      static char* stray = nullptr;
                      r.value.array = &stray;
                  },
                  "not a live handle"},
        Sent_case{"TextArray",
                  [](env::Parameter_record& r, std::vector<GSHandle>& made)
                  {
                      make_array(r, 12, 2, 2);
                      r.value.array = handle_of(made, u"a\0\0bc\0d\0", 16);
                  },
                  ""},
        Sent_case{"TextRunsPast",
                  [](env::Parameter_record& r, std::vector<GSHandle>& made)
                  {
                      make_array(r, 12, 2, 2);
                      // 14 bytes stop right after the d, so the fourth text has no terminator
                      // inside the handle.
                      r.value.array = handle_of(made, u"a\0\0bc\0d", 14);
                  },
                  "runs past"},
        Sent_case{"TextArrayTooLong",
                  [](env::Parameter_record& r, std::vector<GSHandle>& made)
                  {
                      make_array(r, 12, 1, 2);
                      // Two texts are expected and end after 8 bytes. The third one leaves 4 bytes
                      // over.
                      r.value.array = handle_of(made, u"a\0b\0c\0", 12);
                  },
                  "longer than"},
        Sent_case{"HugeTextShape",
                  [](env::Parameter_record& r, std::vector<GSHandle>& made)
                  {
                      // The product of the two is about 4.6e18 cells, far beyond 32 bits, so the
                      // refusal has to come from the handle's 4 bytes and not from walking the
                      // shape.
                      make_array(r, 12, 0x7fffffff, 0x7fffffff);
                      r.value.array = handle_of(made, u"a\0", 4);
                  },
                  "4 bytes"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ParameterList, AHandleOfNoWholeRecordsIsRefused)
{
    // Eight bytes more than one record. The contents are not filled in, as the size alone must
    // lead to the refusal.
    GSHandle list = BMAllocateHandle(GSSize(record_size + 8), 2, 0);
    std::vector<Host_parameter> out;
    std::string why;
    EXPECT_FALSE(host::read_parameter_handle(list, &out, &why));
    EXPECT_NE(why.find("no whole number"), std::string::npos) << why;
    // A null handle is refused like a bad one and is not taken for an empty list.
    EXPECT_FALSE(host::read_parameter_handle(nullptr, &out, &why));
    BMKillHandle(&list);
}

TEST(ParameterType, NamesAndCodes)
{
    EXPECT_EQ(host::parameter_type_by_name("line_type"), 8u);
    EXPECT_EQ(host::parameter_type_by_name("boolean"), 13u);
    // Names are matched with their case, so the capital letter makes this one unknown.
    EXPECT_EQ(host::parameter_type_by_name("Length"), std::nullopt);
    EXPECT_EQ(host::parameter_type_name(12), "string");
    EXPECT_EQ(host::parameter_type_name(16), "");
    // Every code from 1 to 15 has a name that leads back to it, so no two codes share one.
    for (std::uint32_t code = 1; code <= 15; ++code)
        EXPECT_EQ(host::parameter_type_by_name(host::parameter_type_name(code)), code);
}

} // namespace
