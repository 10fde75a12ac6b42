// The scenario's elements, selection and defaults: refusals with their place, the project they
// set up, the result's element lists, the plan picture, and the example played through the
// module.

#include "host/element_store.h"
#include "host/project_store.h"
#include "host/scenario.h"
#include "host/scenario_elements.h"
#include "support/svg_document.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <regex>
#include <sys/wait.h>

#ifndef LANDOVAR_MODULE_PATH
#error "the module's path comes from the build"
#endif
#ifndef LANDOVAR_SOURCE_DIR
#error "the source folder comes from the build"
#endif

namespace
{

namespace fs = std::filesystem;
using nlohmann::json;
using ojson = nlohmann::ordered_json;

// A project with a layer, a zone category, a part and two stories, and the elements given.
json with_elements(const json& elements, const json& more = json::object())
{
    // Stories 0 and 1, one layer, one zone category and one part are what an element may refer to;
    // a case is refused for naming something outside this set, such as story 5 or layer "Roof".
    json project = {{"stories", json::array({{{"index", 0}}, {{"index", 1}}})},
                    {"attributes", {{"layers", {"Site"}}, {"zone_categories", {"Site"}}}},
                    {"library", json::array({{{"name", "Vellacor Boundary"}}})},
                    {"elements", elements}};
    // update replaces a top-level key whole and does not merge below it, so passing "attributes"
    // here would drop the layer and the zone category above, not add to them.
    project.update(more);
    return {{"project", project}, {"steps", json::array()}};
}

// Returns the message of a document that must be refused. It uses EXPECT because ASSERT returns
// without a value and cannot stand in a function that returns one; a document that is accepted
// marks the test failed here, and the caller carries on.
std::string refusal(const json& document)
{
    host::Scenario scenario;
    std::string error;
    EXPECT_FALSE(host::read_scenario(document, ".", scenario, error)) << document.dump();
    return error;
}

// Four corners, with the first not repeated at the end. Corners count from 0 to 3, so the arc case
// that gives 4 points past the last one and is refused at arcs[0][0].
const json square = json::array({{0, 0}, {10, 0}, {10, 10}, {0, 10}});

TEST(ScenarioElements, BadFixturesAreRefusedWithTheirPlace)
{
    const double infinite = std::numeric_limits<double>::infinity();
    const json line = {{"id", "l"}, {"type", "Line"}, {"begin", {0, 0}}, {"end", {1, 1}}};
    struct Case
    {
        json document;
        std::string wanted; // the start of the message
    };
    // Of two elements sharing an id or a GUID, the later one is blamed, hence elements[1]. The
    // crossing mesh outline runs (0, 0), (10, 10), (10, 0), (0, 10): its first and third edges are
    // the two diagonals of the square and meet at (5, 5). A type has to be given by name, so the
    // number 27 is refused just like the unknown "Stair".
    const Case cases[] = {
        {with_elements({{{"id", "x"}, {"type", "Stair"}}}), "project.elements[0].type"},
        {with_elements({{{"id", "x"}, {"type", 27}}}), "project.elements[0].type"},
        {with_elements({{{"id", "x"}, {"type", "Line"}, {"layer", "Roof"}}}),
         "project.elements[0].layer: the project has no layer \"Roof\""},
        {with_elements({{{"id", "x"}, {"type", "Object"}, {"part", "Chair"}}}),
         "project.elements[0].part"},
        {with_elements({line, line}), "project.elements[1].id: \"l\" is used twice"},
        {with_elements(
             {{{"id", "a"}, {"type", "Line"}, {"guid", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"}},
              {{"id", "b"}, {"type", "Line"}, {"guid", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"}}}),
         "project.elements[1].guid"},
        {with_elements({{{"id", "a"}, {"type", "Line"}, {"guid", "not a guid"}}}),
         "project.elements[0].guid"},
        {with_elements({{{"id", "s"}, {"type", "Slab"}, {"outline", {{0, 0}, {1, 0}}}}}),
         "project.elements[0].outline: a contour has at least three points"},
        {with_elements({{{"id", "s"},
                         {"type", "Slab"},
                         {"outline", {{"contour", square}, {"holes", {{{1, 1}, {2, 1}}}}}}}}),
         "project.elements[0].outline.holes[0]"},
        {with_elements({{{"id", "l"}, {"type", "Line"}, {"begin", {0, infinite}}}}),
         "project.elements[0].begin[1]: must be a finite number"},
        {with_elements({{{"id", "o"}, {"type", "Object"}, {"a", infinite}}}),
         "project.elements[0].a"},
        {with_elements({{{"id", "l"}, {"type", "Line"}, {"thickness", 1}}}),
         "project.elements[0]: unknown key \"thickness\""},
        {with_elements({{{"id", "l"}, {"type", "Line"}, {"story", 5}}}),
         "project.elements[0].story"},
        {with_elements({{{"id", "z"}, {"type", "Zone"}, {"category", "Garden"}}}),
         "project.elements[0].category"},
        {with_elements({{{"type", "Line"}}}), "project.elements[0]: needs its \"id\""},
        {with_elements(json::array({line}), {{"selection", {"m"}}}), "project.selection[0]"},
        {with_elements(json::array({line}), {{"defaults", {{"Stair", json::object()}}}}),
         "project.defaults.Stair"},
        {with_elements(json::array({line}), {{"defaults", {{"Line", {{"id", "x"}}}}}}),
         "project.defaults.Line: unknown key \"id\""},
        {with_elements({{{"id", "s"},
                         {"type", "Slab"},
                         {"outline", {{"contour", square}, {"arcs", {{4, 0.5}}}}}}}),
         "project.elements[0].outline.arcs[0][0]"},
        // Meshes the host would not take: once they passed, and the run went on without them.
        {with_elements({line,
                        {{"id", "m"},
                         {"type", "Mesh"},
                         {"outline", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}}}}),
         "project.elements[1].outline: the host refuses the mesh: the outline crosses itself"},
        {with_elements({{{"id", "m"}, {"type", "Mesh"}, {"outline", {{0, 0}, {1e16, 0}, {0, 1}}}}}),
         "project.elements[0].outline: the host refuses the mesh: an outline coordinate"},
        {with_elements({{{"id", "m"},
                         {"type", "Mesh"},
                         {"outline", square},
                         {"level_points", {{5, 5, 2e15}}}}}),
         "project.elements[0]: the host refuses the mesh: a level point"},
        {with_elements({{{"id", "m"}, {"type", "Mesh"}, {"level", 1.0}}}),
         "project.elements[0]: a mesh needs its \"outline\""},
    };
    for (const Case& c : cases)
    {
        const std::string error = refusal(c.document);
        // Only the start of the message is compared. Cases that give just a place hold the refusal
        // to that place and leave its wording free to change.
        EXPECT_EQ(error.rfind(c.wanted, 0), 0u) << error << "\n  wanted: " << c.wanted;
    }
    // A step's selection is checked against the project's ids while reading, before anything is
    // played.
    json select_step = with_elements(json::array({line}));
    select_step["steps"] = {{{"select", {"nobody"}}}};
    EXPECT_EQ(refusal(select_step).rfind("step 1.select[0]", 0), 0u);
    // Elements an earlier step made: only a step before this one, and only known keys.
    const struct
    {
        // "made_by_step" counts steps from 1 and must name an earlier one, so 1 is refused in step
        // 1 and 2 in step 2. The undo merely fills step 1 so that there is a step 2. In the last
        // case the refusal falls on select[1], which shows that the reference to step 1 in
        // select[0] was accepted at reading, although nothing has been played yet.
        json steps;
        const char* wanted;
    } made_cases[] = {
        {{{{"select", {{{"made_by_step", 1}}}}}}, "step 1.select[0].made_by_step"},
        {{{{"undo", true}}, {{"select", {"l", {{"made_by_step", 2}}}}}},
         "step 2.select[1].made_by_step"},
        {{{{"undo", true}}, {{"select", {{{"made_by_step", 1}, {"id", "l"}}}}}},
         "step 2.select[0]"},
        {{{{"undo", true}}, {{"select", {{{"made_by_step", 1}, {"type", "Nothing"}}}}}},
         "step 2.select[0].type"},
        {{{{"undo", true}}, {{"select", {{{"made_by_step", 1}}, "nobody"}}}}, "step 2.select[1]"},
    };
    for (const auto& c : made_cases)
    {
        // A fresh document for each case, so the steps of one cannot reach the next.
        json document = with_elements(json::array({line}));
        document["steps"] = c.steps;
        const std::string error = refusal(document);
        EXPECT_EQ(error.rfind(c.wanted, 0), 0u) << error << "\n  wanted: " << c.wanted;
    }
    // An undo step is asked for with true; false is refused and not read as a step that does
    // nothing.
    json undo_step = with_elements(json::array({line}));
    undo_step["steps"] = {{{"undo", false}}};
    EXPECT_EQ(refusal(undo_step).rfind("step 1.undo", 0), 0u);
}

TEST(ScenarioElements, AProjectHasAtMost32767AttributesOfAKind)
{
    json layers = json::array();
    // The names run from L0 to L32767, which is 32768 layers, one more than 32767, the largest
    // signed 16-bit number. The refusal therefore falls on the last index, 32767.
    for (int i = 0; i < 32768; ++i)
        layers.push_back("L" + std::to_string(i));
    json document = {{"project", {{"attributes", {{"layers", layers}}}}}, {"steps", json::array()}};
    EXPECT_EQ(refusal(document).rfind("project.attributes.layers[32767]: a project has at most", 0),
              0u);
    // Dropping the last layer leaves exactly 32767, which must be accepted, so the two halves pin
    // the limit from both sides. The project has no stories and no elements, and still reads.
    layers.erase(layers.size() - 1);
    document["project"]["attributes"]["layers"] = layers;
    host::Scenario scenario;
    std::string error;
    EXPECT_TRUE(host::read_scenario(document, ".", scenario, error)) << error;
}

TEST(ScenarioElements, AnElementTheHostRefusesIsNamedNotDropped)
{
    // "b" has a GUID of its own choosing so that the second half of the test can take it
    // beforehand; "a" has none and cannot clash.
    const json document = with_elements(
        {{{"id", "a"}, {"type", "Line"}}, {{"id", "b"}, {"type", "Line"}, {"guid", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"}}},
        {{"selection", {"a", "b"}}});
    host::Scenario scenario;
    std::string error;
    ASSERT_TRUE(host::read_scenario(document, ".", scenario, error)) << error;
    host::Host host;
    // An empty text means the set-up succeeded; otherwise it is the message naming what was
    // refused.
    EXPECT_EQ(host::set_up_project(host, scenario.project), "");
    EXPECT_EQ(host::element_store(host).all().size(), 2u);
    EXPECT_EQ(host::project_store(host).selection.size(), 2u);

    // The GUID taken already, the host refuses the second element: the set-up says which.
    host::Host taken;
    // A copy, so that creating the element in the other host leaves the scenario as it was read
    // for the set-up that follows.
    platform::api::element::Element_record record = scenario.project.elements.elements[1].element.record;
    ASSERT_EQ(host::element_store(taken).create(record, nullptr), 0u);
    // The same project was set up without complaint in the first host, so the GUID taken in
    // advance is the one thing that differs. "a" goes in first, and the refusal names the second
    // element by both place and id.
    EXPECT_EQ(host::set_up_project(taken, scenario.project).rfind("project.elements[1]: the host refuses \"b\"", 0), 0u);
}

TEST(ScenarioElements, GuidsReadBackAsTheyAreWritten)
{
    platform::api::Host_guid guid;
    // Reading accepts braces around the GUID, and further down lower case without hyphens. Writing
    // has one form: upper case, with hyphens, without braces. Both spellings must therefore come
    // back as the same text.
    ASSERT_TRUE(host::guid_from_text("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}", guid));
    EXPECT_EQ(host::guid_text(guid), "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    ASSERT_TRUE(host::guid_from_text("0f1e2d3c4b5a69788796a5b4c3d2e1f0", guid));
    EXPECT_EQ(host::guid_text(guid), "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    // In order: an empty text, one digit too few, an underscore where a hyphen belongs, and a
    // letter that is no hexadecimal digit.
    for (const char* bad :
         {"", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F", "0F1E2D3C_4B5A-6978-8796-A5B4C3D2E1F0",
          "XF1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"})
        EXPECT_FALSE(host::guid_from_text(bad, guid)) << bad;
}

TEST(ScenarioElements, TheFixtureSetsUpTheProjectAndTheResultListsIt)
{
    // The mesh uses both forms of a contour point, with a height and without, and the longer form
    // of an outline, an object with arcs and holes; the zone gives its outline as a bare list of
    // points.
    const json document =
        with_elements({{{"id", "t"},
                        {"type", "Mesh"},
                        {"layer", "Site"},
                        {"story", 1},
                        {"guid", "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"},
                        {"outline",
                         {{"contour", {{0, 0, 1.5}, {10, 0}, {10, 10, 2.0}, {0, 10}}},
                          {"arcs", {{1, 0.5}}},
                          {"holes", {{{2, 2}, {3, 2}, {3, 3}}}}}},
                        {"level", 0.25},
                        {"level_points", {{5, 5, 3.0}}},
                        {"level_lines", {{{1, 1, 1.0}, {9, 1, 1.2}}}}},
                       {{"id", "b"},
                        {"type", "Object"},
                        {"part", "Vellacor Boundary"},
                        {"position", {0, 0}},
                        {"angle", 0.0},
                        {"a", 10.0},
                        {"mirror", true}},
                       {{"id", "z"},
                        {"type", "Zone"},
                        {"name", "Plot"},
                        {"number", "7"},
                        {"category", "Site"},
                        {"outline", square}}},
                      {{"selection", {"b"}}, {"defaults", {{"Slab", {{"thickness", 0.3}}}}}});
    host::Scenario scenario;
    std::string error;
    ASSERT_TRUE(host::read_scenario(document, ".", scenario, error)) << error;

    host::Host host;
    // Stories, attributes and parts go in before the elements, because the elements refer to them:
    // the mesh to story 1 and layer "Site", the object to its part, the zone to its category.
    host::project_store(host).set_stories(scenario.project.stories, 0);
    host::set_up_attributes(host::project_store(host), scenario.project.attributes);
    for (const host::Project_part& part : scenario.project.library)
        host::project_store(host).add_part(part);
    host::set_up_elements(host, scenario.project.elements);

    const ojson elements = host::elements_result(host);
    // The result lists b, t, z although the fixture gives t, b, z, and the checks below go by that
    // order. The list is const, so an index past its end would be undefined behaviour; a wrong
    // size has to end the test here.
    ASSERT_EQ(elements.size(), 3u);
    const ojson& object = elements[0];
    EXPECT_EQ(object["id"], "b");
    EXPECT_EQ(object["part"], "Vellacor Boundary");
    // Mirrored, the A side runs the other way from the placement point, as 'NTOC' answers it.
    EXPECT_EQ(object["a_end"], ojson::array({-10.0, 0.0}));
    // The object's hotspots are its placement point and the end of its A side. With "a" at 10 and
    // the mirror on, that end lies at 0 - 10 = -10.
    EXPECT_EQ(object["hotspots"],
              ojson::array({ojson::array({0.0, 0.0}), ojson::array({-10.0, 0.0})}));
    EXPECT_EQ(object["mirror"], true);
    const ojson& mesh = elements[1];
    EXPECT_EQ(mesh["guid"], "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    EXPECT_EQ(mesh["layer"], "Site");
    EXPECT_EQ(mesh["story"], 1);
    EXPECT_EQ(mesh["level"], 0.25);
    ASSERT_EQ(mesh["outline"].size(), 2u) << "the contour and its hole";
    // The contour comes first in the list and its holes follow. Each entry carries its own points,
    // so the hole's three points do not mix with the contour's four.
    EXPECT_EQ(mesh["outline"][0]["points"][0], ojson::array({0.0, 0.0, 1.5}));
    EXPECT_EQ(mesh["outline"][0]["arcs"], ojson::array({ojson::array({1, 0.5})}));
    EXPECT_EQ(mesh["outline"][1]["points"].size(), 3u);
    EXPECT_EQ(mesh["level_points"], ojson::array({ojson::array({5.0, 5.0, 3.0})}));
    EXPECT_EQ(mesh["level_lines"][0].size(), 2u);
    const ojson& zone = elements[2];
    EXPECT_EQ(zone["name"], "Plot");
    EXPECT_EQ(zone["number"], "7");
    EXPECT_EQ(zone["category"], "Site");

    const auto& selection = host::project_store(host).selection;
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0].kind, 13u);
    EXPECT_EQ(host::element_store(host).changes_since(0).created.size(), 0u)
        << "the project as opened is no change";

    platform::api::element::Element_record defaults;
    // The type in the header chooses whose defaults are read. Type 8 is where the fixture's "Slab"
    // defaults ended up, as the thickness read below shows.
    defaults.header.type = 8;
    platform::api::element::Memo_record memo;
    ASSERT_EQ(host::element_store(host).read_defaults(defaults, memo), 0u);
    double thickness = 0;
    std::memcpy(&thickness, reinterpret_cast<const std::uint8_t*>(&defaults) + 128, 8);
    // Exact equality holds because the value is only copied from the fixture into the record,
    // never computed with.
    EXPECT_EQ(thickness, 0.3);

    // The plan is drawn from the result's list and not from the host, so each listed element can
    // be looked up in the picture by its GUID.
    const std::string svg = host::plan_svg(elements);
    for (const ojson& element : elements)
        EXPECT_NE(svg.find("id=\"" + element["guid"].get<std::string>() + "\""), std::string::npos);
    EXPECT_NE(svg.find("data-layer=\"Site\""), std::string::npos);
}

// The example, played through the module by the command a user runs.
class Example : public ::testing::Test
{
  protected:
    // Each test gets a folder with a random number in its name, so tests running at the same time
    // do not write over each other's files.
    void SetUp() override
    {
        std::random_device random;
        folder = fs::temp_directory_path() / ("landovar-example-" + std::to_string(random()));
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(folder, ignored);
    }
    // Runs landovar-host from the folder of the module and returns its exit code, -1 if the
    // command is not there, or -2 if it ended without exiting, for instance by a signal. Callers
    // must look for -1 first and skip, since the command is not part of every build folder.
    int run(const std::string& arguments)
    {
        const fs::path command = fs::path(LANDOVAR_MODULE_PATH).parent_path() / "landovar-host";
        if (!fs::exists(command))
            return -1;
        // The paths are quoted because they may hold spaces. Both output streams go to files in
        // the test's folder, and a second run in the same test overwrites those of the first.
        const std::string line = "\"" + command.string() + "\" " + arguments + " >\"" +
                                 (folder / "stdout").string() + "\" 2>\"" +
                                 (folder / "stderr").string() + "\"";
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }
    // Returns the bytes of the whole file, white space included. A file that cannot be opened
    // gives an empty text and no error, so the checks on its content are what fail.
    std::string output(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path example = fs::path(LANDOVAR_SOURCE_DIR) / "examples" / "menu-walk.json";
    fs::path folder;
};

TEST_F(Example, TheSiteComesBackUnchangedAndThePlanHasAShapePerElement)
{
    const fs::path svg = folder / "plan.svg";
    const int status = run("\"" + example.string() + "\" --svg \"" + svg.string() + "\"");
    if (status == -1)
        GTEST_SKIP() << "landovar-host is not built in this build folder";
    ASSERT_EQ(status, 0) << output(folder / "stderr");
    const ojson result = ojson::parse(output(folder / "stdout"));
    const ojson fixture = ojson::parse(output(example));
    const ojson& elements = result["project"]["elements"];
    ASSERT_EQ(elements.size(), fixture["project"]["elements"].size());
    for (const ojson& given : fixture["project"]["elements"])
    {
        // Elements are matched by id, since the result need not keep the fixture's order. An
        // element without an id compares as an empty text here, where reading the missing key
        // directly would go wrong.
        const auto found =
            std::find_if(elements.begin(), elements.end(),
                         [&](const ojson& e) {
                             return e.value("id", std::string()) == given["id"].get<std::string>();
                         });
        ASSERT_NE(found, elements.end()) << given["id"];
        EXPECT_EQ((*found)["type"], given["type"]);
        EXPECT_EQ((*found)["layer"], given["layer"]);
        // The keys belong to different element types, so only those the fixture gives are
        // compared. Whole numbers and decimals compare by value, so a 0 in the fixture equals a
        // 0.0 in the result.
        for (const char* key : {"position", "a", "angle", "begin", "end", "name", "level"})
            if (given.contains(key))
            {
                EXPECT_EQ((*found)[key], given[key]) << given["id"] << " " << key;
            }
    }
    // Equal values at the end could also come from a change that was later taken back, so each
    // step is held to having created, changed and deleted nothing.
    for (const ojson& step : result["steps"])
    {
        EXPECT_TRUE(step["elements"]["created"].empty()) << step.dump();
        EXPECT_TRUE(step["elements"]["changed"].empty()) << step.dump();
        EXPECT_TRUE(step["elements"]["deleted"].empty()) << step.dump();
    }
    const std::string picture = output(svg);
    // A GUID in text is 32 hexadecimal digits and 4 hyphens, 36 characters. Only groups with such
    // an id are counted, so other groups in the picture do not disturb the count of one per
    // element.
    const std::regex shape("<g id=\"[0-9A-F-]{36}\"");
    const auto shapes = std::distance(std::sregex_iterator(picture.begin(), picture.end(), shape),
                                      std::sregex_iterator());
    EXPECT_EQ(std::size_t(shapes), elements.size());
}

TEST_F(Example, AnUnwritablePlanPathExitsWithThreeAndLeavesNoFile)
{
    // The parent folder does not exist, which makes the path unwritable whatever rights the user
    // running the test has.
    const fs::path svg = folder / "missing" / "plan.svg";
    const int status = run("\"" + example.string() + "\" --svg \"" + svg.string() + "\"");
    if (status == -1)
        GTEST_SKIP() << "landovar-host is not built in this build folder";
    EXPECT_EQ(status, 3) << output(folder / "stderr");
    EXPECT_FALSE(fs::exists(svg));
    // The command must not create the folder in order to succeed.
    EXPECT_FALSE(fs::exists(folder / "missing"));
    std::size_t files = 0;
    // Counted by extension, because the folder is not empty: the command's stdout and stderr files
    // lie in it too.
    for (const auto& entry : fs::directory_iterator(folder))
        files += entry.path().extension() == ".partial" ? 1 : 0;
    EXPECT_EQ(files, 0u);
}

TEST_F(Example, TheViewAndTheModelAreWrittenBesideThePlanAndAnUnwritableOneExitsWithThree)
{
    const fs::path view = folder / "view.svg";
    const fs::path model = folder / "model.obj";
    const int status = run("\"" + example.string() + "\" --view \"" + view.string() +
                           "\" --model \"" + model.string() + "\"");
    if (status == -1)
        GTEST_SKIP() << "landovar-host is not built in this build folder";
    ASSERT_EQ(status, 0) << output(folder / "stderr");
    std::string error;
    // Parsing the view shows that it is well-formed XML, which a search for a piece of text would
    // not; the result is tested before its name is read.
    const auto root = test_support::read_xml(output(view), error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(root->name, "svg");
    const std::string obj = output(model);
    // In an OBJ file "o" opens an object and "f" lists a face. The newline in front ties the
    // letter to the start of a line, so the same letter inside a name does not count. A failure
    // prints the first 200 characters and not the whole model.
    EXPECT_NE(obj.find("\no "), std::string::npos) << obj.substr(0, 200);
    EXPECT_NE(obj.find("\nf "), std::string::npos) << obj.substr(0, 200);

    const fs::path missing = folder / "missing" / "model.obj";
    // No skip is needed for this second run: the first one has shown that the command is there.
    EXPECT_EQ(run("\"" + example.string() + "\" --model \"" + missing.string() + "\""), 3);
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST_F(Example, TheSummaryHasALinePerStep)
{
    const int status = run("\"" + example.string() + "\" --summary");
    if (status == -1)
        GTEST_SKIP() << "landovar-host is not built in this build folder";
    ASSERT_EQ(status, 0) << output(folder / "stderr");
    const std::string text = output(folder / "stdout");
    const ojson fixture = ojson::parse(output(example));
    // One opening line and one line per step, each closed by a newline: a fixture of three steps
    // would give four. A missing newline after the last line would make the count one short.
    EXPECT_EQ(std::size_t(std::count(text.begin(), text.end(), '\n')), fixture["steps"].size() + 1)
        << text;
    EXPECT_EQ(text.rfind("menu-walk: ", 0), 0u) << text;
}

} // namespace
