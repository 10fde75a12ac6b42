/*
 * Checks a polygon made of one closed outline and its holes: construction, counts, area, bounds,
 * orientation, clean-up and transformations, each against figures that can be worked out by hand.
 * The builders below supply the shapes; the straight ones go through a closed path, the domed ones
 * are added vertex by vertex because an arc's angle belongs to the vertex that starts the edge.
 * Contour numbers run through the tests: 0 is the outline, 1 and up are the holes, -1 is all of
 * them together. Orientation is 1 for clockwise, 2 for counterclockwise and 0 for an empty
 * polygon. Several tests ask for the orientation before changing a contour, so that an answer kept
 * from before the change would show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "expect_point.h"
#include "framework/base/exception.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/polygon.h"

using namespace Archi_frame;
using geometry_test::near_box;
using geometry_test::near_point;

namespace
{

constexpr double pi = std::numbers::pi;

// The path is made closed, so the last point joins the first without being repeated: three points
// give three edges, all of them straight.
Archi_polygon polygon_of(const std::vector<Archi_point>& points, bool is_hole = false)
{
    return Archi_polygon(Archi_path(points, true), is_hole);
}

// The unit square listed counterclockwise and clockwise, moved by (x, y).
Archi_polygon ccw_square(double x = 0, double y = 0, double side = 1)
{
    return polygon_of({{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}});
}

// Starts at the same corner as ccw_square with vertices 1 and 3 exchanged, so index-based
// expectations for one do not carry over to the other.
Archi_polygon cw_square(double x = 0, double y = 0, double side = 1)
{
    return polygon_of({{x, y, 0}, {x, y + side, 0}, {x + side, y + side, 0}, {x + side, y, 0}});
}

// The unit square at (x, y) whose top edge is a half circle of radius 0.5, bulging up (outward)
// or down (inward), listed either way round.
Archi_polygon domed_square(bool counterclockwise, bool outward, double x = 0, double y = 0)
{
    // The chord of the top edge is 1 long, so an angle of pi makes it a half circle whose highest
    // or lowest point lies 0.5 from the chord, at y + 1.5 or y + 0.5.
    Archi_polygon polygon;
    if (counterclockwise)
    {
        // The top edge runs towards -x; up is on its right, which a positive angle bulges to.
        polygon.add_point(Archi_point(x, y, 0));
        polygon.add_point(Archi_point(x + 1, y, 0));
        polygon.add_path_point(Archi_path_point(x + 1, y + 1, 0, outward ? pi : -pi));
        polygon.add_point(Archi_point(x, y + 1, 0));
    }
    else
    {
        // The top edge runs towards +x; up is on its left.
        polygon.add_point(Archi_point(x, y, 0));
        // The edge now starts at the left corner and runs the other way, so the same bulge needs
        // the opposite sign.
        polygon.add_path_point(Archi_path_point(x, y + 1, 0, outward ? -pi : pi));
        polygon.add_point(Archi_point(x + 1, y + 1, 0));
        polygon.add_point(Archi_point(x + 1, y, 0));
    }
    return polygon;
}

TEST(Polygon, Construction)
{
    // The first argument sets the hole flag; the 8 adds no vertices, as the count of 0 below
    // shows.
    const Archi_polygon empty(true, 8);
    EXPECT_TRUE(empty.is_hole());
    EXPECT_FALSE(empty.is_valid());
    EXPECT_EQ(empty.get_path().vertex_count(), 0);
    EXPECT_TRUE(empty.get_path().is_closed());

    // An open path of three points has two edges; the polygon closes it, which adds the third.
    const Archi_polygon from_open_path(Archi_path({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, false));
    EXPECT_TRUE(from_open_path.get_path().is_closed());
    EXPECT_EQ(from_open_path.edge_count(false), 3);

    const Archi_polygon rectangle(Archi_box(Archi_point(0, 0, 0), Archi_point(2, 1, 0)));
    ASSERT_EQ(rectangle.vertex_count(0), 4);
    EXPECT_EQ(rectangle.get_vertex(0), Archi_point(0, 0, 0));
    EXPECT_EQ(rectangle.get_vertex(1), Archi_point(2, 0, 0));
    EXPECT_EQ(rectangle.get_vertex(2), Archi_point(2, 1, 0));
    EXPECT_EQ(rectangle.get_vertex(3), Archi_point(0, 1, 0));
    EXPECT_EQ(rectangle.compute_orientation(), 2u);

    // Box corners that coincide are not repeated: a box without extent gives one vertex, and one
    // without height gives two instead of four.
    const Archi_polygon point_box(Archi_box(Archi_point(3, 3, 0), Archi_point(3, 3, 0)));
    EXPECT_EQ(point_box.vertex_count(0), 1);
    const Archi_polygon flat_box(Archi_box(Archi_point(0, 0, 0), Archi_point(2, 0, 0)));
    EXPECT_EQ(flat_box.vertex_count(0), 2);
}

TEST(Polygon, HolesAndCounts)
{
    Archi_polygon polygon = ccw_square(0, 0, 10);
    // The new polygons are not deleted here once add_hole has returned true. They are built
    // without the hole flag, and adding them sets it.
    EXPECT_TRUE(polygon.add_hole(new Archi_polygon(polygon_of({{1, 1, 0}, {2, 1, 0}, {1, 2, 0}}))));
    EXPECT_TRUE(polygon.add_hole(new Archi_polygon(polygon_of({{5, 5, 0}, {6, 5, 0}, {5, 6, 0}}))));
    EXPECT_EQ(polygon.hole_count(), 2);
    EXPECT_TRUE(polygon.get_hole(1).is_hole());
    // All contours together hold 4 + 3 + 3 = 10 vertices. A contour number past the last hole
    // counts 0, whereas get_hole throws for it.
    EXPECT_EQ(polygon.vertex_count(-1), 10);
    EXPECT_EQ(polygon.vertex_count(0), 4);
    EXPECT_EQ(polygon.vertex_count(2), 3);
    EXPECT_EQ(polygon.vertex_count(3), 0);
    EXPECT_EQ(polygon.edge_count(true), 10);
    EXPECT_EQ(polygon.edge_count(false), 4);
    // Asked of a hole, contour 1 gives the hole's own three vertices, although it has no holes
    // itself.
    EXPECT_EQ(polygon.get_hole(1).vertex_count(1), 3);
    // Holes are numbered from 1, so 0, which means the outline elsewhere, is a bad index here.
    EXPECT_THROW(polygon.get_hole(0), Archi_except_badindex);
    EXPECT_THROW(polygon.get_hole(3), Archi_except_badindex);
    try
    {
        // EXPECT_THROW would check only the type; the call is wrapped by hand so that the message
        // can be read as well.
        polygon.get_hole(-1);
        ADD_FAILURE() << "no exception";
    }
    catch (const Archi_except_badindex& error)
    {
        EXPECT_NE(error.get_message().find("Polygon."), std::string::npos);
    }

    // Running edge indices continue through the holes.
    EXPECT_EQ(polygon.get_edge(4, true).get_start(), Archi_point(1, 1, 0));
    // The outline has edges 0 to 3, the first hole 4 to 6 and the second 7 to 9.
    EXPECT_EQ(polygon.get_edge(7, true).get_start(), Archi_point(5, 5, 0));
    // Index 10 is one past the last edge; it gives a segment from the origin to the origin instead
    // of an exception.
    EXPECT_EQ(polygon.get_edge(10, true).get_start(), Archi_point(0, 0, 0));
    EXPECT_EQ(polygon.get_edge(10, true).get_end(), Archi_point(0, 0, 0));
    // Without the holes, index 4 does not go on to the first hole, which starts at (1, 1).
    EXPECT_EQ(polygon.get_edge(4, false).get_start(), Archi_point(0, 0, 0));

    // Numbers that name no hole, 0 and 3 here, are ignored without an exception.
    polygon.remove_hole(0);
    polygon.remove_hole(3);
    EXPECT_EQ(polygon.hole_count(), 2);
    polygon.remove_hole(1);
    ASSERT_EQ(polygon.hole_count(), 1);
    // Removing hole 1 renumbers the rest: the former hole 2 now answers to 1.
    EXPECT_EQ(polygon.get_hole(1).get_vertex(0), Archi_point(5, 5, 0));
}

TEST(Polygon, AHoleTakesNoHoles)
{
    Archi_polygon hole = ccw_square();
    Archi_polygon* hole_ptr = new Archi_polygon(ccw_square(0, 0, 10));
    ASSERT_TRUE(hole_ptr->add_hole(new Archi_polygon(hole)));
    Archi_polygon candidate = ccw_square(1, 1, 0.5);
    Archi_polygon& inner = hole_ptr->get_hole(1);
    // The candidate is a local variable, which works here because a refused polygon stays with the
    // caller, its vertices and hole flag untouched.
    EXPECT_FALSE(inner.add_hole(&candidate));
    EXPECT_EQ(inner.hole_count(), 0);
    EXPECT_EQ(candidate.vertex_count(0), 4);
    EXPECT_FALSE(candidate.is_hole());
    delete hole_ptr;
}

TEST(Polygon, CopiesAreDeepAndClearKeepsTheHoleFlag)
{
    Archi_polygon polygon = ccw_square(0, 0, 10);
    polygon.add_hole(new Archi_polygon(ccw_square(1, 1)));
    Archi_polygon copy = polygon;
    // Writes through the copy's hole; if the two polygons shared it, the original's vertex would
    // move to x = 5 too.
    copy.get_hole(1).get_vertex(0).set_x(5);
    EXPECT_EQ(polygon.get_hole(1).get_vertex(0), Archi_point(1, 1, 0));
    Archi_polygon assigned;
    assigned = polygon;
    EXPECT_EQ(assigned.hole_count(), 1);
    Archi_polygon holes_only = ccw_square();
    // Only the holes are taken over; the outline keeps its own four vertices.
    holes_only.copy_holes(polygon);
    EXPECT_EQ(holes_only.hole_count(), 1);
    EXPECT_EQ(holes_only.vertex_count(0), 4);

    Archi_polygon hole(true, 5);
    // Assigning a path replaces the contour, closes it even when the path is open, and leaves the
    // hole flag alone.
    hole = Archi_path({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, false);
    EXPECT_TRUE(hole.get_path().is_closed());
    hole.clear();
    EXPECT_TRUE(hole.is_hole());
    EXPECT_EQ(hole.vertex_count(0), 0);
    EXPECT_TRUE(hole.get_path().is_closed());
}

TEST(Polygon, AreaAndPerimeterOfSquaresWithHoles)
{
    // The area is a magnitude, so the listing direction does not give it a sign.
    EXPECT_DOUBLE_EQ(ccw_square().area(0), 1);
    EXPECT_DOUBLE_EQ(cw_square().area(0), 1);
    EXPECT_DOUBLE_EQ(ccw_square(5, -3, 2).area(-1), 4);
    Archi_polygon polygon = ccw_square();
    polygon.add_hole(new Archi_polygon(cw_square(0.25, 0.25, 0.5)));
    // Areas of holes are subtracted, 1 - 0.25 = 0.75, while their perimeters are added, 4 + 2 = 6.
    // A contour that does not exist has perimeter 0.
    EXPECT_DOUBLE_EQ(polygon.area(-1), 0.75);
    EXPECT_DOUBLE_EQ(polygon.area(0), 1);
    EXPECT_DOUBLE_EQ(polygon.perimeter(-1), 6);
    EXPECT_DOUBLE_EQ(polygon.perimeter(0), 4);
    EXPECT_DOUBLE_EQ(polygon.perimeter(1), 2);
    EXPECT_DOUBLE_EQ(polygon.perimeter(2), 0);
    EXPECT_DOUBLE_EQ(ccw_square().perimeter(-1), 4);
    EXPECT_EQ(Archi_polygon().area(-1), 0);
    EXPECT_EQ(Archi_polygon().perimeter(-1), 0);
}

TEST(Polygon, ArcAreaDoesNotDependOnTheListingDirection)
{
    // Half a disc of radius 0.5 has the area pi * 0.25 / 2 = pi / 8, about 0.393.
    const double dome = pi / 8;
    for (bool counterclockwise : {true, false})
    {
        const Archi_polygon outward = domed_square(counterclockwise, true);
        EXPECT_NEAR(outward.area(0), 1 + dome, 1e-12) << counterclockwise;
        const Archi_polygon inward = domed_square(counterclockwise, false);
        EXPECT_NEAR(inward.area(0), 1 - dome, 1e-12) << counterclockwise;
        // Three straight sides of 1 and a half circle of length pi * 0.5.
        EXPECT_NEAR(outward.perimeter(0), 3 + pi / 2, 1e-12);
    }
    // Reversing the contour keeps every arc on its side, and the area with it.
    Archi_polygon reversed = domed_square(true, true);
    // Reversing has to move each angle to the vertex that now starts the edge and change its sign;
    // with the sign left as it was, the dome would become a dent and the area 1 - pi / 8.
    reversed.set_orientation(1);
    EXPECT_EQ(reversed.compute_orientation(), 1u);
    EXPECT_NEAR(reversed.area(0), 1 + dome, 1e-12);
}

TEST(Polygon, ArcAreaOfHolesDoesNotDependOnTheirDirection)
{
    const double dome = pi / 8;
    for (bool counterclockwise : {true, false})
    {
        for (bool outward : {true, false})
        {
            Archi_polygon plot = ccw_square(0, 0, 10);
            plot.add_hole(new Archi_polygon(domed_square(counterclockwise, outward, 4, 4)));
            const double hole_area = outward ? 1 + dome : 1 - dome;
            EXPECT_NEAR(plot.get_hole(1).area(0), hole_area, 1e-12);
            // The hole's magnitude is taken off whichever way it is listed: about 98.607 remains
            // with the dome outward and 99.393 with it inward.
            EXPECT_NEAR(plot.area(-1), 100 - hole_area, 1e-12) << counterclockwise << outward;
        }
    }
}

TEST(Polygon, BoundsIncludeArcsAndHoles)
{
    // The arc rises to y = 1.5, above every vertex, so a box of the vertices alone would be too
    // low.
    EXPECT_TRUE(near_box(domed_square(true, true).get_bounds(), Archi_point(0, 0, 0),
                         Archi_point(1, 1.5, 0)));
    // The inward arc dips to y = 0.5 and stays within the box of the vertices.
    EXPECT_TRUE(near_box(domed_square(false, false).get_bounds(), Archi_point(0, 0, 0),
                         Archi_point(1, 1, 0)));
    Archi_polygon polygon = ccw_square(10, 10);
    // This hole lies wholly outside the outline; it is still accepted, and the bounds stretch to
    // its far corner.
    polygon.add_hole(new Archi_polygon(ccw_square(20, 20)));
    EXPECT_TRUE(near_box(polygon.get_bounds(), Archi_point(10, 10, 0), Archi_point(21, 21, 0)));
    // A hole without edges has no extent and does not pull the origin in.
    polygon.add_hole(new Archi_polygon(polygon_of({{15, 15, 0}})));
    EXPECT_TRUE(near_box(polygon.get_bounds(), Archi_point(10, 10, 0), Archi_point(21, 21, 0)));
    EXPECT_TRUE(near_box(Archi_polygon().get_bounds(), Archi_point(0, 0, 0), Archi_point(0, 0, 0)));
}

TEST(Polygon, OrientationOfSquares)
{
    EXPECT_EQ(cw_square().compute_orientation(), 1u);
    EXPECT_EQ(ccw_square().compute_orientation(), 2u);
    // The second way of finding the direction has to agree with compute_orientation on the same
    // shapes.
    EXPECT_EQ(cw_square().orientation_by_top_vertex(), 1u);
    EXPECT_EQ(ccw_square().orientation_by_top_vertex(), 2u);
    EXPECT_EQ(Archi_polygon().compute_orientation(), 0u);
    Archi_polygon empty;
    EXPECT_EQ(empty.get_orientation(), 0u);
    // Triangles whose top vertex has no horizontal neighbour.
    const Archi_polygon ccw_triangle = polygon_of({{0, 0, 0}, {2, 0, 0}, {1, 3, 0}});
    const Archi_polygon cw_triangle = polygon_of({{0, 0, 0}, {1, 3, 0}, {2, 0, 0}});
    EXPECT_EQ(ccw_triangle.compute_orientation(), 2u);
    EXPECT_EQ(cw_triangle.compute_orientation(), 1u);
    EXPECT_EQ(ccw_triangle.orientation_by_top_vertex(), 2u);
    EXPECT_EQ(cw_triangle.orientation_by_top_vertex(), 1u);
}

TEST(Polygon, TopPoint)
{
    Archi_point top;
    bool at_vertex = true;
    std::uint32_t index = 99;
    EXPECT_FALSE(Archi_polygon().find_top_point(top, at_vertex, index));
    ASSERT_TRUE(ccw_square().find_top_point(top, at_vertex, index));
    EXPECT_TRUE(at_vertex);
    // Vertices 2 and 3 are equally high; the answer for this listing is 2, at (1, 1).
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(top, Archi_point(1, 1, 0));
    ASSERT_TRUE(domed_square(true, true).find_top_point(top, at_vertex, index));
    EXPECT_FALSE(at_vertex);
    // When the top lies inside an arc, the index is that of the vertex starting the arc, and the
    // point is the arc's summit.
    EXPECT_EQ(index, 2u);
    EXPECT_TRUE(near_point(top, Archi_point(0.5, 1.5, 0)));
}

TEST(Polygon, OrientationFromTheTangentAtTheTopOfAnArc)
{
    // No vertex lies at the summit, so the direction of travel there decides: towards -x for a
    // counterclockwise listing, towards +x for a clockwise one.
    EXPECT_EQ(domed_square(true, true).compute_orientation(), 2u);
    EXPECT_EQ(domed_square(false, true).compute_orientation(), 1u);
    Archi_polygon domed = domed_square(true, true);
    EXPECT_EQ(domed.get_orientation(), 2u);
    domed.set_orientation(1);
    EXPECT_EQ(domed.compute_orientation(), 1u);
}

TEST(Polygon, RepeatedTopVertexStillGivesTheOrientation)
{
    // The edge between the two equal vertices has no length and so no direction; the neighbours
    // that count are the first ones at a different position.
    const Archi_polygon ccw = polygon_of({{0, 0, 0}, {2, 0, 0}, {1, 3, 0}, {1, 3, 0}});
    const Archi_polygon cw = polygon_of({{0, 0, 0}, {1, 3, 0}, {1, 3, 0}, {2, 0, 0}});
    EXPECT_EQ(ccw.compute_orientation(), 2u);
    EXPECT_EQ(cw.compute_orientation(), 1u);
}

TEST(Polygon, SetOrientationReversesOnlyWhenNeeded)
{
    Archi_polygon square = ccw_square();
    square.set_orientation(1);
    EXPECT_EQ(square.get_orientation(), 1u);
    EXPECT_EQ(square.compute_orientation(), 1u);
    // The whole list is reversed, so the former last vertex comes first. Indices held from before
    // the call no longer fit.
    EXPECT_EQ(square.get_vertex(0), Archi_point(0, 1, 0));
    const Archi_path after_first = square.get_path();
    square.set_orientation(1);
    EXPECT_EQ(square.get_path(), after_first);
    EXPECT_EQ(square.get_path().get_vertex(0), after_first.get_vertex(0));
    square.set_orientation(2);
    EXPECT_EQ(square.compute_orientation(), 2u);
    // 0 names no direction and leaves the contour as it is.
    square.set_orientation(0);
    EXPECT_EQ(square.get_orientation(), 2u);
}

TEST(Polygon, HoleOrientationByContourNumber)
{
    Archi_polygon polygon = ccw_square(0, 0, 10);
    polygon.add_hole(new Archi_polygon(cw_square(1, 1)));
    EXPECT_EQ(polygon.get_orientation(1), 1u);
    EXPECT_EQ(polygon.get_orientation(0), 2u);
    // There is no contour 5; the answer is the outline's orientation, not 0 and not an exception.
    EXPECT_EQ(polygon.get_orientation(5), 2u);
}

TEST(Polygon, CachedOrientationFollowsTransformations)
{
    Archi_polygon square = ccw_square();
    // This call also matters for what follows: it gives the polygon an answer to keep before the
    // contour is transformed.
    ASSERT_EQ(square.get_orientation(), 2u);
    square += Archi_point(5, 5, 0);
    EXPECT_EQ(square.get_orientation(), 2u);
    // A mirror turns the contour round; the cache must not survive it.
    square *= Archi_matrix(-1, 0, 0, 0, 1, 0, 0, 0, 1);
    EXPECT_EQ(square.get_orientation(), 1u);
}

TEST(Polygon, CachedOrientationIsClearedByEveryContourChange)
{
    // A counterclockwise triangle rebuilt clockwise vertex by vertex.
    Archi_polygon triangle = polygon_of({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    ASSERT_EQ(triangle.get_orientation(), 2u);
    // Taking out (1, 0) and appending it again leaves (0, 0), (0, 1), (1, 0), which runs
    // clockwise.
    triangle.remove_vertex(1);
    triangle.add_vertex(Archi_point(1, 0, 0));
    EXPECT_EQ(triangle.compute_orientation(), 1u);
    EXPECT_EQ(triangle.get_orientation(), 1u);
    // Imposing the old direction must now really turn the contour.
    triangle.set_orientation(2);
    // With a stale 2 still stored, set_orientation(2) would have found nothing to do.
    EXPECT_EQ(triangle.compute_orientation(), 2u);

    // Changing vertices in place through get_vertex.
    Archi_polygon square = ccw_square();
    ASSERT_EQ(square.get_orientation(), 2u);
    // The write goes through a reference, past any method of the polygon, so handing out a
    // writable vertex must already invalidate the stored orientation.
    square.get_vertex(1) = Archi_point(0, 1, 0);
    square.get_vertex(3) = Archi_point(1, 0, 0);
    EXPECT_EQ(square.get_orientation(), 1u);

    // Adding points and path points, and a whole new contour.
    Archi_polygon grown = polygon_of({{0, 0, 0}, {1, 0, 0}});
    // Two vertices enclose nothing, yet the answer is 2; the third point, below the edge, then
    // turns it to 1.
    ASSERT_EQ(grown.get_orientation(), 2u);
    grown.add_points({{1, -1, 0}});
    EXPECT_EQ(grown.get_orientation(), 1u);
    grown.remove_vertex(2);
    // Position -1 appends. The new vertex lies above the edge, which makes the contour
    // counterclockwise again.
    grown.add_path_point(Archi_path_point(0.5, 2, 0, 0), -1);
    EXPECT_EQ(grown.get_orientation(), 2u);
    grown = Archi_path({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, true);
    EXPECT_EQ(grown.get_orientation(), 1u);
}

TEST(Polygon, AddPoints)
{
    Archi_polygon polygon = polygon_of({{0, 0, 0}, {3, 0, 0}});
    // The points go in before the old vertex 1 and keep their order.
    EXPECT_TRUE(polygon.add_points({{1, 0, 0}, {2, 0, 0}}, 1));
    ASSERT_EQ(polygon.vertex_count(0), 4);
    EXPECT_EQ(polygon.get_vertex(1), Archi_point(1, 0, 0));
    EXPECT_EQ(polygon.get_vertex(2), Archi_point(2, 0, 0));
    // The last argument skips points the contour already has: (1, 0) is left out, (4, 0) is added,
    // and one added point is enough for true.
    EXPECT_TRUE(polygon.add_points({{1, 0, 0}, {4, 0, 0}}, -1, true));
    EXPECT_EQ(polygon.vertex_count(0), 5);
    EXPECT_EQ(polygon.get_vertex(4), Archi_point(4, 0, 0));
    // Nothing is added this time, so the result is false.
    EXPECT_FALSE(polygon.add_vertex(Archi_point(4, 0, 0), -1, true));
    EXPECT_EQ(polygon.arc_count(), 0);
}

TEST(Polygon, RemoveShortEdges)
{
    Archi_polygon notch = polygon_of({{0, 0, 0}, {1, 0, 0}, {1, 0.0005, 0}, {1, 1, 0}, {0, 1, 0}});
    // At 3 decimals the edge of 0.0005 goes and the one of 0.002 below stays. The vertex starting
    // the short edge is dropped and the one ending it is kept.
    notch.remove_short_edges(3);
    ASSERT_EQ(notch.vertex_count(0), 4);
    EXPECT_EQ(notch.get_vertex(1), Archi_point(1, 0.0005, 0));
    Archi_polygon kept = polygon_of({{0, 0, 0}, {1, 0, 0}, {1, 0.002, 0}, {1, 1, 0}, {0, 1, 0}});
    kept.remove_short_edges(3);
    EXPECT_EQ(kept.vertex_count(0), 5);
    Archi_polygon repeated = polygon_of({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {0, 1, 0}});
    repeated.add_hole(new Archi_polygon(polygon_of({{0.2, 0.2, 0}, {0.2, 0.2, 0}, {0.3, 0.3, 0}})));
    repeated.remove_short_edges(6);
    EXPECT_EQ(repeated.vertex_count(0), 4);
    // Only the outline is cleaned; the hole keeps its repeated vertex and with it all three.
    EXPECT_EQ(repeated.vertex_count(1), 3);
}

TEST(Polygon, RemoveCollinearVertices)
{
    Archi_polygon polygon = polygon_of({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    polygon.remove_collinear_vertices();
    ASSERT_EQ(polygon.vertex_count(0), 4);
    EXPECT_EQ(polygon.get_vertex(1), Archi_point(2, 0, 0));
    // Vertex 0 is tested against the closing edge.
    Archi_polygon first = polygon_of({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 0}});
    first.remove_collinear_vertices();
    EXPECT_EQ(first.vertex_count(0), 4);
    // find_point gives -1 when no vertex lies at the point.
    EXPECT_EQ(first.get_path().find_point(Archi_point(1, 0, 0)), -1);
    // An arc on either side keeps the vertex.
    Archi_polygon arc_before;
    arc_before.add_path_point(Archi_path_point(0, 0, 0, 0.5));
    arc_before.add_points({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    arc_before.remove_collinear_vertices();
    EXPECT_EQ(arc_before.vertex_count(0), 5);
    Archi_polygon arc_after = polygon_of({{0, 0, 0}});
    // Here the arc starts at the middle vertex itself, whereas above it ended there.
    arc_after.add_path_point(Archi_path_point(1, 0, 0, 0.5));
    arc_after.add_points({{2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    arc_after.remove_collinear_vertices();
    EXPECT_EQ(arc_after.vertex_count(0), 5);
    // A run of collinear vertices goes at once.
    Archi_polygon run = polygon_of({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}});
    run.remove_collinear_vertices();
    // Both (1, 0) and (2, 0) go in one call, which leaves the three corners of the triangle.
    EXPECT_EQ(run.vertex_count(0), 3);
}

TEST(Polygon, FlattenSetZAndRound)
{
    Archi_polygon polygon = polygon_of({{0, 0, 1}, {1.23456, 0, 2}, {0, 1, 3}});
    polygon.add_hole(new Archi_polygon(polygon_of({{0.1, 0.1, 4}, {0.2, 0.1, 4}, {0.1, 0.2, 4}})));
    polygon.set_z(7);
    EXPECT_EQ(polygon.get_vertex(1).get_z(), 7);
    EXPECT_EQ(polygon.get_hole(1).get_vertex(0).get_z(), 7);
    polygon.flatten();
    EXPECT_EQ(polygon.get_vertex(2).get_z(), 0);
    EXPECT_EQ(polygon.get_hole(1).get_vertex(2).get_z(), 0);
    // Two decimals are kept, so 1.23456 becomes 1.23.
    polygon.round(2);
    EXPECT_DOUBLE_EQ(polygon.get_vertex(1).get_x(), 1.23);
}

TEST(Polygon, TransformsMoveHolesWithTheContour)
{
    Archi_polygon polygon = ccw_square(0, 0, 10);
    polygon.add_hole(new Archi_polygon(ccw_square(1, 1)));
    const Archi_polygon moved = polygon + Archi_point(1, 2, 0);
    EXPECT_EQ(moved.get_hole(1).get_vertex(0), Archi_point(2, 3, 0));
    EXPECT_EQ((moved - Archi_point(1, 2, 0)).get_vertex(2), Archi_point(10, 10, 0));
    const Archi_polygon turned = polygon.rotated(Archi_point(0, 0, 0), pi / 2);
    // A positive angle turns counterclockwise, taking (10, 0) to (0, 10). The comparison is
    // approximate because the cosine of pi / 2 is not exactly zero in floating point.
    EXPECT_TRUE(near_point(turned.get_vertex(1), Archi_point(0, 10, 0)));
    EXPECT_TRUE(near_point(turned.get_hole(1).get_vertex(0), Archi_point(-1, 1, 0)));
    EXPECT_NEAR(turned.area(-1), 99, 1e-9);
    // Negating y mirrors the polygon, which turns its counterclockwise outline clockwise.
    const Archi_polygon mirrored = polygon * Archi_matrix(1, 0, 0, 0, -1, 0, 0, 0, 1);
    EXPECT_EQ(mirrored.compute_orientation(), 1u);
}

} // namespace
