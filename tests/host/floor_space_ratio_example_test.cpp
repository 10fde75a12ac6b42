// The Floor Space Ratio example played through the real module: the dialog's figures for the
// 1000 m2 site, the story inserted at 6 m, three slabs of 14.142 m square centred on the site in
// the one step "Floor Space Ratio", the dialog opening for a placed site zone with the entries
// kept and its zones inside the host's placement step, the selection message, and the plan
// picture drawing the mass.

#include "host/scenario.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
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

// Plays the scenario once for the whole suite and keeps its result document in a static member.
// The tests only read it, so they can run in any order or alone; the helpers pick out steps,
// dialog items and created elements.
class FloorSpaceRatioExample : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        host::Scenario scenario;
        std::string error;
        const fs::path path = fs::path(LANDOVAR_SOURCE_DIR) / "examples" / "floor-space-ratio.json";
        ASSERT_TRUE(host::read_scenario_file(path.string(), scenario, error)) << error;
        result = new json;
        ASSERT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, *result, error)) << error;
    }
    static void TearDownTestSuite()
    {
        delete result;
        result = nullptr;
    }

    // Steps are numbered from 1 here while the document's array starts at 0: step(1) is steps[0].
    static const json& step(std::size_t number) { return (*result)["steps"][number - 1]; }
    // Looks an item up by its number in the dialog's "items" or "values" list. A missing item
    // gives a JSON null, so comparing one of its fields with an expected value fails as an
    // ordinary mismatch.
    static json item(const json& dialog, const char* list, int number)
    {
        for (const json& entry : dialog[list])
            if (entry["item"] == number)
                return entry;
        return nullptr;
    }
    // Copies the matching elements in the order of the step's list, which the tests rely on when
    // they index the result by story.
    static json created(const json& of_step, const std::string& type)
    {
        json found = json::array();
        for (const json& element : of_step["elements"]["created"])
            if (element["type"] == type)
                found.push_back(element);
        return found;
    }
    // The centre and the sides of an element's rectangle, to the millimetre.
    static std::vector<double> extent(const json& element)
    {
        // The bounds start inverted, far outside any site, so the first point replaces all four.
        // Only the first outline is read, and the sides are those of its bounding box along the
        // axes.
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const json& point : element["outline"][0]["points"])
        {
            x0 = std::min(x0, point[0].get<double>());
            y0 = std::min(y0, point[1].get<double>());
            x1 = std::max(x1, point[0].get<double>());
            y1 = std::max(y1, point[1].get<double>());
        }
        // Rounding allows exact comparison with decimal figures: a side of 14.14213..., the square
        // root of 200, becomes 14.142.
        auto mm = [](double v) { return std::round(v * 1000.0) / 1000.0; };
        return {mm((x0 + x1) / 2), mm((y0 + y1) / 2), mm(x1 - x0), mm(y1 - y0)};
    }

    static json* result;
};

json* FloorSpaceRatioExample::result = nullptr;

TEST_F(FloorSpaceRatioExample, TheDialogShowsTheSiteTheFloorAreaAndASquareFootprint)
{
    ASSERT_EQ(step(1)["dialogs"].size(), 1u);
    const json& dialog = step(1)["dialogs"][0];
    EXPECT_EQ(item(dialog, "items", 4)["text"], " 1000.000 m2");
    EXPECT_EQ(item(dialog, "items", 10)["text"], " 200.000 m2");
    // The footprint is a square of 200 m2, so both sides are its root, 14.1421. That lies within
    // the half millimetre allowed around 14.142.
    EXPECT_NEAR(item(dialog, "values", 15)["value"].get<double>(), 14.142, 0.0005);
    EXPECT_NEAR(item(dialog, "values", 18)["value"].get<double>(), 14.142, 0.0005);
    EXPECT_EQ(item(dialog, "values", 24)["enabled"], false) << "slabs need no category";
    EXPECT_EQ(dialog["result"], 1);
}

TEST_F(FloorSpaceRatioExample, OkInsertsTheStoryAndPlacesThreeSlabsInOneStep)
{
    // Comparing the whole array shows that the story and the slabs share one step, so a single
    // undo takes back both.
    EXPECT_EQ(step(1)["undo_steps"], json::array({"Floor Space Ratio"}));
    const json slabs = created(step(1), "Slab");
    ASSERT_EQ(slabs.size(), 3u);
    for (std::size_t i = 0; i < slabs.size(); ++i)
    {
        EXPECT_EQ(slabs[i]["story"], int(i));
        EXPECT_EQ(slabs[i]["thickness"], 3.0);
        EXPECT_EQ(slabs[i]["level"], 3.0);
        // The centre is the same on each story, which puts the slabs exactly above one another.
        EXPECT_EQ(extent(slabs[i]), (std::vector<double>{20.0, 12.5, 14.142, 14.142}));
    }
    const json& stories = (*result)["project"]["stories"];
    ASSERT_EQ(stories.size(), 3u);
    // The third story lies at 6 m, two stories of 3 m above the ground. An ordered_json object
    // compares its keys in order too, so index, level and name must come in this sequence.
    EXPECT_EQ(stories[2], json({{"index", 2}, {"level", 6.0}, {"name", ""}}));
}

TEST_F(FloorSpaceRatioExample, APlacedSiteZoneOpensTheDialogWithTheEntriesKept)
{
    EXPECT_EQ(step(2)["kind"], "place");
    // The only undo step is the one of the placement: the zones that the dialog adds join it and
    // get no step of their own.
    EXPECT_EQ(step(2)["undo_steps"], json::array({"Place Zone"}));
    ASSERT_EQ(step(2)["dialogs"].size(), 1u);
    const json& dialog = step(2)["dialogs"][0];
    EXPECT_EQ(item(dialog, "items", 4)["text"], " 600.000 m2");
    EXPECT_EQ(item(dialog, "values", 6)["value"], 0.6);
    EXPECT_EQ(item(dialog, "values", 8)["value"], 3.0);
    // The ratio kept from the first run is applied to the new site: 600 times 0.6 is 360, over
    // three stories 120 m2 each.
    EXPECT_EQ(item(dialog, "items", 10)["text"], " 120.000 m2");
    // The user's click on Zones sends its change, which enables the category pop-up.
    EXPECT_EQ(item(dialog, "values", 22)["value"], 1.0);
    EXPECT_EQ(item(dialog, "values", 24)["enabled"], true);
    const json zones = created(step(2), "Zone");
    // The placed site comes first in the list, so the zones of the stories start at index 1 and
    // zone i belongs to story i - 1.
    ASSERT_EQ(zones.size(), 4u) << "the placed site and one zone per story";
    EXPECT_EQ(zones[0]["id"], "site-2");
    for (std::size_t i = 1; i < zones.size(); ++i)
    {
        EXPECT_EQ(zones[i]["story"], int(i - 1));
        EXPECT_EQ(zones[i]["category"], "Main Building");
        EXPECT_EQ(zones[i]["material"], "Glass");
        EXPECT_EQ(zones[i]["height"], 3.0);
        EXPECT_EQ(zones[i]["stamp"], json::array({75.0, 10.0}));
        // The side is the root of 120, 10.954 to the millimetre. The centre equals the stamp's
        // position checked above.
        EXPECT_EQ(extent(zones[i]), (std::vector<double>{75.0, 10.0, 10.954, 10.954}));
    }
}

TEST_F(FloorSpaceRatioExample, TwoSelectedZonesGetTheMessageAndThePictureDrawsTheMass)
{
    ASSERT_EQ(step(4)["alerts"].size(), 1u);
    EXPECT_EQ(step(4)["alerts"][0]["message"],
              "Please select a single zone before running this tool.");
    // The message takes the place of the dialog, and the command ends without creating anything.
    EXPECT_TRUE(step(4)["dialogs"].empty());
    EXPECT_TRUE(step(4)["elements"]["created"].empty());
    const std::string svg = host::plan_svg((*result)["project"]["elements"]);
    // A GUID found in the text shows that the element was drawn; its place and shape are not
    // examined here.
    for (const json& slab : created(step(1), "Slab"))
        EXPECT_NE(svg.find(slab["guid"].get<std::string>()), std::string::npos);
    for (const json& zone : created(step(2), "Zone"))
        EXPECT_NE(svg.find(zone["guid"].get<std::string>()), std::string::npos);
}

} // namespace
