// Update Area Stamps through the in-process host: a whole run over a small site, the stamps the
// walk finds, and the run's step.

#include "tools/area_stamps_fixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace area_test;

class UpdateAreaStamps : public Area_stamps
{
  protected:
    // A 1000 m2 site, a 200 m2 building on stories 0 and 1, a 50 m2 existing building and
    // 100 m2 of paving over 20 m2 of the ground-floor building; each one story high.
    void site()
    {
        const std::int16_t site = category("Site Area", "Site");
        const std::int16_t building = category("Main Building", "Building");
        const std::int16_t paving = category("Paving", "Impermeable");
        zone({"Plot", site, rectangle(0, 0, 40, 25)});
        zone({"House", building, rectangle(5, 5, 25, 15)});
        zone({"House upstairs", building, rectangle(5, 5, 25, 15), 1});
        zone({"Shed", building, rectangle(30, 17, 35, 27), 0, 0.0, 3.0, true});
        zone({"Drive", paving, rectangle(23, 5, 33, 15)});
    }
};

TEST_F(UpdateAreaStamps, ARunGroupsTheZonesAndWritesFloorAreaTotalsAndCarParks)
{
    site();
    const Host_guid stamp_guid = stamp();
    const Host_guid park = car_park(20.0, false, 12);
    ASSERT_TRUE(run_tool());

    EXPECT_EQ(text_cell(stamp_guid, "zoneCategory", 0, 0), u"building");
    EXPECT_EQ(text_cell(stamp_guid, "zoneCategory", 0, 1), u"impermeable");
    EXPECT_EQ(text_cell(stamp_guid, "zoneCategory", 0, 2), u"site");
    EXPECT_EQ(text_cell(stamp_guid, "zoneCatNames", 0, 0), u"Main Building");
    EXPECT_EQ(cell(stamp_guid, "zoneNum", 0, 0), 3.0);
    EXPECT_EQ(cell(stamp_guid, "zoneNum", 0, 1), 1.0);
    EXPECT_EQ(cell(stamp_guid, "zoneNum", 0, 2), 1.0);
    // Within a group by name: House, House upstairs, Shed.
    EXPECT_EQ(text_cell(stamp_guid, "zoneName", 1, 0), u"House upstairs");
    EXPECT_EQ(cell(stamp_guid, "zoneStory", 1, 0), 1.0);
    EXPECT_EQ(text_cell(stamp_guid, "zoneName", 2, 0), u"Shed");
    EXPECT_NEAR(cell(stamp_guid, "zoneArea", 2, 0), 50.0, 1e-9);
    EXPECT_EQ(parameter(stamp_guid, "zoneArea").rows, 3);
    EXPECT_EQ(parameter(stamp_guid, "zoneArea").columns, 3);
    EXPECT_EQ(text_cell(stamp_guid, "zoneName", 1, 1), u""); // beyond the group: default
    EXPECT_FALSE(text_cell(stamp_guid, "zoneGuid", 0, 2).empty());

    // Every zone once, at its own floor.
    EXPECT_NEAR(number(stamp_guid, "floorArea"), 1550.0, 1e-6);
    EXPECT_NEAR(number(stamp_guid, "areaSite"), 1000.0, 1e-6);
    EXPECT_NEAR(number(stamp_guid, "areaBuild"), 200.0, 1e-6);
    EXPECT_NEAR(number(stamp_guid, "areaImperm"), 100.0, 1e-6);
    EXPECT_NEAR(number(stamp_guid, "areaBuildTot"), 400.0, 1e-6);
    EXPECT_NEAR(number(stamp_guid, "areaOverlap"), 20.0, 1e-6);
    EXPECT_NEAR(number(stamp_guid, "existAreaSite"), 0.0, 1e-9);
    EXPECT_NEAR(number(stamp_guid, "existAreaBuild"), 50.0, 1e-6);
    EXPECT_NEAR(number(stamp_guid, "existAreaBuildTot"), 50.0, 1e-6);
    EXPECT_NEAR(number(stamp_guid, "existAreaOverlap"), 0.0, 1e-9);
    // The count the car park held before its store; its script has counted 8 spaces since,
    // and "updateAll" stays set.
    EXPECT_EQ(number(stamp_guid, "carparkNum"), 12.0);
    EXPECT_EQ(number(park, "park_number"), 8.0);
    EXPECT_EQ(number(park, "updateAll"), 1.0);

    ASSERT_EQ(host().undo_steps().size(), 1u);
    EXPECT_EQ(host().undo_steps()[0].name, "Update Area Stamps");
    EXPECT_TRUE(host().undo_steps()[0].closed);
    EXPECT_TRUE(host().alerts().empty());
    // The configuration file is read, never written.
    EXPECT_FALSE(sandbox->posix_exists(user_file));
}

TEST_F(UpdateAreaStamps, EveryStampGetsTheSameContentAndASecondRunTheSameAgain)
{
    site();
    const Host_guid first = stamp();
    const Host_guid second = stamp();
    ASSERT_TRUE(run_tool());
    const auto after_first = parameters(first);
    ASSERT_TRUE(run_tool());
    EXPECT_EQ(parameters(second).size(), after_first.size());
    for (const char* name : {"zoneName", "zoneArea", "zoneNum", "zoneGuid"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(parameter(first, name).texts, parameter(second, name).texts);
        EXPECT_EQ(parameter(first, name).numbers, parameter(second, name).numbers);
        EXPECT_EQ(parameter(first, name).numbers,
                  [&]
                  {
                      for (const auto& p : after_first)
                          if (p.name == name)
                              return p.numbers;
                      return std::vector<double>{};
                  }());
    }
    EXPECT_NEAR(number(second, "floorArea"), 1550.0, 1e-6);
}

// Only objects of the part named exactly so, on layers the user can see and change, are stamps;
// without any the step opens and closes and nothing changes.
TEST_F(UpdateAreaStamps, OnlyExactlyNamedStampsOnUsableLayersAreUpdated)
{
    site();
    host::Project_part lower;
    lower.type = 4;
    lower.name = u"vellacor area stamp";
    lower.file_name = u"lower.gsm";
    lower.own_id = "{0D0D0D0D-0000-4000-8000-000000000001}-{00000000-0000-0000-0000-000000000001}";
    const std::int32_t lower_part = host::add_library_part(host(), lower);
    host::environment_store(host()).part_parameters[lower_part] =
        host::environment_store(host()).part_parameters[part("Vellacor Area Stamp.gsm")];
    const std::int16_t hidden = project().add_attribute(2, "Hidden", 1);
    const std::int16_t locked = project().add_attribute(2, "Locked", 2);
    const Host_guid other = object(lower_part);
    const Host_guid on_hidden = object(part("Vellacor Area Stamp.gsm"), 2.0, hidden);
    const Host_guid on_locked = object(part("Vellacor Area Stamp.gsm"), 2.0, locked);
    const Host_guid park = car_park(20.0, false, 12);
    const std::size_t mark = store().journal_mark();
    ASSERT_TRUE(run_tool());
    for (const Host_guid& guid : {other, on_hidden, on_locked})
        EXPECT_EQ(number(guid, "floorArea"), 0.0);
    // No stamp: the car parks stay as they were, nothing is changed.
    EXPECT_EQ(number(park, "updateAll"), 0.0);
    EXPECT_EQ(store().journal_mark(), mark);
    ASSERT_EQ(host().undo_steps().size(), 1u);
    EXPECT_TRUE(host().undo_steps()[0].closed);
    EXPECT_EQ(project().attribute_at(2, hidden)->flags, 1);
    EXPECT_EQ(project().attribute_at(2, locked)->flags, 2);
}

// The user's selection is neither used nor changed by the walks.
TEST_F(UpdateAreaStamps, TheSelectionStaysAsItWas)
{
    site();
    const Host_guid stamp_guid = stamp();
    platform::api::project::Part_reference picked;
    picked.guid = stamp_guid;
    project().selection = {picked};
    ASSERT_TRUE(run_tool());
    ASSERT_EQ(project().selection.size(), 1u);
    EXPECT_EQ(project().selection[0].guid, stamp_guid);
    EXPECT_NEAR(number(stamp_guid, "areaSite"), 1000.0, 1e-6);
}

} // namespace

namespace
{

// A building zone whose outline crosses itself cannot be combined with the paving: the run
// names the zone in an alert of its own and leaves the stamp as it was.
TEST_F(UpdateAreaStamps, AZoneOutlineTheOperationsCannotUseIsNamedAndNoStampChanges)
{
    const std::int16_t site = category("Site Area", "Site");
    const std::int16_t building = category("Main Building", "Building");
    const std::int16_t paving = category("Paving", "Impermeable");
    zone({"Plot", site, rectangle(0, 0, 40, 25)});
    Zone_spec crossing{"Bow tie", building, {{5, 5}, {25, 15}, {25, 5}, {5, 15}}};
    crossing.number = "B7";
    zone(crossing);
    zone({"Drive", paving, rectangle(23, 5, 33, 15)});
    const Host_guid stamp_guid = stamp();
    const double before = number(stamp_guid, "floorArea");
    run_tool();

    ASSERT_EQ(host().alerts().size(), 1u);
    const std::string& message = host().alerts()[0].alert.message;
    EXPECT_NE(message.find("The zone \"Bow tie\" (B7) has an outline that could not be used"),
              std::string::npos)
        << message;
    EXPECT_EQ(number(stamp_guid, "floorArea"), before);
}

} // namespace
