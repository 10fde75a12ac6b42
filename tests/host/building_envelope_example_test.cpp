// The building-envelope example played through the real module: the envelope mesh with its
// record, attributes, links and solid links in one step, the objects' data, the terrain's drag
// and rotation carrying the envelope and the objects (the north staying put), a changed yard
// reaching the neighbours, a cancelled second run that only rebuilds; and the envelope undone.

#include "host/scenario.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#ifndef LANDOVAR_MODULE_PATH
#error "the module's path comes from the build"
#endif
#ifndef LANDOVAR_SOURCE_DIR
#error "the source folder comes from the build"
#endif

namespace
{

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// The scenario is played once, before the first test, and the tests share its result and must
// leave it as it is. The project part of that result is the state after the last step, whichever
// step a test is about.
class BuildingEnvelopeExample : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        host::Scenario scenario;
        std::string error;
        const fs::path path = fs::path(LANDOVAR_SOURCE_DIR) / "examples" / "building-envelope.json";
        ASSERT_TRUE(host::read_scenario_file(path.string(), scenario, error)) << error;
        ASSERT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;
    }
    // Steps count from 1 here and from 0 in the array, so step(2) is steps[1], and 0 must not be
    // passed.
    static const json& step(std::size_t number) { return result["steps"][number - 1]; }
    static json of_type(const json& list, const std::string& type)
    {
        json found = json::array();
        for (const json& element : list)
            if (element.is_object() && element["type"] == type)
                found.push_back(element);
        return found;
    }
    // A boolean counts as 1.0 or 0.0, so flags and measures are compared alike. A missing name
    // fails the test as well as giving 0.0, so it shows even where 0.0 is expected.
    static double parameter(const json& object, const std::string& name)
    {
        for (const json& entry : object["parameters"])
            if (entry["name"] == name)
                return entry["value"].is_boolean() ? entry["value"].get<bool>()
                                                   : entry["value"].get<double>();
        ADD_FAILURE() << "no " << name;
        return 0.0;
    }
    // The object of the list placed at the point.
    static json placed_at(const json& list, double x, double y)
    {
        // The tolerance allows for rounding in moved and rotated coordinates. No match gives a
        // null json, which callers check before reading parameters.
        for (const json& element : of_type(list, "Object"))
            if (std::fabs(element["position"][0].get<double>() - x) < 1e-6 &&
                std::fabs(element["position"][1].get<double>() - y) < 1e-6)
                return element;
        return nullptr;
    }
    static json result;
};
json BuildingEnvelopeExample::result;

TEST_F(BuildingEnvelopeExample, OneStepMakesTheGlassEnvelopeOverTheRingAndItsLinks)
{
    const json& run = step(2);
    EXPECT_EQ(run["undo_steps"], json::array({"Daylight Indicator"}));
    EXPECT_EQ(run["rebuilds"]["model"], 1);
    EXPECT_TRUE(run["alerts"].empty());
    const json meshes = of_type(run["elements"]["created"], "Mesh");
    ASSERT_EQ(meshes.size(), 1u);
    const json& envelope = meshes[0];
    EXPECT_EQ(envelope["level"], 12.0);
    EXPECT_DOUBLE_EQ(envelope["depth"].get<double>(), 11.99999);
    EXPECT_EQ(envelope["materials"], json::array({"Glass", "Glass", "Glass"}));
    EXPECT_EQ(envelope["fill"], "Empty Fill");
    // The ring's corners and the terrain points on its sides, each at its ground height.
    const json& points = envelope["outline"][0]["points"];
    ASSERT_EQ(points.size(), 14u);
    for (const json& point : points)
    {
        // A point with two coordinates counts as height 0. The ground rises by a tenth of x, so a
        // point at x = 40 must lie at 4.0, and one without a height passes only at x = 0.
        const double z = point.size() > 2 ? point[2].get<double>() : 0.0;
        EXPECT_NEAR(z, point[0].get<double>() / 10, 1e-9) << point;
    }
    EXPECT_EQ(of_type(run["elements"]["created"], "Object").size(), 4u);
    EXPECT_EQ(run["elements"]["deleted"].size(), 4u) << "the objects are made anew";

    // Counted after the last step, not after step 2, so the totals also show that the drag, the
    // rotation and the cancelled run left no extra links.
    std::size_t cuts = 0, joins = 0;
    for (const json& link : result["project"]["solid_links"])
    {
        cuts += link["operation"] == "SSUB";
        joins += link["operation"] == "SSUD";
    }
    EXPECT_EQ(cuts, 4u);
    EXPECT_EQ(joins, 1u);
    // The link value is the index, so the counters cover values 0 to 10. Four objects with two
    // neighbours apiece give the eight links of value 0.
    std::size_t values[11] = {};
    for (const json& link : result["project"]["links"])
        ++values[link["value"].get<std::size_t>()];
    EXPECT_EQ(values[10], 1u);
    EXPECT_EQ(values[6], 4u);
    EXPECT_EQ(values[0], 8u) << "each neighbour linked from each of its two neighbours";
}

TEST_F(BuildingEnvelopeExample, TheObjectsGetProfilesFlipsAndTheirNeighboursValues)
{
    const json& made = step(2)["elements"]["created"];
    const json east = placed_at(made, 40, 0);
    const json north = placed_at(made, 0, 30);
    ASSERT_FALSE(east.is_null());
    ASSERT_FALSE(north.is_null());
    // The clockwise ring comes down the east side, but east is placed at the lower corner, (40,
    // 0), and runs up, so it is flipped. North starts at (0, 30) and runs with the ring.
    EXPECT_EQ(parameter(east, "flip"), 1.0) << "east runs against the clockwise ring";
    EXPECT_EQ(parameter(north, "flip"), 0.0);
    EXPECT_EQ(parameter(north, "Show3D"), 1.0);
    // North meets west at its placement point and east at its A end.
    EXPECT_EQ(parameter(north, "startYard"), 8.0);
    // The end values are east's, as the start yard above is west's.
    EXPECT_EQ(parameter(north, "endYard"), 4.0);
    EXPECT_EQ(parameter(north, "endHeight"), 5.0);
    EXPECT_DOUBLE_EQ(parameter(north, "endDayAng"), 0.8);
    // The far object, though selected, is left as it was.
    for (const json& element : step(2)["elements"]["changed"])
        EXPECT_NE(element.value("id", ""), "far");
}

TEST_F(BuildingEnvelopeExample, TheTerrainsDragAndRotationCarryTheLinkedElementsAndNotTheNorth)
{
    const json& dragged = step(3)["elements"]["changed"];
    EXPECT_EQ(of_type(dragged, "Mesh").size(), 2u) << "the terrain and its envelope";
    EXPECT_EQ(of_type(dragged, "Object").size(), 4u);
    // East stood at (40, 0), so the drag is 5 along x.
    EXPECT_FALSE(placed_at(dragged, 45, 0).is_null());

    const json& rotated = step(4)["elements"]["changed"];
    EXPECT_EQ(of_type(rotated, "Mesh").size(), 2u);
    EXPECT_EQ(of_type(rotated, "Object").size(), 4u);
    // A quarter turn about (5, 0) takes east from (45, 0), 40 to the right of the centre, to 40
    // above it.
    EXPECT_FALSE(placed_at(rotated, 5, 40).is_null()) << "east turned about (5, 0)";
    EXPECT_EQ(step(4)["north"], 1.0);
    // The count of writes is needed too: a north written again as 1.0 would pass the check before.
    EXPECT_EQ(step(4)["north_writes"], 0);
}

TEST_F(BuildingEnvelopeExample, AChangedYardReachesBothNeighboursAndACancelOnlyRebuilds)
{
    const json& change = step(5);
    EXPECT_EQ(change["answer"], 0);
    EXPECT_EQ(change["notifications"][0]["code"], 3);
    const json& changed = change["elements"]["changed"];
    ASSERT_EQ(changed.size(), 3u) << "east and its two neighbours";
    // North began at (0, 30), was dragged to (5, 30), and the quarter turn about (5, 0) put it at
    // (-25, 0).
    const json north = placed_at(changed, -25, 0);
    ASSERT_FALSE(north.is_null());
    EXPECT_EQ(parameter(north, "endYard"), 10.0);
    const json south = placed_at(changed, 5, 0);
    ASSERT_FALSE(south.is_null());
    // In ring order north comes before east and south after it, so the same yard is north's end
    // value and south's start value.
    EXPECT_EQ(parameter(south, "startYard"), 10.0);

    const json& cancelled = step(6);
    EXPECT_EQ(cancelled["undo_steps"], json::array({"Daylight Indicator"}));
    EXPECT_TRUE(cancelled["elements"]["created"].empty());
    EXPECT_TRUE(cancelled["elements"]["changed"].empty());
    EXPECT_EQ(cancelled["rebuilds"]["model"], 1);
    // Step 2 and step 6 account for one rebuild each, so the drag, the rotation and the yard
    // change asked for none.
    EXPECT_EQ(result["project"]["rebuilds"]["model"], 2);
}

// The same site's envelope undone at once: the step goes back whole, and no link or solid link
// to the removed envelope and objects stays.
TEST(BuildingEnvelopeUndoExample, TheUndoneEnvelopeLeavesNoLinkBehind)
{
    // A scenario of its own, since an undo in the shared one would take away the links the tests
    // above count.
    host::Scenario scenario;
    std::string error;
    const fs::path path =
        fs::path(LANDOVAR_SOURCE_DIR) / "examples" / "building-envelope-undo.json";
    ASSERT_TRUE(host::read_scenario_file(path.string(), scenario, error)) << error;
    json result;
    ASSERT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;

    const json& placed = result["steps"][1];
    ASSERT_EQ(placed["undo_steps"], json::array({"Daylight Indicator"}));
    ASSERT_EQ(placed["elements"]["created"].size(), 5u) << "the envelope and four objects";

    const json& undone = result["steps"][2];
    EXPECT_EQ(undone["undone"], "Daylight Indicator");
    // The undo works both ways: the five created elements go, and the four deleted objects come
    // back.
    EXPECT_EQ(undone["elements"]["deleted"].size(), 5u);
    EXPECT_EQ(undone["elements"]["created"].size(), 4u) << "the objects the tool had deleted";

    const json& project = result["project"];
    EXPECT_TRUE(project["links"].empty()) << project["links"].dump();
    EXPECT_TRUE(project["solid_links"].empty()) << project["solid_links"].dump();
    std::set<std::string> ids;
    // An element without an id enters as a question mark and breaks the equality below, so the
    // restored objects must have their old ids again.
    for (const json& element : project["elements"])
        ids.insert(element.value("id", "?"));
    EXPECT_EQ(ids, (std::set<std::string>{"terrain", "south", "east", "north", "west", "far"}));
}

} // namespace
