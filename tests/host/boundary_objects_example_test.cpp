// The boundary-objects example played through the real module: each object names its part and
// lists its parameters and the hotspots the host answers, which the plan picture draws; a drag
// moves the hotspots with the object.

#include "host/scenario.h"
#include "host/scenario_elements.h"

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

json play_example()
{
    host::Scenario scenario;
    std::string error;
    const fs::path path = fs::path(LANDOVAR_SOURCE_DIR) / "examples" / "boundary-objects.json";
    EXPECT_TRUE(host::read_scenario_file(path.string(), scenario, error)) << error;
    json result;
    EXPECT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;
    return result;
}

const json* element(const json& result, const std::string& id)
{
    for (const json& e : result["project"]["elements"])
        if (e.value("id", std::string()) == id)
            return &e;
    return nullptr;
}

void expect_point(const json& point, double x, double y)
{
    ASSERT_TRUE(point.is_array());
    EXPECT_NEAR(point[0].get<double>(), x, 1e-9);
    EXPECT_NEAR(point[1].get<double>(), y, 1e-9);
}

TEST(BoundaryObjectsExample, ObjectsShowTheirPartsParametersAndHotspots)
{
    const json result = play_example();
    struct Case
    {
        const char* id;
        double x, y, end_x, end_y;
        double yard;
    };
    // The east object is dragged two metres east by the example's step.
    for (const Case& c :
         {Case{"boundary-south", 0, 0, 24, 0, 2.0}, Case{"boundary-east", 26, 0, 26, 16, 4.0},
          Case{"boundary-north", 24, 16, 0, 16, 6.0}, Case{"boundary-west", 0, 16, 0, 0, 2.0}})
    {
        const json* object = element(result, c.id);
        ASSERT_NE(object, nullptr) << c.id;
        EXPECT_EQ((*object)["part"], "Vellacor Boundary");
        const json& spots = (*object)["hotspots"];
        ASSERT_EQ(spots.size(), 2u) << c.id;
        expect_point(spots[0], c.x, c.y);
        expect_point(spots[1], c.end_x, c.end_y);
        expect_point((*object)["a_end"], c.end_x, c.end_y);
        bool found = false;
        for (const json& p : (*object)["parameters"])
            if (p["name"] == "yard")
            {
                found = true;
                EXPECT_EQ(p["value"].get<double>(), c.yard) << c.id;
            }
        EXPECT_TRUE(found) << c.id;
    }
    const json* arrow = element(result, "north-arrow");
    ASSERT_NE(arrow, nullptr);
    ASSERT_EQ((*arrow)["hotspots"].size(), 3u);
    expect_point((*arrow)["hotspots"][2], 31, 19);

    // Every hotspot is a circle of the picture, in its object's group.
    const std::string svg = host::plan_svg(result["project"]["elements"]);
    std::size_t circles = 0;
    for (std::size_t at = svg.find("class=\"hotspot\""); at != std::string::npos;
         at = svg.find("class=\"hotspot\"", at + 1))
        ++circles;
    EXPECT_EQ(circles, 11u);
    EXPECT_NE(svg.find("cx=\"31\" cy=\"-19\""), std::string::npos);
}

} // namespace
