// Walls in a scenario: refusals with their place, the project they set up with the host's
// outline counts, their fields and outline in the result document, the doors and windows
// standing in them and a wall copied with its openings.

#include "host/element_store.h"
#include "host/project_store.h"
#include "host/scenario.h"
#include "host/scenario_elements.h"
#include "host/wall_outline.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sys/wait.h>

#ifndef LANDOVAR_MODULE_PATH
#error "the module's path comes from the build"
#endif
#ifndef LANDOVAR_SOURCE_DIR
#error "the source folder comes from the build"
#endif

namespace
{

using nlohmann::json;
using ojson = nlohmann::ordered_json;

// Tests walls at three depths. The refusal tests build small scenario documents with with_walls
// and wall, hand them to read_scenario and look for a fragment of the error text. The setup test
// carries a scenario it has read into a Host, attributes first and then the elements that name
// them, and compares the stored record, the listed result and the plan picture drawn from that
// result. The last test runs the command-line host as a child process on the walls example and
// compares its result file and picture with the example's own JSON.
json with_walls(const json& elements)
{
    // Documents can refer to these names alone, which is why fill "Hatch" in a row below is
    // refused. The composite has two skins, 0.1 and 0.2 thick, the second being the core.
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

// A valid straight wall 6 long, with the keys of more laid over it. update replaces a key that is
// already there, so {"end", {0, 0}} gives a wall whose end meets its begin, and it adds a key that
// is not, such as "colour".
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
    // Each row spoils an otherwise valid wall. The arc of 7.0 is over a full turn, 2 pi or about
    // 6.283. In the last row the edge from (0, 0) to (6, 0.4) meets the edge from (6, 0) to (0,
    // 0.3) near (2.57, 0.17), so the outline crosses itself.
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
        {{{"outline", {{0, 0}, {1, 0}}}}, "project.elements[0].outline"},
        {{{"outline", {{0, 0}, {1, 0}, {1, 1}}}, {"height", -1}}, "a height that is not positive"},
        {{{"outline", {{0, 0}, {6, 0.4}, {6, 0}, {0, 0.3}}}}, "the outline crosses itself"},
    };
    for (const Case& c : cases)
    {
        host::Scenario scenario;
        std::string error;
        EXPECT_FALSE(
            host::read_scenario(with_walls(json::array({wall(c.more)})), ".", scenario, error))
            << c.more.dump();
        // A substring is enough, so a row may pin the place, the reason or both without fixing the
        // whole message.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(ScenarioWalls, WallsAreSetUpWithTheirOutlineAndListedWithTheirFields)
{
    // The first wall sets nearly every field by hand, so its listing can be compared value by
    // value. The second bends through a quarter turn, pi / 2, and names neither a fill nor a
    // composite, which brings the defaults into play.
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
    // Attributes go in before the elements, because the walls refer to their composite, fill and
    // materials by name.
    host::set_up_attributes(host::project_store(host), scenario.project.attributes);
    host::set_up_elements(host, scenario.project.elements);
    const auto guids = host::element_store(host).guids_of_type(1);
    ASSERT_EQ(guids.size(), 2u);
    const auto stored = host::wall_of(host::element_store(host).find(guids[0])->record);
    EXPECT_EQ(stored.outline_contours, 1);
    // The stored count is one more than the four corners that the result lists for the same wall
    // below.
    EXPECT_EQ(stored.outline_points, 5);
    // A wall built from a composite has no fill of its own, and -1 marks that.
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
    // The begin point moved by -0.05 along (0, -1) gives (0, 0.05), the first corner of the band's
    // four.
    EXPECT_EQ(straight["outline"][0]["points"].size(), 4u);
    EXPECT_EQ(straight["outline"][0]["points"][0], ojson::array({0.0, 0.05}))
        << "code 2: the face at -offset along the normal (0, -1)";

    const ojson& curved = listed[1];
    EXPECT_EQ(curved["fill"], "Solid") << "the default wall's fill";
    EXPECT_EQ(curved["base"], 1.0);
    // The quarter-turn arc needs many more points than the straight wall's four.
    EXPECT_EQ(curved["outline"][0]["points"].size(), 20u);

    // The picture is drawn from the listed JSON and not from the host, so it can show no more than
    // the result document holds.
    const std::string svg = host::plan_svg(listed);
    EXPECT_NE(svg.find("class=\"Wall\""), std::string::npos);
    EXPECT_NE(svg.find("<path"), std::string::npos) << "the outline is drawn";
}

TEST(ScenarioWalls, BadOpeningsAndCopiesAreRefusedWithTheirPlace)
{
    struct Case
    {
        json opening;
        json step;
        const char* expected;
    };
    const json door = {{"id", "d"}, {"type", "Door"}, {"wall", "w"}, {"position", 1.0}};
    const auto with = [&](const json& more)
    {
        json value = door;
        value.update(more);
        return value;
    };
    // update can add or replace a key but not remove one, so the door without a wall is made by
    // erasing.
    json no_wall = door;
    no_wall.erase("wall");
    // A null step means the opening itself is at fault; otherwise the door is valid and the copy
    // step is refused. Elements are counted from 0, so the door after the wall is elements[1],
    // while steps are counted from 1 in messages. Copying "d" fails although that element exists,
    // because it is a door and not a wall.
    const Case cases[] = {
        {no_wall, nullptr, "project.elements[1]: needs the \"wall\" it stands in"},
        {with({{"wall", "x"}}), nullptr, "project.elements[1].wall: no wall \"x\""},
        {with({{"part", "Window Casement"}}), nullptr, "project.elements[1].part: is not a door"},
        {with({{"width", 0}}), nullptr, "project.elements[1].width: must be more than 0"},
        {with({{"angle", 1}}), nullptr, "unknown key \"angle\""},
        {door,
         {{"copy", {{"wall", "d"}, {"by", {1, 0}}}}},
         "step 1.copy.wall: the project has no wall"},
        {door, {{"copy", {{"wall", "w"}, {"by", {1}}}}}, "step 1.copy.by: must be the offset"},
    };
    for (const Case& c : cases)
    {
        json document = with_walls(json::array({wall(json::object()), c.opening}));
        // The library supplies the parts, so "Window Casement" can be refused for being no door.
        document["project"]["library"] = {"doors-and-windows.libpart"};
        if (!c.step.is_null())
            document["steps"].push_back(c.step);
        host::Scenario scenario;
        std::string error;
        EXPECT_FALSE(host::read_scenario(document, ".", scenario, error)) << document.dump();
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// The walls example, played through the module by the command a user runs.
TEST(ScenarioWalls, TheExampleListsEveryWallWithItsOutlineAndThePlanDrawsThem)
{
    namespace fs = std::filesystem;
    // The command is looked for beside the module; a build without it skips the test instead of
    // failing.
    const fs::path command = fs::path(LANDOVAR_MODULE_PATH).parent_path() / "landovar-host";
    if (!fs::exists(command))
        GTEST_SKIP() << "landovar-host is not built in this build folder";
    std::random_device random;
    // A random number in the folder's name keeps runs at the same time from writing over each
    // other's files.
    const fs::path folder =
        fs::temp_directory_path() / ("landovar-walls-" + std::to_string(random()));
    fs::create_directories(folder);
    const fs::path example = fs::path(LANDOVAR_SOURCE_DIR) / "examples" / "walls.json";
    // The paths are quoted because std::system hands the line to a shell, which would split a path
    // at a space.
    const std::string line = "\"" + command.string() + "\" \"" + example.string() + "\" --out \"" +
                             (folder / "result.json").string() + "\" --svg \"" +
                             (folder / "plan.svg").string() + "\" >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    auto text_of = [](const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Both files are read before the folder goes, and the folder goes before the first assertion,
    // so a failing run leaves nothing behind.
    const std::string result_text = text_of(folder / "result.json");
    const std::string svg = text_of(folder / "plan.svg");
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    // std::system returns a wait status, and the exit code in it counts only if the process ended
    // normally. A file that was not written reads as an empty string, so this must stop the test
    // before the parse below would throw on it.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const ojson result = ojson::parse(result_text);
    const ojson fixture = ojson::parse(text_of(example));
    const ojson& elements = result["project"]["elements"];
    ASSERT_EQ(elements.size(), fixture["project"]["elements"].size() + 3)
        << "the copied wall with its door and window";
    for (const ojson& given : fixture["project"]["elements"])
    {
        // Elements are matched by id and not by position. One without an id yields an empty string
        // here instead of throwing.
        const auto found = std::find_if(elements.begin(), elements.end(),
                                        [&](const ojson& e)
                                        { return e.value("id", std::string()) == given["id"]; });
        ASSERT_NE(found, elements.end()) << given["id"];
        EXPECT_EQ((*found)["type"], given["type"]);
        if (given["type"] != "Wall")
            continue;
        // Only keys the example gives are compared; values the host filled in by default are left
        // alone.
        for (const char* key : {"begin", "end", "height", "thickness", "fill", "composite"})
            if (given.contains(key))
            {
                EXPECT_EQ((*found)[key], given[key]) << given["id"] << " " << key;
            }
        ASSERT_EQ((*found)["outline"].size(), 1u) << given["id"];
        EXPECT_EQ(found->contains("polygonal"), given.contains("outline")) << given["id"];
        // The picture carries the element's guid as its id, which ties each drawn wall to its
        // entry in the result.
        EXPECT_NE(svg.find("id=\"" + (*found)["guid"].get<std::string>() + "\" class=\"Wall\""),
                  std::string::npos);
    }
    // Five whole walls, and the garden wall, its copy and the polygonal screen wall each in three
    // pieces round the gaps their door and window cut, with the openings drawn in the gaps.
    EXPECT_EQ(std::count(svg.begin(), svg.end(), 'Z'), 14) << "the wall bands' closed pieces";
    // Three of each symbol: the garden wall, its copy and the screen wall each hold one door and
    // one window.
    for (const char* symbol : {"class=\"door-leaf\"", "class=\"window-frame\""})
    {
        std::size_t count = 0;
        for (auto at = svg.find(symbol); at != std::string::npos; at = svg.find(symbol, at + 1))
            ++count;
        EXPECT_EQ(count, 3u) << symbol;
    }

    // The door and the window stand in the curved wall and cut its body; the copy has both.
    const auto wall_named = [&](const std::string& id)
    {
        // The search result is dereferenced unchecked, so the id must be in the result. The
        // element is returned as a copy.
        return *std::find_if(elements.begin(), elements.end(),
                             [&](const ojson& e) { return e.value("id", std::string()) == id; });
    };
    for (const char* id : {"garden", "garden-copy"})
    {
        SCOPED_TRACE(id);
        const ojson found = wall_named(id);
        const ojson& body = found["body"];
        EXPECT_EQ(body["closed"], true);
        ASSERT_EQ(body["holes"].size(), 2u);
        // A hole reads start and end along the wall, then bottom and top. The door spans 1.95 -
        // 1.05 = 0.9 from the floor up to 1.2; the window spans 0.8 and is 0.5 high.
        EXPECT_EQ(body["holes"][0], ojson::array({1.05, 1.95, 0.0, 1.2})) << "the door, clipped";
        EXPECT_EQ(body["holes"][1], ojson::array({4.1, 4.9, 0.4, 0.9}));
    }
    // The polygonal screen wall: its polygon as its outline, and a hole for each opening, the
    // polygon's whole depth across its reference line; its body is the polygon's prism less the
    // holes: 2.1 m2 by 2.4 m, less 0.348 m2 of the polygon for 1 m of the window and 0.378 m2
    // for the door's 2.1 m.
    {
        const ojson screen = wall_named("screen");
        EXPECT_EQ(screen["polygonal"], true);
        EXPECT_EQ(screen["outline"][0]["points"].size(), 5u);
        const ojson& body = screen["body"];
        EXPECT_EQ(body["closed"], true);
        ASSERT_EQ(body["holes"].size(), 2u);
        // The holes do not follow the reference line: the door starts at 3.95 and comes first,
        // though the window ends at 2.4.
        EXPECT_NEAR(body["holes"][0][0].get<double>(), 3.95, 1e-12) << "the door first";
        EXPECT_NEAR(body["holes"][1][1].get<double>(), 2.4, 1e-12);
        // In numbers: 5.04 - 0.348 - 0.7938 = 3.8982.
        EXPECT_NEAR(body["volume"].get<double>(), 2.1 * 2.4 - 0.348 - 0.378 * 2.1, 1e-9);
    }
    std::map<std::string, std::vector<std::string>> in_wall;
    for (const ojson& e : elements)
        if (e["type"] == "Door" || e["type"] == "Window")
            in_wall[e["wall"].get<std::string>()].push_back(e["part"].get<std::string>());
    // The elements list the window before the door, while the holes of the same wall have the door
    // first. The copy must keep the order of its source.
    const std::vector<std::string> parts = {"Window Casement", "Door Single"};
    EXPECT_EQ(in_wall["garden"], parts);
    EXPECT_EQ(in_wall["garden-copy"], parts);
    // Index 1 is the second step, the copy. Its three created elements are the wall, the door and
    // the window, made in a single undo step.
    const ojson& copy = result["steps"][1];
    EXPECT_EQ(copy["undo_steps"], ojson::array({"Copy"}));
    EXPECT_EQ(copy["elements"]["created"].size(), 3u);
    const ojson moved = wall_named("garden-copy");
    EXPECT_EQ(moved["begin"], ojson::array({6.0, -6.0}));
}

} // namespace
