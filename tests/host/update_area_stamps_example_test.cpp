// Update Area Stamps played through the real module: the example's stamp and car park as the
// result document shows them, and a stamp lacking a parameter, which ends in the internal-error
// dialog naming it.

#include "host/scenario.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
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

const fs::path example = fs::path(LANDOVAR_SOURCE_DIR) / "examples" / "update-area-stamps.json";

json play(const json& document)
{
    host::Scenario scenario;
    std::string error;
    json result;
    EXPECT_TRUE(
        host::read_scenario_text(document.dump(), example.parent_path().string(), scenario, error))
        << error;
    EXPECT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;
    return result;
}

json example_document()
{
    std::ifstream in(example);
    return json::parse(in);
}

const json& element(const json& result, const std::string& id)
{
    for (const json& e : result["project"]["elements"])
        if (e["id"] == id)
            return e;
    static const json none;
    ADD_FAILURE() << "no element " << id;
    return none;
}

json value(const json& element, const std::string& name)
{
    for (const json& p : element["parameters"])
        if (p["name"] == name)
            return p.value("value", json());
    return "(missing)";
}

TEST(UpdateAreaStampsExample, TheStampListsTheZonesByCategoryWithFloorAreaAndTotals)
{
    const json result = play(example_document());
    ASSERT_EQ(result["steps"].size(), 1u);
    const json& step = result["steps"][0];
    EXPECT_EQ(step["undo_steps"], json::array({"Update Area Stamps"}));
    EXPECT_EQ(step["alerts"], json::array());
    EXPECT_EQ(step["dialogs"], json::array());

    const json& stamp = element(result, "stamp");
    EXPECT_EQ(value(stamp, "zoneCategory"), json::parse(R"([["building","impermeable","site"]])"));
    EXPECT_EQ(value(stamp, "zoneCatNames"),
              json::parse(R"([["Main Building","Paving","Site Area"]])"));
    EXPECT_EQ(value(stamp, "zoneNum"), json::parse("[[3,1,1]]"));
    EXPECT_EQ(value(stamp, "zoneName"),
              json::parse(R"([["House","Drive","Plot"],["House upstairs","",""],["Shed","",""]])"));
    EXPECT_EQ(value(stamp, "zoneArea"), json::parse("[[200,100,1000],[200,0,0],[50,0,0]]"));
    EXPECT_EQ(value(stamp, "zoneStory"), json::parse("[[0,0,0],[1,0,0],[0,0,0]]"));
    EXPECT_EQ(value(stamp, "zoneGuid")[0][2], element(result, "plot")["guid"]);
    const std::pair<const char*, double> expected[] = {
        {"floorArea", 1550},       {"areaSite", 1000},      {"areaBuild", 200},
        {"areaImperm", 100},       {"areaBuildTot", 400},   {"areaOverlap", 20},
        {"existAreaSite", 0},      {"existAreaBuild", 50},  {"existAreaImperm", 0},
        {"existAreaBuildTot", 50}, {"existAreaOverlap", 0}, {"carparkNum", 12},
    };
    for (const auto& [name, number] : expected)
        EXPECT_NEAR(value(stamp, name).get<double>(), number, 1e-6) << name;

    // The car park was stored with updateAll set; its script has counted its 8 spaces since.
    const json& park = element(result, "car-park");
    EXPECT_EQ(value(park, "updateAll"), true);
    EXPECT_EQ(value(park, "park_number"), 8.0);
    // Layers as they were; the configuration file as the user left it.
    EXPECT_EQ(result["project"]["layer_flags"], play(example_document())["project"]["layer_flags"]);
    EXPECT_EQ(result["project"]["layer_flags"][2]["hidden"], true);
    EXPECT_EQ(result["project"]["layer_flags"][3]["locked"], true);
    EXPECT_EQ(result["files"][0]["text"], example_document()["files"]["user_configuration"]);
}

// A stamp without "zoneGuid": the run stops at it with the internal-error dialog naming the
// parameter, its type and the part, inside its closed step; the car park was already stored.
TEST(UpdateAreaStampsExample, AStampLackingAParameterEndsInTheInternalErrorDialog)
{
    json document = example_document();
    for (json& e : document["project"]["elements"])
        if (e["id"] == "stamp")
        {
            json kept = json::array();
            for (const json& p : e["parameters"])
                if (p["name"] != "zoneGuid")
                    kept.push_back(p);
            e["parameters"] = kept;
        }
    const json result = play(document);
    const json& step = result["steps"][0];
    EXPECT_EQ(result["undo_steps"],
              json::parse(R"([{"name":"Update Area Stamps","closed":true}])"));
    ASSERT_EQ(step["dialogs"].size(), 1u);
    EXPECT_EQ(step["dialogs"][0]["title"], "Vellacor Landovar - Internal Error");
    EXPECT_EQ(step["dialogs"][0]["items"][3]["text"],
              "Attempt to access missing parameter in library part 'Vellacor Area Stamp'.\n"
              "The missing parameter is 'zoneGuid', of type unknown.");
    EXPECT_EQ(value(element(result, "stamp"), "floorArea"), 0.0);
    EXPECT_EQ(value(element(result, "car-park"), "updateAll"), true);
}

} // namespace

namespace
{

// A zone's stamp part and parameters are read like an object's: an unknown part or a parameter
// of an unknown type is refused with its place before the module loads.
TEST(UpdateAreaStampsExample, AZoneStampNamingNoPartOrABadParameterIsRefused)
{
    const std::pair<const char*, json> cases[] = {
        {"project.elements[3].part", json("No Such Stamp")},
        {"project.elements[3].parameters[0]",
         json::parse(R"([{"name": "Existing", "type": "yes-no", "value": true}])")},
    };
    for (const auto& [place, bad] : cases)
    {
        SCOPED_TRACE(place);
        json document = example_document();
        json& shed = document["project"]["elements"][3];
        ASSERT_EQ(shed["id"], "shed");
        shed[std::string(place).find("part") != std::string::npos ? "part" : "parameters"] = bad;
        host::Scenario scenario;
        std::string error;
        EXPECT_FALSE(host::read_scenario_text(document.dump(), "", scenario, error));
        EXPECT_NE(error.find(place), std::string::npos) << error;
    }
}

} // namespace
