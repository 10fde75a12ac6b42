// The totals of Update Area Stamps: the roles of the zones by the configured category codes,
// the site story, the areas by role, the overlap of building and impermeable zones, the
// car-parking count, and a configuration file that cannot be read.

#include "tools/area_stamps_fixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace area_test;

class AreaTotals : public Area_stamps
{
  protected:
    void SetUp() override
    {
        Area_stamps::SetUp();
        site = category("Site", "Site");
        building = category("Building", "Building");
        paving = category("Impermeable", "Impermeable");
    }
    // The stamp's totals after a run, in the order of the totals record.
    std::vector<double> totals()
    {
        const Host_guid stamp_guid = stamp();
        EXPECT_TRUE(run_tool());
        std::vector<double> out;
        for (const char* name :
             {"areaSite", "areaBuild", "areaImperm", "areaBuildTot", "areaOverlap", "existAreaSite",
              "existAreaBuild", "existAreaImperm", "existAreaBuildTot", "existAreaOverlap",
              "carparkNum"})
            out.push_back(std::round(number(stamp_guid, name) * 1e6) / 1e6);
        return out;
    }

    std::int16_t site = 0;
    std::int16_t building = 0;
    std::int16_t paving = 0;
};

// The site story is the lowest story of a site zone: zones of other stories count only in the
// all-stories building totals.
TEST_F(AreaTotals, OnlyTheSiteStoryCountsExceptInTheAllStoriesTotals)
{
    zone({"Plot", site, rectangle(0, 0, 30, 30), 2});
    zone({"Old plot", site, rectangle(0, 0, 10, 10), 2, 0.0, 3.0, true});
    zone({"House", building, rectangle(0, 0, 10, 10), 0});
    zone({"Old house", building, rectangle(0, 0, 5, 5), 1, 0.0, 3.0, true});
    zone({"Roof garden", building, rectangle(0, 0, 2, 2), 2});
    zone({"Yard", paving, rectangle(0, 0, 10, 10), 0});
    EXPECT_EQ(totals(), (std::vector<double>{900, 4, 0, 104, 0, 100, 0, 0, 25, 0, 0}));
}

TEST_F(AreaTotals, WithoutSiteZoneTheSiteStoryIsTheFirst)
{
    zone({"House", building, rectangle(0, 0, 10, 10), 0});
    zone({"Upstairs", building, rectangle(0, 0, 10, 10), 1});
    EXPECT_EQ(totals(), (std::vector<double>{0, 100, 0, 200, 0, 0, 0, 0, 0, 0, 0}));
}

// Overlapping zones of one role count twice in its area, but the overlap takes the united
// building outline: the drive crossing both houses counts once.
TEST_F(AreaTotals, OverlapTakesEachSideUnitedWhileRoleAreasAddZoneByZone)
{
    zone({"West", building, rectangle(0, 0, 10, 10)});
    zone({"East", building, rectangle(5, 0, 15, 10)});
    zone({"Drive", paving, rectangle(0, 8, 15, 12)});
    zone({"Far", paving, rectangle(40, 40, 50, 50)});
    EXPECT_EQ(totals(), (std::vector<double>{0, 200, 160, 200, 30, 0, 0, 0, 0, 0, 0}));
}

struct Role_case
{
    const char* what;
    const char* configuration; // none: no file
    const char* code;          // of the zone's category
    std::vector<double> totals;
};

// Each zone is looked up against the codes configured (defaults "site", "building",
// "impermeable"); codes match without regard to case, and a category configured for two roles
// takes the first of site, building, impermeable.
TEST_F(AreaTotals, RolesComeFromTheConfiguredCodesInTheirOrder)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Vellacor>";
    const Role_case cases[] = {
        {"no file, the default in another case",
         nullptr,
         "SITE",
         {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a file without roles",
         "<Vellacor><Other>1</Other></Vellacor>",
         "Building",
         {0, 100, 0, 100, 0, 0, 0, 0, 0, 0, 0}},
        {"one code for site and building",
         "<Vellacor><ZoneCategory><Site>Plot</Site><Building>plot</Building></ZoneCategory>"
         "</Vellacor>",
         "PLOT",
         {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a code named for no role",
         "<Vellacor><ZoneCategory><Site>Plot</Site></ZoneCategory>"
         "</Vellacor>",
         "Site",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"impermeable configured",
         "<Vellacor><ZoneCategory><Impermeable>Hard</Impermeable>"
         "</ZoneCategory></Vellacor>",
         "hard",
         {0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Role_case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.configuration != nullptr)
            configure(c.configuration);
        zone({"Zone", category("Zone category", c.code), rectangle(0, 0, 10, 10)});
        EXPECT_EQ(totals(), c.totals);
        EXPECT_TRUE(host().alerts().empty());
    }
}

// Only a boolean (or switch) "Existing" that holds true makes a zone existing.
TEST_F(AreaTotals, AnIntegerExistingLeavesTheZoneNew)
{
    Zone_spec numbered{"Numbered", building, rectangle(0, 0, 10, 10)};
    numbered.integer_existing = true;
    zone(numbered);
    zone({"Old", building, rectangle(0, 0, 2, 2), 0, 0.0, 3.0, true});
    zone({"Not old", building, rectangle(0, 0, 1, 1), 0, 0.0, 3.0, false});
    EXPECT_EQ(totals(), (std::vector<double>{0, 101, 0, 101, 0, 0, 4, 0, 4, 0, 0}));
}

// A configuration file that does not parse: its alert, no totals, no car park touched; the
// zone arrays and the floor area are still renewed and the file stays as it was.
TEST_F(AreaTotals, AnUnreadableConfigurationKeepsTotalsAndCarParks)
{
    const std::string broken = "<Vellacor><ZoneCategory>";
    configure(broken);
    zone({"Plot", site, rectangle(0, 0, 10, 10)});
    auto defaults =
        host::environment_store(host()).part_parameters[part("Vellacor Area Stamp.gsm")];
    for (host::Host_parameter& p : defaults)
        if (p.name == "areaSite" || p.name == "carparkNum")
            p.number = 7;
    const Host_guid stamp_guid = object(part("Vellacor Area Stamp.gsm"), 2.0, 1, defaults);
    const Host_guid park = car_park(20.0, false, 12);
    ASSERT_TRUE(run_tool());
    EXPECT_EQ(number(stamp_guid, "areaSite"), 7.0);
    EXPECT_EQ(number(stamp_guid, "carparkNum"), 7.0);
    EXPECT_NEAR(number(stamp_guid, "floorArea"), 100.0, 1e-6);
    EXPECT_EQ(text_cell(stamp_guid, "zoneName", 0, 0), u"Plot");
    EXPECT_EQ(number(park, "updateAll"), 0.0);
    EXPECT_EQ(number(park, "park_number"), 12.0);
    ASSERT_EQ(host().alerts().size(), 1u);
    EXPECT_NE(host().alerts()[0].alert.message.find("An error has occurred while reading the "
                                                    "configuration file"),
              std::string::npos);
    EXPECT_EQ(sandbox->read_posix(user_file), broken);
}

struct Car_park_case
{
    const char* what;
    std::vector<host::Host_parameter> parameters;
    bool stored;
    double counted;
};

// A car park counts when its "updateAll" is a boolean or a switch and its "park_number" an
// integer of any kind; without a boolean "updateAll" it is neither stored nor counted, without
// an integer "park_number" stored but not counted.
TEST_F(AreaTotals, CarParksCountByTheTypesOfTheirTwoParameters)
{
    using P = host::Host_parameter;
    const auto n = [](const char* name, std::uint32_t type, double value)
    { return number_parameter(name, type, value); };
    const Car_park_case cases[] = {
        {"boolean and integer", {n("updateAll", 13, 0), n("park_number", 1, 4)}, true, 4},
        {"switch and colour", {n("updateAll", 5, 0), n("park_number", 6, 3)}, true, 3},
        {"integer updateAll", {n("updateAll", 1, 0), n("park_number", 1, 4)}, false, 0},
        {"no updateAll", {n("park_number", 1, 4)}, false, 0},
        {"real park_number", {n("updateAll", 13, 0), n("park_number", 4, 4)}, true, 0},
        {"no park_number", {n("updateAll", 13, 0)}, true, 0},
    };
    for (const Car_park_case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const Host_guid park =
            object(part("Vellacor Car Parking Switch.gsm"), 20.0, 1, std::vector<P>(c.parameters));
        const Host_guid other = car_park(20.0, false, 2);
        const std::vector<double> got = totals();
        EXPECT_EQ(got.back(), c.counted + 2);
        const auto& update_all = parameters(park);
        bool set = false;
        for (const P& p : update_all)
            if (p.name == "updateAll")
                set = p.number != 0.0;
        EXPECT_EQ(set, c.stored && c.parameters[0].name == "updateAll");
        EXPECT_EQ(number(other, "updateAll"), 1.0);
    }
}

} // namespace

namespace
{

// A category's code changed between two runs in one project: the second run takes the zone's
// role from the code the project now holds, as its records do, not from a copy kept since.
TEST_F(AreaTotals, ARoleFollowsACategoryCodeChangedSinceTheLastRun)
{
    const std::int16_t changing = category("Changing", "site");
    zone({"Zone", changing, rectangle(0, 0, 10, 10)});
    const Host_guid stamp_guid = stamp();
    ASSERT_TRUE(run_tool());
    EXPECT_NEAR(number(stamp_guid, "areaSite"), 100.0, 1e-6);
    project().set_zone_code(changing, "building");
    ASSERT_TRUE(run_tool());
    EXPECT_EQ(text_cell(stamp_guid, "zoneCategory", 0, 0), u"building");
    EXPECT_EQ(number(stamp_guid, "areaSite"), 0.0);
    EXPECT_NEAR(number(stamp_guid, "areaBuild"), 100.0, 1e-6);
}

} // namespace
