// The site-from-boundary example played through the real module: the closing object and the
// mesh on "Site", the four objects along "Pad" and none along the new mesh (both selected), a
// second run placing nothing, and the selection alert; each run one named undoable step.

#include "host/scenario.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <numbers>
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
// Plays one scenario through the module for the whole suite and lets the tests read different
// steps of the shared result. SetUpTestSuite runs once before the tests and fills the static JSON
// document, so the tests do not depend on each other's order as long as they leave it unchanged.
// Steps are picked by an index from 0, and created gives the elements that a step made.
constexpr double pi = std::numbers::pi;

class SiteFromBoundaryExample : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        host::Scenario scenario;
        std::string error;
        const fs::path path =
            fs::path(LANDOVAR_SOURCE_DIR) / "examples" / "site-from-boundary.json";
        ASSERT_TRUE(host::read_scenario_file(path.string(), scenario, error)) << error;
        ASSERT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;
    }
    // The reference points into the shared result, so it stays good after the call. The step
    // counts from 0: created(1) is what the second step made.
    static const json& created(std::size_t step)
    {
        return result["steps"][step]["elements"]["created"];
    }
    static json result;
};
json SiteFromBoundaryExample::result;

TEST_F(SiteFromBoundaryExample, TheOpenUIsClosedByOneObjectAndTheMeshLiesOnSite)
{
    const json& step = result["steps"][1];
    EXPECT_EQ(step["undo_steps"], json::array({"Create Mesh"}));
    ASSERT_EQ(step["alerts"].size(), 1u);
    ASSERT_EQ(created(1).size(), 2u);
    const json& closing = created(1)[0];
    EXPECT_EQ(closing["part"], "Vellacor Boundary");
    EXPECT_EQ(closing["layer"], "Site");
    EXPECT_NEAR(closing["position"][0].get<double>(), 0.0, 1e-9);
    EXPECT_NEAR(closing["position"][1].get<double>(), 15.0, 1e-9);
    // An angle of 3 pi / 2 points along (0, -1), so a length of 15 from (0, 15) ends at (0, 0) and
    // shuts the open side.
    EXPECT_NEAR(closing["angle"].get<double>(), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(closing["a"].get<double>(), 15.0, 1e-9);
    const json& mesh = created(1)[1];
    EXPECT_EQ(mesh["type"], "Mesh");
    EXPECT_EQ(mesh["layer"], "Site");
    EXPECT_EQ(mesh["outline"][0]["points"].size(), 4u);
}

TEST_F(SiteFromBoundaryExample, PadGetsFourObjectsAndASecondRunPlacesNothing)
{
    const json& selected = result["steps"][2]["select"];
    ASSERT_EQ(selected.size(), 2u) << "\"Pad\" and the mesh step 2 made";
    EXPECT_EQ(selected[0], "pad");
    // The new mesh is named by its guid, which the example cannot know beforehand; "pad" appears
    // under its own id.
    EXPECT_EQ(selected[1], created(1)[1]["guid"]);
    EXPECT_EQ(result["steps"][3]["undo_steps"], json::array({"Create Boundary from Mesh"}));
    ASSERT_EQ(created(3).size(), 4u);
    // The lengths are summed, so the test fixes the total border of 60 but not the order of the
    // four objects or how they share it.
    double length = 0;
    for (const json& object : created(3))
    {
        EXPECT_EQ(object["layer"], "Terrain");
        length += object["a"].get<double>();
    }
    EXPECT_NEAR(length, 60.0, 1e-9);
    // The repeat run still closes a named undo step, although it creates nothing.
    EXPECT_EQ(result["steps"][4]["undo_steps"], json::array({"Create Boundary from Mesh"}));
    EXPECT_EQ(created(4), json::array());
}

TEST_F(SiteFromBoundaryExample, ASlabAloneGetsTheSelectionAlert)
{
    const json& step = result["steps"][6];
    EXPECT_EQ(step["undo_steps"], json::array({"Create Mesh"}));
    EXPECT_EQ(created(6), json::array());
    ASSERT_EQ(step["alerts"].size(), 1u);
    EXPECT_EQ(step["alerts"][0]["message"],
              "This tool requires a selection of boundary items, that will define the border of "
              "the new mesh.  Please select two or more boundary items and re-run this tool.");
    // The dialogs are kept for the whole run, so this covers the earlier steps as well as this
    // one.
    EXPECT_EQ(result["dialogs"], json::array()) << "no internal-error dialog";
}

} // namespace
