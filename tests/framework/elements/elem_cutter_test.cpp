// The polygon cut: pieces on each side checked against the polygon library's intersection
// with the side's region, arc edges keeping their circles, the order of the crossings,
// crossings off the contours refused, coinciding crossings, and the cutter's life cycle.

#include "framework/elements/poly_cutter.h"
#include "framework/geometry/arc_edge.h"
#include "framework/geometry/poly_collection.h"

#include "cutter_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace Archi_frame;
using namespace cutter_test;

// The polygon cut alone, over outlines given to it.
class Outline_cutter : public Archi_poly_cutter
{
  public:
    // Outlines accumulate over calls: a second one joins the first until reset() is called.
    void take(const Archi_polygon& outline) { add_contours(outline); }
    // Attaching and cutting elements are stubbed out, so a test drives the cut by calling take(),
    // then set_cutting_path(), then piece_count(), with no element involved.
    bool attach(Archi_element*) override { return false; }
    std::unique_ptr<Archi_element> cut(std::int32_t, std::int32_t) override { return nullptr; }
    std::int32_t piece_count(std::int32_t side) override { return count_pieces(side); }
};

// The corners run counter-clockwise from the lower left, so edge 0 is the bottom, 1 the right, 2
// the top and 3 the left. Scripted crossings on a square rely on this numbering.
Archi_polygon square(double x0, double y0, double size, bool clockwise = false)
{
    std::vector<Archi_path_point> v = {at(x0, y0), at(x0 + size, y0), at(x0 + size, y0 + size),
                                       at(x0, y0 + size)};
    // Reversing also renumbers the edges: the list now starts at the upper left corner, and edge 0
    // is the top.
    if (clockwise)
        std::reverse(v.begin(), v.end());
    return outline(v);
}

Archi_polygon with_holes(Archi_polygon outer, const std::vector<Archi_polygon>& holes)
{
    // add_hole() takes a pointer, so each hole goes in as a heap copy left with outer, and the
    // caller's list is untouched.
    for (const Archi_polygon& hole : holes)
        outer.add_hole(new Archi_polygon(hole));
    return outer;
}

// The counts are those expected on side 1 and side 2. For a path running left to right, side 1
// lies below it and side 2 above it.
struct Cut_case
{
    std::string name;
    Archi_polygon shape;
    std::vector<Archi_point> path;
    std::int32_t pieces_1;
    std::int32_t pieces_2;
};

TEST(PolyCutter, EachSideGetsThePiecesOfTheOutlineOnThatSide)
{
    // The arms span x 0 to 2 and 4 to 6 and join below y = 1. A level line at y = 2 therefore
    // leaves one piece below, on side 1, and two separate arm ends above, on side 2.
    const Archi_polygon u_shape =
        outline({at(0, 0), at(6, 0), at(6, 4), at(4, 4), at(4, 1), at(2, 1), at(2, 4), at(0, 4)});
    const Archi_polygon rectangle = outline({at(0, 0), at(6, 0), at(6, 4), at(0, 4)});
    // The slope is 0.25, so the line enters a 4 by 4 square at the origin at (0, 1) and leaves it
    // at (4, 2), away from the corners.
    const std::vector<Archi_point> line = {Archi_point(-1, 0.75, 0), Archi_point(5, 2.25, 0)};
    const std::vector<Archi_point> level = {Archi_point(-1, 3, 0), Archi_point(7, 3, 0)};
    // The W crosses the 6 by 4 rectangle eight times. Its outer strokes clip the top corners, from
    // (0, 3.6) to (0.25, 4) and from (5.75, 4) to (6, 3.6), and its inner legs run right through.
    // That leaves two pieces below it, and above it the two corners and the middle wedge.
    const std::vector<Archi_point> w_line = {Archi_point(-1, 2, 0), Archi_point(1.5, 6, 0),
                                             Archi_point(3, -2, 0), Archi_point(4.5, 6, 0),
                                             Archi_point(7, 2, 0)};
    // In the clockwise hole case the hole spans x 2 to 4 and y 1 to 3. The inner legs of the W are
    // at x = 2.0625 and 3.9375 at y = 3, and at 2.4375 and 3.5625 at y = 1, so the hole takes the
    // full width between them. The tip of the wedge is cut off below it, which gives side 2 its
    // second piece. The corner cases check that a crossing at a vertex neither splits a piece nor
    // adds an empty one.
    const std::vector<Cut_case> cases = {
        {"square by a line", square(0, 0, 4), line, 1, 1},
        {"clockwise square by a line", square(0, 0, 4, true), line, 1, 1},
        {"U by a level line through both arms",
         u_shape,
         {Archi_point(-1, 2, 0), Archi_point(7, 2, 0)},
         1,
         2},
        {"rectangle by a W", rectangle, w_line, 2, 3},
        {"crossed hole running the outline's way", with_holes(square(0, 0, 6), {square(2, 2, 2)}),
         level, 1, 1},
        {"crossed clockwise hole by a W",
         with_holes(outline({at(-2, -3), at(8, -3), at(8, 7), at(-2, 7)}), {square(2, 1, 2, true)}),
         w_line, 1, 2},
        {"uncrossed holes on both sides",
         with_holes(square(0, 0, 6), {square(1, 1, 1), square(4, 4, 1, true)}), level, 1, 1},
        {"a diagonal through two corners",
         square(0, 0, 4),
         {Archi_point(-1, -1, 0), Archi_point(5, 5, 0)},
         1,
         1},
        {"a level line touching a corner",
         outline({at(2, 0), at(4, 2), at(2, 4), at(0, 2)}),
         {Archi_point(-1, 4, 0), Archi_point(5, 4, 0)},
         1,
         0},
        {"a path that misses the outline",
         with_holes(square(0, 0, 4), {square(1, 1, 1)}),
         {Archi_point(-1, 9, 0), Archi_point(5, 10, 0)},
         1,
         0},
    };
    for (const Cut_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cutter is given the address of the path, so the path is declared first and outlives
        // it.
        Polyline_path path(c.path);
        Outline_cutter cutter;
        cutter.take(c.shape);
        cutter.set_cutting_path(&path);
        // Both sides are asked of the same cutter, so the work for side 1 must not disturb the
        // result for side 2.
        for (const std::int32_t side : {1, 2})
        {
            SCOPED_TRACE(side);
            const std::int32_t count = cutter.piece_count(side);
            EXPECT_EQ(count, side == 1 ? c.pieces_1 : c.pieces_2);
            Archi_poly_collection expected;
            c.shape.intersect(path.side_region(side, 50), expected);
            EXPECT_EQ(count, expected.size());
            // Areas and holes are compared as totals, which does not depend on the cutter and the
            // library listing their pieces in the same order.
            double area = 0;
            double expected_area = 0;
            std::int32_t holes = 0;
            std::int32_t expected_holes = 0;
            for (std::int32_t i = 0; i < count; ++i)
            {
                const Archi_polygon* piece = cutter.piece(side, i);
                // This has to be an assertion that stops the test, because the piece is
                // dereferenced right after it.
                ASSERT_NE(piece, nullptr);
                area += piece->area(-1);
                holes += piece->hole_count();
                // The same orientation is expected whichever way the source contour ran, so the
                // clockwise square must give pieces wound like those of the counter-clockwise one.
                EXPECT_EQ(piece->compute_orientation(), 2u);
                // Only the opposite side is ruled out. Vertices made by crossings lie on the path
                // itself, so they need not be reported as belonging to this side.
                for (std::int32_t v = 0; v < piece->vertex_count(0); ++v)
                    EXPECT_NE(path.side_of(piece->get_vertex(v)), side == 1 ? 2 : 1);
            }
            for (std::int32_t i = 0; i < expected.size(); ++i)
            {
                expected_area += expected.get_polygon(i)->area(-1);
                expected_holes += expected.get_polygon(i)->hole_count();
            }
            EXPECT_NEAR(area, expected_area, 1e-9);
            EXPECT_EQ(holes, expected_holes);
            // An index just past the end or below zero gives null and is not clamped to a valid
            // piece.
            EXPECT_EQ(cutter.piece(side, count), nullptr);
            EXPECT_EQ(cutter.piece(side, -1), nullptr);
        }
    }
}

TEST(PolyCutter, ACutArcEdgeKeepsItsCircleInBothParts)
{
    // A square whose top edge bulges up as a quarter turn about (2, 2).
    const double quarter = std::numbers::pi / 2;
    // The angle given with (4, 4) bends the edge from there to (0, 4). A chord of 4 under a
    // quarter turn has radius 4 / (2 sin 45°) = 2√2, and its centre lies 2 below the chord, at (2,
    // 2).
    const Archi_polygon shape = outline({at(0, 0), at(4, 0), at(4, 4, quarter), at(0, 4)});
    const double whole_area = shape.area(-1);
    // Steep enough to cross the arc and the bottom edge once each.
    Polyline_path path({Archi_point(1.5, -10, 0), Archi_point(2.5, 10, 0)});
    Outline_cutter cutter;
    cutter.take(shape);
    cutter.set_cutting_path(&path);
    ASSERT_EQ(cutter.piece_count(1), 1);
    ASSERT_EQ(cutter.piece_count(2), 1);
    double shares = 0;
    double area = 0;
    for (const std::int32_t side : {1, 2})
    {
        SCOPED_TRACE(side);
        // Both sides were counted before this loop, so the pieces of side 1 must still be there
        // after side 2 was cut.
        const Archi_polygon& piece = *cutter.piece(side, 0);
        area += piece.area(-1);
        std::int32_t arcs = 0;
        for (std::int32_t e = 0; e < piece.vertex_count(0); ++e)
        {
            const Archi_arc_edge edge = piece.get_edge(e, false);
            // The uncut sides of the square and the new edge along the path are straight, which
            // leaves one arc to find in each piece.
            if (edge.is_straight())
                continue;
            ++arcs;
            // The two angles add up to the quarter turn only if both parts bulge the same way and
            // meet at the crossing without a gap or an overlap.
            shares += edge.get_angle();
            EXPECT_NEAR(edge.get_centre().get_x(), 2.0, 1e-9);
            EXPECT_NEAR(edge.get_centre().get_y(), 2.0, 1e-9);
            EXPECT_NEAR(edge.radius(true), 2.0 * std::sqrt(2.0), 1e-9);
        }
        EXPECT_EQ(arcs, 1);
    }
    EXPECT_NEAR(shares, quarter, 1e-9);
    EXPECT_NEAR(area, whole_area, 1e-9);
}

TEST(PolyCutter, CrossingsRunAlongThePathThenBySubIndexThenTheGreaterSideFirst)
{
    // The arguments of crossing() are contour, edge, offset on the contour, piece of the path,
    // offset on the path, point, side and sub-index. Most cases set a lower-ranking key against
    // the deciding one: with offsets 0.5 + 1e-5 and 0.5, the sub-indexes 0 and 1 would keep the
    // list order, so the swap shows that the offset ranks higher.
    struct Order_case
    {
        std::string name;
        Archi_cut_node first_in_list;
        Archi_cut_node second_in_list;
        // True when the second crossing in the list must come out first.
        bool swapped;
    };
    // All crossings share one point, so their coordinates cannot settle the order.
    const Archi_point p(2, 0, 0);
    // The contour offsets label the nodes; the path positions and codes order them.
    const std::vector<Order_case> cases = {
        {"the path's piece decides", crossing(0, 0, 0.1, 1, 0.0, p), crossing(0, 0, 0.2, 0, 5.0, p),
         true},
        {"the offset decides beyond 1e-6", crossing(0, 0, 0.1, 0, 0.5 + 1e-5, p, 0, 0),
         crossing(0, 0, 0.2, 0, 0.5, p, 0, 1), true},
        {"the sub-index decides within 1e-6", crossing(0, 0, 0.1, 0, 0.5, p, 0, 1),
         crossing(0, 0, 0.2, 0, 0.5 + 5e-7, p, 0, 0), true},
        {"the greater side first within 1e-6", crossing(0, 0, 0.1, 0, 0.5, p, 1),
         crossing(0, 0, 0.2, 0, 0.5 + 5e-7, p, 2), true},
        {"in order already", crossing(0, 0, 0.1, 0, 0.5, p, 2),
         crossing(0, 0, 0.2, 0, 0.5 - 5e-7, p, 1), false},
    };
    for (const Order_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Scripted_path path({Archi_point(-1, 0, 0), Archi_point(5, 0, 0)},
                           {c.first_in_list, c.second_in_list});
        Outline_cutter cutter;
        cutter.take(square(0, 0, 4));
        cutter.set_cutting_path(&path);
        // The returned count is not needed; the call makes the cutter collect and sort the
        // crossings.
        cutter.piece_count(1);
        ASSERT_EQ(cutter.node_count(), 2);
        EXPECT_EQ(cutter.get_node(0).contour.offset, c.swapped ? 0.2 : 0.1);
    }

    // A run of crossings each within 1e-6 of the next is one place, whatever its length.
    std::vector<Archi_cut_node> run;
    // The offsets spread over 39 × 9e-7, about 3.5e-5, so the ends of the run are some 35
    // tolerances apart though neighbours are within one. Comparing pairs against the tolerance
    // would not give a consistent order here; the run has to be grouped first and then sorted by
    // sub-index, which cycles through 0, 2, 4, 1, 3.
    for (std::int32_t i = 0; i < 40; ++i)
        run.push_back(crossing(0, 0, 0.01 * i, 0, 0.5 + 9e-7 * i, p, 0, (i * 7) % 5));
    Scripted_path path({Archi_point(-1, 0, 0), Archi_point(5, 0, 0)}, run);
    Outline_cutter cutter;
    cutter.take(square(0, 0, 4));
    cutter.set_cutting_path(&path);
    cutter.piece_count(2);
    ASSERT_EQ(cutter.node_count(), 40);
    for (std::int32_t i = 1; i < 40; ++i)
        EXPECT_LE(cutter.get_node(i - 1).contour.sub, cutter.get_node(i).contour.sub) << i;
}

// The scripted crossings, with the stretches of the path that the cut asks for.
class Recording_path : public Scripted_path
{
  public:
    using Scripted_path::Scripted_path;

    void append_course(Archi_polygon& piece, const Archi_cut_position& from,
                       const Archi_cut_position& to, std::int32_t side) override
    {
        // Only offsets are kept, which identifies a stretch because the crossings used here all
        // lie on piece 0 of the path. The call is then passed on, so the piece is built as usual.
        courses.emplace_back(from.offset, to.offset);
        Scripted_path::append_course(piece, from, to, side);
    }

    std::vector<std::pair<double, double>> courses;
};

TEST(PolyCutter, OfCrossingsAtOnePlaceOnAnEdgeTheWalkMeetsTheFirstInItsScanOfTheList)
{
    // The walk from the bottom edge comes round onto the right edge, where two crossings share
    // one offset: side 2 scans the list forward and takes the earlier, side 1 scans it backward
    // and takes the later, and the path from the one taken to the other follows.
    const Archi_point left(0, 2, 0);
    const Archi_point bottom(2, 0, 0);
    const Archi_point right(4, 2, 0);
    struct Tie_case
    {
        std::int32_t side;
        std::vector<Archi_cut_node> nodes;
        std::vector<std::pair<double, double>> courses;
    };
    // On side 2 the walk follows the path from 0.5 to 1.0, goes along the bottom edge to the right
    // edge, meets 5.0 before 6.0 and follows the path between them. Side 1 takes its stretches
    // against the path's direction, 6.0 to 5.0 and then 2.0 to 1.0.
    const std::vector<Tie_case> cases = {
        {2,
         {crossing(0, 3, 0.5, 0, 0.5, left), crossing(0, 0, 0.5, 0, 1.0, bottom),
          crossing(0, 1, 0.5, 0, 5.0, right), crossing(0, 1, 0.5, 0, 6.0, right)},
         {{0.5, 1.0}, {5.0, 6.0}}},
        {1,
         {crossing(0, 1, 0.5, 0, 1.0, right), crossing(0, 1, 0.5, 0, 2.0, right),
          crossing(0, 0, 0.5, 0, 5.0, bottom), crossing(0, 3, 0.5, 0, 6.0, left)},
         {{6.0, 5.0}, {2.0, 1.0}}},
    };
    for (const Tie_case& c : cases)
    {
        SCOPED_TRACE(c.side);
        Recording_path path({Archi_point(-1, 2, 0), Archi_point(5, 2, 0)}, c.nodes);
        Outline_cutter cutter;
        cutter.take(square(0, 0, 4));
        cutter.set_cutting_path(&path);
        cutter.piece_count(c.side);
        // The comparison is exact, so it checks the number, order and direction of the stretches.
        EXPECT_EQ(path.courses, c.courses);
    }
}

TEST(PolyCutter, CrossingsOffTheContoursAreRefused)
{
    // A NaN compares false with every number, so it can pass a plain range check and would leave
    // the sort without a valid order.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The square by the line y = 2: crossings on edges 1 and 3.
    const Archi_cut_node left = crossing(0, 3, 0.5, 0, 1.0, Archi_point(0, 2, 0));
    const Archi_cut_node right = crossing(0, 1, 0.5, 0, 5.0, Archi_point(4, 2, 0));
    struct Bad_case
    {
        std::string name;
        Archi_cut_node node;
    };
    // Each bad crossing has path offset 3.0 or NaN, and 3.0 falls between the good ones at 1.0 and
    // 5.0. Contour 1 and edge 4 are the first indexes past the single contour and its four edges.
    const std::vector<Bad_case> cases = {
        {"contour -1", crossing(-1, 1, 0.5, 0, 3.0, Archi_point(4, 2, 0))},
        {"contour past the list", crossing(1, 1, 0.5, 0, 3.0, Archi_point(4, 2, 0))},
        {"edge -1", crossing(0, -1, 0.5, 0, 3.0, Archi_point(4, 2, 0))},
        {"edge past the contour", crossing(0, 4, 0.5, 0, 3.0, Archi_point(4, 2, 0))},
        {"contour offset not a number", crossing(0, 1, nan, 0, 3.0, Archi_point(4, 2, 0))},
        {"path offset not a number", crossing(0, 1, 0.5, 0, nan, Archi_point(4, 2, 0))},
    };
    const std::vector<Archi_point> line = {Archi_point(-1, 2, 0), Archi_point(5, 2, 0)};
    {
        // The two good crossings alone must cut the square, so the refusals below come from the
        // added crossing.
        Scripted_path sound(line, {left, right});
        Outline_cutter cutter;
        cutter.take(square(0, 0, 4));
        cutter.set_cutting_path(&sound);
        ASSERT_EQ(cutter.piece_count(1), 1);
        ASSERT_EQ(cutter.piece_count(2), 1);
    }
    for (const Bad_case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Scripted_path path(line, {left, c.node, right});
        Outline_cutter cutter;
        cutter.take(square(0, 0, 4));
        cutter.set_cutting_path(&path);
        // One bad crossing voids the whole cut on both sides, and the crossings already collected
        // are dropped too; the cutter does not skip it and carry on with the rest.
        EXPECT_EQ(cutter.piece_count(1), 0);
        EXPECT_EQ(cutter.piece_count(2), 0);
        EXPECT_EQ(cutter.piece(1, 0), nullptr);
        EXPECT_EQ(cutter.node_count(), 0);
        EXPECT_FALSE(cutter.is_computed());
    }
}

TEST(PolyCutter, OffsetsAlongAnEdgeMayStartAnywhere)
{
    // Offsets that only grow along the edge, below -1 here: the walk that comes onto an edge
    // still meets every crossing on it.
    Scripted_path path({Archi_point(-1, 2, 0), Archi_point(5, 2, 0)},
                       {crossing(0, 3, -5.0, 0, 1.0, Archi_point(0, 2, 0)),
                        crossing(0, 1, -3.0, 0, 5.0, Archi_point(4, 2, 0))});
    Outline_cutter cutter;
    cutter.take(square(0, 0, 4));
    cutter.set_cutting_path(&path);
    for (const std::int32_t side : {1, 2})
    {
        SCOPED_TRACE(side);
        ASSERT_EQ(cutter.piece_count(side), 1);
        // The line y = 2 halves the 4 by 4 square, so each side gets 8.
        EXPECT_NEAR(cutter.piece(side, 0)->area(-1), 8.0, 1e-9);
    }
}

TEST(PolyCutter, CoincidingCrossingsDoNotHoldTheTraceInALoop)
{
    // A contour shrunk to one point, crossed there several times: no crossing point is added
    // after the first, so none becomes visited and the walk could go round for ever.
    const Archi_point p(1, 0, 0);
    struct Loop_case
    {
        std::int32_t side;
        std::vector<double> offsets;
    };
    const std::vector<Loop_case> cases = {{2, {0.1, 0.2, 0.3, 0.2}}, {1, {0.1, 0.2, 0.1, 0.1}}};
    for (const Loop_case& c : cases)
    {
        SCOPED_TRACE(c.side);
        std::vector<Archi_cut_node> nodes;
        // The path offsets 1, 2, 3 and 4 are far more than 1e-6 apart, so sorting keeps the list
        // order and the contour offsets alone vary between the cases.
        for (std::size_t i = 0; i < c.offsets.size(); ++i)
            nodes.push_back(crossing(0, 0, c.offsets[i], 0, 1.0 + static_cast<double>(i), p));
        Scripted_path path({Archi_point(-1, 0, 0), Archi_point(5, 0, 0)}, nodes);
        Outline_cutter cutter;
        // With a single vertex, edge 0 starts and ends at the same point, which is also the point
        // of every crossing.
        cutter.take(outline({at(1, 0)}));
        cutter.set_cutting_path(&path);
        // Returning at all is half of the check; the other half is that the degenerate contour
        // yields no piece.
        EXPECT_EQ(cutter.piece_count(c.side), 0);
    }
}

TEST(PolyCutter, WithoutAPathOrForAnotherSideNothingIsCut)
{
    Outline_cutter cutter;
    cutter.take(square(0, 0, 4));
    // With no path set the count is zero and the cutter stays uncomputed, so setting a path later
    // still leads to a proper cut.
    EXPECT_EQ(cutter.piece_count(1), 0);
    EXPECT_EQ(cutter.piece_count(2), 0);
    EXPECT_FALSE(cutter.is_computed());
    Polyline_path path({Archi_point(-1, 2, 0), Archi_point(5, 2, 0)});
    cutter.set_cutting_path(&path);
    for (const std::int32_t side : {0, 3, -1})
    {
        SCOPED_TRACE(side);
        EXPECT_EQ(cutter.piece_count(side), 0);
        EXPECT_EQ(cutter.piece(side, 0), nullptr);
    }
    // The requests for invalid sides must leave the cutter usable for a valid one.
    EXPECT_EQ(cutter.piece_count(2), 1);
}

TEST(PolyCutter, APathResetAndSecondOutlineChangeWhatIsCut)
{
    // Both paths reach x = 30 so that they also span the second outline, which lies between x = 10
    // and 16.
    Polyline_path across({Archi_point(-1, 2, 0), Archi_point(30, 2, 0)});
    Polyline_path above({Archi_point(-1, 50, 0), Archi_point(30, 50, 0)});
    Outline_cutter cutter;
    cutter.take(square(0, 0, 4));
    cutter.set_cutting_path(&across);
    ASSERT_EQ(cutter.piece_count(1), 1);
    EXPECT_EQ(cutter.node_count(), 2);

    // A new path forgets the crossings and the pieces.
    cutter.set_cutting_path(&above);
    EXPECT_EQ(cutter.node_count(), 0);
    // The path now runs above the square, so side 2 is empty and side 1 keeps the square whole.
    EXPECT_EQ(cutter.piece_count(2), 0);
    EXPECT_EQ(cutter.piece_count(1), 1);
    EXPECT_NEAR(cutter.piece(1, 0)->area(-1), 16.0, 1e-9);

    // A second outline joins the first; its hole is held once, as a contour of its own.
    cutter.take(with_holes(square(10, 0, 6), {square(12, 2, 2)}));
    EXPECT_EQ(cutter.contour_count(), 3);
    // Side 1 had one piece before the second outline was taken, so a count of two shows that
    // adding contours discards the earlier result.
    ASSERT_EQ(cutter.piece_count(1), 2);
    std::int32_t holes = 0;
    double area = 0;
    for (std::int32_t i = 0; i < 2; ++i)
    {
        holes += cutter.piece(1, i)->hole_count();
        area += cutter.piece(1, i)->area(-1);
    }
    EXPECT_EQ(holes, 1);
    EXPECT_NEAR(area, 16.0 + 36.0 - 4.0, 1e-9);

    // Reset forgets the outlines and keeps the path.
    cutter.reset();
    EXPECT_EQ(cutter.contour_count(), 0);
    // The same address comes back: the cutter refers to the caller's path and does not copy it.
    EXPECT_EQ(cutter.get_cutting_path(), &above);
    EXPECT_EQ(cutter.piece_count(1), 0);
}

} // namespace
