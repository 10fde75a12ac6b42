/*
 * Checks how Archi_path stores, indexes, edits, compares and transforms its vertices. A path is an
 * ordered run of vertices plus a closed flag, and the angle held by a vertex bends the edge that
 * starts there, so operations that reorder or join vertices must keep angles on the right edges.
 * Each test builds its own paths, mostly through make_path for straight edges and add_vertex where
 * arcs matter, so no state passes between tests. Points compare after rounding, which lets plain
 * equality serve for exact results, while near_point covers results that pass through
 * trigonometry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "expect_point.h"
#include "framework/base/exception.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/path.h"

using namespace Archi_frame;
using geometry_test::near_box;
using geometry_test::near_point;

namespace
{

constexpr double pi = std::numbers::pi;

Archi_path make_path(const std::vector<Archi_point>& points, bool closed)
{
    return Archi_path(points, closed);
}

// The corners run counterclockwise from the origin, so edge 0 lies along the bottom and the
// right-hand side of travel is outside. Tests that name edge numbers or normals depend on this
// order.
Archi_path unit_square()
{
    return make_path({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
}

TEST(Path, EdgeCounts)
{
    EXPECT_EQ(Archi_path(5).edge_count(), 0);
    EXPECT_EQ(make_path({{0, 0, 0}}, true).edge_count(), 0);
    // Two vertices give one edge when open but two when closed, since the way back counts as an
    // edge of its own. A single vertex has none, even when closed.
    EXPECT_EQ(make_path({{0, 0, 0}, {1, 0, 0}}, false).edge_count(), 1);
    EXPECT_EQ(make_path({{0, 0, 0}, {1, 0, 0}}, true).edge_count(), 2);
    EXPECT_EQ(unit_square().edge_count(), 4);
    EXPECT_EQ(unit_square().vertex_count(), 4);
}

TEST(Path, EdgeIndexRules)
{
    const Archi_path open = make_path({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false);
    // Edge indices wrap by the number of edges, not of vertices: this open path has three vertices
    // but two edges, so 2 becomes 0 and -1 becomes 1.
    EXPECT_EQ(open.get_edge(2), open.get_edge(0));
    EXPECT_EQ(open.get_edge(-1), open.get_edge(1));
    const Archi_path closed = make_path({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
    EXPECT_EQ(closed.get_edge(3), closed.get_edge(0));
    // With three edges, -1 becomes 2, the closing edge from the last vertex back to the first.
    EXPECT_EQ(closed.get_edge(-1).get_start(), Archi_point(1, 1, 0));
    EXPECT_EQ(closed.get_edge(-1).get_end(), Archi_point(0, 0, 0));
    EXPECT_EQ(closed.get_segment(2).get_end(), Archi_point(0, 0, 0));
    // Without an edge to return, the result is a zero edge at the origin, not at the path's own
    // vertex (3, 3, 3), and nothing is thrown.
    const Archi_arc_edge zero = make_path({{3, 3, 3}}, true).get_edge(0);
    EXPECT_EQ(zero.get_start(), Archi_point(0, 0, 0));
    EXPECT_EQ(zero.get_end(), Archi_point(0, 0, 0));
}

TEST(Path, EdgesCarryTheStartVertexAngle)
{
    Archi_path path(5, true);
    // A quarter circle of radius 1 from (1, 0) to (0, 1), followed by two straight unit edges,
    // which gives the total length pi / 2 + 2.
    path.add_vertex(Archi_path_point(1, 0, 0, pi / 2));
    path.add_vertex(Archi_path_point(0, 1, 0, 0));
    path.add_vertex(Archi_path_point(0, 0, 0, 0));
    EXPECT_EQ(path.get_edge(0).get_angle(), pi / 2);
    EXPECT_EQ(path.get_edge(1).get_angle(), 0);
    EXPECT_EQ(path.arc_count(), 1);
    EXPECT_NEAR(path.length(), pi / 2 + 2, 1e-12);
    EXPECT_TRUE(near_box(path.get_bounds(), Archi_point(0, 0, 0), Archi_point(1, 1, 0)));
    // Argument 1 returns the arc itself, about 1.571 long. Argument 0 returns the same edge as a
    // straight chord of length sqrt(2), about 1.414, with its angle dropped. Both exceed the unit
    // edges.
    const Archi_arc_edge longest = path.longest_edge(1);
    EXPECT_EQ(longest.get_angle(), pi / 2);
    const Archi_arc_edge chord = path.longest_edge(0);
    EXPECT_EQ(chord.get_angle(), 0);
    EXPECT_NEAR(chord.length(), std::sqrt(2.0), 1e-12);
}

TEST(Path, WrapIndex)
{
    const Archi_path square = unit_square();
    EXPECT_EQ(square.wrap_index(-1), 3);
    EXPECT_EQ(square.wrap_index(9), 1);
    // The remainder must come out non-negative: -9 + 3 * 4 = 3, where the C++ % operator alone
    // would give -1.
    EXPECT_EQ(square.wrap_index(-9), 3);
    EXPECT_EQ(square.wrap_index(4), 0);
    EXPECT_EQ(square.get_vertex(-1), Archi_point(0, 1, 0));
    // An empty path wraps to 0 instead of dividing by zero, but vertex 0 does not exist, so
    // get_vertex still has to throw.
    EXPECT_EQ(Archi_path(5).wrap_index(3), 0);
    EXPECT_THROW(Archi_path(5).get_vertex(0), Archi_except_badindex);
}

TEST(Path, ClearOpensThePath)
{
    Archi_path square = unit_square();
    // Clearing resets the closed flag as well, so vertices added afterwards form an open path.
    square.clear();
    EXPECT_EQ(square.vertex_count(), 0);
    EXPECT_FALSE(square.is_closed());
}

TEST(Path, AddVertex)
{
    Archi_path path(5);
    EXPECT_TRUE(path.add_vertex(Archi_path_point(Archi_point(1, 2, 3), 0.5, 4)));
    // Index -1 appends, and the true flag refuses a vertex at the same rounded position. The
    // angles 0.5 and -1 differ here, so position alone decides. Without the flag the same vertex
    // goes in.
    EXPECT_FALSE(path.add_vertex(Archi_path_point(1.0000004, 2, 3, -1), -1, true));
    EXPECT_TRUE(path.add_vertex(Archi_path_point(1.0000004, 2, 3, -1), -1, false));
    EXPECT_TRUE(path.add_point(Archi_point(0, 0, 0), 0));
    // When inserting at the front, the duplicate is the vertex now at index 0, not the last one.
    EXPECT_FALSE(path.add_point(Archi_point(0, 0, 0), 0, true));
    // An index equal to the vertex count, 3 here, is still valid and appends. With four vertices,
    // 5 is past that limit and throws, and a failed insert leaves the path unchanged.
    EXPECT_TRUE(path.add_point(Archi_point(5, 5, 5), 3));
    ASSERT_EQ(path.vertex_count(), 4);
    EXPECT_EQ(path.get_vertex(0), Archi_point(0, 0, 0));
    EXPECT_EQ(path.get_vertex(1).get_vertex_id(), 4u);
    EXPECT_EQ(path.get_vertex(1).get_angle(), 0.5);
    EXPECT_EQ(path.get_vertex(3), Archi_point(5, 5, 5));
    EXPECT_THROW(path.add_point(Archi_point(9, 9, 9), 5), Archi_except_badindex);
    EXPECT_THROW(path.add_point(Archi_point(9, 9, 9), -2), Archi_except_badindex);
    EXPECT_EQ(path.vertex_count(), 4);
}

TEST(Path, RemoveVerticesStopsAtTheEnd)
{
    Archi_path path = make_path({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false);
    // The count is cut at the end of the path, so only vertices 1 and 2 go. A start index outside
    // the path removes nothing and, unlike add_point, does not throw.
    path.remove_vertices(1, 5);
    ASSERT_EQ(path.vertex_count(), 1);
    EXPECT_EQ(path.get_vertex(0), Archi_point(0, 0, 0));
    path.remove_vertices(3, 1);
    path.remove_vertices(-1, 1);
    EXPECT_EQ(path.vertex_count(), 1);
}

TEST(Path, ReverseKeepsEveryArcOnItsEdge)
{
    Archi_path path(5, true);
    path.add_vertex(Archi_path_point(0, 0, 0, 0.1));
    path.add_vertex(Archi_path_point(1, 0, 0, 0.2));
    path.add_vertex(Archi_path_point(0, 1, 0, 0.3));
    const Archi_path original = path;
    path.reverse();
    // An angle belongs to the edge leaving its vertex, so reversal must move it to the edge's
    // other end and flip its sign. The edge from (1, 0) to (0, 1) had 0.2 at its start; travelled
    // backwards it starts at (0, 1) with -0.2.
    EXPECT_EQ(path.get_vertex(0), Archi_path_point(0, 1, 0, -0.2));
    EXPECT_EQ(path.get_vertex(1), Archi_path_point(1, 0, 0, -0.1));
    EXPECT_EQ(path.get_vertex(2), Archi_path_point(0, 0, 0, -0.3));
    // Every edge of the reversed path is an edge of the original travelled backwards.
    for (std::int32_t i = 0; i < 3; ++i)
    {
        // Reversed edge i matches original edge 1 - i: 0 pairs with 1, 1 with 0, and 2 with -1,
        // which wraps to the closing edge.
        Archi_arc_edge back = path.get_edge(i);
        back.reverse();
        EXPECT_EQ(back.get_start(), original.get_edge(2 - i - 1).get_start()) << i;
        EXPECT_EQ(back.get_angle(), original.get_edge(2 - i - 1).get_angle()) << i;
    }
    path.reverse();
    EXPECT_EQ(path, original);
    EXPECT_EQ(path.get_vertex(0), original.get_vertex(0));
}

TEST(Path, AppendSharesTheJointVertex)
{
    Archi_path ab = make_path({{0, 0, 0}, {1, 0, 0}}, false);
    Archi_path bc(5);
    bc.add_vertex(Archi_path_point(1, 0, 0, 0.7));
    bc.add_point(Archi_point(2, 0, 0));
    // The end of the first path equals the start of the second, so the two become one vertex. It
    // takes the angle 0.7 from the second path, because that angle bends the edge going on to (2,
    // 0).
    const Archi_path abc = ab + bc;
    ASSERT_EQ(abc.vertex_count(), 3);
    EXPECT_EQ(abc.get_vertex(1).get_angle(), 0.7);
    EXPECT_EQ(abc.get_vertex(2), Archi_point(2, 0, 0));
    // These ends do not meet, so both new vertices are added, 2 + 2 = 4, and the closed flag of
    // the right-hand path is not taken over.
    ab += make_path({{2, 0, 0}, {3, 0, 0}}, true);
    EXPECT_EQ(ab.vertex_count(), 4);
    EXPECT_FALSE(ab.is_closed());
    Archi_path self = make_path({{0, 0, 0}, {1, 0, 0}}, false);
    // Here the source is the list being extended, so growing it must not disturb what is still to
    // be read. The ends differ, hence four vertices.
    self += self;
    EXPECT_EQ(self.vertex_count(), 4);
}

TEST(Path, SubPaths)
{
    const Archi_path five =
        make_path({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, true);
    // Both ends are included and a start after the end runs through the closing edge: 3, 4, 0, 1.
    // The piece is open although its source is closed.
    const Archi_path wrapped = five.sub_path(3, 1);
    ASSERT_EQ(wrapped.vertex_count(), 4);
    EXPECT_FALSE(wrapped.is_closed());
    EXPECT_EQ(wrapped.get_vertex(0), Archi_point(3, 0, 0));
    EXPECT_EQ(wrapped.get_vertex(2), Archi_point(0, 0, 0));
    EXPECT_EQ(wrapped.get_vertex(3), Archi_point(1, 0, 0));
    EXPECT_EQ(five.sub_path(1, 3).vertex_count(), 3);
    // Indices outside 0 to 4 give an empty path here; they are not wrapped as get_vertex does.
    EXPECT_EQ(five.sub_path(-1, 2).vertex_count(), 0);
    EXPECT_EQ(five.sub_path(0, 5).vertex_count(), 0);
    // This form runs to the last vertex and stops there, giving 3 and 4 without wrapping.
    EXPECT_EQ(five.sub_path_from(3).vertex_count(), 2);
    EXPECT_EQ(five.sub_path_from(5).vertex_count(), 0);
    EXPECT_EQ(five.sub_path_from(-1).vertex_count(), 0);
}

TEST(Path, FindPointInPlanAndVertexIn3D)
{
    const Archi_path path = make_path({{0, 0, 0}, {1, 2, 5}}, false);
    // find_point ignores height, while find_vertex also compares z, rounded to six decimals, so
    // 5.0000004 matches 5. A miss returns -1.
    EXPECT_EQ(path.find_point(Archi_point(1, 2, 0)), 1);
    EXPECT_EQ(path.find_vertex(Archi_point(1, 2, 0)), -1);
    EXPECT_EQ(path.find_vertex(Archi_point(1, 2, 5.0000004)), 1);
    EXPECT_EQ(path.find_point(Archi_point(7, 7, 0)), -1);
}

TEST(Path, Equality)
{
    const Archi_path square = unit_square();
    Archi_path from_third = square;
    from_third.set_first_vertex(2);
    EXPECT_EQ(from_third.get_vertex(0), Archi_point(1, 1, 0));
    // Closed paths are equal whatever vertex they start from, as long as the cyclic order agrees.
    // Open paths must also start at the same vertex.
    EXPECT_EQ(square, from_third);
    const Archi_path open_a = make_path({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false);
    const Archi_path open_b = make_path({{1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, false);
    EXPECT_NE(open_a, open_b);
    Archi_path open_square = square;
    open_square.set_closed(false);
    // The closed flag alone does not make paths differ when their vertices match in order.
    EXPECT_EQ(square, open_square);
    EXPECT_NE(square, make_path({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true));
    Archi_path arc_square = square;
    arc_square.get_vertex(0).set_angle(0.5);
    EXPECT_NE(square, arc_square);
    EXPECT_EQ(Archi_path(5), Archi_path(7, true));
}

TEST(Path, SetFirstVertexKeepsOrderFlagsAnglesAndIds)
{
    Archi_path path(5, true);
    path.add_vertex(Archi_path_point(Archi_point(0, 0, 0), 0.1, 11));
    path.add_vertex(Archi_path_point(Archi_point(1, 0, 0), 0.2, 12));
    path.add_vertex(Archi_path_point(Archi_point(1, 1, 0), 0.3, 13));
    // -1 wraps to the last vertex, so the ids 11, 12, 13 become 13, 11, 12, each with its own
    // angle.
    path.set_first_vertex(-1);
    EXPECT_TRUE(path.is_closed());
    EXPECT_EQ(path.get_vertex(0).get_vertex_id(), 13u);
    EXPECT_EQ(path.get_vertex(1).get_vertex_id(), 11u);
    EXPECT_EQ(path.get_vertex(1).get_angle(), 0.1);
}

TEST(Path, LongestEdgeTakesTheFirstOfEqualLengths)
{
    const Archi_path rectangle = make_path({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, true);
    // Edges 0 and 2 are both 2 long; the earlier one must win for the answer to be predictable.
    EXPECT_EQ(rectangle.longest_segment(),
              Archi_segment(Archi_point(0, 0, 0), Archi_point(2, 0, 0)));
    EXPECT_EQ(rectangle.longest_edge(1).get_start(), Archi_point(0, 0, 0));
    EXPECT_EQ(Archi_path(5).longest_segment(), Archi_segment());
}

TEST(Path, NormalAndTangentAtAPoint)
{
    const Archi_path square = unit_square();
    // The normal is the tangent turned a quarter clockwise: (1, 0) along the bottom edge gives (0,
    // -1).
    EXPECT_TRUE(near_point(square.normal_vector(Archi_point(0.5, 0, 0)), Archi_point(0, -1, 0)));
    EXPECT_TRUE(near_point(square.tangent_vector(Archi_point(1, 0.5, 0)), Archi_point(0, 1, 0)));
    // A corner lies on two edges. Edge 0 answers with (1, 0), where the closing edge would give
    // (0, -1).
    EXPECT_TRUE(near_point(square.tangent_vector(Archi_point(0, 0, 0)), Archi_point(1, 0, 0)));
    EXPECT_THROW(square.normal_vector(Archi_point(0.5, 0.5, 0)), Archi_except_geo);
    try
    {
        square.tangent_vector(Archi_point(5, 5, 0));
        // Without this the test would pass silently if nothing were thrown. The catch is written
        // out, instead of EXPECT_THROW, to read the message.
        ADD_FAILURE() << "no exception";
    }
    catch (const Archi_except_geo& error)
    {
        EXPECT_NE(error.get_message().find("Archi_path::tangent_vector"), std::string::npos);
    }
}

TEST(Path, CopiesAreDeep)
{
    Archi_path square = unit_square();
    Archi_path copy = square;
    copy.get_vertex(0).set_x(9);
    EXPECT_EQ(square.get_vertex(0), Archi_point(0, 0, 0));
    Archi_path assigned(5);
    assigned = square;
    assigned.get_vertex(1).set_y(9);
    EXPECT_EQ(square.get_vertex(1), Archi_point(1, 0, 0));
    EXPECT_TRUE(assigned.is_closed());
    // Self-assignment must not empty the path before copying from it.
    assigned = assigned;
    EXPECT_EQ(assigned.vertex_count(), 4);
    std::vector<Archi_path_point> storage = {Archi_path_point(Archi_point(1, 1, 0), 0.3, 5)};
    // The pointed-to vertices belong to the local vectors, so the path must not take ownership of
    // them.
    std::vector<Archi_path_point*> pointers = {&storage[0]};
    const Archi_path from_pointers(pointers, true);
    EXPECT_EQ(from_pointers.get_vertex(0).get_vertex_id(), 5u);
    std::vector<Archi_point> points = {Archi_point(2, 2, 0)};
    std::vector<Archi_point*> point_pointers = {&points[0]};
    EXPECT_EQ(Archi_path(point_pointers, false).get_vertex(0).get_angle(), 0);
}

TEST(Path, TransformsKeepTheArcs)
{
    Archi_path path(5, true);
    path.add_vertex(Archi_path_point(1, 0, 2, pi / 2));
    path.add_point(Archi_point(0, 1, 2));
    const Archi_path turned = path.rotated(Archi_point(1, 1, 0), pi / 2);
    // Relative to the centre (1, 1) the vertex is (0, -1); a quarter turn counterclockwise makes
    // it (1, 0), hence (2, 1). Height stays 2, and the sweep angle is unaffected by turning.
    EXPECT_TRUE(near_point(turned.get_vertex(0), Archi_point(2, 1, 2)));
    EXPECT_TRUE(near_point(turned.get_vertex(1), Archi_point(1, 0, 2)));
    EXPECT_EQ(turned.get_vertex(0).get_angle(), pi / 2);
    const Archi_path moved = path + Archi_point(1, 1, 1);
    EXPECT_EQ(moved.get_vertex(0), Archi_point(2, 1, 3));
    EXPECT_EQ((moved - Archi_point(1, 1, 1)), path);
    EXPECT_TRUE(
        near_point((path * Archi_matrix::rotation(pi)).get_vertex(1), Archi_point(0, -1, 2)));
    Archi_path flat = path;
    flat.flatten();
    EXPECT_EQ(flat.get_vertex(1), Archi_point(0, 1, 0));
    Archi_path rounded = make_path({{1.23456, 0, 0}}, false);
    rounded.round(3);
    EXPECT_DOUBLE_EQ(rounded.get_vertex(0).get_x(), 1.235);
}

} // namespace
