// 3D polygons: joining faces across their first shared edge, removing the first handle of an
// edge, the plan polygon of a face in z = 0 with its holes, and the unrolling of a face.

#include "framework/geometry/polygon.h"
#include "framework/model3d/3d_polygon.h"
#include "framework/model3d/parts.h"

#include <gtest/gtest.h>

namespace
{

using namespace Archi_frame;
using model3d_parts::expect_point;
using model3d_parts::Parts;

TEST(Polygon3d, JoiningTwoSquaresAcrossTheirSharedEdgeGivesSixHandles)
{
    Parts parts;
    auto* a = parts.vertex({0, 0, 0});
    auto* b = parts.vertex({1, 0, 0});
    auto* c = parts.vertex({1, 1, 0});
    auto* d = parts.vertex({0, 1, 0});
    auto* e = parts.vertex({2, 0, 0});
    auto* f = parts.vertex({2, 1, 0});
    Archi_3d_polygon* p = parts.face({a, b, c, d});
    Archi_3d_polygon* q = parts.face({b, e, f, c});
    Archi_3d_polygon joined;
    ASSERT_TRUE(p->join(*q, joined));
    ASSERT_EQ(joined.get_edges().size(), 6u);
    // P's handle before the shared one, Q's after it, Q's before it, P's after it; every flag
    // as it was.
    const auto& pe = p->get_edges();
    const auto& qe = q->get_edges();
    EXPECT_EQ(joined.get_edges()[0], pe[0]);
    EXPECT_EQ(joined.get_edges()[1], qe[0]);
    EXPECT_EQ(joined.get_edges()[2], qe[1]);
    EXPECT_EQ(joined.get_edges()[3], qe[2]);
    EXPECT_EQ(joined.get_edges()[4], pe[2]);
    EXPECT_EQ(joined.get_edges()[5], pe[3]);
    EXPECT_TRUE(qe[3].is_reversed());
    EXPECT_EQ(joined.get_index(), p->get_index());
    EXPECT_TRUE(p->shares_edge(*q));

    // Into one of its own operands.
    Archi_3d_polygon copy(*p);
    ASSERT_TRUE(copy.join(*q, copy));
    EXPECT_EQ(copy.get_edges().size(), 6u);

    auto* g = parts.vertex({5, 5, 0});
    Archi_3d_polygon* apart = parts.face({e, g, f});
    EXPECT_FALSE(p->shares_edge(*apart));
    Archi_3d_polygon none;
    EXPECT_FALSE(p->join(*apart, none));
    EXPECT_TRUE(none.get_edges().empty());
}

TEST(Polygon3d, RemovingAnEdgeTakesOnlyItsFirstHandle)
{
    Parts parts;
    Archi_3d_edge* edge = parts.edge({0, 0, 0}, {1, 0, 0});
    Archi_3d_edge* other = parts.edge({1, 0, 0}, {1, 1, 0});
    Archi_3d_polygon polygon;
    polygon.add_edge(edge, false);
    polygon.add_edge(other, false);
    polygon.add_handle(Archi_3d_edge_ptr(edge, true));
    polygon.remove_edge(edge);
    ASSERT_EQ(polygon.get_edges().size(), 2u);
    EXPECT_EQ(polygon.get_edges()[0].get_edge(), other);
    EXPECT_TRUE(polygon.get_edges()[1].is_reversed());
    EXPECT_TRUE(polygon.contains_edge(edge));
    polygon.remove_edge(nullptr);
    EXPECT_EQ(polygon.get_edges().size(), 2u);
    EXPECT_TRUE(Archi_3d_polygon(polygon, without_links).get_edges().empty());
}

TEST(Polygon3d, AFaceInThePlaneBecomesAPlanPolygonWithItsHole)
{
    Parts parts;
    auto loop = [&parts](double x0, double y0, double x1, double y1, double z)
    {
        return std::vector<Archi_3d_vertex*>{parts.vertex({x0, y0, z}), parts.vertex({x1, y0, z}),
                                             parts.vertex({x1, y1, z}), parts.vertex({x0, y1, z})};
    };
    // One face: the outer square's handles, then the hole's.
    Archi_3d_polygon* outer = parts.face(loop(0, 0, 4, 4, 0));
    Archi_3d_polygon* inner = parts.face(loop(1, 1, 2, 2, 0));
    Archi_3d_polygon face(*outer);
    for (const Archi_3d_edge_ptr& handle : inner->get_edges())
        face.add_handle(handle);
    Archi_polygon plan;
    ASSERT_TRUE(face.to_plan_polygon(plan));
    EXPECT_EQ(plan.vertex_count(0), 4);
    ASSERT_EQ(plan.hole_count(), 1);
    EXPECT_EQ(plan.get_hole(1).vertex_count(0), 4);

    // Above z = 0 no contour closes: every origin lands on the outer contour.
    Archi_3d_polygon* high = parts.face(loop(0, 0, 4, 4, 2));
    Archi_3d_polygon* high_hole = parts.face(loop(1, 1, 2, 2, 2));
    Archi_3d_polygon raised(*high);
    for (const Archi_3d_edge_ptr& handle : high_hole->get_edges())
        raised.add_handle(handle);
    Archi_polygon flat;
    ASSERT_TRUE(raised.to_plan_polygon(flat));
    EXPECT_EQ(flat.vertex_count(0), 8);
    EXPECT_EQ(flat.hole_count(), 0);
}

TEST(Polygon3d, AVerticalFaceUnrollsFromItsNearestCorner)
{
    Parts parts;
    auto* a = parts.vertex({0, 0, 0});
    auto* b = parts.vertex({4, 0, 0});
    auto* c = parts.vertex({4, 0, 3});
    auto* d = parts.vertex({0, 0, 3});
    Archi_3d_polygon* wall = parts.face({a, b, c, d});
    Archi_polygon unrolled;
    ASSERT_TRUE(wall->flatten(unrolled, Archi_point(-1, 0, 0)));
    ASSERT_EQ(unrolled.vertex_count(0), 4);
    expect_point(unrolled.get_vertex(0), 4, 0, 0);
    expect_point(unrolled.get_vertex(1), 4, 3, 0);
    expect_point(unrolled.get_vertex(2), 0, 3, 0);
    expect_point(unrolled.get_vertex(3), 0, 0, 0);

    // The output is not emptied first.
    ASSERT_TRUE(wall->flatten(unrolled, Archi_point(-1, 0, 0)));
    EXPECT_EQ(unrolled.vertex_count(0), 4); // the same points, refused as duplicates
    Archi_polygon seeded;
    seeded.add_point(Archi_point(9, 9, 0));
    wall->flatten(seeded, Archi_point(-1, 0, 0));
    EXPECT_EQ(seeded.vertex_count(0), 5);

    // Two bottom corners equally near: the first handle's wins.
    Archi_polygon tie;
    ASSERT_TRUE(wall->flatten(tie, Archi_point(2, 0, 0)));
    expect_point(tie.get_vertex(0), 4, 0, 0);

    EXPECT_FALSE(Archi_3d_polygon().flatten(tie = Archi_polygon(), Archi_point()));
}

} // namespace
