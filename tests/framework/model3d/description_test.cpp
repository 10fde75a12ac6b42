// The 3D description: loading an element's bodies (a failed load tried again starts afresh),
// openings placed into their walls, cuts by vertical planes into plan outlines with holes, the
// extent along a plane and the contact test, and the element's description read on first use.

#include "framework/model3d/3d_description.h"

#include "framework/database/slab.h"
#include "framework/geometry/box.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"
#include "framework/model3d/model3d_fixture.h"
#include "host/project_store.h"

#include <gtest/gtest.h>

namespace
{

using namespace Archi_frame;
using namespace model3d_test;

class Description3d : public Model3d_fixture
{
  protected:
    // EXPECT_TRUE is used because gtest's ASSERT macros cannot return from a function that yields
    // a value. A failed load is therefore reported, yet the description is still returned and the
    // caller carries on with it.
    Archi_3d_description loaded(const el::Element_record& element)
    {
        Archi_3d_description description;
        EXPECT_TRUE(description.load(element.header.index, element.header.type));
        return description;
    }
};

// The plane along x through y = 1 (its frame: x along the plane, z the height).
const Archi_plane along_x(Archi_point(0, 1, 0), Archi_point(10, 1, 0), 2);

// Bounds are compared on the first two axes alone. For a cut these are the plane's own frame: axis
// 0 runs along the plane and axis 1 is the height, so a world z turns up here as y.
void expect_box(const Archi_box& box, double x0, double y0, double x1, double y1)
{
    EXPECT_NEAR(box.get_min(0), x0, 1e-9);
    EXPECT_NEAR(box.get_min(1), y0, 1e-9);
    EXPECT_NEAR(box.get_max(0), x1, 1e-9);
    EXPECT_NEAR(box.get_max(1), y1, 1e-9);
}

TEST_F(Description3d, ABoxCutThroughItsMiddleIsOneShiftedRectangle)
{
    // The last two arguments are the top level and the thickness, so this slab fills z from 2 to
    // 3.
    const auto slab = place_slab(host(), {square(0, 0, 4, 2)}, 3.0, 1.0);
    const Archi_3d_description description = loaded(slab);
    ASSERT_EQ(description.get_bodies().size(), 1u);
    Archi_poly_collection cut;
    // The last argument shifts the outline along the plane: x from 0 to 4 becomes 10 to 14, while
    // the heights 2 and 3 stay as they are.
    ASSERT_TRUE(description.cut_by_plane(along_x, cut, 10.0));
    ASSERT_EQ(cut.size(), 1);
    EXPECT_EQ(cut.get_polygon(0)->vertex_count(0), 4);
    EXPECT_EQ(cut.get_polygon(0)->hole_count(), 0);
    expect_box(cut.get_polygon(0)->get_bounds(), 10, 2, 14, 3);
    EXPECT_TRUE(description.is_cut_by(along_x));
    // The description's own bodies did not move.
    EXPECT_EQ(description.get_bodies()[0].get_vertices()[0]->get_point().y, 0.0);
}

TEST_F(Description3d, APlaneThatMissesCutsNothingButStillHasTheExtent)
{
    const auto slab = place_slab(host(), {square(0, 0, 4, 2)}, 3.0, 1.0);
    const Archi_3d_description description = loaded(slab);
    // The slab ends at y = 2, so a plane at y = 5 passes clear of it.
    const Archi_plane away(Archi_point(0, 5, 0), Archi_point(10, 5, 0), 2);
    // The collection starts with one polygon, so the size checks below show that a miss neither
    // empties the caller's collection nor adds to it.
    Archi_poly_collection cut(Archi_polygon(Archi_box(Archi_point(0, 0, 0), Archi_point(1, 1, 0))));
    EXPECT_FALSE(description.cut_by_plane(away, cut, 0.0));
    EXPECT_EQ(cut.size(), 1);
    EXPECT_FALSE(description.cut_by_plane_nested(away, cut, 0.0));
    EXPECT_EQ(cut.size(), 1);
    EXPECT_FALSE(description.is_cut_by(away));
    Archi_box box;
    // The extent is the bodies projected onto the plane and needs no contact with it: x from 0 to
    // 4 shifted by 1 gives 1 to 5, and the heights are again 2 to 3.
    ASSERT_TRUE(description.cut_bounds(away, box, 1.0));
    expect_box(box, 1, 2, 5, 3);

    // With no bodies there is no vertex to measure, so the call must return false and leave the
    // caller's box as it was.
    Archi_3d_description empty;
    Archi_box untouched(Archi_point(7, 7, 7), Archi_point(8, 8, 8));
    EXPECT_FALSE(empty.cut_bounds(away, untouched, 0.0));
    EXPECT_EQ(untouched.get_min(0), 7.0);
}

TEST_F(Description3d, ACutAcrossAThroughHoleGivesTheOutlineWithItsHole)
{
    // A wall-like block 6 long and 6 high with a 2 by 2 opening through it, from y = 0 to 2.
    const auto element = pinned({upright_prism({square(0, 0, 6, 6), square(2, 2, 4, 4)}, 0, 2)});
    const Archi_3d_description description = loaded(element);
    Archi_poly_collection cut;
    // The plane y = 1 runs midway through the block's depth of 0 to 2 and meets both contours. The
    // inner loop has to end up as a hole of the outer one, not as a second polygon.
    ASSERT_TRUE(description.cut_by_plane(along_x, cut, 0.0));
    ASSERT_EQ(cut.size(), 1);
    const Archi_polygon& outline = *cut.get_polygon(0);
    expect_box(outline.get_bounds(), 0, 0, 6, 6);
    ASSERT_EQ(outline.hole_count(), 1);
    // Contour 0 of a polygon is its outline, so holes are numbered from 1.
    expect_box(outline.get_hole(1).get_bounds(), 2, 2, 4, 4);

    Archi_poly_collection nested;
    // A hole that comes from the same body must not be nested a second time: the result matches
    // the plain cut, with one polygon and one hole.
    ASSERT_TRUE(description.cut_by_plane_nested(along_x, nested, 0.0));
    ASSERT_EQ(nested.size(), 1);
    EXPECT_EQ(nested.get_polygon(0)->hole_count(), 1);
}

TEST_F(Description3d, TwoBodiesGiveTwoOutlinesInTheOrderOfTheirEdges)
{
    // The body further right is listed first, so the result shows that outlines keep the order of
    // the bodies and are not sorted by position.
    const auto element = pinned(
        {upright_prism({square(5, 0, 6, 1)}, 0, 2), upright_prism({square(0, 0, 2, 3)}, 0, 2)});
    const Archi_3d_description description = loaded(element);
    ASSERT_EQ(description.get_bodies().size(), 2u);
    Archi_poly_collection cut;
    ASSERT_TRUE(description.cut_by_plane(along_x, cut, 0.0));
    ASSERT_EQ(cut.size(), 2);
    expect_box(cut.get_polygon(0)->get_bounds(), 5, 0, 6, 1);
    expect_box(cut.get_polygon(1)->get_bounds(), 0, 0, 2, 3);
}

TEST_F(Description3d, AnOutlineAroundAnEarlierOneTakesItAsAHoleWhenNested)
{
    // A small block inside the opening of a larger one: the larger's outline comes second.
    const auto element = pinned({upright_prism({square(2.5, 2.5, 3.5, 3.5)}, 0, 2),
                                 upright_prism({square(0, 0, 6, 6), square(2, 2, 4, 4)}, 0, 2)});
    const Archi_3d_description description = loaded(element);
    Archi_poly_collection nested;
    // Containment is judged by the outer outline alone. The small block stands in the opening from
    // 2 to 4, yet it becomes a hole of the outline from 0 to 6, beside the opening.
    ASSERT_TRUE(description.cut_by_plane_nested(along_x, nested, 0.0));
    ASSERT_EQ(nested.size(), 1);
    const Archi_polygon& outline = *nested.get_polygon(0);
    expect_box(outline.get_bounds(), 0, 0, 6, 6);
    ASSERT_EQ(outline.hole_count(), 2);
    // The outline absorbed from the earlier body comes before the larger block's own opening in
    // the hole order.
    expect_box(outline.get_hole(1).get_bounds(), 2.5, 2.5, 3.5, 3.5);
    expect_box(outline.get_hole(2).get_bounds(), 2, 2, 4, 4);
}

TEST_F(Description3d, APlaneThroughVerticesUsesTheEdgesFromOneSideThere)
{
    // A diamond slab whose left and right corners lie in the plane y = 1.
    const auto slab = place_slab(host(), {{{1, 0}, {2, 1}, {1, 2}, {0, 1}}}, 1.0, 1.0);
    // At each corner in the plane two sloping edges meet, one from y below 1 and one from above.
    // Counting both would double the point; taking one side gives the four points (0,0), (2,0),
    // (2,1) and (0,1).
    const Archi_3d_description description = loaded(slab);
    Archi_poly_collection cut;
    ASSERT_TRUE(description.cut_by_plane(along_x, cut, 0.0));
    ASSERT_EQ(cut.size(), 1);
    EXPECT_EQ(cut.get_polygon(0)->vertex_count(0), 4);
    expect_box(cut.get_polygon(0)->get_bounds(), 0, 0, 2, 1);
}

TEST_F(Description3d, AWindowIsPlacedIntoItsWallOnItsStory)
{
    host::project_store(host()).set_stories({{0, 0.0, "Ground"}, {1, 3.0, "First"}}, 0);
    // A wall along +y from (2, 1) on story 1, its base 0.5 over the story.
    const auto wall = place_wall(host(), {2, 1}, {2, 11}, 0.5, 0.4, 1);
    // The opening is centred 4.0 along the wall, 1.2 wide and 1.5 high, with its sill 0.9 above
    // the wall's base.
    const auto window = place_opening(host(), 4, wall.header.guid, 4.0, 1.2, 1.5, 0.9);
    // The record of calls is cleared after the elements are placed, so the count below covers the
    // load alone.
    host().clear_calls();
    Archi_3d_description description;
    ASSERT_TRUE(description.load(window.header.index, 4));
    EXPECT_TRUE(description.is_loaded());
    // Two element reads are expected: the opening's own record, which names the wall, and then the
    // wall's.
    EXPECT_EQ(host().count_calls(platform::api::slot_host_element_get), 2u);
    // The box is seeded with a real vertex, because one started at the origin would stretch the
    // minimum down to zero.
    Archi_box extent(description.get_bodies()[0].get_vertices()[0]->get_point(),
                     description.get_bodies()[0].get_vertices()[0]->get_point());
    for (const auto& vertex : description.get_bodies()[0].get_vertices())
        extent.extend(vertex->get_point());
    // Across the wall, x is 2 plus or minus half the thickness of 0.4. Along it, y is 1 + 4.0 plus
    // or minus 0.6, giving 4.4 to 5.6. The sill is at 3.0 + 0.5 + 0.9 = 4.4 and the head 1.5
    // higher at 5.9.
    EXPECT_NEAR(extent.get_min(0), 1.8, 1e-9);
    EXPECT_NEAR(extent.get_max(0), 2.2, 1e-9);
    EXPECT_NEAR(extent.get_min(1), 4.4, 1e-9);
    EXPECT_NEAR(extent.get_max(1), 5.6, 1e-9);
    EXPECT_NEAR(extent.get_min(2), 4.4, 1e-9);
    EXPECT_NEAR(extent.get_max(2), 5.9, 1e-9);
}

TEST_F(Description3d, AWindowWhoseWallCannotBeReadStaysInItsOwnFrame)
{
    // No wall is placed in this test, so neither opening can be moved into one. The load must
    // still succeed, with the bodies left in the coordinates the host gave.
    const auto window =
        place_opening(host(), 4, platform::api::Host_guid{0x1234, 0x5678}, 4.0, 1.2, 1.5, 0.9);
    const auto door = place_opening(host(), 5, platform::api::Host_guid{}, 1.0, 1.0, 2.0, 0.0);
    for (const auto* opening : {&window, &door})
    {
        Archi_3d_description description;
        ASSERT_TRUE(description.load(opening->header.index, opening->header.type));
        EXPECT_TRUE(description.is_loaded());
        // A body keeps the host's index, which finds the source model again and allows a
        // comparison with the host's own bounds.
        const host::Model_body& model =
            *store().body(std::int32_t(description.get_bodies()[0].get_index()));
        for (const auto& vertex : description.get_bodies()[0].get_vertices())
        {
            const Archi_point p = vertex->get_point();
            EXPECT_GE(p.x, model.min[0] - 1e-6);
            EXPECT_LE(p.y, model.max[1] + 1e-6);
            EXPECT_GE(p.y, -1e-6); // still upright in its frame
        }
    }
}

TEST_F(Description3d, OtherTypesNeverReadElementRecords)
{
    const auto slab = place_slab(host(), {square(0, 0, 1, 1)}, 1.0, 1.0);
    host().clear_calls();
    // The result is dropped on purpose; the load is made for the calls it causes. A slab needs no
    // placing into a wall, so its element record is not read.
    loaded(slab);
    EXPECT_EQ(host().count_calls(platform::api::slot_host_element_get), 0u);
}

TEST_F(Description3d, ARefusedInformationOrBodyLeavesItUnloaded)
{
    const auto slab = place_slab(host(), {square(0, 0, 1, 1)}, 1.0, 1.0);
    store().refuse_info(slab.header.guid, refused_code, 1);
    Archi_3d_description description;
    EXPECT_FALSE(description.load(slab.header.index, 8));
    EXPECT_FALSE(description.is_loaded());
    EXPECT_TRUE(description.get_bodies().empty());
    // No element has index 99, so the information lookup itself fails.
    EXPECT_FALSE(description.load(99, 8));
}

TEST_F(Description3d, AFailedLoadTriedAgainStartsFromNoBodies)
{
    // A terrain of four bodies whose third is refused once.
    std::vector<host::Model_body> model;
    // The blocks are 2 wide and start 3 apart, at x = 0, 3, 6 and 9, so they never touch and each
    // gives an outline of its own.
    for (int k = 0; k < 4; ++k)
        model.push_back(upright_prism({square(3.0 * k, 0, 3.0 * k + 2, 2)}, 0, 2));
    const auto element = pinned(model);
    store().refuse_component(1, 3, refused_code, 1, element.header.guid);
    Archi_3d_description description;
    EXPECT_FALSE(description.load(element.header.index, element.header.type));
    EXPECT_FALSE(description.is_loaded());
    // The two bodies read before the refusal stay in the list although the load failed, so callers
    // must check is_loaded and not the number of bodies.
    EXPECT_EQ(description.get_bodies().size(), 2u);
    ASSERT_TRUE(description.load(element.header.index, element.header.type));
    // If the retry kept the leftovers there would be 2 + 4 = 6 bodies, and the cut below would
    // give doubled outlines.
    ASSERT_EQ(description.get_bodies().size(), 4u);
    Archi_poly_collection cut;
    ASSERT_TRUE(description.cut_by_plane(along_x, cut, 0.0));
    EXPECT_EQ(cut.size(), 4);

    // The element reads its description the same way on each use until a load completes.
    store().refuse_component(1, 3, refused_code, 1, element.header.guid);
    Archi_slab wrapper(element, nullptr, nullptr);
    // The first use meets the refusal and returns an unloaded description. The refusal is then
    // spent, so the next use loads all four bodies and later uses make no further host call.
    EXPECT_FALSE(wrapper.get_3d_description().is_loaded());
    EXPECT_EQ(wrapper.get_3d_description().get_bodies().size(), 4u);
    EXPECT_TRUE(wrapper.get_3d_description().is_loaded());
    host().clear_calls();
    wrapper.get_3d_description();
    EXPECT_EQ(host().count_calls(platform::api::slot_host_call_143), 0u);
    // A copy or an assignment reads its own.
    Archi_slab copy(wrapper);
    host().clear_calls();
    EXPECT_EQ(copy.get_3d_description().get_bodies().size(), 4u);
    EXPECT_EQ(host().count_calls(platform::api::slot_host_call_143), 1u);
}

TEST_F(Description3d, CopiesAndMovesApplyToEveryBody)
{
    const auto element = pinned(
        {upright_prism({square(0, 0, 1, 1)}, 0, 2), upright_prism({square(3, 0, 4, 1)}, 0, 2)});
    Archi_3d_description description = loaded(element);
    Archi_3d_description copy;
    copy = description;
    // Assigning a description to itself must not lose its bodies.
    copy = copy;
    EXPECT_TRUE(copy.is_loaded());
    copy += Archi_point(0, 5, 0);
    copy -= Archi_point(0, 1, 0);
    // A rotation by zero leaves the points in place, so the net move is 5 - 1 = 4 along y.
    copy *= Archi_matrix::rotation(0.0);
    EXPECT_EQ(copy.get_bodies()[1].get_vertices()[0]->get_point(),
              description.get_bodies()[1].get_vertices()[0]->get_point() + Archi_point(0, 4, 0));
    // The copy now spans y from 4 to 6 and misses the plane y = 1, while the source still spans 0
    // to 2. This would fail if the two shared vertices.
    EXPECT_FALSE(copy.is_cut_by(along_x));
    EXPECT_TRUE(description.is_cut_by(along_x));
}

TEST_F(Description3d, BodiesLeftByARefusedVertexAnswerEveryUseWithinTheirLists)
{
    const auto slab = place_slab(host(), {square(0, 0, 1, 1)}, 1.0, 1.0);
    m3::Info_record info;
    ASSERT_EQ(store().info(8, slab.header.index, &info), 0u);
    const host::Model_body& model = *store().body(info.first_body);
    // Refusing the second vertex leaves the edge with one vertex, and refusing the first leaves it
    // with none. Each refusal is used up by one load, so the two rounds do not disturb each other.
    for (const std::int32_t vertex : {model.edges[0].second, model.edges[0].first})
    {
        store().refuse_component(5, vertex, refused_code, 1);
        Archi_3d_description description;
        EXPECT_FALSE(description.load(slab.header.index, 8));
        // A body whose build breaks off midway is kept in the list, unlike one whose own record is
        // refused.
        ASSERT_EQ(description.get_bodies().size(), 1u);
        const Archi_plane through(Archi_point(0, 0, 0), Archi_point(1, 0, 0), 2);
        Archi_poly_collection cut;
        // An edge with fewer than two vertices cannot cross a plane, so the cuts and the contact
        // test must answer false without reading past its list.
        EXPECT_FALSE(description.cut_by_plane(through, cut, 0.0));
        EXPECT_FALSE(description.cut_by_plane_nested(through, cut, 0.0));
        EXPECT_FALSE(description.is_cut_by(through));
        Archi_box box;
        // One vertex read: it is the extent; none read: there is none.
        EXPECT_EQ(description.cut_bounds(through, box, 0.0), vertex == model.edges[0].second);
        const Archi_3d_description copy(description);
        EXPECT_EQ(copy.get_bodies()[0].get_edges().size(), 1u);
        const std::size_t before = host().report_lines().size();
        description.dump(0);
        // The dump writes one line fewer when the edge has no vertex to report.
        EXPECT_EQ(host().report_lines().size() - before, vertex == model.edges[0].second ? 5u : 4u);
    }
}

} // namespace
