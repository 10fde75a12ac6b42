// The zone records of Update Area Stamps and the stamps' zone arrays: the order of the records,
// a column per category group and a row per zone of it.

#include "tools/area_stamps_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace area_test;
using Record = update_area_stamps::zone_record;

Record record(const std::string& key, const std::string& name)
{
    Record r;
    r.category_key = key;
    r.zone_name = name;
    return r;
}

// Texts compare by their bytes taken unsigned: a byte above 127 after every ASCII letter, a
// text before the longer ones it begins, the empty text first; the category decides before the
// name.
TEST(AreaRecords, RecordsSortByCategoryKeyThenNameByUnsignedBytes)
{
    std::vector<Record> records = {
        record("b", "A"), record("a", "ABC"), record("a", "AB"),       record("\xe9tage", "A"),
        record("", "Z"),  record("z", "A"),   record("a", "\xc4rger"), record("a", "Z"),
    };
    std::sort(records.begin(), records.end());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"", "Z"},         {"a", "AB"}, {"a", "ABC"}, {"a", "Z"},
        {"a", "\xc4rger"}, {"b", "A"},  {"z", "A"},   {"\xe9tage", "A"},
    };
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(records[i].category_key, expected[i].first) << i;
        EXPECT_EQ(records[i].zone_name, expected[i].second) << i;
    }
    // A strict weak order: nothing sorts before itself, equal keys and names are equivalent.
    EXPECT_FALSE(record("a", "x") < record("a", "x"));
    EXPECT_TRUE(update_area_stamps::text_less("", "a"));
    EXPECT_FALSE(update_area_stamps::text_less("a", ""));
}

class AreaRecordsOnStamps : public Area_stamps
{
};

// Categories coded b, a, a in walk order (a capital B lower-cased) give group 0 for a with two
// zones and group 1 for b; the zone arrays grow to the largest group.
TEST_F(AreaRecordsOnStamps, GroupsAreColumnsInKeyOrderAndTheirZonesRows)
{
    const std::int16_t b = category("Bee", "B");
    const std::int16_t a = category("Ay", "a");
    zone({"Second", b, rectangle(0, 0, 1, 1)});
    zone({"One", a, rectangle(0, 0, 2, 1), 1, 0.0, 3.0, std::nullopt, false, "1.01"});
    zone({"Two", a, rectangle(0, 0, 3, 1)});
    const Host_guid stamp_guid = stamp();
    ASSERT_TRUE(run_tool());
    EXPECT_EQ(text_cell(stamp_guid, "zoneCategory", 0, 0), u"a");
    EXPECT_EQ(text_cell(stamp_guid, "zoneCategory", 0, 1), u"b");
    EXPECT_EQ(text_cell(stamp_guid, "zoneCatNames", 0, 1), u"Bee");
    EXPECT_EQ(cell(stamp_guid, "zoneNum", 0, 0), 2.0);
    EXPECT_EQ(cell(stamp_guid, "zoneNum", 0, 1), 1.0);
    EXPECT_EQ(text_cell(stamp_guid, "zoneName", 0, 0), u"One");
    EXPECT_EQ(text_cell(stamp_guid, "zoneNumber", 0, 0), u"1.01");
    EXPECT_EQ(cell(stamp_guid, "zoneStory", 0, 0), 1.0);
    EXPECT_NEAR(cell(stamp_guid, "zoneArea", 1, 0), 3.0, 1e-9);
    EXPECT_EQ(text_cell(stamp_guid, "zoneName", 0, 1), u"Second");
    EXPECT_EQ(text_cell(stamp_guid, "zoneName", 1, 1), u""); // beyond group b
    for (const char* name : {"zoneName", "zoneNumber", "zoneArea", "zoneStory", "zoneGuid"})
    {
        EXPECT_EQ(parameter(stamp_guid, name).rows, 2) << name;
        EXPECT_EQ(parameter(stamp_guid, name).columns, 2) << name;
    }
    for (const char* name : {"zoneCategory", "zoneCatNames", "zoneNum"})
        EXPECT_EQ(parameter(stamp_guid, name).rows, 1) << name;
}

// Each run starts from reset arrays: a stamp that listed many zones lists the one left; with no
// zones at all each array is 1 x 2 of defaults.
TEST_F(AreaRecordsOnStamps, ArraysAreResetBeforeEachRun)
{
    const std::int16_t a = category("Ay", "a");
    std::vector<Host_guid> zones;
    for (int i = 0; i < 4; ++i)
        zones.push_back(
            zone({"Z" + std::to_string(i), std::int16_t(a + (i % 2)), rectangle(0, 0, 1, 1)}));
    const Host_guid stamp_guid = stamp();
    ASSERT_TRUE(run_tool());
    EXPECT_EQ(parameter(stamp_guid, "zoneName").rows, 2);
    for (const Host_guid& guid : zones)
    {
        platform::api::Element_header header;
        header.type = 17;
        header.guid = guid;
        ASSERT_EQ(store().remove(header), 0u);
    }
    ASSERT_TRUE(run_tool());
    for (const char* name : {"zoneCategory", "zoneCatNames", "zoneName", "zoneNumber", "zoneArea",
                             "zoneStory", "zoneNum", "zoneGuid"})
    {
        SCOPED_TRACE(name);
        const host::Host_parameter p = parameter(stamp_guid, name);
        EXPECT_EQ(p.rows, 1);
        EXPECT_EQ(p.columns, 2);
        for (const double v : p.numbers)
            EXPECT_EQ(v, 0.0);
        for (const std::u16string& t : p.texts)
            EXPECT_EQ(t, u"");
    }
    EXPECT_EQ(number(stamp_guid, "floorArea"), 0.0);
}

// A zone whose category is no zone category of the project, or whose code is empty, has an
// empty key and so forms the first group; a name with bytes above 127 is carried as it is.
TEST_F(AreaRecordsOnStamps, ZonesWithoutCategoryOrCodeComeFirst)
{
    const std::int16_t a = category("Ay", "a");
    const std::int16_t blank = category("Blank", "");
    zone({"Lost", 57, rectangle(0, 0, 1, 1)});
    zone({"Plain", blank, rectangle(0, 0, 1, 1)});
    zone({"K\xfc"
          "che",
          a, rectangle(0, 0, 1, 1)});
    const Host_guid stamp_guid = stamp();
    ASSERT_TRUE(run_tool());
    EXPECT_EQ(text_cell(stamp_guid, "zoneCategory", 0, 0), u"");
    EXPECT_EQ(cell(stamp_guid, "zoneNum", 0, 0), 2.0);
    EXPECT_EQ(text_cell(stamp_guid, "zoneName", 0, 0), u"Lost");
    EXPECT_EQ(text_cell(stamp_guid, "zoneCatNames", 0, 0), u"");
    EXPECT_EQ(text_cell(stamp_guid, "zoneName", 0, 1), u"K\u00fcche");
}

} // namespace
