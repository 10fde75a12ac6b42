// The host's own Copy: a placed drawing goes with its boundary polygon, both moved, so that the
// add-on reads the same part of the drawing's source from the copy; a polygonal wall's polygon
// moves with its reference line; other elements are refused and nothing is made.

#include "host/element_copy.h"

#include "framework/elements/outline_fixture.h"
#include "framework/elements/placed_drawing.h"
#include "host/drawing_links.h"
#include "host/record_bytes.h"
#include "host/scenario.h"
#include "host/wall_outline.h"
#include "platform/api/placed_drawing_records.h"
#include "platform/api/result_codes.h"
#include "platform/api/wall_record.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#ifndef LANDOVAR_MODULE_PATH
#error "the module's path comes from the build"
#endif
#ifndef LANDOVAR_SOURCE_DIR
#error "the source folder comes from the build"
#endif

namespace
{

using namespace Archi_frame;
namespace api = platform::api;

// Copies elements by an offset and checks that the position fields in the record and the polygon
// in the memo move together. The first tests call the host's copy directly and read the result
// from the element store, once also through the add-on's drawing class. The later ones go through
// scenario documents: bad copy steps must fail while the document is read, and the example file
// runs with the real module. Offsets and coordinates are mostly values whose sums are exact in a
// double, so those are compared for equality.
class ElementCopy : public Outline_fixture
{
  protected:
    // The coordinates lie in the memo's field 0 as raw bytes. The result of the lookup is
    // dereferenced unchecked, so the GUID must belong to a live element.
    std::vector<api::Coord_2d> coordinates_of(const api::Host_guid& guid)
    {
        return host::items_of<api::Coord_2d>(store().find(guid)->memo.fields[0]);
    }
};

TEST_F(ElementCopy, APlacedDrawingIsCopiedWithItsBoundaryAndShowsTheSameSource)
{
    host::Drawing_fixture fixture;
    fixture.name = "Site Plan";
    fixture.boundary = {{40.0, 0.0}, {60.0, 0.0}, {60.0, 12.0}, {44.0, 15.0}};
    fixture.origin_x = 40.0;
    fixture.origin_y = 0.0;
    fixture.angle = 0.3;
    fixture.scale_2 = 0.5;
    const api::Element_header original = host::place_drawing(host(), fixture);
    ASSERT_NE(original.index, 0);
    // Taken after the drawing is placed, so the copy alone accounts for the difference. One more
    // element is expected, not two: the boundary travels in the drawing's own memo.
    const std::size_t before = live_count();

    api::Host_guid made;
    ASSERT_EQ(host::copy_element(host(), original.guid, 30.0, -5.0, made), api::err_ok);
    ASSERT_FALSE(made.is_null());
    EXPECT_EQ(live_count(), before + 1);
    const el::Element_record copy = stored(made);
    // The offset (30, -5) is added to the origin (40, 0), which gives (70, -5). The angle is not
    // touched by a move.
    EXPECT_EQ(get<double>(copy, 856), 70.0);
    EXPECT_EQ(get<double>(copy, 864), -5.0);
    EXPECT_EQ(get<double>(copy, 632), 0.3);
    // The four corners given above are stored as five points, because the contour repeats its
    // first point to close.
    EXPECT_EQ(get<el::Polygon_counts>(copy, 792).points, 5);
    const std::vector<api::Coord_2d> moved = coordinates_of(made);
    const std::vector<api::Coord_2d> kept = coordinates_of(original.guid);
    ASSERT_EQ(moved.size(), kept.size());
    // Entry 0 of the coordinates is a filler and not a corner, so the comparison starts at 1.
    for (std::size_t k = 1; k < kept.size(); ++k)
    {
        EXPECT_EQ(moved[k].x, kept[k].x + 30.0) << k;
        EXPECT_EQ(moved[k].y, kept[k].y - 5.0) << k;
    }
    // Guards against a copy that moves the source's own memo; without it the loop above could not
    // tell which of the two had been shifted wrongly.
    EXPECT_EQ(kept[1].x, 40.0) << "the original stays where it was";

    // The add-on sees the copy's boundary, and in its source's coordinates the same polygon.
    std::unique_ptr<Archi_placed_drawing> first = placed<Archi_placed_drawing>(original.guid);
    std::unique_ptr<Archi_placed_drawing> second = placed<Archi_placed_drawing>(made);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->get_name_text(), "Site Plan");
    // Source coordinates are relative to the drawing's origin, angle and scale. Boundary and
    // origin have both moved by the same offset, so it cancels out and the two polygons must
    // agree. If only one had moved, the copy would show another part of the source.
    const Archi_polygon a = first->get_source_polygon();
    const Archi_polygon b = second->get_source_polygon();
    // The add-on's polygon counts four corners here, without the closing point that makes the
    // record say five.
    ASSERT_EQ(b.vertex_count(0), 4);
    ASSERT_EQ(a.vertex_count(0), b.vertex_count(0));
    for (std::int32_t k = 0; k < a.vertex_count(0); ++k)
    {
        // The way back through angle and scale starts from different absolute coordinates for the
        // two drawings, so rounding may differ and a small tolerance is needed.
        EXPECT_NEAR(a.get_vertex(k).get_x(), b.get_vertex(k).get_x(), 1e-9) << k;
        EXPECT_NEAR(a.get_vertex(k).get_y(), b.get_vertex(k).get_y(), 1e-9) << k;
    }
}

TEST_F(ElementCopy, APolygonalWallsPolygonMovesWithItsReferenceLine)
{
    el::Wall_record wall;
    wall.header.type = 1;
    wall.header.layer = 1;
    wall.header.has_memo = 1;
    wall.kind = 2;
    wall.height = 3.0;
    wall.begin_x = 0.0;
    wall.end_x = 4.0;
    // Entry 0 is the filler, entries 1 to 4 are the corners and entry 5 repeats the first corner.
    // The contour ends below follow the same pattern: a leading 0, then 5 as the last entry of the
    // only contour.
    const std::vector<api::Coord_2d> points = {
        {0.0, 0.0}, {0.0, 0.0}, {4.0, 0.0}, {4.0, 0.5}, {0.0, 0.3}, {0.0, 0.0}};
    const std::vector<std::int32_t> ends = {0, 5};
    host::Stored_memo memo;
    memo.fields[0] = std::string(reinterpret_cast<const char*>(points.data()),
                                 points.size() * sizeof(api::Coord_2d));
    memo.fields[1] =
        std::string(reinterpret_cast<const char*>(ends.data()), ends.size() * sizeof(std::int32_t));
    // Counts the four corners and the closing point but not entry 0, so the coordinate array is
    // one longer than this number.
    wall.outline_points = 5;
    wall.outline_contours = 1;
    el::Element_record record;
    host::put_wall(record, wall);
    el::Memo_record sent;
    // The handles made here belong to the test and are disposed of after the create; the store
    // keeps its own copy, which the checks below still read.
    ASSERT_TRUE(memo.to(sent));
    ASSERT_EQ(store().create(record, &sent), api::err_ok);
    host::dispose_memo_record(sent);

    api::Host_guid made;
    ASSERT_EQ(host::copy_element(host(), record.header.guid, 1.0, 2.0, made), api::err_ok);
    const el::Wall_record copy = host::wall_of(stored(made));
    EXPECT_EQ(copy.kind, 2u);
    // The reference line from (0, 0) to (4, 0) moves by (1, 2) and now runs from (1, 2) to (5, 2).
    EXPECT_EQ(copy.begin_y, 2.0);
    EXPECT_EQ(copy.end_x, 5.0);
    const std::vector<api::Coord_2d> moved = coordinates_of(made);
    ASSERT_EQ(moved.size(), points.size());
    // Entry 3 is the corner (4, 0.5), which becomes (5, 2.5).
    EXPECT_EQ(moved[3].x, 5.0);
    EXPECT_EQ(moved[3].y, 2.5);
}

TEST_F(ElementCopy, ElementsTheCopyDoesNotTakeAreRefusedAndNothingIsMade)
{
    const api::Element_header slab = place(8);
    const std::size_t before = live_count();
    // Shared by both refused calls and checked once after them: a refusal must leave it null.
    api::Host_guid made;
    EXPECT_EQ(host::copy_element(host(), slab.guid, 1.0, 0.0, made), api::err_bad_argument);
    EXPECT_EQ(host::copy_element(host(), api::Host_guid{5, 5}, 1.0, 0.0, made),
              api::err_bad_argument);
    EXPECT_TRUE(made.is_null());
    EXPECT_EQ(live_count(), before);
}

TEST(ScenarioCopy, CopyStepsAreRefusedWithTheirPlace)
{
    using nlohmann::json;
    // One drawing and one wall are enough to name an element of the wrong type under either key.
    const json elements = json::array(
        {{{"id", "plan"},
          {"type", "PlacedDrawing"},
          {"outline", json::array({{0, 0}, {1, 0}, {1, 1}})}},
         {{"id", "w"}, {"type", "Wall"}, {"begin", {0, 0}}, {"end", {1, 0}}}});
    struct Case
    {
        json copy;
        const char* expected;
    };
    // In order: a wall given as the drawing, a drawing given as the wall, both keys at once,
    // neither key, and an offset whose second entry is text. The last one must be reported at
    // index 1, not just at the whole offset.
    const Case cases[] = {
        {{{"drawing", "w"}, {"by", {1, 0}}}, "step 1.copy.drawing: the project has no drawing \"w\""},
        {{{"wall", "plan"}, {"by", {1, 0}}}, "step 1.copy.wall: the project has no wall \"plan\""},
        {{{"wall", "w"}, {"drawing", "plan"}, {"by", {1, 0}}}, "needs the \"wall\" or the"},
        {{{"by", {1, 0}}}, "needs the \"wall\" or the \"drawing\""},
        {{{"drawing", "plan"}, {"by", {1, "x"}}}, "step 1.copy.by[1]"},
    };
    for (const Case& c : cases)
    {
        const json document = {{"project", {{"elements", elements}}},
                               {"steps", json::array({{{"copy", c.copy}}})}};
        host::Scenario scenario;
        std::string error;
        EXPECT_FALSE(host::read_scenario(document, ".", scenario, error)) << c.copy.dump();
        // Only a part of the message is compared, so the two cases about the choice of key leave
        // out the path of the step.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // A drawing's keys are checked as every element's are.
    const json bad = {
        {"project",
         {{"elements", json::array({{{"id", "plan"}, {"type", "PlacedDrawing"}, {"scale", {1}}}})}}},
        {"steps", json::array()}};
    host::Scenario scenario;
    std::string error;
    EXPECT_FALSE(host::read_scenario(bad, ".", scenario, error));
    EXPECT_NE(error.find("project.elements[0].scale: must be two numbers"), std::string::npos)
        << error;
}

// The placed-drawings example through the real module: the copy in the step "Copy" with its
// boundary moved by the offset.
TEST(ScenarioCopy, TheExampleCopiesTheDrawingWithItsBoundary)
{
    using json = nlohmann::ordered_json;
    const std::filesystem::path path =
        std::filesystem::path(LANDOVAR_SOURCE_DIR) / "examples" / "placed-drawings.json";
    host::Scenario scenario;
    std::string error;
    ASSERT_TRUE(host::read_scenario_file(path.string(), scenario, error)) << error;
    json result;
    ASSERT_TRUE(host::run_scenario(scenario, LANDOVAR_MODULE_PATH, result, error)) << error;
    // The report holds the outcome of the step, while the state of the project after the run is
    // listed separately below it.
    const json& step = result["steps"][0];
    EXPECT_EQ(step["answer"], 0);
    EXPECT_EQ(step["undo_steps"], json::array({"Copy"}));
    ASSERT_EQ(step["elements"]["created"].size(), 1u);
    const json& elements = result["project"]["elements"];
    // The original comes first and its copy after it; the indices below rely on that order.
    ASSERT_EQ(elements.size(), 2u);
    const json& original = elements[0];
    const json& copy = elements[1];
    EXPECT_EQ(copy["id"], "site-plan-copy");
    // The step moves by 30 in x only, so the origin's y stays 0.
    EXPECT_EQ(copy["origin"], json::array({70.0, 0.0}));
    EXPECT_EQ(copy["scale"], original["scale"]);
    const json& from = original["outline"][0]["points"];
    const json& to = copy["outline"][0]["points"];
    ASSERT_EQ(from.size(), 5u);
    ASSERT_EQ(to.size(), from.size());
    // The result lists real points from index 0 on, without the filler entry that the stored
    // coordinates have, so this loop starts at 0.
    for (std::size_t k = 0; k < from.size(); ++k)
    {
        EXPECT_EQ(to[k][0].get<double>(), from[k][0].get<double>() + 30.0) << k;
        EXPECT_EQ(to[k][1], from[k][1]) << k;
    }
}

} // namespace
