// Trapezoid and polygon walls through the stand-in: new ones built field by field, written, read
// back by the plan cursor's factory, changed and deleted; their depth, box, outline and model;
// the polygon wall's one memo unit of gables and polygon.

#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"
#include "framework/model3d/3d_description.h"

#include "wall_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

namespace api = platform::api;
using Archi_frame::Archi_box;
using Archi_frame::Archi_element;
using Archi_frame::Archi_point;
using Archi_frame::Archi_poly_collection;
using Archi_frame::Archi_polygon;
using Archi_frame::Archi_polygon_wall;
using Archi_frame::Archi_trapezoid_wall;

// The helpers build a wall in memory; a test then creates it in the project and can read it back
// as a second object, so that its checks see what went through the stored record and memo and not
// just what the setters wrote.
class WallKinds : public Wall_fixture
{
  protected:
    // A trapezoid wall from (0, 0) to (4, 0), 0.4 thick at its begin and 0.2 at its end.
    std::unique_ptr<Archi_trapezoid_wall> trapezoid()
    {
        // The constructor fetches no defaults and leaves the kind at 0, so the kind has to be set
        // here along with the measures before create.
        auto wall = std::make_unique<Archi_trapezoid_wall>();
        wall->set_kind(1);
        wall->set_begin(Archi_point(0, 0, 0));
        wall->set_end(Archi_point(4, 0, 0));
        wall->set_height(3.0);
        wall->set_thickness(0.4);
        wall->set_end_thickness(0.2);
        // With these offsets the wall's band runs from y = 0 to 0.4 at the begin and from y = -0.1
        // to 0.1 at the end, which gives different extremes at the two ends for the box check.
        wall->set_offset(0.0);
        wall->set_end_offset(0.1);
        wall->set_layer(1);
        return wall;
    }
    // Adds the four corners anticlockwise when x0 < x1 and y0 < y1, so the area comes out positive
    // and tests can compare it without fabs. The first corner is not repeated at the end.
    static Archi_polygon rectangle(double x0, double y0, double x1, double y1)
    {
        Archi_polygon polygon;
        for (const Archi_point& p : {Archi_point(x0, y0, 0), Archi_point(x1, y0, 0),
                                     Archi_point(x1, y1, 0), Archi_point(x0, y1, 0)})
            polygon.add_vertex(p, -1, true);
        return polygon;
    }
    std::unique_ptr<Archi_polygon_wall> polygon_wall()
    {
        // The wall is returned without a polygon, and the host refuses it in that state; a test
        // calls set_polygon before create. The reference line is 2 long, which differs from the
        // width of the polygon some tests give it.
        auto wall = std::make_unique<Archi_polygon_wall>();
        wall->set_kind(2);
        wall->set_begin(Archi_point(0, 0, 0));
        wall->set_end(Archi_point(2, 0, 0));
        wall->set_height(3.0);
        wall->set_layer(1);
        return wall;
    }
    // The project's memo of the wall keeps its polygon and gets `count` gables.
    void add_gables(const api::Host_guid& guid, int count)
    {
        // The ASSERT macros return from this helper only, so the calling test goes on after a
        // failure here.
        const host::Stored_element* element = store().find(guid);
        ASSERT_NE(element, nullptr);
        platform::api::element::Memo_record memo;
        ASSERT_TRUE(element->memo.to(memo));
        // The memo was filled from the stored one and may already own a gables handle; it is freed
        // before the pointer is overwritten, or it would leak.
        BMKillHandle(&memo.gables);
        // One gable takes 88 bytes, so two gables make a handle of 176 bytes. Only the size is set
        // here, as the tests using this helper count gables and do not look at their contents.
        memo.gables = BMAllocateHandle(static_cast<GSSize>(count * 88), 2, 0);
        platform::api::element::Element_mask mask;
        EXPECT_EQ(store().change(element->record.header, element->record, &memo, mask), 0u);
        host::dispose_memo_record(memo);
    }
    template <class Wall> std::unique_ptr<Wall> read_back(const api::Host_guid& guid)
    {
        // The cast is tested before ownership moves: on a wrong class the unique_ptr still owns
        // the element and destroys it, and the caller gets null. Only after a successful cast is
        // the element released and taken over under its own type.
        std::unique_ptr<Archi_element> element = plan()->element_by_guid(guid, 1);
        auto* wall = dynamic_cast<Wall*>(element.get());
        if (wall == nullptr)
            return nullptr;
        element.release();
        return std::unique_ptr<Wall>(wall);
    }
};

TEST_F(WallKinds, TheTypeOnlyConstructorsFetchNoDefaults)
{
    // The count is taken before both constructors and compared after them, so calls made earlier
    // by the fixture do not matter.
    const std::size_t before = host().count_calls(api::slot_host_element_read_defaults);
    Archi_trapezoid_wall trapezoid;
    Archi_polygon_wall polygon;
    EXPECT_EQ(host().count_calls(api::slot_host_element_read_defaults), before);
    EXPECT_EQ(trapezoid.get_type(), 1u);
    EXPECT_EQ(polygon.get_record().header.type, 1u);
    EXPECT_EQ(polygon.get_kind(), 0u) << "the kind is not set";
    EXPECT_DOUBLE_EQ(trapezoid.get_thickness(), 0.0);
}

TEST_F(WallKinds, ATrapezoidWallRoundTripsWithItsEndThicknessAndOffset)
{
    // Two objects stand for one stored wall here: the one that created it and the one read back.
    // Each holds its own record, so a change stored through one reaches the other only when that
    // one is read again.
    auto made = trapezoid();
    ASSERT_TRUE(made->create(plan()));
    auto wall = read_back<Archi_trapezoid_wall>(made->get_guid());
    ASSERT_NE(wall, nullptr);
    double depth = 0.0;
    ASSERT_TRUE(wall->get_depth(depth));
    EXPECT_DOUBLE_EQ(depth, 0.2) << "the thickness at the end";
    EXPECT_DOUBLE_EQ(wall->get_end_offset(), 0.1);

    // Code 0: the band from -offset to thickness - offset along the left normal.
    Archi_box box;
    ASSERT_TRUE(wall->get_box(box));
    EXPECT_NEAR(box.get_min(1), -0.1, 1e-12) << "the end corner at the end offset";
    EXPECT_NEAR(box.get_max(1), 0.4, 1e-12);
    std::unique_ptr<Archi_polygon> outline = wall->get_plan_polygon();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->vertex_count(0), 4);
    // The area is the mean thickness times the length, 0.3 * 4 = 1.2. The sign depends on the
    // outline's direction, which is not under test, hence fabs.
    EXPECT_NEAR(std::fabs(outline->area(0)), 4.0 * (0.4 + 0.2) / 2.0, 1e-9);
    EXPECT_EQ(wall->get_3d_description().get_bodies().size(), 1u);

    wall->set_end_thickness(0.3);
    ASSERT_TRUE(wall->store());
    // Without this read the first object would still answer the old end thickness of 0.2.
    ASSERT_TRUE(made->read());
    ASSERT_TRUE(made->get_depth(depth));
    EXPECT_DOUBLE_EQ(depth, 0.3);
    ASSERT_TRUE(made->remove());
    EXPECT_EQ(walls_in_project(), 0u);
}

TEST_F(WallKinds, ANewPolygonWallIsStorableOnlyOnceItHasAPolygon)
{
    auto wall = polygon_wall();
    EXPECT_FALSE(wall->create(plan()));
    EXPECT_EQ(walls_in_project(), 0u);
    // The same object is used again after the refused create; adding the polygon is all it lacked.
    wall->set_polygon(rectangle(0, 0, 2, 1));
    ASSERT_TRUE(wall->create(plan()));
    EXPECT_EQ(walls_in_project(), 1u);
    // Four corners and the repeated first one make five.
    EXPECT_EQ(store().find(wall->get_guid())->record.data[280 - 104], 5)
        << "points with the closing one";
}

TEST_F(WallKinds, APolygonWallReadBackAnswersFromItsPolygon)
{
    auto made = polygon_wall();
    // The numbers keep the sources apart: the polygon is 3 by 1 with its centre at (2.5, 2.5),
    // while the reference line is 2 long with its middle at (1, 0).
    made->set_polygon(rectangle(1, 2, 4, 3));
    ASSERT_TRUE(made->create(plan()));
    add_gables(made->get_guid(), 2);
    auto wall = read_back<Archi_polygon_wall>(made->get_guid());
    ASSERT_NE(wall, nullptr);
    EXPECT_FALSE(wall->is_loaded());
    double width = 0.0;
    double depth = 0.0;
    // Asking for the width loads the memo, as the wall was unloaded until here. The gables check
    // further down relies on this, since it makes no load call of its own.
    ASSERT_TRUE(wall->get_width(width));
    ASSERT_TRUE(wall->get_depth(depth));
    EXPECT_DOUBLE_EQ(width, 3.0) << "the polygon's x extent, not the reference line's length";
    EXPECT_DOUBLE_EQ(depth, 1.0);
    Archi_point centre;
    ASSERT_TRUE(wall->get_centre(centre));
    EXPECT_EQ(centre, Archi_point(2.5, 2.5, 0));
    EXPECT_EQ(wall->get_gables().size(), 2u) << "loaded with the polygon";
    Archi_poly_collection polygons;
    ASSERT_TRUE(wall->get_polygons(polygons));
    ASSERT_EQ(polygons.size(), 1);
    EXPECT_NEAR(polygons.get_polygon(0)->area(0), 3.0, 1e-12);
    std::unique_ptr<Archi_polygon> outline = wall->get_plan_polygon();
    ASSERT_NE(outline, nullptr) << "the host's outline is the memo's polygon";
    EXPECT_NEAR(std::fabs(outline->area(0)), 3.0, 1e-12);
    EXPECT_EQ(wall->get_3d_description().get_bodies().size(), 1u);

    // A copy holds neither gables nor polygon and loads both again.
    Archi_polygon_wall copy(*wall);
    EXPECT_FALSE(copy.is_loaded());
    // This has to come before ensure_loaded: it shows that get_gables answers from memory and does
    // not load by itself.
    EXPECT_TRUE(copy.get_gables().empty());
    ASSERT_TRUE(copy.ensure_loaded());
    EXPECT_EQ(copy.get_gables().size(), 2u);
    ASSERT_NE(copy.get_polygon(), nullptr);
    EXPECT_NEAR(copy.get_polygon()->area(0), 3.0, 1e-12);
}

TEST_F(WallKinds, APolygonWallWhoseMemoCannotBeReadAddsNoPolygon)
{
    auto made = polygon_wall();
    made->set_polygon(rectangle(0, 0, 2, 1));
    ASSERT_TRUE(made->create(plan()));
    auto wall = read_back<Archi_polygon_wall>(made->get_guid());
    ASSERT_NE(wall, nullptr);
    // Injected after create and read_back, so that both run normally and only the later memo read
    // fails. The two queries then differ: get_polygons still answers true with nothing added,
    // while get_width has no extent to give and answers false.
    store().inject(api::slot_host_element_call_116, api::err_bad_argument);
    Archi_poly_collection polygons;
    EXPECT_TRUE(wall->get_polygons(polygons));
    EXPECT_EQ(polygons.size(), 0);
    double width = 0.0;
    EXPECT_FALSE(wall->get_width(width));
    store().clear_injections();
}

TEST_F(WallKinds, APolygonWallsCopyTakesItsPolygonAlong)
{
    auto wall = polygon_wall();
    wall->set_polygon(rectangle(0, 0, 2, 1));
    ASSERT_TRUE(wall->create(plan()));
    // The rectangle's centre (1, 0.5) has to end up at (11, 0.5). The copy is read back below, so
    // the check is on the polygon the project holds.
    std::unique_ptr<Archi_frame::Archi_wall> moved = wall->copy_to(Archi_point(10, 0, 0));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(dynamic_cast<Archi_polygon_wall*>(moved.get()), nullptr) << "the class stays";
    auto stored = read_back<Archi_polygon_wall>(moved->get_guid());
    ASSERT_NE(stored, nullptr);
    Archi_point centre;
    ASSERT_TRUE(stored->get_centre(centre));
    EXPECT_EQ(centre, Archi_point(11, 0.5, 0)) << "the polygon moves with begin and end";
    EXPECT_EQ(walls_in_project(), 2u);
}

} // namespace
