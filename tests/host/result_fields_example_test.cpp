// The result documents of every example, read as a person reads them: fields named after what
// they hold, alert types written one way with their kind, a mesh's level points saying what
// they came as.

#include "host/scenario.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <regex>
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

// Every example's document, played once.
const std::map<std::string, json>& documents()
{
    static const std::map<std::string, json> played = []
    {
        std::map<std::string, json> out;
        for (const auto& entry : fs::directory_iterator(fs::path(LANDOVAR_SOURCE_DIR) / "examples"))
        {
            if (entry.path().extension() != ".json")
                continue;
            host::Scenario scenario;
            std::string error;
            EXPECT_TRUE(host::read_scenario_file(entry.path().string(), scenario, error)) << error;
            json result;
            EXPECT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error))
                << entry.path() << ": " << error;
            out[entry.path().stem().string()] = std::move(result);
        }
        return out;
    }();
    return played;
}

// The keys of the document named after a number (an offset): "flag_545", "value_4", "130".
void offset_named(const json& value, const std::string& path, std::vector<std::string>& found)
{
    static const std::regex numbered("(^|_)[0-9]+$");
    if (value.is_object())
        for (auto it = value.begin(); it != value.end(); ++it)
        {
            // The call counts are keyed by the host functions' own names ("host_call_220").
            if (it.key() == "host_calls")
                continue;
            if (std::regex_search(it.key(), numbered))
                found.push_back(path + "." + it.key());
            offset_named(it.value(), path + "." + it.key(), found);
        }
    else if (value.is_array())
        for (std::size_t i = 0; i < value.size(); ++i)
            offset_named(value[i], path + "[" + std::to_string(i) + "]", found);
}

TEST(ResultFieldsExample, NoFieldIsNamedAfterAnOffset)
{
    ASSERT_GE(documents().size(), 10u);
    for (const auto& [name, document] : documents())
    {
        std::vector<std::string> found;
        offset_named(document, name, found);
        EXPECT_TRUE(found.empty()) << found.front();
    }
    const json& zones = documents().at("floor-space-ratio")["project"]["elements"];
    bool mass = false;
    for (const json& element : zones)
        if (element["type"] == "Zone" && element.value("own_material", 0) == 1)
            mass = true;
    EXPECT_TRUE(mass) << "Floor Space Ratio's zones are drawn in their own material";
}

TEST(ResultFieldsExample, AlertTypesAreTheSignedNumbersWithTheirKind)
{
    const std::map<int, std::string> kinds = {{-1, "error"}, {-2, "warning"}, {-3, "information"}};
    std::map<int, std::size_t> seen;
    for (const auto& [name, document] : documents())
    {
        std::vector<const json*> alerts;
        for (const json& alert : document["alerts"])
            alerts.push_back(&alert);
        for (const json& step : document["steps"])
            for (const json& alert : step["alerts"])
                alerts.push_back(&alert);
        for (const json* alert : alerts)
        {
            ASSERT_TRUE((*alert)["type"].is_number_integer()) << name;
            const int type = (*alert)["type"].get<int>();
            ASSERT_EQ(kinds.count(type), 1u) << name << ": " << alert->dump();
            EXPECT_EQ((*alert)["kind"], kinds.at(type)) << name;
            ++seen[type];
        }
    }
    // Floor Space Ratio's selection message (0xFFFD), the import's error, the open chain's
    // question: every kind appears, each written the same way.
    EXPECT_GT(seen[-1], 0u);
    EXPECT_GT(seen[-2], 0u);
    EXPECT_GT(seen[-3], 0u);
    const json& ratio = documents().at("floor-space-ratio")["alerts"];
    ASSERT_FALSE(ratio.empty());
    EXPECT_EQ(ratio[0]["type"], -3);
    EXPECT_EQ(ratio[0]["title"], "Floor Space Ratio");
}

TEST(ResultFieldsExample, AMeshsLevelPointsSayWhatTheyCameAs)
{
    // The menu walk's terrain: three free points and a level line of two.
    const json* terrain = nullptr;
    for (const json& element : documents().at("menu-walk")["project"]["elements"])
        if (element["type"] == "Mesh")
            terrain = &element;
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ((*terrain)["level_points"].size(), 3u);
    EXPECT_EQ((*terrain)["level_points_as"], "free points");
    ASSERT_EQ((*terrain)["level_lines"].size(), 1u);
    EXPECT_EQ((*terrain)["level_lines"][0].size(), 2u);
    EXPECT_EQ((*terrain)["level_point_count"], 5);
    // The survey's: every point a level line of one point.
    const json& survey = documents().at("xyz-import")["project"]["elements"][0];
    EXPECT_EQ(survey["level_points"].size(), 400u);
    EXPECT_EQ(survey["level_points_as"], "level lines of one point");
}

TEST(ResultFieldsExample, AStepAnsweringAnErrorSaysWhy)
{
    for (const auto& [name, document] : documents())
        for (const json& step : document["steps"])
        {
            if (step["answer"] != 0)
            {
                EXPECT_TRUE(step.contains("why") || step.contains("handled_by"))
                    << name << " step " << step["step"];
            }
        }
}

} // namespace
