// The survey import played through the real module: the example's mesh near the origin on the
// layer it shows, every level point, the second file's alert, and the first run's wizard that
// its empty script cancels.

#include "host/scenario.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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

// Plays a scenario file from the examples folder against the built module and returns the JSON
// record of the run, which is all the tests look at. One test follows two imports in a single
// scenario, the first making a mesh and the second stopping at a bad line; the other walks through
// the menu and checks the import steps it meets.
json play(const std::string& name)
{
    host::Scenario scenario;
    std::string error;
    const fs::path path = fs::path(LANDOVAR_SOURCE_DIR) / "examples" / name;
    // Google Test's ASSERT macros need a function returning void, so a failed read is only
    // recorded here and the call goes on.
    EXPECT_TRUE(host::read_scenario_file(path.string(), scenario, error)) << error;
    json result;
    EXPECT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;
    return result;
}

TEST(XyzImportExample, TheSurveyBecomesOneMeshNearTheOriginOnTheLayerItShows)
{
    const json result = play("xyz-import.json");
    ASSERT_EQ(result["steps"].size(), 2u);
    const json& first = result["steps"][0];
    ASSERT_EQ(first["elements"]["created"].size(), 1u);
    const json& mesh = first["elements"]["created"][0];
    EXPECT_EQ(mesh["type"], "Mesh");
    EXPECT_EQ(mesh["layer"], "Terrain");
    EXPECT_EQ(mesh["from_survey"], 1);
    EXPECT_EQ(mesh["depth"], 0.0);
    EXPECT_EQ(mesh["level"], 0.0);
    EXPECT_EQ(mesh["level_point_count"], 400);
    // Every surveyed point came as a level line of one point, and says so.
    ASSERT_EQ(mesh["level_points"].size(), 400u);
    EXPECT_EQ(mesh["level_points_as"], "level lines of one point");
    EXPECT_TRUE(mesh["level_lines"].empty());
    EXPECT_EQ(mesh["level_points"][0], json::array({0.0, 0.0, 412.5}));
    // The starting bounds lie far outside the expected 0 to 95, so the first point replaces each
    // of them.
    double least_x = 1e9;
    double least_y = 1e9;
    double most_x = -1e9;
    for (const json& point : mesh["outline"][0]["points"])
    {
        least_x = std::min(least_x, point[0].get<double>());
        least_y = std::min(least_y, point[1].get<double>());
        most_x = std::max(most_x, point[0].get<double>());
    }
    // The least x and y must be exactly 0: the mesh is moved so that its outline touches both
    // axes.
    EXPECT_EQ(least_x, 0.0);
    EXPECT_EQ(least_y, 0.0);
    EXPECT_EQ(most_x, 95.0);
    EXPECT_TRUE(first["alerts"].empty());
    // The whole import is one undo step.
    EXPECT_EQ(first["undo_steps"], json::array({"Mesh Import Dialog"}));

    const json& second = result["steps"][1];
    EXPECT_TRUE(second["elements"]["created"].empty());
    ASSERT_EQ(second["alerts"].size(), 1u);
    // The second value, 12003OO.00, holds two letters O and so is no number. The message gives the
    // line's number and quotes its text.
    EXPECT_EQ(second["alerts"][0]["message"],
              "Line 7 contains invalid coordinate data.\r\n\r\nLine Data: "
              "\"2600130.00,12003OO.00,413.21\"");
    EXPECT_EQ(second["alerts"][0]["title"], "Import XYZ File");

    // The project still holds the first import's mesh alone, so the failed second import neither
    // added nor removed anything.
    ASSERT_EQ(result["project"]["elements"].size(), 1u);
    for (const json& layer : result["project"]["layer_flags"])
        EXPECT_FALSE(layer["hidden"]) << layer["name"];
}

TEST(XyzImportExample, TheFirstRunOpensTheWizardAndItsEmptyScriptCancelsIt)
{
    const json result = play("menu-walk.json");
    // Without this flag a scenario that held no import step would pass, as the loop would check
    // nothing.
    bool seen = false;
    for (const json& step : result["steps"])
    {
        if (step["kind"] != "import")
            continue;
        seen = true;
        ASSERT_EQ(step["dialogs"].size(), 1u);
        EXPECT_EQ(step["dialogs"][0]["resource"], 32500);
        EXPECT_TRUE(step["elements"]["created"].empty());
        // The undo step is recorded even though the cancelled wizard made nothing.
        EXPECT_EQ(step["undo_steps"], json::array({"Mesh Import Dialog"}));
    }
    EXPECT_TRUE(seen);
}

} // namespace
