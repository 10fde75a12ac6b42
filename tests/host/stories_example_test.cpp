// The stories example played through the real module: four stories with the first floor
// current, the layer combination in force, meshes and slabs on their stories in the result and
// the plan picture, and an import onto the current story that its undo takes back.

#include "host/scenario.h"
#include "host/scenario_elements.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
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

json play_example()
{
    const fs::path path = fs::path(LANDOVAR_SOURCE_DIR) / "examples" / "stories.json";
    host::Scenario scenario;
    std::string error;
    EXPECT_TRUE(host::read_scenario_file(path.string(), scenario, error)) << error;
    json result;
    EXPECT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;
    return result;
}

TEST(StoriesExample, TheStoriesCombinationMeshAndSlabsComeBackAsOpened)
{
    const json result = play_example();
    const json& project = result["project"];
    ASSERT_EQ(project["stories"].size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(project["stories"][i]["index"], i - 1);
        EXPECT_EQ(project["stories"][i]["level"], 3.0 * (i - 1));
    }
    EXPECT_EQ(project["current_story"], 1);
    EXPECT_EQ(project["layer_combination"], "Site Plan");
    EXPECT_EQ(project["layer_flags"][2]["name"], "Building");
    EXPECT_EQ(project["layer_flags"][2]["hidden"], true);

    std::map<std::string, std::pair<std::string, int>> elements;
    for (const json& element : project["elements"])
        if (element.contains("id"))
            elements[element["id"]] = {element["type"], element["story"]};
    const std::map<std::string, std::pair<std::string, int>> expected = {
        {"terrain", {"Mesh", 0}},
        {"garage-floor", {"Slab", -1}},
        {"first-floor", {"Slab", 1}},
        {"roof-slab", {"Slab", 2}},
    };
    EXPECT_EQ(elements, expected);
    EXPECT_EQ(project["elements"].size(), 4u) << "the undone import leaves no mesh";

    const json& import = result["steps"][0];
    EXPECT_EQ(import["undo_steps"], json::array({"Mesh Import Dialog"}));
    // Whatever the import made, its undo takes back.
    EXPECT_EQ(result["steps"][1]["undone"], "Mesh Import Dialog");
    EXPECT_EQ(result["steps"][1]["elements"]["deleted"].size(),
              import["elements"]["created"].size());

    const std::string svg = host::plan_svg(project["elements"]);
    for (const json& element : project["elements"])
        EXPECT_NE(svg.find("id=\"" + element["guid"].get<std::string>() + "\""), std::string::npos);
    EXPECT_NE(svg.find("data-layer=\"Building\""), std::string::npos);
}

} // namespace
