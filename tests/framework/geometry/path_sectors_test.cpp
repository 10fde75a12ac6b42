#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "contour_shapes.h"
#include "expect_point.h"
#include "framework/geometry/line_equation.h"
#include "framework/geometry/path.h"

using namespace Archi_frame;
using namespace geometry_test;

namespace
{

constexpr double pi = std::numbers::pi;

Archi_path unit_square()
{
    return path_of({pt(0, 0), pt(1, 0), pt(1, 1), pt(0, 1)}, true);
}

struct Sector_case
{
    Archi_point point;
    double angle;
    bool convex;
    bool reflex;
};

TEST(PathSectors, SectorAtASquareCorner)
{
    // At vertex 1 = (1, 0) the edges leave straight up (polar 3pi/2) and back towards -x (pi).
    const Archi_path square = unit_square();
    const Sector_case cases[] = {
        {pt(0.5, 0.5), pi / 2, true, false},     // inside the corner
        {pt(2, -1), 3 * pi / 2, false, true},    // behind it
        {pt(1, 0.5), 0.0, false, false},         // on the ray up the next edge
        {pt(0.5, 0), 0.0, false, false},         // on the ray back along edge 0
        {pt(1.5, 0.5), 3 * pi / 2, false, true}, // right of the next edge
    };
    for (const Sector_case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.point.get_x() << ", " << c.point.get_y() << ")");
        EXPECT_NEAR(square.sector_angle(c.point, 1), c.angle, 1e-12);
        EXPECT_EQ(square.in_convex_sector(c.point, 1), c.convex);
        EXPECT_EQ(square.in_reflex_sector(c.point, 1), c.reflex);
    }
}

TEST(PathSectors, DegenerateSectors)
{
    const Archi_path open = path_of({pt(0, 0), pt(1, 0), pt(1, 1)}, false);
    EXPECT_EQ(open.sector_angle(pt(5, 5), 0), pi);
    EXPECT_EQ(open.sector_angle(pt(5, 5), 2), pi);
    EXPECT_EQ(path_of({pt(0, 0), pt(1, 0)}, true).sector_angle(pt(0, 1), 0), 0.0);
    // A half-turn sector is split by the side of edge i's chord: at the open end vertex 0 the
    // chord of edge 0 runs along +x, whose clockwise normal points down.
    EXPECT_TRUE(open.in_convex_sector(pt(0.5, -1), 0));
    EXPECT_FALSE(open.in_reflex_sector(pt(0.5, -1), 0));
    EXPECT_TRUE(open.in_reflex_sector(pt(0.5, 1), 0));
    // A straight-on vertex has two half-turn sectors.
    const Archi_path line = path_of({pt(0, 0), pt(1, 0), pt(2, 0), pt(1, -5)}, true);
    EXPECT_EQ(line.sector_angle(pt(1, 1), 1), pi);
    EXPECT_TRUE(line.in_reflex_sector(pt(1, 1), 1));
    EXPECT_TRUE(line.in_convex_sector(pt(1, -1), 1));
}

TEST(PathSectors, RightSideOfAnEdge)
{
    const Archi_path square = unit_square();
    EXPECT_TRUE(square.on_right_side(pt(0.5, -1), 0));
    EXPECT_FALSE(square.on_right_side(pt(0.5, 1), 0));
    EXPECT_FALSE(square.on_right_side(pt(0.5, 0), 0));
    EXPECT_FALSE(square.on_right_side(pt(3, 0), 0));
    // Edge 1 runs up from (1, 0): its right side is +x.
    EXPECT_TRUE(square.on_right_side(pt(2, 0.5), 1));
    EXPECT_FALSE(path_of({pt(0, 0)}, false).on_right_side(pt(0, -1), 0));
}

TEST(PathSectors, TurnDirection)
{
    EXPECT_EQ(path_of({pt(0, 0), pt(1, 0), pt(1, 1)}, false).turn_direction(1), 1);
    EXPECT_EQ(path_of({pt(0, 0), pt(1, 0), pt(1, -1)}, false).turn_direction(1), 2);
    EXPECT_EQ(path_of({pt(0, 0), pt(1, 0), pt(2, 0)}, false).turn_direction(1), 0);
    // Along an oblique direction too.
    EXPECT_EQ(path_of({pt(0, 0), pt(-1, -1), pt(-1, -3)}, false).turn_direction(1), 1);
    EXPECT_EQ(path_of({pt(0, 0), pt(-1, -1), pt(-3, -1)}, false).turn_direction(1), 2);
    // The first and last vertices never turn, closed or not.
    const Archi_path square = unit_square();
    EXPECT_EQ(square.turn_direction(0), 0);
    EXPECT_EQ(square.turn_direction(3), 0);
    EXPECT_EQ(square.turn_direction(2), 1);
    EXPECT_EQ(Archi_path(5).turn_direction(0), 0);
}

TEST(PathSectors, TouchingAndCrossingAtASharedVertex)
{
    const Archi_path square = unit_square();
    const Archi_path diagonal = path_of({pt(1, 1), pt(2, 1), pt(2, 2), pt(1, 2)}, true);
    const Archi_path across = path_of({pt(1, 1), pt(0.5, 1.5), pt(0.5, 0.5)}, true);

    EXPECT_TRUE(square.touches_at(diagonal, 0, 2));
    EXPECT_EQ(square.find_crossing_vertex(diagonal, 0, true), -1);
    EXPECT_EQ(square.find_crossing_vertex(diagonal, 0, false), 2);

    EXPECT_FALSE(square.touches_at(across, 0, 2));
    EXPECT_EQ(square.find_crossing_vertex(across, 0, true), 2);

    // No shared vertex at all.
    EXPECT_EQ(square.find_crossing_vertex(path_of({pt(5, 5), pt(6, 5), pt(6, 6)}, true), 0, false),
              -1);
    // Ends of open paths never touch.
    EXPECT_FALSE(path_of({pt(1, 1), pt(2, 1), pt(2, 2)}, false).touches_at(square, 2, 0));
}

TEST(PathSectors, CrossingScanStartsAtTheOffsetAndWraps)
{
    const Archi_path square = unit_square();
    // Shares vertices 1 (1, 0) and 3 (0, 1) of the square, in 3D.
    const Archi_path other = path_of({pt(0, 1), pt(-1, -1), pt(1, 0), pt(2, 2)}, true);
    EXPECT_EQ(square.find_crossing_vertex(other, 0, false), 1);
    EXPECT_EQ(square.find_crossing_vertex(other, 2, false), 3);
    EXPECT_EQ(square.find_crossing_vertex(other, 3, false), 3);
    EXPECT_EQ(square.find_crossing_vertex(other, 4, false), 1);
    EXPECT_EQ(square.find_crossing_vertex(other, 4000000001u, false), 1);
    // A shared point at another height is no shared vertex.
    const Archi_path above = path_of({pt(1, 0, 2), pt(3, 0), pt(3, 3)}, true);
    EXPECT_EQ(square.find_crossing_vertex(above, 0, false), -1);
}

TEST(PathCrossings, LineAcrossASquareInsertsTwoVertices)
{
    Archi_path square = unit_square();
    square.get_vertex(0).set_vertex_id(7);
    const Archi_path cut = square.get_intersections(path_of({pt(-1, 0.5), pt(2, 0.5)}, false));
    ASSERT_EQ(cut.vertex_count(), 6);
    EXPECT_TRUE(cut.is_closed());
    const Archi_point expected[] = {pt(0, 0), pt(1, 0), pt(1, 0.5), pt(1, 1), pt(0, 1), pt(0, 0.5)};
    for (std::int32_t i = 0; i < 6; ++i)
    {
        EXPECT_TRUE(near_point(cut.get_vertex(i), expected[i])) << i;
        EXPECT_EQ(cut.get_vertex(i).get_vertex_id(), 0u) << i;
    }
    // A line that misses keeps the square's vertices, as new vertices.
    const Archi_path missed = square.get_intersections(path_of({pt(5, 0), pt(5, 1)}, false));
    EXPECT_EQ(missed, square);
    EXPECT_EQ(missed.get_vertex(0).get_vertex_id(), 0u);
}

TEST(PathCrossings, ArcsAreSplitIntoTheirPieces)
{
    // The unit square with its top edge bulging up into a half circle about (0.5, 1).
    Archi_path domed(5, true);
    domed.add_point(pt(0, 0));
    domed.add_point(pt(1, 0));
    domed.add_vertex(Archi_path_point(1, 1, 0, pi));
    domed.add_point(pt(0, 1));
    const Archi_path cut = domed.get_intersections(path_of({pt(0.5, -1), pt(0.5, 3)}, false));
    ASSERT_EQ(cut.vertex_count(), 6);
    EXPECT_TRUE(near_point(cut.get_vertex(1), pt(0.5, 0)));
    EXPECT_TRUE(near_point(cut.get_vertex(4), pt(0.5, 1.5)));
    EXPECT_NEAR(cut.get_vertex(3).get_angle(), pi / 2, 1e-9);
    EXPECT_NEAR(cut.get_vertex(4).get_angle(), pi / 2, 1e-9);
    EXPECT_NEAR(cut.length(), domed.length(), 1e-9);
    // An open path keeps its ends.
    const Archi_path open = path_of({pt(-1, -1), pt(2, -1)}, false);
    const Archi_path open_cut = open.get_intersections(unit_square());
    ASSERT_EQ(open_cut.vertex_count(), 2);
    EXPECT_FALSE(open_cut.is_closed());
    const Archi_path crossed =
        path_of({pt(-1, 0.5), pt(2, 0.5)}, false).get_intersections(unit_square());
    ASSERT_EQ(crossed.vertex_count(), 4);
    EXPECT_TRUE(near_point(crossed.get_vertex(1), pt(0, 0.5)));
    EXPECT_TRUE(near_point(crossed.get_vertex(2), pt(1, 0.5)));
}

TEST(PathCrossings, PathWithoutEdgesIsKept)
{
    const Archi_path single = path_of({pt(0.5, 0.5)}, true);
    EXPECT_EQ(single.get_intersections(unit_square()), single);
}

// Every cut splits every edge and joins the pieces where they meet; a vertex that is not a
// number equals nothing, so it used to be repeated on each of the cutter's edges, doubling the
// path every time (2^18 vertices for a line across an 18-sided outline).
TEST(PathCrossings, APathWithAVertexThatIsNotANumberIsKeptAsItWas)
{
    Archi_path outline(5, true);
    for (int k = 0; k < 18; ++k)
        outline.add_point(pt(std::cos(k * pi / 9), std::sin(k * pi / 9)));
    const Archi_path line = path_of({pt(0, 0.02), pt(NAN, NAN), pt(1, 1)}, false);
    const Archi_path cut = line.get_intersections(outline);
    ASSERT_EQ(cut.vertex_count(), 3);
    EXPECT_TRUE(std::isnan(cut.get_vertex(1).get_x()));
    EXPECT_EQ(outline.get_intersections(line).vertex_count(), 18);
    // A height that is not a number: the vertex is still met once, where the pieces join.
    const Archi_path high = path_of({pt(0, 0.02), pt(0, 5, NAN), pt(1, 1)}, false);
    const Archi_path crossed = high.get_intersections(outline);
    ASSERT_EQ(crossed.vertex_count(), 4);
    EXPECT_TRUE(near_point(crossed.get_vertex(1), pt(0, std::cos(pi / 18))));
}

TEST(PathCrossings, IntersectEmptiesTheListFirst)
{
    const Archi_path square = unit_square();
    const Archi_arc_edge cutter = straight(-1, 0.5, 2, 0.5);
    std::vector<Archi_point> points;
    square.intersect(cutter, points);
    square.intersect(cutter, points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(near_point(points[0], pt(1, 0.5)));
    EXPECT_TRUE(near_point(points[1], pt(0, 0.5)));
    // Through two corners: each corner is found on both of its edges.
    square.intersect(straight(-1, -1, 2, 2), points);
    EXPECT_EQ(points.size(), 4u);
    square.intersect(Archi_line_equation(pt(0.25, -5), pt(0.25, 5)), points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(near_point(points[0], pt(0.25, 0)));
    EXPECT_TRUE(square.intersects(cutter));
    EXPECT_FALSE(square.intersects(straight(2, 0, 2, 1)));
}

TEST(PathCrossings, PointsOnEdgesAndInBulges)
{
    Archi_path domed(5, true);
    domed.add_point(pt(0, 0));
    domed.add_point(pt(1, 0));
    domed.add_vertex(Archi_path_point(1, 1, 0, pi));
    domed.add_point(pt(0, 1));
    EXPECT_TRUE(domed.on_path(pt(0.5, 0)));
    EXPECT_TRUE(domed.on_path(pt(0.5, 1.5)));
    EXPECT_FALSE(domed.on_path(pt(0.5, 1)));
    EXPECT_TRUE(domed.on_edge(pt(0.5, 1.5), 2));
    EXPECT_FALSE(domed.on_edge(pt(0.5, 1.5), 1));
    EXPECT_TRUE(domed.in_arc_segment(pt(0.5, 1.2)));
    EXPECT_TRUE(domed.in_arc_segment(pt(0.5, 0)));
    EXPECT_FALSE(domed.in_arc_segment(pt(0.5, 0.5)));
    EXPECT_FALSE(path_of({pt(0, 0)}, false).on_edge(pt(0, 0), 0));
}

} // namespace
