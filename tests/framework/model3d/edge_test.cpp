// Vertices, edges and edge handles: the classification against the plane y = 0 with its exact
// boundaries, crossings and sides, the arbitrary-plane variants, shared vertices and polygons,
// the bridging test, the slope ratio and the handles' ends.

#include "framework/base/exception.h"
#include "framework/geometry/plane.h"
#include "framework/model3d/3d_edge.h"
#include "framework/model3d/3d_polygon.h"
#include "framework/model3d/3d_vertex.h"
#include "framework/model3d/parts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace Archi_frame;
using model3d_parts::expect_point;
using model3d_parts::Parts;

// Builds small graphs of vertices, edges and polygons and compares what edges, vertices and edge
// handles answer with values worked out by hand. Most tests go through Parts, which keeps its
// objects in deques, so the pointers it hands out stay valid while more are added. Where a test
// needs an incomplete edge it constructs one directly and links at most one vertex. The rows of
// this struct feed the first test, which builds a fresh edge for each and asks it for its kind,
// crossing and side.
struct Classified
{
    Archi_point a;
    Archi_point b;
    std::int32_t kind;
    Archi_point crossing;
    Archi_point side;
};

TEST(Edge3d, ClassifiesCrossesAndSidesAsTheTableSays)
{
    // Kind 0 is an edge that does not meet the plane, 1 lies in it, 2 touches with its first end,
    // 3 with its second and 4 crosses. An end touches when its |y| is below 1e-5. A crossing is
    // interpolated: from (0, -1, 0) to (2, 1, 4) the plane is met at 1 / (1 + 1) = 0.5 of the way,
    // which gives (1, 0, 2).
    const Classified cases[] = {
        {{0, 0.000005, 0}, {1, -0.00001, 0}, 1, {0, 0, 0}, {0, 0, 0}},
        {{0, 0.000001, 0}, {1, 2, 0}, 2, {0, 0.000001, 0}, {0, 1, 0}},
        {{0, 3, 0}, {1, -0.000001, 5}, 3, {1, -0.000001, 5}, {0, 1, 0}},
        {{0, -1, 0}, {1, -2, 0}, 0, {0, 0, 0}, {0, -1, 0}},
        {{0, 2, 0}, {1, 1, 0}, 0, {0, 0, 0}, {0, 1, 0}},
        {{0, -1, 0}, {2, 1, 4}, 4, {1, 0, 2}, {0, 0, 0}},
        {{3, -1, 0}, {3, 1, 2}, 4, {3, 0, 1}, {0, 0, 0}},
        {{4, 1, 0}, {0, -1, 2}, 4, {2, 0, 1}, {0, 0, 0}},
        // Exactly 1e-5 at one end, the other off the plane: the sign test decides.
        {{0, 0.00001, 0}, {1, 2, 0}, 0, {0, 0, 0}, {0, 1, 0}},
        {{0, 0.00001, 0}, {1, -2, 0}, 4, {0.00001 / 2.00001, 0, 0}, {0, 0, 0}},
        // Both at exactly 1e-5: in the plane.
        {{0, 0.00001, 0}, {1, -0.00001, 0}, 1, {0, 0, 0}, {0, 0, 0}},
        // Equally far ends: B's side.
        {{0, -2, 0}, {1, 2, 0}, 4, {0.5, 0, 0}, {0, 0, 0}},
    };
    for (const Classified& c : cases)
    {
        Parts parts;
        const Archi_3d_edge* edge = parts.edge(c.a, c.b);
        SCOPED_TRACE(testing::Message() << c.a.y << " " << c.b.y);
        EXPECT_EQ(edge->classify(), c.kind);
        // For a touching end the crossing is that vertex itself with its small y kept: the second
        // row expects y = 0.000001, and the tolerance of 1e-12 would catch a value flattened to 0.
        expect_point(edge->get_crossing(), c.crossing.x, c.crossing.y, c.crossing.z);
        expect_point(edge->get_side(), c.side.x, c.side.y, c.side.z);
    }
}

TEST(Edge3d, AnEdgeTouchingAtAnEndTakesTheFartherEndsSide)
{
    Parts parts;
    // A touches, B is below; and on a tie of |y| B decides.
    expect_point(parts.edge({0, 0, 0}, {1, -3, 0})->get_side(), 0, -1, 0);
    // The ends lie on opposite sides, so the edge crosses and has no side, which is answered as
    // the zero vector.
    expect_point(parts.edge({0, -3, 0}, {1, 3, 0})->get_side(), 0, 0, 0);
    expect_point(parts.edge({0, -1, 0}, {1, -1, 0})->get_side(), 0, -1, 0);
}

TEST(Edge3d, TheInPlaneVariantsWorkInTheGivenPlanesFrame)
{
    Parts parts;
    // The vertical plane x = 5 (through (5, 0) and (5, 10)); the edge crosses it at z = 1.
    const Archi_plane plane(Archi_point(5, 0, 0), Archi_point(5, 10, 0), 2);
    Archi_3d_edge* edge = parts.edge({4, 3, 0}, {6, 3, 2});
    EXPECT_EQ(edge->classify_in_plane(plane), 4);
    // From x = 4 to x = 6 the plane x = 5 is met halfway, so z is half of 2. The answer is in the
    // edge's own coordinates, not in the plane's frame.
    expect_point(edge->get_crossing_in_plane(plane), 5, 3, 1);
    EXPECT_EQ(edge->classify(), 0); // in its own frame it lies off y = 0

    Archi_3d_edge* touching = parts.edge({5, 2, 0}, {7, 2, 0});
    EXPECT_EQ(touching->classify_in_plane(plane), 2);
    expect_point(touching->get_crossing_in_plane(plane), 5, 2, 0);
    const Archi_point side = touching->get_side_in_plane(plane);
    // The absolute value accepts either direction across the plane, so the test does not fix which
    // way its frame is turned.
    EXPECT_NEAR(std::fabs(side.x), 1.0, 1e-12); // across the plane, along x in the plan
    EXPECT_NEAR(side.y, 0.0, 1e-12);
    // The original vertices did not move.
    expect_point(touching->get_vertices()[0]->get_point(), 5, 2, 0);
}

TEST(Edge3d, SharingAndBridgingCompareTheFirstTwoEntries)
{
    Parts parts;
    Archi_3d_vertex* v1 = parts.vertex({0, 0, 0});
    Archi_3d_vertex* v2 = parts.vertex({1, 0, 0});
    Archi_3d_vertex* v3 = parts.vertex({2, 0, 0});
    Archi_3d_vertex* v4 = parts.vertex({3, 0, 0});
    Archi_3d_edge* a = parts.edge(v1, v2);
    Archi_3d_edge* b = parts.edge(v3, v4);
    Archi_3d_edge* bridge = parts.edge(v2, v3);
    EXPECT_TRUE(bridge->connects(*a, *b));
    // Edge a meets the bridge in v2 but has no vertex in common with b, so it joins nothing.
    EXPECT_FALSE(a->connects(*bridge, *b));
    Archi_3d_edge* c = parts.edge(v2, v4); // shares v2 with a
    // Both a and c contain v2, and v3 lies on neither. A bridge needs a different end on each of
    // the two edges, so one common vertex does not count twice.
    EXPECT_FALSE(bridge->connects(*a, *c));
    EXPECT_TRUE(a->shares_vertex(*bridge));
    EXPECT_FALSE(a->shares_vertex(*b));

    Archi_3d_polygon p;
    Archi_3d_polygon q;
    a->add_polygon(&p);
    b->add_polygon(&q);
    EXPECT_FALSE(a->shares_polygon(*b));
    b->add_polygon(&p);
    // Polygon p is the first entry of a and the second of b, so the entries are compared across
    // positions and not pairwise.
    EXPECT_TRUE(a->shares_polygon(*b));
    // A third entry is not compared.
    Archi_3d_polygon r;
    a->add_polygon(&q);
    a->add_polygon(&r);
    c->add_polygon(&r);
    // Edge a now lists p, q and r, and c lists r alone. Their common polygon is a's third entry,
    // so it goes unnoticed.
    EXPECT_FALSE(a->shares_polygon(*c));
    // Two vertices and three polygons are linked to a, and the count covers both lists.
    EXPECT_EQ(a->link_count(), 5u);
    a->remove_polygon(&q);
    EXPECT_EQ(a->get_polygons().size(), 2u);
}

TEST(Edge3d, SlopeRatioLengthAndTheLimitOfARun)
{
    Parts parts;
    const Archi_3d_edge* rising = parts.edge({0, 0, 0}, {3, 4, 2});
    // The first code selects the coordinate difference on top and the second the one below, with 0
    // for x and 1 for y: here dz / dx = 2 / 3, and in the next line dx / dy = 3 / 4.
    EXPECT_DOUBLE_EQ(rising->slope_ratio(2, 0), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(rising->slope_ratio(0, 1), 0.75);
    EXPECT_DOUBLE_EQ(rising->get_length(), std::sqrt(29.0));
    const Archi_3d_edge* falling = parts.edge({0, 4, 0}, {3, 0, 2});
    EXPECT_DOUBLE_EQ(falling->slope_ratio(0, 1), -0.75);
    const Archi_3d_edge* horizontal = parts.edge({0, 0, 1}, {5, 0, 1});
    // dz is 0 here, and 1e99 is answered in place of a division by zero.
    EXPECT_EQ(horizontal->slope_ratio(0, 2), 1e99);
    EXPECT_EQ(horizontal->slope_ratio(0, 7), 1e99); // any other code is z
}

TEST(EdgeHandle, OriginAndEndFollowTheFlagAndComparisonIgnoresIt)
{
    Parts parts;
    Archi_3d_edge* edge = parts.edge({0, 0, 0}, {1, 2, 3});
    const Archi_3d_edge_ptr forward(edge, false);
    const Archi_3d_edge_ptr backward(edge, true);
    // Parts creates the first point's vertex before the second's, so entry 0 is the edge's first
    // vertex and entry 1 its second.
    EXPECT_EQ(forward.get_origin_vertex(), &parts.vertices[0]);
    EXPECT_EQ(forward.get_end_vertex(), &parts.vertices[1]);
    EXPECT_EQ(backward.get_origin_vertex(), &parts.vertices[1]);
    EXPECT_EQ(backward.get_end_vertex(), &parts.vertices[0]);
    expect_point(backward.get_origin_point(), 1, 2, 3);
    // Equality looks at the edge alone, so tests that care about direction must check
    // is_reversed() as well.
    EXPECT_TRUE(forward == backward);
    EXPECT_FALSE(forward != backward);
    Archi_3d_edge_ptr copy;
    copy = backward;
    // Assigning a handle to itself must keep both the edge and the flag, which the next two checks
    // confirm.
    copy = copy;
    EXPECT_TRUE(copy.is_reversed());
    EXPECT_EQ(copy.get_edge(), edge);
}

TEST(EdgeHandle, AHandleWithoutEdgeOrVerticesThrowsWithItsClassName)
{
    Archi_3d_edge bare(7, 0, 0);
    // A handle with no edge at all and one whose edge has no vertices must fail in the same way.
    for (const Archi_3d_edge_ptr& handle : {Archi_3d_edge_ptr(), Archi_3d_edge_ptr(&bare, true)})
    {
        try
        {
            handle.get_end_vertex();
            // Reached when the call returns normally. Without it the test would pass if nothing
            // were thrown.
            ADD_FAILURE() << "no throw";
        }
        catch (const Archi_except_badindex& error)
        {
            EXPECT_NE(error.get_message().find("Archi_3d_edge_ptr::get_end_vertex"),
                      std::string::npos);
        }
        try
        {
            handle.get_origin_vertex();
            ADD_FAILURE() << "no throw";
        }
        catch (const Archi_except_badindex& error)
        {
            EXPECT_NE(error.get_message().find("Archi_3d_edge_ptr::get_origin_vertex"),
                      std::string::npos);
        }
        // Unlike the vertex getters, the point getters do not throw for such a handle but answer
        // the origin.
        expect_point(handle.get_end_point(), 0, 0, 0);
        expect_point(handle.get_origin_point(), 0, 0, 0);
    }
}

TEST(Edge3d, AnEdgeWithOneVertexAnswersWithoutReadingTheOther)
{
    Parts parts;
    Archi_3d_vertex* v = parts.vertex({1, 0, 0});
    Archi_3d_edge lone(1, 0, 0);
    lone.add_vertex(v);
    EXPECT_EQ(lone.classify(), 0);
    expect_point(lone.get_crossing(), 0, 0, 0);
    expect_point(lone.get_side(), 0, 0, 0);
    EXPECT_EQ(lone.get_length(), 0.0);
    // With one vertex there is no difference to divide, so the ratio is the same 1e99 as for a
    // zero divisor.
    EXPECT_EQ(lone.slope_ratio(0, 1), 1e99);
    const Archi_plane plane(Archi_point(0, 0, 0), Archi_point(1, 0, 0), 2);
    EXPECT_EQ(lone.classify_in_plane(plane), 0);
    const Archi_3d_edge_ptr handle(&lone, true);
    // The single vertex serves as both origin and end, even though the handle is reversed.
    EXPECT_EQ(handle.get_origin_vertex(), v);
    EXPECT_EQ(handle.get_end_vertex(), v);
}

TEST(Vertex3d, ListsMovesAndCopiesWithoutEdges)
{
    Parts parts;
    Archi_3d_vertex* v = parts.vertex({1, 2, 3});
    Archi_3d_edge* e = parts.edge(v, parts.vertex({0, 0, 0}));
    v->add_edge(e); // an edge may stand twice
    EXPECT_EQ(v->edge_count(), 2u);
    // Takes away one of the two equal entries, not both.
    v->remove_edge(e);
    EXPECT_EQ(v->edge_count(), 1u);
    // Removing null is accepted and leaves the list as it was.
    v->remove_edge(nullptr);
    EXPECT_EQ(v->edge_count(), 1u);
    *v += Archi_point(1, 1, 1);
    *v -= Archi_point(0, 0, 2);
    *v *= Archi_matrix(0, -1, 0, 1, 0, 0, 0, 0, 1);
    // (1, 2, 3) becomes (2, 3, 4) after the addition and (2, 3, 2) after the subtraction. The
    // matrix then turns x and y by 90 degrees: x = -3, y = 2, and z stays 2.
    expect_point(v->get_point(), -3, 2, 2);
    // Points are compared with a tolerance: a difference of 1e-7 in x still counts as equal.
    EXPECT_TRUE(*v == Archi_point(-3.0000001, 2, 2));
    const Archi_3d_vertex bare(*v, without_links);
    EXPECT_EQ(bare.edge_count(), 0u);
    EXPECT_EQ(bare.get_index(), v->get_index());
    // The plain copy takes the edge list along, unlike the copy made with without_links above.
    EXPECT_EQ(Archi_3d_vertex(*v).edge_count(), 1u);
    EXPECT_TRUE(Archi_3d_vertex().is_zero());
}

} // namespace
