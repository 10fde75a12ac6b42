/*
 * Puts geometric questions to small polygons and compares the answers with values worked out by
 * hand: angles, normals, shared edges, crossings, nearest vertices and edge numbers. Edge i leaves
 * vertex i and carries that vertex's arc angle, and a side argument of 1 means inside, 2 outside.
 * Queries that fill a caller's vector add to what it already holds, so several checks count across
 * calls. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "contour_shapes.h"
#include "expect_point.h"
#include "framework/geometry/line_equation.h"
#include "framework/geometry/polygon.h"

using namespace Archi_frame;
using namespace geometry_test;

namespace
{

constexpr double pi = std::numbers::pi;

TEST(PolygonQueries, VertexAngleInsideAndOutsideEitherWayRound)
{
    // The same square run both ways: inside must follow the orientation, not a fixed left or
    // right.
    for (const Archi_polygon& square : {ccw_square(0, 0), cw_square(0, 0)})
    {
        EXPECT_NEAR(square.vertex_angle(0, 1), pi / 2, 1e-12);
        // The two sides of a corner make a full turn, pi / 2 + 3pi / 2 = 2pi.
        EXPECT_NEAR(square.vertex_angle(0, 2), 3 * pi / 2, 1e-12);
        EXPECT_NEAR(square.vertex_angle(2, 1), pi / 2, 1e-12);
    }
    // An L shape: the reflex corner at (1, 1) is 3pi/2 inside.
    const Archi_polygon ell =
        polygon_of({pt(0, 0), pt(2, 0), pt(2, 1), pt(1, 1), pt(1, 2), pt(0, 2)});
    EXPECT_NEAR(ell.vertex_angle(3, 1), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(ell.vertex_angle(3, 2), pi / 2, 1e-12);
    EXPECT_NEAR(polygon_of({pt(0, 0), pt(1, 0), pt(0, 1)}).vertex_angle(1, 1), pi / 4, 1e-12);
    // A single vertex has no edges to measure between, and the answer is exactly 0.
    EXPECT_EQ(polygon_of({pt(0, 0)}).vertex_angle(0, 1), 0.0);
}

TEST(PolygonQueries, EdgeNormals)
{
    Archi_point n;
    for (const Archi_polygon& square : {ccw_square(0, 0), cw_square(0, 0)})
    {
        // The bottom edge, whichever index it has.
        const std::int32_t bottom = square.find_segment(Archi_segment(pt(0, 0), pt(1, 0)));
        // The bottom edge is edge 0 counterclockwise and edge 3 clockwise, where it runs from (1,
        // 0) to (0, 0); the inside normal points up in both.
        EXPECT_TRUE(near_point(square.edge_normal(n, bottom, 1, nullptr), pt(0, 1)));
        EXPECT_TRUE(near_point(square.edge_normal(n, bottom, 2, nullptr), pt(0, -1)));
    }
    // An arc edge: at a point of its sweep the normal follows the arc; without a point, or at a
    // point outside the sweep, the chord's normal or nothing.
    const Archi_polygon domed =
        polygon_with_arcs({Archi_path_point(0, 0, 0, 0), Archi_path_point(1, 0, 0, 0),
                           Archi_path_point(1, 1, 0, pi), Archi_path_point(0, 1, 0, 0)});
    const Archi_point top(0.5, 1.5, 0);
    // The arc is the upper half circle of radius 0.5 about (0.5, 1). At its top the inside normal
    // points down to the centre; at its start (1, 1) the outside normal points along +x.
    EXPECT_TRUE(near_point(domed.edge_normal(n, 2, 1, &top), pt(0, -1)));
    const Archi_point side(1, 1, 0);
    EXPECT_TRUE(near_point(domed.edge_normal(n, 2, 2, &side), pt(1, 0)));
    EXPECT_TRUE(near_point(domed.edge_normal(n, 2, 1, nullptr), pt(0, -1)));
    const Archi_point below(0.5, 0.5, 0);
    // Seen from the centre this point lies straight down, outside the sweep, so the result is the
    // zero vector. An empty polygon gives the same.
    EXPECT_TRUE(near_point(domed.edge_normal(n, 2, 1, &below), pt(0, 0)));
    EXPECT_TRUE(near_point(Archi_polygon().edge_normal(n, 0, 1, nullptr), pt(0, 0)));
}

TEST(PolygonQueries, BisectorOffset)
{
    Archi_point v;
    for (const Archi_polygon& square : {ccw_square(0, 0), cw_square(0, 0)})
    {
        // The result is a displacement from the vertex to where both adjacent edge lines meet
        // after moving by the distance. For distance 1 it is (1, 1), of length sqrt(2), not 1.
        EXPECT_TRUE(near_point(square.bisector_offset(v, 0, 1, 1.0), pt(1, 1)));
        EXPECT_TRUE(near_point(square.bisector_offset(v, 0, 2, 1.0), pt(-1, -1)));
    }
    // At the reflex corner of an L the offset point still keeps the distance from both lines.
    const Archi_polygon ell =
        polygon_of({pt(0, 0), pt(2, 0), pt(2, 1), pt(1, 1), pt(1, 2), pt(0, 2)});
    // From (1, 1) this leads to (0.5, 0.5), which is 0.5 away from both x = 1 and y = 1.
    EXPECT_TRUE(near_point(ell.bisector_offset(v, 3, 1, 0.5), pt(-0.5, -0.5)));
    // With two vertices both edges lie on one line, so the moved lines have no single meeting
    // point; the expected offset runs along the edge.
    EXPECT_TRUE(
        near_point(polygon_of({pt(0, 0), pt(1, 0)}).bisector_offset(v, 0, 1, 1.0), pt(1, 0)));
}

TEST(PolygonQueries, SharedAndParallelEdges)
{
    std::vector<Archi_segment> shared;
    ccw_square(0, 0).get_shared_edges(cw_square(1, 0), shared);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0], Archi_segment(pt(1, 0), pt(1, 1)));
    // Appended to, not replaced; a chord equal to two of the other's counts twice.
    const Archi_polygon doubled = polygon_of({pt(1, 0), pt(1, 1), pt(1, 0), pt(2, 0.5)});
    ccw_square(0, 0).get_shared_edges(doubled, shared);
    EXPECT_EQ(shared.size(), 3u);
    std::vector<Archi_segment> none;
    // Heights count here, unlike in overlaps: the same square one unit higher shares no edge.
    ccw_square(0, 0).get_shared_edges(ccw_square(0, 0) + pt(0, 0, 1), none);
    EXPECT_TRUE(none.empty());

    std::vector<Archi_segment> parallel;
    const Archi_polygon framed = with_hole(ccw_square(0, 0, 4), cw_square(1, 1));
    framed.get_parallel_edges(pt(1, 0), parallel, false);
    EXPECT_EQ(parallel.size(), 2u);
    // Neither the sense nor the length of the direction matters. With holes included, the outline
    // and the hole give two edges each, on top of the two already there: 2 + 4 = 6.
    framed.get_parallel_edges(pt(-3, 0), parallel, true);
    EXPECT_EQ(parallel.size(), 6u);
    EXPECT_TRUE(parallel[5].is_horizontal());
}

TEST(PolygonQueries, CrossingPointsAreDistinct)
{
    const Archi_polygon square = ccw_square(0, 0);
    std::vector<Archi_point> points;
    const Archi_line_equation half(pt(-1, 0.5), pt(2, 0.5));
    square.crossing_points(half, false, points);
    // The second call finds the same two points again and adds neither, because points already in
    // the list count as known.
    square.crossing_points(half, false, points);
    ASSERT_EQ(points.size(), 2u);
    // Through a corner, met by both of its edges: once.
    points.clear();
    // The segment ends inside the square, so the corner (0, 0) is its only meeting point.
    square.crossing_points(Archi_segment(pt(-1, -1), pt(0.5, 0.5)), false, points);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(near_point(points[0], pt(0, 0)));
    // Holes add their own points.
    const Archi_polygon framed = with_hole(ccw_square(0, 0, 4), cw_square(1, 1, 2));
    points.clear();
    framed.crossing_points(straight(-1, 2, 5, 2), false, points);
    EXPECT_EQ(points.size(), 2u);
    // The line y = 2 meets the outline at x = 0 and 4 and the hole at x = 1 and 3; only the hole's
    // two points are new to the list.
    framed.crossing_points(straight(-1, 2, 5, 2), true, points);
    EXPECT_EQ(points.size(), 4u);
}

TEST(PolygonQueries, NearestTopAndFind)
{
    const Archi_polygon square = ccw_square(0, 0);
    EXPECT_EQ(square.nearest_vertex_2d(pt(0.5, -1)), 0); // equally near 0 and 1: the lower
    // The height of 50 is left out of the distance, so the corner (1, 1) is still the nearest.
    EXPECT_EQ(square.nearest_vertex_2d(pt(0.9, 0.8, 50)), 2);
    EXPECT_EQ(square.nearest_vertex(pt(0.9, 0.8)), 2);
    EXPECT_EQ(Archi_polygon().nearest_vertex(pt(0, 0)), -1);
    // For an empty polygon this query and top_vertex return 0, while nearest_vertex returns -1, so
    // a result of 0 does not prove that there is a vertex.
    EXPECT_EQ(Archi_polygon().nearest_vertex_2d(pt(0, 0)), 0);
    // Vertices 2 and 3 are equally high; the expected answer is 2, at (1, 1).
    EXPECT_EQ(square.top_vertex(), 2);
    EXPECT_EQ(Archi_polygon().top_vertex(), 0);

    EXPECT_EQ(square.find_point(pt(1, 1)), 2);
    EXPECT_EQ(square.find_point(pt(1, 1, 1)), -1);
    EXPECT_EQ(square.find_vertex(Archi_path_point(1, 1, 0, 0)), 2);
    // Position alone is not enough for find_vertex: the arc angle has to agree as well.
    EXPECT_EQ(square.find_vertex(Archi_path_point(1, 1, 0, 0.5)), -1);
    // Edge 1 runs from (1, 0) to (1, 1) and is found from the reversed edge too, but not from an
    // arc over the same chord.
    EXPECT_EQ(square.find_edge(straight(1, 1, 1, 0)), 1);
    EXPECT_EQ(square.find_edge(arc(1, 0, 1, 1, 0.5)), -1);
    EXPECT_EQ(square.find_segment(Archi_segment(pt(0, 0), pt(0, 1))), 3);
    // The diagonal joins two vertices without being an edge.
    EXPECT_EQ(square.find_segment(Archi_segment(pt(0, 0), pt(1, 1))), -1);
}

TEST(PolygonQueries, SubPathTakesIndicesCyclically)
{
    // Index -1 wraps to vertex 3, and both ends are included, so the open path takes vertices 3, 0
    // and 1.
    const Archi_path part = ccw_square(0, 0).sub_path(-1, 1);
    ASSERT_EQ(part.vertex_count(), 3);
    EXPECT_FALSE(part.is_closed());
    EXPECT_TRUE(near_point(part.get_vertex(0), pt(0, 1)));
    EXPECT_TRUE(near_point(part.get_vertex(1), pt(0, 0)));
    EXPECT_TRUE(near_point(part.get_vertex(2), pt(1, 0)));
}

TEST(PolygonQueries, EdgeNumbersAcrossContours)
{
    const Archi_polygon polygon =
        with_hole(ccw_square(0, 0, 4), polygon_of({pt(1, 1), pt(1, 2), pt(2, 1)}));
    const std::int32_t contour[] = {0, 0, 0, 0, 1, 1, 1, 0};
    const std::int32_t host[] = {1, 2, 3, 4, 6, 7, 8, 10};
    for (std::int32_t i = 0; i < 8; ++i)
    {
        // The host number adds 1 for counting from 1 and 1 for each closing repeat passed: edge 4,
        // the hole's first, becomes 4 + 1 + 1 = 6. Index 7 lies past the last edge and gives
        // contour 0 and 7 + 1 + 2 = 10.
        EXPECT_EQ(polygon.contour_of_edge(i), contour[i]) << i;
        EXPECT_EQ(polygon.host_vertex_index(i), host[i]) << i;
    }
}

TEST(PolygonQueries, LongestEdgeMeasuresArcsAlongTheArc)
{
    const Archi_polygon domed =
        polygon_with_arcs({Archi_path_point(0, 0, 0, 0), Archi_path_point(1.2, 0, 0, 0),
                           Archi_path_point(1.2, 1, 0, 0), Archi_path_point(0, 1, 0, pi)});
    // The half circle over the left side measures pi / 2, about 1.57, and beats the straight 1.2.
    // By its chord of 1 it would lose.
    const Archi_arc_edge longest = domed.longest_edge();
    EXPECT_TRUE(near_point(longest.get_start(), pt(0, 1)));
    EXPECT_TRUE(longest.is_arc());
}

} // namespace
