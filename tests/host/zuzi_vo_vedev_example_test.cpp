// The Zuzi vo Vedev example played through the real module: the selected mass slab made into
// floor slabs and walls on three stories, the ground floor's zone chosen in the dialog, and
// the alert for a slab and a zone together; each run one undoable step, the ground floor
// current again.

#include "host/scenario.h"
#include "host/scenario_elements.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

// Loads and runs the scenario once for the suite and keeps the module's JSON answer in the static
// result. The tests only read it, so they may run in any order, but a step number or count in them
// must match the example file.
class ZuziVoVedevExample : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // Both calls report through error, and a failed load returns at once, so the module is not
        // run on a half-read scenario.
        host::Scenario scenario;
        std::string error;
        const fs::path path = fs::path(LANDOVAR_SOURCE_DIR) / "examples" / "zuzi-vo-vedev.json";
        ASSERT_TRUE(host::read_scenario_file(path.string(), scenario, error)) << error;
        ASSERT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;
    }
    // Steps are counted from 1 as in a list read by people: step(2) reads index 1. The number must
    // be at least 1, since 0 would wrap round to a huge index.
    static const json& step(std::size_t number) { return result["steps"][number - 1]; }
    // Copies the elements of one type in the order the step created them. The tests lean on that
    // order when they work out a story or a neighbouring wall from an index.
    static std::vector<json> created(std::size_t number, const std::string& type)
    {
        std::vector<json> out;
        for (const json& element : step(number)["elements"]["created"])
            if (element["type"] == type)
                out.push_back(element);
        return out;
    }
    static json result;
};
json ZuziVoVedevExample::result;

// The expected slab outline, 12 by 8, counter-clockwise from the origin. The comparison is exact,
// so the starting corner and the direction matter too.
const json block = json::array({json::array({0.0, 0.0}), json::array({12.0, 0.0}),
                                json::array({12.0, 8.0}), json::array({0.0, 8.0})});

TEST_F(ZuziVoVedevExample, TheMassSlabGivesEveryStoryAFloorSlabAndWallsUpToItsTop)
{
    // Fifteen elements come from this step, 3 slabs and 12 walls, yet a single undo entry must
    // cover them.
    EXPECT_EQ(step(2)["undo_steps"], json::array({"Zuzi vo Vedev"}));
    EXPECT_TRUE(step(2)["dialogs"].empty()) << "a selection needs no dialog";
    const std::vector<json> slabs = created(2, "Slab");
    ASSERT_EQ(slabs.size(), 3u);
    for (std::size_t i = 0; i < slabs.size(); ++i)
    {
        // Slabs are created from the ground floor up, so the index is also the story.
        EXPECT_EQ(slabs[i]["story"], int(i));
        EXPECT_DOUBLE_EQ(slabs[i]["thickness"].get<double>(), 0.3);
        EXPECT_EQ(slabs[i]["layer"], "Building") << "the default slab's layer";
        ASSERT_EQ(slabs[i]["outline"].size(), 1u);
        EXPECT_EQ(slabs[i]["outline"][0]["points"], block);
    }
    const std::vector<json> walls = created(2, "Wall");
    ASSERT_EQ(walls.size(), 12u);
    // Indexed by story: the top story's walls stop at 2.0, where the two below reach 2.7.
    const double heights[] = {2.7, 2.7, 2.0};
    for (std::size_t i = 0; i < walls.size(); ++i)
    {
        const json& wall = walls[i];
        // Four walls a story: 0 to 3 give story 0, 4 to 7 story 1, 8 to 11 story 2.
        const int story = int(i / 4);
        EXPECT_EQ(wall["story"], story);
        EXPECT_DOUBLE_EQ(wall["height"].get<double>(), heights[story]);
        EXPECT_EQ(wall["reference"], 2);
        EXPECT_DOUBLE_EQ(wall["arc"].get<double>(), 0.0);
        EXPECT_DOUBLE_EQ(wall["base"].get<double>(), 0.0);
        // Clockwise round the outline, each wall starting where the one before ended.
        EXPECT_EQ(wall["begin"], walls[story * 4 + (i + 3) % 4]["end"]);
    }
    // The walls run against the slab outline's direction, so the first goes along the edge at y =
    // 8 from left to right.
    EXPECT_EQ(walls[0]["begin"], json::array({0.0, 8.0}));
    EXPECT_EQ(walls[0]["end"], json::array({12.0, 8.0}));
    EXPECT_EQ(result["project"]["current_story"], 0) << "the ground floor current again";
}

TEST_F(ZuziVoVedevExample, TheDialogConvertsOnlyTheCurrentStorysZone)
{
    ASSERT_EQ(step(4)["dialogs"].size(), 1u);
    const json& dialog = step(4)["dialogs"][0];
    EXPECT_EQ(dialog["resource"], 32510);
    EXPECT_EQ(dialog["result"], 1);
    // Collects just the items that have a check state; the others are still held to being enabled.
    std::map<int, bool> checked;
    for (const json& value : dialog["values"])
    {
        EXPECT_TRUE(value["enabled"].get<bool>()) << value["item"];
        if (value.contains("checked"))
            checked[value["item"].get<int>()] = value["checked"].get<bool>();
    }
    EXPECT_EQ(checked, (std::map<int, bool>{{3, false}, {4, true}, {6, false}, {7, true}}));

    // The chosen zone reaches two stories, which gives 2 slabs and 2 times 4 walls.
    const std::vector<json> slabs = created(4, "Slab");
    ASSERT_EQ(slabs.size(), 2u);
    EXPECT_EQ(slabs[0]["story"], 0);
    EXPECT_EQ(slabs[1]["story"], 1);
    EXPECT_EQ(slabs[0]["outline"][0]["points"][0], json::array({20.0, 0.0})) << "\"Hall\"";
    const std::vector<json> walls = created(4, "Wall");
    ASSERT_EQ(walls.size(), 8u);
    for (std::size_t i = 0; i < walls.size(); ++i)
    {
        // The first four walls belong to story 0 and the last four to story 1, whose walls are
        // only 1.5 high.
        EXPECT_EQ(walls[i]["story"], i < 4 ? 0 : 1);
        EXPECT_DOUBLE_EQ(walls[i]["height"].get<double>(), i < 4 ? 2.7 : 1.5);
        // The start points must lie between x = 20, where the "Hall" outline begins, and x = 26.
        EXPECT_GE(walls[i]["begin"][0].get<double>(), 20.0);
        EXPECT_LE(walls[i]["begin"][0].get<double>(), 26.0) << "nothing along \"Loft\"";
    }
}

TEST_F(ZuziVoVedevExample, ASlabAndAZoneTogetherGetTheAlertAlone)
{
    // Neither list may hold anything: the mixed selection must not be converted in part.
    EXPECT_TRUE(step(6)["elements"]["created"].empty());
    EXPECT_TRUE(step(6)["elements"]["changed"].empty());
    EXPECT_TRUE(step(6)["dialogs"].empty());
    ASSERT_EQ(step(6)["alerts"].size(), 1u);
    const json& alert = step(6)["alerts"][0];
    EXPECT_EQ(alert["type"], -2);
    EXPECT_EQ(alert["title"], "Zuzi Vo Vedev");
    EXPECT_EQ(alert["buttons"], json::array({"OK"}));
    // The run still leaves its undo entry, although no element was created or changed.
    EXPECT_EQ(step(6)["undo_steps"], json::array({"Zuzi vo Vedev"}));
}

TEST_F(ZuziVoVedevExample, ThePlanDrawsEveryWallAndSlabMade)
{
    const std::string svg = host::plan_svg(result["project"]["elements"]);
    std::size_t drawn = 0;
    for (const std::size_t number : {2u, 4u})
        for (const json& element : step(number)["elements"]["created"])
        {
            // The closing quote is part of the search, so a guid that merely begins another one
            // does not count as found.
            EXPECT_NE(svg.find("id=\"" + element["guid"].get<std::string>() + "\""),
                      std::string::npos);
            ++drawn;
        }
    // Step 2 gives 3 + 12 and step 4 gives 2 + 8, together 25. The 28 elements of the project
    // below are these and 3 more.
    EXPECT_EQ(drawn, 25u);
    // The masses stay as they were.
    EXPECT_EQ(result["project"]["elements"].size(), 28u);
}

} // namespace
