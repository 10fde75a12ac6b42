// The survey-and-north example played through the real module: the lines and the boundary
// objects of the survey, the arrow, the north after each step, the undo steps and no alerts.

#include "host/scenario.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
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
// Angles in the result are compared with multiples of this, as they are in radians.
constexpr double pi = std::numbers::pi;

// Failures are recorded with EXPECT, since gtest's ASSERT macros can't be used in a function that
// returns a value. A failed read therefore still goes on to the run, and the tests get whatever
// the result then holds.
json play_example()
{
    host::Scenario scenario;
    std::string error;
    const fs::path path = fs::path(LANDOVAR_SOURCE_DIR) / "examples" / "survey-and-north.json";
    EXPECT_TRUE(host::read_scenario_file(path.string(), scenario, error)) << error;
    json result;
    EXPECT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;
    return result;
}

// The scenario is played once for the suite, and every test reads that one result, so a test must
// not change what another one checks. The set-up also runs when a single test is filtered out to
// run alone.
class SurveyAndNorthExample : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { result = play_example(); }
    static json result;
};
json SurveyAndNorthExample::result;

TEST_F(SurveyAndNorthExample, TheLinesCloseThePlotInFiveSteps)
{
    // Fatal, because the steps are picked by position below and a shorter list would make those
    // lookups meaningless.
    ASSERT_EQ(result["steps"].size(), 7u);
    const json& start = result["steps"][0];
    EXPECT_EQ(start["undo_steps"], json::array());
    EXPECT_TRUE(start["dialogs"][0].value("open", false));
    const json& palette = result["steps"][1];
    // Five steps leave four lines: flipping the second one replaced it, which took a step of its
    // own.
    EXPECT_EQ(palette["undo_steps"], json(std::vector<std::string>(5, "Boundary Dialog")));
    const json& created = palette["elements"]["created"];
    ASSERT_EQ(created.size(), 4u);
    // Each row is begin x, begin y, end x, end y. Every line starts where the one before ended and
    // the last returns to (0, 0), which closes a plot 20 by 30.
    const double ends[4][4] = {{0, 0, 0, 30}, {0, 30, 20, 30}, {20, 30, 20, 0}, {20, 0, 0, 0}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(created[i]["type"], "Line");
        EXPECT_NEAR(created[i]["begin"][0].get<double>(), ends[i][0], 1e-9);
        EXPECT_NEAR(created[i]["begin"][1].get<double>(), ends[i][1], 1e-9);
        EXPECT_NEAR(created[i]["end"][0].get<double>(), ends[i][2], 1e-9);
        EXPECT_NEAR(created[i]["end"][1].get<double>(), ends[i][3], 1e-9);
    }
    EXPECT_EQ(created[1]["index"], 3) << "the flipped line replaced the second, new GUID";
    EXPECT_FALSE(palette["open_after"]);
}

TEST_F(SurveyAndNorthExample, TheBoundaryObjectsLieOnSurveyAndTheLastOneClosesTheRun)
{
    const json& step = result["steps"][3];
    const json& created = step["elements"]["created"];
    ASSERT_EQ(created.size(), 3u);
    for (const json& object : created)
    {
        EXPECT_EQ(object["part"], "Boundary Element");
        EXPECT_EQ(object["layer"], "Survey");
    }
    // 5 * pi / 4 is 225 degrees.
    EXPECT_NEAR(created[2]["angle"].get<double>(), 5 * pi / 4, 1e-12);
    EXPECT_NEAR(created[2]["a_end"][0].get<double>(), 40.0, 1e-9);
    EXPECT_NEAR(created[2]["a_end"][1].get<double>(), 0.0, 1e-9);
    EXPECT_EQ(step["undo_steps"].size(), 3u);
}

TEST_F(SurveyAndNorthExample, TheArrowTurnsTheNorthOnceAndACancelledClickPlacesNothing)
{
    const json& placed = result["steps"][4];
    EXPECT_EQ(placed["undo_steps"], json::array({"Place North Arrow"}));
    ASSERT_EQ(placed["elements"]["created"].size(), 1u);
    const json& arrow = placed["elements"]["created"][0];
    EXPECT_EQ(arrow["part"], "Vellacor North Arrow");
    // The arrow names itself in the same text the document gives its GUID.
    std::string named;
    // Parameters are a list, so the name has to be searched for. If it is missing, the text stays
    // empty and the comparison with the GUID fails.
    for (const json& parameter : arrow["parameters"])
        if (parameter["name"] == "arrowGUID")
            named = parameter["value"];
    EXPECT_EQ(named, arrow["guid"]);
    EXPECT_NEAR(placed["north"].get<double>(), pi / 2, 1e-12);

    const json& turned = result["steps"][5];
    EXPECT_NEAR(turned["north"].get<double>(), pi, 1e-12);
    EXPECT_EQ(turned["rebuilds"]["database"], 1);
    // Counted as well as the angle, since a second write of the same north would leave the angle
    // at pi and go unnoticed.
    EXPECT_EQ(turned["north_writes"], 1);

    const json& cancelled = result["steps"][6];
    EXPECT_EQ(cancelled["elements"]["created"], json::array());
    EXPECT_EQ(cancelled["alerts"], json::array());
    EXPECT_EQ(cancelled["dialogs"], json::array()) << "no internal-error dialog";
    EXPECT_EQ(result["alerts"], json::array());
    // Still the angle of the step before, so the cancelled click left the north alone.
    EXPECT_NEAR(result["project"]["site"]["north"].get<double>(), pi, 1e-12);
}

TEST_F(SurveyAndNorthExample, TheBoundaryElementComesFromTheAddOnsOwnLibraryFolder)
{
    std::string source;
    for (const json& part : result["project"]["library"])
        if (part["name"] == "Boundary Element")
            source = part.value("source", "");
    // Searching backwards from position 0 can match at the very start alone, so this tests for a
    // prefix. A part that isn't found leaves the source empty, which gives npos and fails.
    EXPECT_EQ(source.rfind("the add-on's library folder 128", 0), 0u) << source;
}

} // namespace
