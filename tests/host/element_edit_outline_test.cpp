// The element edit slot on polygon elements: outlines (with their arcs and heights), a mesh's
// level points and a zone's stamp move with the edit, and the change is journaled whole.

#include "host/element_services_store.h"
#include "host/element_store.h"
#include "host/project_store.h"
#include "host/scenario.h"
#include "host/scenario_edit.h"
#include "platform/api/fourcc.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;
using nlohmann::json;
using ojson = nlohmann::ordered_json;

// Edits polygon elements and compares every outline point with values worked out by hand. The
// first two tests describe a small site as a scenario document, play one edit step in a fresh host
// and read the elements back as the result lists them. The other two build records and memos byte
// by byte, for data that those results are not used to check: the filler entry, the undo and the
// plan direction. This square, 4 wide and 2 deep, is the outline shared by the slab and the zone,
// and the mesh repeats its corners.
const json square = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};

// Builds a document with one slab, one mesh and one zone, plus the given edit as its only step.
// Between them they carry an arc, a corner with its own height, a free level point, a level line
// and a hole.
json site(const json& edit)
{
    const json elements =
        json::array({{{"id", "s"},
                      {"type", "Slab"},
                      {"outline", {{"contour", square}, {"arcs", {{1, 0.5}}}}},
                      {"thickness", 0.3},
                      {"level", 1.0}},
                     {{"id", "m"},
                      {"type", "Mesh"},
                      {"outline", {{0, 0, 1.5}, {4, 0}, {4, 2}, {0, 2}}},
                      {"level", 0.0},
                      {"level_points", {{2, 1, 3.0}}},
                      {"level_lines", {{{1, 1, 1.0}, {3, 1, 1.2}}}}},
                     {{"id", "z"},
                      {"type", "Zone"},
                      {"name", "Plot"},
                      {"outline", {{"contour", square}, {"holes", {{{1, 1}, {2, 1}, {2, 1.5}}}}}},
                      {"base", 0.0},
                      {"height", 3.0}}});
    return {{"project",
             {{"stories", json::array({{{"index", 0}}})},
              {"attributes", {{"layers", {"Site"}}}},
              {"elements", elements}}},
            {"steps", json::array({{{"edit", edit}}})}};
}

// The project after the scenario's one edit step, as the result lists it, by id.
std::map<std::string, ojson> after(const json& edit)
{
    host::Scenario scenario;
    std::string error;
    EXPECT_TRUE(host::read_scenario(site(edit), ".", scenario, error)) << error;
    host::Host host;
    // Stories and attributes go in before the elements, since the elements are set up from the
    // host and their own list alone and must find the rest of the project there.
    host::project_store(host).set_stories(scenario.project.stories, 0);
    host::set_up_attributes(host::project_store(host), scenario.project.attributes);
    host::set_up_elements(host, scenario.project.elements);
    ojson out;
    // Only the answer of the step matters here. The step's own report is dropped, and the elements
    // are read from the project afterwards.
    EXPECT_EQ(host::play_edit_step(host, scenario.steps[0], out), 0u);
    std::map<std::string, ojson> elements;
    for (const ojson& element : host::elements_result(host))
        elements[element["id"].get<std::string>()] = element;
    return elements;
}

// Compares just the coordinates that the wanted point lists: {14, 5} checks x and y and ignores a
// height, while {10, 5, 1.5} checks the height too. The count is asserted first, as the loop
// indexes by the wanted list; a failed count leaves this helper but not the calling test.
void expect_points(const ojson& points, const std::vector<std::vector<double>>& wanted,
                   const std::string& what)
{
    ASSERT_EQ(points.size(), wanted.size()) << what;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        for (std::size_t k = 0; k < wanted[i].size(); ++k)
            EXPECT_NEAR(points[i][k].get<double>(), wanted[i][k], 1e-9)
                << what << " point " << i << " coordinate " << k;
}

TEST(EditOutlines, ADragMovesOutlinesHolesAndLevelPointsButNotTheirHeights)
{
    // The move is end minus begin, (10, 5, 0.5). Plan points take the first two numbers, so the
    // corner (4, 2) becomes (14, 7). The last number goes to the element's level or base, so the
    // slab rises from 1.0 to 1.5.
    auto e = after({{"elements", {"s", "m", "z"}},
                    {"operation", "DRAG"},
                    {"begin", {0, 0, 0}},
                    {"end", {10, 5, 0.5}}});
    expect_points(e["s"]["outline"][0]["points"], {{10, 5}, {14, 5}, {14, 7}, {10, 7}}, "slab");
    EXPECT_DOUBLE_EQ(e["s"]["level"].get<double>(), 1.5);
    EXPECT_DOUBLE_EQ(e["s"]["outline"][0]["arcs"][0][1].get<double>(), 0.5);
    // The corner's own height stays 1.5 although the mesh rises by 0.5; the rise shows in the
    // mesh's level, checked below. The same holds for the level point and the level line.
    expect_points(e["m"]["outline"][0]["points"], {{10, 5, 1.5}, {14, 5}, {14, 7}, {10, 7}},
                  "mesh outline with its height");
    expect_points(e["m"]["level_points"], {{12, 6, 3.0}}, "free level point");
    expect_points(e["m"]["level_lines"][0], {{11, 6, 1.0}, {13, 6, 1.2}}, "level line");
    EXPECT_DOUBLE_EQ(e["m"]["level"].get<double>(), 0.5);
    // Contour 0 is the outer outline, so the first hole is at index 1; its corner (1, 1) moves to
    // (11, 6).
    expect_points(e["z"]["outline"][1]["points"], {{11, 6}, {12, 6}, {12, 6.5}}, "zone hole");
    EXPECT_DOUBLE_EQ(e["z"]["base"].get<double>(), 0.5);
}

TEST(EditOutlines, RotatingMirroringAndResizingMapEveryOutlinePoint)
{
    struct Case
    {
        json edit;
        std::vector<std::vector<double>> slab;
        std::vector<double> level_point;
        double arc;
    };
    // Traced for the corner (4, 2): the quarter turn from (1, 0) to (0, 1) gives (-2, 4), the
    // mirror in the y axis gives (-4, 2), and the resize, which stretches a length of 1 to 2,
    // gives (8, 4). Raising the elements leaves the plan as it was. The level point (2, 1) follows
    // the same rules.
    const Case cases[] = {
        {{{"operation", "ROTZ"}, {"origin", {0, 0}}, {"begin", {1, 0, 0}}, {"end", {0, 1, 0}}},
         {{0, 0}, {0, 4}, {-2, 4}, {-2, 0}},
         {-1, 2},
         0.5},
        {{{"operation", "MIRR"}, {"begin", {0, 0, 0}}, {"end", {0, 1, 0}}},
         {{0, 0}, {-4, 0}, {-4, 2}, {0, 2}},
         {-2, 1},
         -0.5},
        {{{"operation", "RSIZ"}, {"begin", {0, 0, 0}}, {"end", {1, 0, 0}}, {"third", {2, 0}}},
         {{0, 0}, {8, 0}, {8, 4}, {0, 4}},
         {4, 2},
         0.5},
        {{{"operation", "ELEV"}, {"end", {0, 0, 2}}},
         {{0, 0}, {4, 0}, {4, 2}, {0, 2}},
         {2, 1},
         0.5},
    };
    for (const Case& c : cases)
    {
        // The cases are constant, so the elements to edit are added to a copy.
        json edit = c.edit;
        edit["elements"] = {"s", "m"};
        auto e = after(edit);
        const std::string what = c.edit["operation"].get<std::string>();
        expect_points(e["s"]["outline"][0]["points"], c.slab, what + " slab");
        expect_points(e["m"]["level_points"], {c.level_point}, what + " level point");
        // The sign flips for the mirror alone. The resize doubles the sides but keeps 0.5, so the
        // value does not scale with length.
        EXPECT_DOUBLE_EQ(e["s"]["outline"][0]["arcs"][0][1].get<double>(), c.arc)
            << what << ": a mirror turns an arc the other way";
    }
}

TEST(EditOutlines, AHatchOutlineMovesAndTheEditCanBeUndone)
{
    host::Host host;
    host::Element_store& store = host::element_store(host);
    el::Element_record record;
    record.header.type = 18;
    record.header.layer = 1;
    record.header.has_memo = 1;
    el::Polygon_counts counts;
    // Three corners and the closing point. The array below has five entries, because entry 0 is a
    // filler that the count leaves out.
    counts.points = 4;
    counts.contours = 1;
    // The hatch record is filled through its bytes: its polygon counts start at byte 320.
    std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + 320, &counts, sizeof counts);
    el::Memo_record memo;
    const el::Coord_2d points[] = {{0, 0}, {0, 0}, {1, 0}, {0, 1}, {0, 0}};
    memo.coordinates = BMAllocateHandle(sizeof points, 2, 0);
    std::memcpy(*memo.coordinates, points, sizeof points);
    const std::int32_t ends[] = {0, 4};
    memo.contour_ends = BMAllocateHandle(sizeof ends, 2, 0);
    std::memcpy(*memo.contour_ends, ends, sizeof ends);
    ASSERT_EQ(store.create(record, &memo), 0u);
    // The store has taken its own copy by now, so the test can free its handles and still read the
    // coordinates from the store.
    host::dispose_memo_record(memo);

    // The edit must run between opening and closing a step, or the undo further down would have no
    // step to roll back.
    ASSERT_EQ(host.open_undo_step(0, "Drag"), 0u);
    api::Element_edit_record edit;
    edit.operation = api::fourcc("DRAG");
    edit.end_x = 2;
    edit.end_y = -1;
    ASSERT_EQ(host::edit_elements(host, {record.header.guid}, edit), 0u);
    ASSERT_EQ(host.close_undo_step(0), 0u);
    // Looks the element up anew for each call and copies the points out, so the points taken
    // before the undo are not changed by it.
    auto coordinates = [&]
    {
        const std::string& bytes = *store.find(record.header.guid)->memo.fields[0];
        std::vector<el::Coord_2d> out(bytes.size() / sizeof(el::Coord_2d));
        std::memcpy(out.data(), bytes.data(), bytes.size());
        return out;
    };
    const auto moved = coordinates();
    ASSERT_EQ(moved.size(), 5u);
    EXPECT_EQ(moved[0].x, 0.0) << "entry 0 is not a point and stays";
    // Entry 3 is the corner (0, 1); the drag by (2, -1) takes it to (2, 0).
    EXPECT_EQ(moved[3].x, 2.0);
    EXPECT_EQ(moved[3].y, 0.0);
    ASSERT_TRUE(store.undo_last());
    EXPECT_EQ(coordinates()[3].y, 1.0) << "the memo goes back with the undo";
}

// Slabs and hatches keep a plan direction as (a, b) with the direction (-b, a); it turns with a
// rotation and reflects in a mirror, and a drag leaves it.
TEST(EditOutlines, ADirectionVectorTurnsAndReflectsWithItsElement)
{
    // Where the two element types keep the same data: the byte offsets of the polygon counts and
    // of the direction pair within the record.
    struct Kind
    {
        std::uint32_t type;
        std::size_t counts_at, direction_at;
    };
    struct Case
    {
        const char* operation;
        std::uint32_t code;
        double a, b;
    };
    const Kind kinds[] = {{8, 208, 264}, {18, 320, 400}};
    // The start pair (0, -1) stands for the direction (1, 0). A quarter turn makes that (0, 1),
    // stored as (1, 0). The mirror in the y axis makes it (-1, 0), stored as (0, 1). A drag
    // changes nothing.
    const Case cases[] = {{"DRAG", api::fourcc("DRAG"), 0, -1},
                          {"ROTZ", api::fourcc("ROTZ"), 1, 0},
                          {"MIRR", api::fourcc("MIRR"), 0, 1}};
    for (const Kind& kind : kinds)
        for (const Case& c : cases)
        {
            // A new host for each combination, so that no edit starts from a direction that an
            // earlier one has turned.
            host::Host host;
            host::Element_store& store = host::element_store(host);
            el::Element_record record;
            record.header.type = kind.type;
            record.header.layer = 1;
            record.header.has_memo = 1;
            auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
            el::Polygon_counts counts;
            counts.points = 4;
            counts.contours = 1;
            std::memcpy(bytes + kind.counts_at, &counts, sizeof counts);
            const double along_x[] = {0.0, -1.0}; // the direction (1, 0)
            std::memcpy(bytes + kind.direction_at, along_x, sizeof along_x);
            el::Memo_record memo;
            const el::Coord_2d points[] = {{0, 0}, {0, 0}, {1, 0}, {0, 1}, {0, 0}};
            memo.coordinates = BMAllocateHandle(sizeof points, 2, 0);
            std::memcpy(*memo.coordinates, points, sizeof points);
            const std::int32_t ends[] = {0, 4};
            memo.contour_ends = BMAllocateHandle(sizeof ends, 2, 0);
            std::memcpy(*memo.contour_ends, ends, sizeof ends);
            ASSERT_EQ(store.create(record, &memo), 0u);
            host::dispose_memo_record(memo);

            api::Element_edit_record edit;
            edit.operation = c.code;
            // The three lines together give a drag from (0, 0) to (2, -1), a turn from (1, 0) to
            // (0, 1), and a mirror line from (0, 0) to (0, 1).
            edit.begin_x = std::string(c.operation) == "ROTZ" ? 1 : 0; // ROTZ: (1,0) to (0,1)
            edit.end_x = std::string(c.operation) == "DRAG" ? 2 : 0;
            edit.end_y = std::string(c.operation) == "DRAG" ? -1 : 1;
            ASSERT_EQ(host.open_undo_step(0, "Edit"), 0u);
            ASSERT_EQ(host::edit_elements(host, {record.header.guid}, edit), 0u);
            ASSERT_EQ(host.close_undo_step(0), 0u);
            double after[2];
            std::memcpy(
                after,
                reinterpret_cast<const std::uint8_t*>(&store.find(record.header.guid)->record) +
                    kind.direction_at,
                sizeof after);
            // A turn computed with sines and cosines can miss zero by a rounding error, hence the
            // tolerance.
            EXPECT_NEAR(after[0], c.a, 1e-12) << "type " << kind.type << " " << c.operation;
            EXPECT_NEAR(after[1], c.b, 1e-12) << "type " << kind.type << " " << c.operation;
        }
}

} // namespace
