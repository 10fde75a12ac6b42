// The survey import's progress window played through the real module: a cancel part-way makes
// nothing and leaves the wizard open, an import let run goes through every phase to the end.

#include "host/scenario.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

TEST(XyzProgressExample, ACancelPartWayMakesNothingAndARunGoesThroughEveryPhase)
{
    host::Scenario scenario;
    std::string error;
    const fs::path path = fs::path(LANDOVAR_SOURCE_DIR) / "examples" / "xyz-progress.json";
    ASSERT_TRUE(host::read_scenario_file(path.string(), scenario, error)) << error;
    json result;
    ASSERT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;
    ASSERT_EQ(result["steps"].size(), 2u);

    const json& cancelled = result["steps"][0];
    EXPECT_TRUE(cancelled["elements"]["created"].empty());
    EXPECT_TRUE(cancelled["alerts"].empty());
    const json& stopped = cancelled["progress"];
    EXPECT_EQ(stopped["title"], "Import XYZ File");
    EXPECT_EQ(stopped["phases"], json::array({"Reading the survey file"}));
    EXPECT_TRUE(stopped["cancelled"].get<bool>());
    EXPECT_TRUE(stopped["closed"].get<bool>());
    EXPECT_GE(stopped["last_position"].get<int>(), 40);
    EXPECT_LT(stopped["last_position"].get<int>(), 45);
    // Every hundredth of the file moves the position.
    EXPECT_GE(stopped["position_updates"].get<int>(), 40);
    // The wizard stayed open for the user's Cancel.
    ASSERT_EQ(cancelled["dialogs"].size(), 1u);

    const json& made = result["steps"][1];
    ASSERT_EQ(made["elements"]["created"].size(), 1u);
    EXPECT_EQ(made["elements"]["created"][0]["level_point_count"], 400);
    const json& ran = made["progress"];
    EXPECT_EQ(ran["phases"], json::array({"Reading the survey file", "Outlining the points",
                                          "Triangulating the level points", "Saving the mesh"}));
    EXPECT_FALSE(ran["cancelled"].get<bool>());
    EXPECT_EQ(ran["last_position"], 100);
    EXPECT_GE(ran["position_updates"].get<int>(), 100);
    EXPECT_TRUE(ran["closed"].get<bool>());
    ASSERT_EQ(result["project"]["elements"].size(), 1u);
}

} // namespace
