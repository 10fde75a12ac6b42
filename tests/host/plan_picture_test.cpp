// The pictures' computations on fixtures: a plan of far-out coordinates keeps its numbers
// finite, labels of stacked and boundary elements say what they are, faces are cut into
// triangles that cover them exactly, contour lines lie at their levels, and the model file
// shares an element's vertices.

#include "host/contour_lines.h"
#include "host/model_obj.h"
#include "host/model_triangles.h"
#include "host/plan_svg.h"
#include "support/svg_document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace
{

using json = nlohmann::ordered_json;
using test_support::Xml_element;

// Each picture test builds a small result in JSON, has host::plan_picture draw it, reads the
// returned SVG back as an XML tree and asks that tree for elements, attributes and words, so
// nothing depends on how the text is laid out. The geometry tests hand loops or triangles straight
// to the host's functions and compare areas, levels and index lists. No state is shared between
// tests. The pointers that all and find_all gather lead into the parsed tree, so the root must
// outlive them.
std::vector<const Xml_element*> all(const Xml_element& root, const std::string& name)
{
    std::vector<const Xml_element*> out;
    root.find_all([&](const Xml_element& e) { return e.name == name; }, out);
    return out;
}

// The outline is one rectangle, its corners running counter-clockwise when x1 > x0 and y1 > y0.
// The name is the same for each zone, so two zones on one spot would show "Mass" twice if each
// were labelled on its own.
json zone(const char* guid, int story, double x0, double y0, double x1, double y1)
{
    return {{"type", "Zone"},
            {"guid", guid},
            {"layer", "Site"},
            {"story", story},
            {"name", "Mass"},
            {"outline", json::array({{{"points", {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}}})}};
}

TEST(PlanPicture, CoordinatesNearTheLargestDoubleLeaveEveryNumberFinite)
{
    // The value itself is finite, just under the largest double of about 1.797e308, but the line's
    // extent far - (-far) is 3.4e308 and overflows to infinity. Infinity less infinity would then
    // give nan.
    const double far = 1.7e308;
    json result = {{"project",
                    {{"elements",
                      {{{"type", "Line"},
                        {"guid", "far-line"},
                        {"layer", "Site"},
                        {"begin", {-far, -far}},
                        {"end", {far, far}}},
                       {{"type", "Mesh"},
                        {"guid", "far-mesh"},
                        {"layer", "Site"},
                        {"outline", json::array({{{"points", {{far, 0}, {far, far}, {0, far}}}}})}},
                       zone("near-zone", 0, 0, 0, 20, 10)}}}}};
    const std::string svg = host::plan_picture(result, nullptr);
    // The neighbours must not be letters, so "inf" within a longer word such as "info" is no hit,
    // while "inf,0" is.
    const std::regex not_a_number("(^|[^a-z])(inf|nan)([^a-z]|$)", std::regex::icase);
    EXPECT_FALSE(std::regex_search(svg, not_a_number));
    std::string error;
    const auto root = test_support::read_xml(svg, error);
    ASSERT_TRUE(root) << error;
    // Every number of every attribute but the colours is finite, the view box a 20 by 10
    // plan's.
    const std::regex number("[-+]?[0-9]*\\.?[0-9]+(e[-+]?[0-9]+)?");
    std::vector<const Xml_element*> elements;
    root->find_all([](const Xml_element&) { return true; }, elements);
    for (const Xml_element* element : elements)
        for (const auto& [key, value] : element->attributes)
        {
            // A colour's hex digits can read as a number with an exponent: "#12e456" would match
            // as 12e456, and std::stod throws out_of_range on it.
            if (value.rfind("#", 0) == 0)
                continue;
            // The limit of 1e6 asks for more than finite numbers: a coordinate of the far line or
            // mesh that slipped through unscaled would fail here too.
            for (auto it = std::sregex_iterator(value.begin(), value.end(), number);
                 it != std::sregex_iterator(); ++it)
                EXPECT_LT(std::fabs(std::stod(it->str())), 1e6) << key << "=" << value;
        }
    // The four numbers must be parted by white space only; a comma between them would stop the
    // extraction and fail the assertion.
    std::istringstream box(root->attribute("viewBox"));
    double x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(box >> x >> y >> width >> height);
    EXPECT_LT(width, 200.0);
    // The near zone is drawn; the picture says what it left out.
    bool zone_drawn = false, note = false;
    // The group's id is the element's guid. An empty group would not do, so a path is looked for
    // inside it as well.
    for (const Xml_element* g : all(*root, "g"))
        zone_drawn = zone_drawn || (g->attribute("id") == "near-zone" && !all(*g, "path").empty());
    for (const Xml_element* text : all(*root, "text"))
        note = note || text->all_text().find("not drawn") != std::string::npos;
    EXPECT_TRUE(zone_drawn);
    EXPECT_TRUE(note);
}

TEST(PlanPicture, LabelsNameStackedZonesOnceAndBoundaryValuesInWords)
{
    // The length comes from the position and a_end, 20 m apart; the three parameters are the ones
    // expected in one joined label below.
    json boundary = {{"type", "Object"},
                     {"guid", "edge"},
                     {"layer", "Site"},
                     {"part", "Vellacor Boundary"},
                     {"position", {0, 0}},
                     {"a_end", {20, 0}},
                     {"hotspots", {{0, 0}, {20, 0}}},
                     {"parameters",
                      {{{"name", "yard"}, {"value", 3}},
                       {{"name", "bHeight"}, {"value", 4.5}},
                       {{"name", "dayAng"}, {"value", 0.5}}}}};
    json wall = {{"type", "Wall"},   {"guid", "wall"},  {"layer", "Site"},
                 {"begin", {0, 20}}, {"end", {10, 20}}, {"thickness", 0.25}};
    json result = {
        {"title", "Labels"},
        {"project",
         {{"elements",
           {zone("lower", 0, 0, 0, 10, 5), zone("upper", 1, 0, 0, 10, 5), boundary, wall}}}}};
    std::string error;
    const auto root = test_support::read_xml(host::plan_picture(result, nullptr), error);
    ASSERT_TRUE(root) << error;
    // A multiset keeps repeats, so a count of exactly 1 fails both when a label is absent and when
    // it is drawn twice.
    std::multiset<std::string> words;
    for (const Xml_element* text : all(*root, "text"))
        words.insert(text->all_text());
    EXPECT_EQ(words.count("Labels"), 1u);
    EXPECT_EQ(words.count("Mass"), 1u);
    // Both zones cover the same 10 by 5 rectangle, hence 50 square metres given once; the two
    // escaped bytes are the UTF-8 form of the superscript two.
    EXPECT_EQ(words.count("50.0 m\xC2\xB2"), 1u);
    EXPECT_EQ(words.count("stories 0 1"), 1u);
    // The angle is stored in radians: 0.5 is about 28.6 degrees and is shown rounded as 29. The
    // parameter names give way to words, "height" for bHeight.
    EXPECT_EQ(words.count("yard 3.0 m, height 4.5 m, 29\xC2\xB0"), 1u);
    EXPECT_EQ(words.count("0.25 m"), 1u);
}

// A straight wall 10 m long with a door and a window: the band stops at both holes its body
// has (three pieces left), the opening symbols stand in the gaps with their labels, and an
// opening naming no listed wall draws nothing.
TEST(PlanPicture, OpeningsCutTheirWallsBandAndDrawTheirSymbols)
{
    // The first two numbers of each hole are its range along the wall, here 2 to 3 and 6 to 7.5.
    json wall = {{"type", "Wall"},
                 {"guid", "W"},
                 {"id", "front"},
                 {"layer", "Site"},
                 {"begin", {0, 0}},
                 {"end", {10, 0}},
                 {"thickness", 0.3},
                 {"arc", 0.0},
                 {"outline", json::array({{{"points", {{0, 0}, {10, 0}, {10, 0.3}, {0, 0.3}}}}})},
                 {"body", {{"holes", {{2.0, 3.0, 0.0, 2.1}, {6.0, 7.5, 0.9, 2.0}}}}}};
    // The position is the opening's centre: the door at 2.5 and 1.0 wide spans 2.0 to 3.0, the
    // window at 6.75 and 1.5 wide spans 6.0 to 7.5, which are the ranges of the wall's two holes.
    auto opening = [](const char* type, const char* guid, const char* on, double at, double width)
    {
        return json{{"type", type}, {"guid", guid},   {"layer", "Site"}, {"wall", on},
                    {"part", type}, {"position", at}, {"width", width}};
    };
    // The door names its wall by id ("front") and the window by guid ("W"), so both ways of
    // finding the wall are exercised; "elsewhere" matches neither.
    json result = {
        {"title", "Openings"},
        {"project",
         {{"elements",
           {wall, opening("Door", "D", "front", 2.5, 1.0), opening("Window", "N", "W", 6.75, 1.5),
            opening("Window", "X", "elsewhere", 1.0, 1.0)}}}}};
    std::string error;
    const auto root = test_support::read_xml(host::plan_picture(result, nullptr), error);
    ASSERT_TRUE(root) << error;
    std::vector<const Xml_element*> found;
    root->find_all([](const Xml_element& e) { return e.attribute("class") == "band"; }, found);
    ASSERT_EQ(found.size(), 1u);
    const std::string band = found[0]->attribute("d");
    // Each closed piece of the path ends in Z: 0 to 2, 3 to 6 and 7.5 to 10 along the wall.
    EXPECT_EQ(std::count(band.begin(), band.end(), 'Z'), 3);
    // Every x the band reaches lies outside the holes' insides.
    std::regex number(R"(([ML])(-?[0-9.e+-]+) )");
    for (auto it = std::sregex_iterator(band.begin(), band.end(), number);
         it != std::sregex_iterator(); ++it)
    {
        const double x = std::stod((*it)[2]);
        // The margin of 1e-9 lets corners lie on a hole's edge, as at 2.0 and 3.0. Only corners
        // are looked at, so an uncut band from 0 to 10 would pass here; the count of three pieces
        // above rules that out.
        EXPECT_FALSE((x > 2.0 + 1e-9 && x < 3.0 - 1e-9) || (x > 6.0 + 1e-9 && x < 7.5 - 1e-9))
            << band;
    }
    // The result is null unless exactly one element bears the id, so a group drawn twice fails the
    // assertions below just like an absent one.
    auto group = [&](const char* guid)
    {
        std::vector<const Xml_element*> g;
        root->find_all([&](const Xml_element& e) { return e.attribute("id") == guid; }, g);
        return g.size() == 1 ? g[0] : nullptr;
    };
    ASSERT_NE(group("D"), nullptr);
    ASSERT_NE(group("N"), nullptr);
    ASSERT_NE(group("X"), nullptr);
    // A set merges repeats, so a symbol may use several shapes of one class without changing the
    // comparison.
    auto classes = [](const Xml_element* g)
    {
        std::set<std::string> out;
        for (const auto& child : g->children)
            out.insert(child->attribute("class"));
        return out;
    };
    EXPECT_EQ(classes(group("D")), (std::set<std::string>{"door-leaf", "door-swing"}));
    EXPECT_EQ(classes(group("N")), (std::set<std::string>{"window-frame"}));
    // The unplaced opening still has its group; only the content is left out.
    EXPECT_TRUE(group("X")->children.empty());
    std::multiset<std::string> words;
    for (const Xml_element* text : all(*root, "text"))
        words.insert(text->all_text());
    EXPECT_EQ(words.count("Door 1.00 m"), 1u);
    EXPECT_EQ(words.count("Window 1.50 m"), 1u);
}

// Triangle indices count through the loops joined end to end, so with a four-cornered outer loop
// the hole's first point is index 4. The areas are summed without sign, so overlapping triangles
// push the total above the face's area instead of cancelling out; normal_z keeps the sign and
// gives the turning.
double area(const std::vector<std::vector<std::array<double, 3>>>& loops,
            const std::vector<std::array<std::size_t, 3>>& triangles, double& normal_z)
{
    std::vector<std::array<double, 3>> points;
    for (const auto& loop : loops)
        points.insert(points.end(), loop.begin(), loop.end());
    double total = 0.0;
    normal_z = 0.0;
    for (const auto& t : triangles)
    {
        const auto& a = points[t[0]];
        const auto& b = points[t[1]];
        const auto& c = points[t[2]];
        // This is the z part of the cross product, twice the triangle's signed area seen from
        // above. Heights play no part, so an upright face would measure 0.
        const double z = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        total += std::fabs(z) / 2.0;
        normal_z += z;
    }
    return total;
}

TEST(FaceTriangles, CoverEachFaceExactlyAndKeepItsTurning)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<std::array<double, 3>>> loops;
        double area;
        int turning; // +1 counter-clockwise seen from above, -1 clockwise, 0 none
    };
    // The L is 6 by 2 plus 2 by 4, 12 + 8 = 20. The pierced square is 100 - 9 = 91, its hole
    // listed clockwise against the counter-clockwise outer loop.
    const Case cases[] = {
        {"square", {{{0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0, 4, 1}}}, 16.0, 1},
        {"clockwise square", {{{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}}}, 16.0, -1},
        {"L shape", {{{0, 0, 0}, {6, 0, 0}, {6, 2, 0}, {2, 2, 0}, {2, 6, 0}, {0, 6, 0}}}, 20.0, 1},
        {"square with a hole",
         {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
          {{3, 3, 0}, {3, 6, 0}, {6, 6, 0}, {6, 3, 0}}},
         91.0,
         1},
        {"a line, no area", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}}, 0.0, 0},
    };
    for (const Case& c : cases)
    {
        const auto triangles = host::face_triangles(c.loops);
        double turning = 0.0;
        EXPECT_NEAR(area(c.loops, triangles, turning), c.area, 1e-9) << c.name;
        // The difference of the two comparisons is the sign as +1, 0 or -1. For the line it is 0
        // whether no triangle comes back or only flat ones.
        EXPECT_EQ((turning > 0) - (turning < 0), c.turning) << c.name;
    }
    // A wall's face stands upright: it is cut in its own plane.
    const std::vector<std::vector<std::array<double, 3>>> upright = {
        {{0, 0, 0}, {5, 0, 0}, {5, 0, 3}, {0, 0, 3}}};
    // A face of four corners makes two triangles. They are counted because area() measures in plan
    // and would give 0 for this face.
    EXPECT_EQ(host::face_triangles(upright).size(), 2u);
}

TEST(ContourLines, CutEachTriangleAtEveryRoundLevelInsideIt)
{
    // The range divided by 8 is 1.25, 0.525 and 0.375 in these three calls, and each expected step
    // is the next value up in the series of 1, 2 and 5 times a power of ten.
    EXPECT_DOUBLE_EQ(host::contour_step(0.0, 10.0, 8), 2.0);
    EXPECT_DOUBLE_EQ(host::contour_step(411.9, 416.1, 8), 1.0);
    EXPECT_DOUBLE_EQ(host::contour_step(0.0, 3.0, 8), 0.5);
    // A flat surface has no range to divide, and the step is exactly 0.
    EXPECT_EQ(host::contour_step(1.0, 1.0, 8), 0.0);
    // z = x over the triangle: levels 2, 4, 6 and 8 cross it, each where x is the level.
    const std::vector<std::array<std::array<double, 3>, 3>> triangles = {
        {{{0, 0, 0}, {10, 0, 10}, {0, 10, 0}}}};
    const auto cuts = host::contour_segments(triangles, 2.0);
    // Levels 0 and 10 only touch the triangle, at an edge and at a corner, and yield no segment.
    ASSERT_EQ(cuts.size(), 4u);
    for (const host::Contour_segment& cut : cuts)
    {
        EXPECT_NEAR(cut.a[0], cut.level, 1e-12);
        EXPECT_NEAR(cut.b[0], cut.level, 1e-12);
    }
}

TEST(ContourLines, TheHeightRangeLeavesOutANarrowRimAndFacesTurnedDown)
{
    // A survey between 410 and 412 m on a 20 by 20 grid whose outline is held at 0: the one
    // row of rim triangles must not stretch the colours over 412 m.
    std::vector<std::array<std::array<double, 3>, 3>> triangles;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
        {
            // The height climbs from 410 at i = j = 0 to 412 at i = j = 19, where i + j is 38.
            const double z = 410.0 + 2.0 * (i + j) / 38.0;
            triangles.push_back(
                {{{double(i), double(j), z}, {i + 1.0, double(j), z}, {double(i), j + 1.0, z}}});
        }
    // The rim triangle faces up like the survey's, so its direction cannot be what excludes it: it
    // covers 10 square metres in plan against the survey's 400 triangles of 0.5, or 200.
    triangles.push_back({{{0, -1, 0}, {20, -1, 0}, {10, 0, 410}}});
    triangles.push_back({{{0, 0, -50}, {0, 1, -50}, {1, 0, -50}}}); // a bottom face
    const auto range = host::surface_height_range(triangles, 1e15);
    // One diagonal step of the grid is about 0.05 m, so 0.2 leaves room for a few outermost
    // triangles to be trimmed, while the rim's 0 or the bottom's -50 would miss by far.
    EXPECT_NEAR(range[0], 410.0, 0.2);
    EXPECT_NEAR(range[1], 412.0, 0.2);
    EXPECT_EQ(host::surface_height_range({}, 1e15), (std::array<double, 2>{0.0, 0.0}));
}

TEST(ModelObj, SharesAnElementsVerticesAndLeavesOutNonFiniteTriangles)
{
    const double nan = std::nan("");
    // A's first two triangles share two corners, the third has a coordinate that is no number, and
    // B repeats A's first triangle to show that vertices are not shared across elements.
    const std::vector<host::Model_triangle> model = {{"A", {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}}},
                                                     {"A", {{{0, 0, 0}, {1, 1, 0}, {0, 1, 0}}}},
                                                     {"A", {{{0, 0, 0}, {nan, 1, 0}, {0, 1, 0}}}},
                                                     {"B", {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}}}};
    const std::string obj = host::model_obj(json::object(), &model);
    std::istringstream in(obj);
    std::string line;
    std::vector<std::string> objects, faces;
    std::size_t vertices = 0;
    while (std::getline(in, line))
    {
        if (line.rfind("o ", 0) == 0)
            objects.push_back(line);
        // The space after the letter keeps other OBJ records that begin with v, such as vn and vt,
        // out of the count.
        if (line.rfind("v ", 0) == 0)
            ++vertices;
        if (line.rfind("f ", 0) == 0)
            faces.push_back(line);
    }
    EXPECT_EQ(objects.size(), 2u);
    // A has four distinct corners and B three of its own.
    EXPECT_EQ(vertices, 7u);
    // OBJ indices start at 1 and run on through the whole file, so B's face begins at 5 after A's
    // four vertices.
    EXPECT_EQ(faces, (std::vector<std::string>{"f 1 2 3", "f 1 3 4", "f 5 6 7"}));
    EXPECT_EQ(obj.find("nan"), std::string::npos);
}

} // namespace
