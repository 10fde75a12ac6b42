// The first run played through the real module: every command of the site study changes the
// project, and its plan, 3D picture and model show the terrain, the boundary objects, the
// envelope and the mass, read back as documents and rendered by a real SVG renderer.

#include "host/model_obj.h"
#include "host/model_triangles.h"
#include "host/plan_svg.h"
#include "host/scenario.h"
#include "host/view_svg.h"
#include "support/svg_document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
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
using json = nlohmann::ordered_json;
using test_support::Xml_element;

// What one run leaves for the tests. The triangles have to be taken while the host exists, and the
// host is only reachable through the callback given to run_scenario, so they are stored here
// beside the result document.
struct Played
{
    json result;
    std::vector<host::Model_triangle> model;
};

const Played& first_run()
{
    // A function-local static runs its initializer once, at the first call, so the tests in this
    // process share one run and must only read it. The lambda returns a value, which rules out
    // ASSERT: a failed load or run is reported in whichever test calls first, and the later ones
    // then work on an incomplete Played.
    static const Played played = []
    {
        Played out;
        host::Scenario scenario;
        std::string error;
        const fs::path path = fs::path(LANDOVAR_SOURCE_DIR) / "examples" / "first-run.json";
        EXPECT_TRUE(host::read_scenario_file(path.string(), scenario, error)) << error;
        EXPECT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, out.result, error,
                                       [&](host::Host& host)
                                       { out.model = host::model_triangles(host); }))
            << error;
        return out;
    }();
    return played;
}

// Matches by element name, and also by one attribute's exact value when a key is given; an empty
// key leaves the name as the only condition. The pointers lead into the tree under root, so that
// tree must outlive the returned vector.
std::vector<const Xml_element*> all(const Xml_element& root, const std::string& name,
                                    const std::string& key = {}, const std::string& value = {})
{
    std::vector<const Xml_element*> out;
    root.find_all([&](const Xml_element& e)
                  { return e.name == name && (key.empty() || e.attribute(key) == value); },
                  out);
    return out;
}

// Being a set, the result holds equal strings once: a count of 1 in the tests means that the text
// occurs somewhere in the picture, not that it occurs a single time.
std::set<std::string> texts(const Xml_element& root)
{
    std::set<std::string> out;
    for (const Xml_element* text : all(root, "text"))
        out.insert(text->all_text());
    return out;
}

// Reads numbers separated by white space and stops at the first thing that is not one, so a
// malformed text gives a shorter list. Callers check the size before they rely on the values.
std::vector<double> numbers(const std::string& text)
{
    std::istringstream in(text);
    std::vector<double> out;
    double value = 0.0;
    while (in >> value)
        out.push_back(value);
    return out;
}

// Finds the nth element of a type in document order, counted from zero. The type test must stand
// before the decrement so that only matching elements count: with nth 1, the first Mesh compares 1
// with 0 and leaves 0, and the second one is returned. Without a match the result is an empty
// string.
std::string guid_of(const json& result, const std::string& type, std::size_t nth = 0)
{
    for (const json& element : result["project"]["elements"])
        if (element["type"] == type && nth-- == 0)
            return element["guid"].get<std::string>();
    return std::string();
}

TEST(FirstRunExample, EveryCommandOfTheSiteStudyChangesTheProject)
{
    const json& result = first_run().result;
    ASSERT_EQ(result["steps"].size(), 7u);
    std::size_t commands = 0;
    for (const json& step : result["steps"])
    {
        // Selecting is preparation and need not touch any element, so those steps are exempt. Of
        // the seven steps two are selections, which leaves the five commands counted below.
        if (step["kind"] == "select")
            continue;
        ++commands;
        // Creating or altering a single element is enough; a command fails here only when both
        // lists are empty.
        EXPECT_FALSE(step["elements"]["created"].empty() && step["elements"]["changed"].empty())
            << step.dump();
    }
    EXPECT_EQ(commands, 5u);
    // The mesh, four boundary objects, the envelope, three mass zones, the plot and the stamp.
    std::map<std::string, int> types;
    for (const json& element : result["project"]["elements"])
        ++types[element["type"].get<std::string>()];
    // The types cut across the roles: the terrain and the envelope are both meshes, the plot is a
    // zone like the three of the mass, and the stamp is an object like the four boundary objects.
    EXPECT_EQ(types["Mesh"], 2);
    EXPECT_EQ(types["Zone"], 4);
    EXPECT_EQ(types["Object"], 5);
    // The stamp lists the mass, a column of three stories of 172.8 m2, beside the plot's 864.
    std::size_t stamps = 0;
    // An element may lack an id, so value() supplies an empty default instead of failing on the
    // missing key.
    for (const json& element : result["project"]["elements"])
        if (element.value("id", std::string()) == "stamp")
            for (const json& parameter : element["parameters"])
                if (parameter["name"] == "zoneArea")
                {
                    // Counted so that the test cannot pass by finding no stamp, in which case none
                    // of the checks inside the loops would run.
                    ++stamps;
                    const json& rows = parameter["value"];
                    // Fatal, because the lines below index into the rows. The three rows are the
                    // three stories, with the zone's area in the first column and the plot's in
                    // the second column of the first row.
                    ASSERT_EQ(rows.size(), 3u) << rows.dump();
                    for (const json& row : rows)
                        EXPECT_NEAR(row[0].get<double>(), 172.8, 1e-6) << rows.dump();
                    EXPECT_NEAR(rows[0][1].get<double>(), 864.0, 1e-6) << rows.dump();
                }
    EXPECT_EQ(stamps, 1u);
}

TEST(FirstRunExample, ThePlanShowsEachKindLabelledWithALegendAScaleAndNorth)
{
    const json& result = first_run().result;
    const std::string svg = host::plan_picture(result, &first_run().model);
    std::string error;
    // Reading the picture back as XML proves it well formed; the checks that follow then look at
    // elements and attributes and do not depend on how the text is laid out.
    const auto root = test_support::read_xml(svg, error);
    ASSERT_TRUE(root) << error;
    ASSERT_EQ(root->name, "svg");
    const std::vector<double> box = numbers(root->attribute("viewBox"));
    ASSERT_EQ(box.size(), 4u);
    for (const double v : box)
        EXPECT_TRUE(std::isfinite(v));

    // Every element under its GUID, in a group of its layer.
    for (const json& element : result["project"]["elements"])
        EXPECT_EQ(all(*root, "g", "id", element["guid"].get<std::string>()).size(), 1u)
            << element.dump();
    // Whole maps are compared, so an unexpected layer or kind fails as surely as a missing one.
    // The legend's groups stay out of the count because their class is not exactly "layer".
    std::map<std::string, std::size_t> layers, kinds;
    for (const Xml_element* layer : all(*root, "g", "class", "layer"))
    {
        ++layers[layer->attribute("data-layer")];
        for (const auto& element : layer->children)
            ++kinds[element->attribute("data-kind")];
    }
    // A count of 1 means that a layer's elements sit together in one group; a layer split over two
    // groups would give 2.
    EXPECT_EQ(layers, (std::map<std::string, std::size_t>{{"Site", 1}, {"Terrain", 1}}));
    // The kinds add up to 1 + 1 + 4 + 4 + 1 = 11, the same as the project's two meshes, four zones
    // and five objects.
    EXPECT_EQ(kinds, (std::map<std::string, std::size_t>{{"Terrain mesh (by height)", 1},
                                                         {"Building envelope", 1},
                                                         {"Boundary object (A side)", 4},
                                                         {"Zone (its layer's colour)", 4},
                                                         {"Object", 1}}));

    // The terrain is filled by height: its triangles take more than a few colours.
    const auto terrain = all(*root, "g", "id", guid_of(result, "Mesh"));
    ASSERT_EQ(terrain.size(), 1u);
    // A set of the fill colours, so its size is the number of different colours however many
    // triangles share one.
    std::set<std::string> fills;
    for (const Xml_element* path : all(*terrain[0], "path", "class", "surface"))
        fills.insert(path->attribute("fill"));
    EXPECT_GT(fills.size(), 5u);
    EXPECT_GE(all(*terrain[0], "text", "class", "contour-label").size(), 3u);
    EXPECT_EQ(all(*terrain[0], "circle", "class", "level").size(), 117u);

    const std::set<std::string> words = texts(*root);
    // The escapes are the UTF-8 bytes of the superscript two and the degree sign, spelled out so
    // that the comparison does not depend on the encoding of the source.
    for (const char* expected :
         {"First run: a site study", "Plot", "864.0 m\xC2\xB2", "Main Building", "172.8 m\xC2\xB2",
          "stories 0 1 2", "Building envelope", "yard 2.0 m, height 3.0 m, 45\xC2\xB0", "N",
          "Layers", "Kinds", "Site", "Terrain", "Terrain mesh (by height)",
          "Boundary object (A side)", "Building envelope"})
        EXPECT_EQ(words.count(expected), 1u) << expected;
    // One label for the mass over three stories, not three on top of each other.
    EXPECT_EQ(std::count_if(words.begin(), words.end(),
                            [](const std::string& w) { return w == "172.8 m\xC2\xB2"; }),
              1);

    const auto legend = all(*root, "g", "class", "legend");
    ASSERT_EQ(legend.size(), 1u);
    // The legend must agree with the drawing: two layers and five kinds, as counted from the layer
    // groups above.
    EXPECT_EQ(all(*legend[0], "g", "class", "legend-layer").size(), 2u);
    EXPECT_EQ(all(*legend[0], "g", "class", "legend-kind").size(), 5u); // and the stamp
    const auto scale = all(*root, "g", "class", "scale-bar");
    ASSERT_EQ(scale.size(), 1u);
    EXPECT_EQ(all(*scale[0], "rect").size(), 4u);
    const auto north = all(*root, "g", "class", "north");
    ASSERT_EQ(north.size(), 1u);
    // The expected value is pi/2, a quarter turn in radians.
    EXPECT_DOUBLE_EQ(std::stod(north[0]->attribute("data-north")), 1.5707963267948966);
}

TEST(FirstRunExample, TheViewDrawsTheModelsFacesTheEnvelopeTranslucentAndTheBoundary)
{
    const json& result = first_run().result;
    const std::string svg = host::view_svg(result, &first_run().model);
    std::string error;
    const auto root = test_support::read_xml(svg, error);
    ASSERT_TRUE(root) << error;
    const auto faces = all(*root, "path");
    // Both are meshes, so only their order in the project tells them apart: the terrain comes
    // before the envelope. Changing the order of the scenario's commands could swap the two.
    const std::string terrain = guid_of(result, "Mesh", 0);
    const std::string envelope = guid_of(result, "Mesh", 1);
    std::size_t terrain_faces = 0, envelope_faces = 0;
    std::set<std::string> zones;
    for (const Xml_element* face : faces)
    {
        const std::string guid = face->attribute("data-guid");
        terrain_faces += guid == terrain ? 1 : 0;
        if (guid == envelope)
        {
            ++envelope_faces;
            // Holds for each face of the envelope, since a single opaque one would hide what lies
            // behind it.
            EXPECT_LT(std::stod(face->attribute("fill-opacity")), 0.5);
        }
        // A zone has several faces, and the set keeps its GUID once, so four entries mean that
        // each of the four zones has at least one face in the view.
        for (std::size_t i = 0; i < 4; ++i)
            if (guid == guid_of(result, "Zone", i))
                zones.insert(guid);
    }
    EXPECT_GT(terrain_faces, 100u);
    EXPECT_GT(envelope_faces, 100u);
    EXPECT_EQ(zones.size(), 4u);
    EXPECT_EQ(all(*root, "line", "class", "a-side").size(), 4u);
    const std::set<std::string> words = texts(*root);
    for (const char* expected :
         {"First run: a site study", "Terrain mesh (by height)", "Building envelope",
          "Zone (its layer's colour)", "Boundary object (A side)"})
        EXPECT_EQ(words.count(expected), 1u) << expected;
}

TEST(FirstRunExample, TheModelFileHasAnObjectPerModelledElementAndFacesOfItsVertices)
{
    const Played& played = first_run();
    const std::string obj = host::model_obj(played.result, &played.model);
    std::set<std::string> guids;
    for (const host::Model_triangle& t : played.model)
        guids.insert(t.guid);
    // Fewer than the project's eleven elements, because the five objects contribute no triangles
    // to the model.
    EXPECT_EQ(guids.size(), 6u); // the terrain, the envelope and four zones
    std::istringstream in(obj);
    std::string line;
    // The vertices are counted as the lines go by, so a face is checked against those already
    // written and not against the file's final total.
    std::size_t objects = 0, vertices = 0, faces = 0;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "o")
            ++objects;
        else if (kind == "v")
        {
            double x = 0, y = 0, z = 0;
            // Fatal on a line that does not hold three numbers, as the values would mean nothing
            // afterwards.
            ASSERT_TRUE(words >> x >> y >> z) << line;
            EXPECT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) << line;
            ++vertices;
        }
        else if (kind == "f")
        {
            std::size_t a = 0, b = 0, c = 0;
            ASSERT_TRUE(words >> a >> b >> c) << line;
            // Vertex numbers in an OBJ file start at 1. After three vertices "f 1 2 3" passes,
            // while "f 2 3 4" fails because the fourth has not been written yet.
            for (const std::size_t i : {a, b, c})
                EXPECT_TRUE(i >= 1 && i <= vertices) << line;
            ++faces;
        }
    }
    // One object for each GUID and one face for each triangle, so nothing of the model is dropped
    // or written twice.
    EXPECT_EQ(objects, guids.size());
    EXPECT_EQ(faces, played.model.size());
}

// The pictures as a user sees them: rsvg-convert (Debian librsvg2-bin, installed by
// scripts/install-deps) must render each.
TEST(FirstRunExample, TheRendererAcceptsThePlanAndTheView)
{
    // Checked first and fatally, so that a machine without the tool gets this message and not a
    // series of failed renderings.
    ASSERT_EQ(std::system("command -v rsvg-convert >/dev/null 2>&1"), 0)
        << "rsvg-convert is missing: scripts/install-deps installs librsvg2-bin";
    // A random suffix keeps test runs on the same machine from writing into each other's folder.
    std::random_device random;
    const fs::path folder =
        fs::temp_directory_path() / ("landovar-pictures-" + std::to_string(random()));
    fs::create_directories(folder);
    const Played& played = first_run();
    const std::pair<const char*, std::string> pictures[] = {
        {"plan", host::plan_picture(played.result, &played.model)},
        {"view", host::view_svg(played.result, &played.model)}};
    for (const auto& [name, svg] : pictures)
    {
        const fs::path in = folder / (std::string(name) + ".svg");
        const fs::path out = folder / (std::string(name) + ".png");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the renderer opens it.
        std::ofstream(in, std::ios::binary) << svg;
        // The paths are quoted in case the temporary folder's name contains a space. Standard
        // error goes to a file that each round overwrites, so its text can be shown with a
        // failure.
        const std::string command = "rsvg-convert -o \"" + out.string() + "\" \"" + in.string() +
                                    "\" 2>\"" + (folder / "stderr").string() + "\"";
        const int status = std::system(command.c_str());
        std::ifstream errors(folder / "stderr");
        const std::string said((std::istreambuf_iterator<char>(errors)), {});
        // std::system returns a wait status, not an exit code: WIFEXITED rules out an end by
        // signal before WEXITSTATUS is read.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ": " << said;
        // A warning counts as a failure even when the renderer exits with 0.
        EXPECT_TRUE(said.empty()) << name << ": " << said;
        std::ifstream png(out, std::ios::binary);
        // Zeroed first, so a missing or short file compares unequal and no stray bytes are read.
        // The letters PNG are bytes 1 to 3 of the signature, after a byte that is not ASCII.
        char signature[8] = {};
        png.read(signature, 8);
        EXPECT_EQ(std::string(signature + 1, 3), "PNG") << name;
        EXPECT_GT(fs::file_size(out), 10000u) << name;
    }
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace
