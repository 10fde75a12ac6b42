// Walls in a scenario: refusals with their place, the project they set up with the host's
// outline counts, and their fields and outline in the result document.

#include "host/element_store.h"
#include "host/project_store.h"
#include "host/scenario.h"
#include "host/scenario_elements.h"
#include "host/wall_outline.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace
{

using nlohmann::json;
using ojson = nlohmann::ordered_json;

json with_walls(const json& elements)
{
    json attributes = {
        {"layers", {"Walls"}},
        {"fills", {"Solid"}},
        {"materials", {"Plaster", "Brick", "Glass"}},
        {"composites",
         {{{"name", "Cavity"},
           {"skins", {{{"thickness", 0.1}}, {{"thickness", 0.2}, {"core", true}}}}}}}};
    return {{"project", {{"attributes", attributes}, {"elements", elements}}},
            {"steps", json::array()}};
}

json wall(const json& more)
{
    json value = {{"id", "w"}, {"type", "Wall"}, {"begin", {0, 0}}, {"end", {6, 0}}};
    value.update(more);
    return value;
}

TEST(ScenarioWalls, BadWallsAreRefusedWithTheirPlace)
{
    struct Case
    {
        json more;
        const char* expected;
    };
    const Case cases[] = {
        {{{"height", 0.0}}, "project.elements[0]: the host refuses a wall with a height"},
        {{{"end", {0, 0}}}, "project.elements[0]: the host refuses a wall with a begin and an end"},
        {{{"thickness", -1}}, "thickness that is not positive"},
        {{{"reference", 4}}, "project.elements[0].reference"},
        {{{"fill", "Hatch"}}, "project.elements[0].fill: the project has no fill \"Hatch\""},
        {{{"fill", "Solid"}, {"composite", "Cavity"}}, "a fill or a composite, not both"},
        {{{"materials", {"Plaster"}}}, "project.elements[0].materials: a wall has three materials"},
        {{{"begin", {0, "x"}}}, "project.elements[0].begin[1]"},
        {{{"arc", 7.0}}, "an arc of a full turn or more"},
        {{{"colour", 3}}, "unknown key \"colour\""},
    };
    for (const Case& c : cases)
    {
        host::Scenario scenario;
        std::string error;
        EXPECT_FALSE(
            host::read_scenario(with_walls(json::array({wall(c.more)})), ".", scenario, error))
            << c.more.dump();
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(ScenarioWalls, WallsAreSetUpWithTheirOutlineAndListedWithTheirFields)
{
    const json elements =
        json::array({wall({{"height", 2.5},
                           {"thickness", 0.25},
                           {"offset", 0.05},
                           {"reference", 2},
                           {"composite", "Cavity"},
                           {"materials", {"Glass", "Brick", "Plaster"}}}),
                     wall({{"id", "c"}, {"arc", 1.5707963267948966}, {"base", 1.0}})});
    host::Scenario scenario;
    std::string error;
    ASSERT_TRUE(host::read_scenario(with_walls(elements), ".", scenario, error)) << error;

    host::Host host;
    host::set_up_attributes(host::project_store(host), scenario.project.attributes);
    host::set_up_elements(host, scenario.project.elements);
    const auto guids = host::element_store(host).guids_of_type(1);
    ASSERT_EQ(guids.size(), 2u);
    const auto stored = host::wall_of(host::element_store(host).find(guids[0])->record);
    EXPECT_EQ(stored.outline_contours, 1);
    EXPECT_EQ(stored.outline_points, 5);
    EXPECT_EQ(stored.fill, -1);

    const ojson listed = host::elements_result(host);
    ASSERT_EQ(listed.size(), 2u);
    const ojson& straight = listed[0];
    EXPECT_EQ(straight["type"], "Wall");
    EXPECT_EQ(straight["begin"], ojson::array({0.0, 0.0}));
    EXPECT_EQ(straight["end"], ojson::array({6.0, 0.0}));
    EXPECT_EQ(straight["height"], 2.5);
    EXPECT_EQ(straight["thickness"], 0.25);
    EXPECT_EQ(straight["reference"], 2);
    EXPECT_EQ(straight["composite"], "Cavity");
    EXPECT_EQ(straight["materials"], ojson::array({"Glass", "Brick", "Plaster"}));
    ASSERT_EQ(straight["outline"].size(), 1u);
    EXPECT_EQ(straight["outline"][0]["points"].size(), 4u);
    EXPECT_EQ(straight["outline"][0]["points"][0], ojson::array({0.0, 0.05}))
        << "code 2: the face at -offset along the normal (0, -1)";

    const ojson& curved = listed[1];
    EXPECT_EQ(curved["fill"], "Solid") << "the default wall's fill";
    EXPECT_EQ(curved["base"], 1.0);
    EXPECT_EQ(curved["outline"][0]["points"].size(), 20u);

    const std::string svg = host::plan_svg(listed);
    EXPECT_NE(svg.find("class=\"Wall\""), std::string::npos);
    EXPECT_NE(svg.find("<path"), std::string::npos) << "the outline is drawn";
}

} // namespace
