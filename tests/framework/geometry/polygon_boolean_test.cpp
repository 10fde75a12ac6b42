#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/exception.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"
#include "platform/geometry/polygon2d.h"
#include "platform/gsroot/memory.h"

using namespace Archi_frame;

namespace
{

constexpr double pi = std::numbers::pi;

Archi_polygon polygon_of(const std::vector<Archi_point>& points)
{
    return Archi_polygon(Archi_path(points, true));
}

// The rectangle [x0, x1] x [y0, y1], counterclockwise, at height z.
Archi_polygon rect(double x0, double y0, double x1, double y1, double z = 0.0)
{
    return polygon_of({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
}

Archi_polygon with_hole(Archi_polygon outer, const Archi_polygon& hole)
{
    outer.add_hole(new Archi_polygon(hole));
    return outer;
}

bool all_flat(const Archi_polygon& p)
{
    for (std::int32_t i = 0; i < p.vertex_count(0); ++i)
    {
        if (p.get_vertex(i).get_z() != 0.0)
        {
            return false;
        }
    }
    for (std::int32_t k = 1; k <= p.hole_count(); ++k)
    {
        if (!all_flat(p.get_hole(k)))
        {
            return false;
        }
    }
    return true;
}

// Every test checks that the operations give back every memory handle they took, the handles
// of result records the operation does not keep included.
class PolygonBoolean : public ::testing::Test
{
  protected:
    void SetUp() override { handles = BMLiveHandleCount(); }
    void TearDown() override { EXPECT_EQ(BMLiveHandleCount(), handles) << "handles leaked"; }

    std::int64_t handles = 0;
};

// ---- Union ------------------------------------------------------------------------------------

TEST_F(PolygonBoolean, UnionOfOverlappingSquaresIsOneOutlineWithoutCollinearVertices)
{
    Archi_polygon result;
    ASSERT_TRUE(rect(0, 0, 2, 2).unify(rect(1, 1, 3, 3), result));
    EXPECT_NEAR(result.area(-1), 7.0, 1e-9);
    EXPECT_EQ(result.vertex_count(0), 8);
    EXPECT_EQ(result.hole_count(), 0);

    // Squares sharing an edge: the shared edge's ends are straight vertices and go.
    ASSERT_TRUE(rect(0, 0, 1, 1).unify(rect(1, 0, 2, 1), result));
    EXPECT_NEAR(result.area(-1), 2.0, 1e-9);
    EXPECT_EQ(result.vertex_count(0), 4);
}

TEST_F(PolygonBoolean, UnionThatFallsApartRefusesAndLeavesTheResultAlone)
{
    // Disjoint squares, and squares touching at one corner: the union is two pieces, which no
    // single polygon can hold. Neither of them may silently stand for the union.
    const Archi_polygon cases[] = {rect(5, 0, 6, 1), rect(1, 1, 3, 3)};
    for (const Archi_polygon& other : cases)
    {
        Archi_polygon result = rect(10, 10, 11, 12);
        EXPECT_FALSE(rect(0, 0, 1, 1).unify(other, result));
        EXPECT_NEAR(result.area(-1), 2.0, 1e-12);
        EXPECT_EQ(result.get_vertex(0), Archi_point(10, 10, 0));

        // The collection takes every piece, the larger first.
        Archi_poly_collection pieces(rect(-9, -9, -8, -8));
        ASSERT_TRUE(rect(0, 0, 1, 1).unify(other, pieces));
        ASSERT_EQ(pieces.size(), 2);
        EXPECT_GE(pieces.get_polygon(0)->area(-1), pieces.get_polygon(1)->area(-1));
        EXPECT_NEAR(pieces.get_polygon(0)->area(-1) + pieces.get_polygon(1)->area(-1),
                    1.0 + other.area(-1), 1e-9);
    }
}

TEST_F(PolygonBoolean, EmptyUnionAnswersFalse)
{
    Archi_polygon result = rect(0, 0, 1, 1);
    EXPECT_FALSE(Archi_polygon().unify(Archi_polygon(), result));
    EXPECT_NEAR(result.area(-1), 1.0, 1e-12);

    Archi_poly_collection pieces(rect(0, 0, 1, 1));
    EXPECT_FALSE(Archi_polygon().unify(Archi_polygon(), pieces));
    EXPECT_EQ(pieces.size(), 0);

    // With one empty operand the union is the other one.
    ASSERT_TRUE(Archi_polygon().unify(rect(0, 0, 2, 1), result));
    EXPECT_NEAR(result.area(-1), 2.0, 1e-12);
}

TEST_F(PolygonBoolean, UnionIntoItsOwnOperand)
{
    Archi_polygon a = rect(0, 0, 2, 2);
    ASSERT_TRUE(a.unify(rect(1, 1, 3, 3), a));
    EXPECT_NEAR(a.area(-1), 7.0, 1e-9);
}

TEST_F(PolygonBoolean, ResultsAreFlatAndCarryNoArcs)
{
    // A square at height 3 whose top edge bulges up as a half circle.
    Archi_polygon domed = rect(0, 0, 2, 2, 3.0);
    domed.get_vertex(2).set_angle(pi);
    Archi_polygon result;
    ASSERT_TRUE(domed.unify(rect(1, -1, 3, 1, 3.0), result));
    EXPECT_TRUE(all_flat(result));
    EXPECT_EQ(result.arc_count(), 0);
    // The half disc of radius 1 over the square, flattened within a small sagitta.
    EXPECT_NEAR(result.area(-1), 4.0 + pi / 2.0 + 3.0, 1e-3);
}

// ---- Intersection and difference ----------------------------------------------------------

TEST_F(PolygonBoolean, IntersectionPiecesInTheLibrarysOrder)
{
    Archi_poly_collection pieces(rect(7, 7, 8, 8));
    ASSERT_TRUE(rect(0, 0, 2, 2).intersect(rect(1, 1, 3, 3), pieces));
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_NEAR(pieces.get_polygon(0)->area(-1), 1.0, 1e-9);
    EXPECT_EQ(Geometry::LastIntersectTolerance(), 1e-5);

    // A U crossed by a bar meets it in two pieces, the larger first.
    const Archi_polygon u = polygon_of(
        {{0, 0, 0}, {5, 0, 0}, {5, 4, 0}, {4, 4, 0}, {4, 1, 0}, {1, 1, 0}, {1, 4, 0}, {0, 4, 0}});
    ASSERT_TRUE(rect(-1, 2, 4.5, 3).intersect(u, pieces));
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_NEAR(pieces.get_polygon(0)->area(-1), 1.0, 1e-9);
    EXPECT_NEAR(pieces.get_polygon(1)->area(-1), 0.5, 1e-9);
}

TEST_F(PolygonBoolean, DisjointIntersectionAnswersFalseAndEmptiesTheCollection)
{
    Archi_poly_collection pieces(rect(7, 7, 8, 8));
    EXPECT_FALSE(rect(0, 0, 1, 1).intersect(rect(2, 2, 3, 3), pieces));
    EXPECT_EQ(pieces.size(), 0);
}

TEST_F(PolygonBoolean, DifferenceWithTheOtherInsideGivesAHole)
{
    Archi_poly_collection pieces;
    ASSERT_TRUE(rect(0, 0, 4, 4).subtract(rect(1, 1, 2, 2), pieces));
    ASSERT_EQ(pieces.size(), 1);
    const Archi_polygon& p = *pieces.get_polygon(0);
    EXPECT_EQ(p.hole_count(), 1);
    EXPECT_NEAR(p.area(-1), 15.0, 1e-9);
    EXPECT_TRUE(p.get_hole(1).is_hole());

    EXPECT_FALSE(rect(1, 1, 2, 2).subtract(rect(0, 0, 4, 4), pieces));
    EXPECT_EQ(pieces.size(), 0);

    // A bar across a square cuts it in two.
    ASSERT_TRUE(rect(0, 0, 4, 4).subtract(rect(-1, 1, 5, 2), pieces));
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_NEAR(pieces.get_polygon(0)->area(-1), 8.0, 1e-9);
    EXPECT_NEAR(pieces.get_polygon(1)->area(-1), 4.0, 1e-9);
}

// A bow tie is a polygon to the framework but an operand the library refuses: each operation
// answers that failure, never an empty result (a failed difference used to read as "nothing
// left"), and leaves the caller's result as it was.
TEST_F(PolygonBoolean, LibraryErrorIsAFailureNotAnEmptyResult)
{
    const Archi_polygon bow_tie = polygon_of({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}});
    const Archi_polygon square = rect(0, 0, 1, 1);
    Archi_poly_collection pieces(rect(7, 7, 8, 8));
    EXPECT_THROW(bow_tie.subtract(square, pieces), Archi_except_geo);
    EXPECT_THROW(square.subtract(bow_tie, pieces), Archi_except_geo);
    EXPECT_THROW(square.intersect(bow_tie, pieces), Archi_except_geo);
    EXPECT_THROW(square.unify(bow_tie, pieces), Archi_except_geo);
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_NEAR(pieces.get_polygon(0)->area(-1), 1.0, 1e-12);

    Archi_polygon result = rect(5, 5, 8, 8);
    EXPECT_THROW(square.unify(bow_tie, result), Archi_except_geo);
    EXPECT_NEAR(result.area(-1), 9.0, 1e-12);
}

// ---- Resizing and edge offsets -------------------------------------------------------------

TEST_F(PolygonBoolean, ResizeMovesTheOuterContour)
{
    Archi_polygon result;
    ASSERT_TRUE(rect(0, 0, 2, 2).resize_contour(1.0, result));
    EXPECT_NEAR(result.area(-1), 16.0, 1e-9);
    EXPECT_EQ(result.vertex_count(0), 4);

    ASSERT_TRUE(rect(0, 0, 2, 2).resize_contour(-0.5, result));
    EXPECT_NEAR(result.area(-1), 1.0, 1e-9);

    // Holes travel along and stay.
    ASSERT_TRUE(with_hole(rect(0, 0, 4, 4), rect(1, 1, 2, 2)).resize_contour(1.0, result));
    EXPECT_EQ(result.hole_count(), 1);
    EXPECT_NEAR(result.area(-1), 35.0, 1e-9);
}

TEST_F(PolygonBoolean, ResizeThatVanishesGivesAnEmptyPolygon)
{
    Archi_polygon result = rect(0, 0, 1, 1);
    EXPECT_FALSE(rect(0, 0, 2, 2).resize_contour(-1.5, result));
    EXPECT_FALSE(result.is_valid());
    EXPECT_FALSE(result.is_hole());
}

TEST_F(PolygonBoolean, DoubleResizeRemovesNarrowParts)
{
    // A square with a spike 0.1 wide on top.
    const Archi_polygon spiked = polygon_of({{0, 0, 0},
                                             {4, 0, 0},
                                             {4, 4, 0},
                                             {2.05, 4, 0},
                                             {2.05, 6, 0},
                                             {1.95, 6, 0},
                                             {1.95, 4, 0},
                                             {0, 4, 0}});
    Archi_polygon result;
    ASSERT_TRUE(spiked.double_resize(0.2, result));
    EXPECT_NEAR(result.area(-1), 16.0, 1e-6);
    EXPECT_EQ(result.vertex_count(0), 4);

    EXPECT_FALSE(rect(0, 0, 1, 1).double_resize(0.6, result));
}

TEST_F(PolygonBoolean, OffsetEdgeMovesOneEdgeOutwards)
{
    Archi_polygon result;
    // Edge 0 of the square runs along y = 0; a positive distance moves it outwards.
    ASSERT_TRUE(rect(0, 0, 2, 2).offset_edge(0, 1.0, result));
    EXPECT_NEAR(result.area(-1), 6.0, 1e-9);
    EXPECT_NEAR(result.get_bounds().get_min(1), -1.0, 1e-9);

    ASSERT_TRUE(rect(0, 0, 2, 2).offset_edge(1, -0.5, result));
    EXPECT_NEAR(result.area(-1), 3.0, 1e-9);
    EXPECT_NEAR(result.get_bounds().get_max(0), 1.5, 1e-9);

    // The same edges of a clockwise square: the record runs the other way round.
    const Archi_polygon cw = polygon_of({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}});
    ASSERT_TRUE(cw.offset_edge(3, 1.0, result)); // (2, 0) -> (0, 0)
    EXPECT_NEAR(result.get_bounds().get_min(1), -1.0, 1e-9);

    // The closing edge (0, 2) -> (0, 0).
    ASSERT_TRUE(rect(0, 0, 2, 2).offset_edge(3, 1.0, result));
    EXPECT_NEAR(result.get_bounds().get_min(0), -1.0, 1e-9);
}

TEST_F(PolygonBoolean, OffsetEdgeRefusals)
{
    Archi_polygon result = rect(5, 5, 6, 6);
    // Vertices off z = 0 never match the record's coordinates.
    EXPECT_FALSE(rect(0, 0, 2, 2, 1.0).offset_edge(0, 1.0, result));
    // An arc edge is refused by the library.
    Archi_polygon domed = rect(0, 0, 2, 2);
    domed.get_vertex(2).set_angle(pi / 2);
    EXPECT_FALSE(domed.offset_edge(2, 0.5, result));
    // A move that folds the outline over itself.
    EXPECT_FALSE(rect(0, 0, 2, 2).offset_edge(0, -3.0, result));
    EXPECT_NEAR(result.area(-1), 1.0, 1e-12);
    // An empty polygon has no edge.
    EXPECT_FALSE(Archi_polygon().offset_edge(0, 1.0, result));
}

// ---- Simplicity ------------------------------------------------------------------------------

TEST_F(PolygonBoolean, SimplicityWithoutCheckIsValidity)
{
    EXPECT_FALSE(Archi_polygon().is_simple(false));
    EXPECT_TRUE(polygon_of({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}).is_simple(false));
}

struct Outline_case
{
    const char* name;
    std::vector<Archi_point> points;
    bool simple;
};

// Every outline is tried from each of its vertices and in both directions: the answer must not
// depend on how the edges are numbered.
TEST_F(PolygonBoolean, SimplicityOfOutlinesWhateverTheNumbering)
{
    const Outline_case cases[] = {
        {"square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true},
        {"L shape", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, true},
        {"repeated vertex", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true},
        {"bow tie", {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, false},
        // Two triangles joined at (2, 2): the vertex lies inside the top edge.
        {"vertex on an edge", {{0, 0, 0}, {2, 2, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}, false},
        // A spike out and back along the same line.
        {"spike",
         {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 2, 0}, {1, 3, 0}, {1, 2.5, 0}, {1, 2, 0}, {0, 2, 0}},
         false},
        // A square hole reached by a bridge travelled twice.
        {"keyhole",
         {{0, 0, 0},
          {4, 0, 0},
          {4, 4, 0},
          {0, 4, 0},
          {0, 2, 0},
          {1, 2, 0},
          {1, 3, 0},
          {3, 3, 0},
          {3, 1, 0},
          {1, 1, 0},
          {1, 2, 0},
          {0, 2, 0}},
         false},
        // Two squares touching at one corner, outlined as one contour.
        {"pinched",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {1, 1, 0}, {0, 1, 0}},
         false},
        {"edge folded back", {{0, 0, 0}, {3, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false},
    };
    for (const Outline_case& c : cases)
    {
        const std::size_t n = c.points.size();
        for (int direction = 0; direction < 2; ++direction)
        {
            for (std::size_t start = 0; start < n; ++start)
            {
                std::vector<Archi_point> points;
                for (std::size_t k = 0; k < n; ++k)
                {
                    const std::size_t i = direction == 0 ? start + k : start + n - k;
                    points.push_back(c.points[i % n]);
                }
                EXPECT_EQ(polygon_of(points).is_simple(true), c.simple)
                    << c.name << " from vertex " << start << (direction ? " reversed" : "");
            }
        }
    }
}

TEST_F(PolygonBoolean, SimplicityWithArcs)
{
    // A circle from two half turns.
    Archi_polygon circle = polygon_of({{0, 0, 0}, {2, 0, 0}});
    circle.get_vertex(0).set_angle(pi);
    circle.get_vertex(1).set_angle(pi);
    EXPECT_TRUE(circle.is_simple(true));

    // A rectangle whose top edge bulges down through the bottom edge.
    Archi_polygon bent = rect(0, 0, 2, 0.8);
    bent.get_vertex(2).set_angle(-pi);
    EXPECT_FALSE(bent.is_simple(true));
}

TEST_F(PolygonBoolean, SimplicityWithHoles)
{
    const Archi_polygon outer = rect(0, 0, 6, 6);
    EXPECT_TRUE(with_hole(outer, rect(1, 1, 2, 2)).is_simple(true));
    EXPECT_TRUE(with_hole(with_hole(outer, rect(1, 1, 2, 2)), rect(3, 3, 4, 4)).is_simple(true));
    // A hole across the outer contour.
    EXPECT_FALSE(with_hole(outer, rect(5, 1, 7, 2)).is_simple(true));
    // Overlapping holes.
    EXPECT_FALSE(with_hole(with_hole(outer, rect(1, 1, 3, 3)), rect(2, 2, 4, 4)).is_simple(true));
    // A hole that crosses itself.
    EXPECT_FALSE(
        with_hole(outer, polygon_of({{1, 1, 0}, {2, 2, 0}, {2, 1, 0}, {1, 2, 0}})).is_simple(true));
}

} // namespace

namespace
{

// Outlines from parcel and isochrone data the library once refused, or whose results it refused
// when they came back: a spike in its frame, vertices one ulp apart, its own result, a sliver of
// operands whose boxes lie apart, a neck a hair from another edge. Every operation answers, and
// every piece, kept with six decimals as polygons keep their points, is an operand again.
TEST_F(PolygonBoolean, RealWorldOutlinesAndTheirResultsAreOperandsAgain)
{
    using Pair = std::pair<std::vector<Archi_point>, std::vector<Archi_point>>;
    const std::vector<Pair> pairs = {
        {{{-314775, 2708, 0},
          {-332495.87987987988, -1667.0870870870874, 0},
          {-348138, 17051, 0},
          {-336712, -2708, 0}},
         {{-321742.91436957236, -4737.7456185971696, 0},
          {-324495.92871551402, 19374.77016942418, 0},
          {-357251.62907800317, 17838.204022852125, 0}}},
        {{{2.2151184000000002, 48.797149699999999, 0},
          {2.2151184000000002, 48.795776400000001, 0},
          {2.2151184000000006, 48.795776400000001, 0},
          {2.2288513000000001, 48.768310499999998, 0}},
         {{2.2264480999999998, 48.773460399999998, 0},
          {2.2175216999999998, 48.800926199999999, 0},
          {2.2168350000000001, 48.801612900000002, 0}}},
        {{{2.4973296999999999, 48.969497699999998, 0},
          {2.5347518999999998, 48.956794700000003, 0},
          {2.5405883999999999, 48.959198000000001, 0},
          {2.5217056000000002, 48.965034500000002, 0},
          {2.5186156999999998, 48.968811000000002, 0}},
         {{2.5024796000000014, 48.967094400000001, 0},
          {2.5035094999999998, 48.967437699999998, 0},
          {2.5223922999999999, 48.964347799999999, 0},
          {2.5210189999999999, 48.965721100000003, 0},
          {2.5079726999999998, 48.970527599999997, 0}}},
        {{{-2.7620315999999998, 47.661781300000001, 0},
          {-2.7616882, 47.662811300000001, 0},
          {-2.7616882166674754, 47.662811349987869, 0}},
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
        {{{4466685.815915253, 5481541.0646639196, 0},
          {4466692.25, 5481477.4100000001, 0},
          {4466695.0690607876, 5481492.7409312334, 0},
          {4466702.0150071327, 5481522.7928555114, 0},
          {4466704.6237932947, 5481529.3215969848, 0},
          {4466685.9278239598, 5481541.8480248684, 0}},
         {{4466692.25, 5481477.4100000001, 0},
          {4466708.3700000001, 5481424.1200000001, 0},
          {4466707.6600000001, 5481536.9199999999, 0},
          {4466699.96, 5481517.6500000004, 0},
          {4466695.3300000001, 5481494.1600000001, 0}}},
    };
    enum class Op
    {
        unify,
        intersect,
        subtract
    };
    auto run = [](Op op, const Archi_polygon& a, const Archi_polygon& b, Archi_poly_collection& out)
    {
        if (op == Op::unify)
            return a.unify(b, out);
        if (op == Op::intersect)
            return a.intersect(b, out);
        return a.subtract(b, out);
    };
    for (std::size_t i = 0; i < pairs.size(); ++i)
    {
        const Archi_polygon a = polygon_of(pairs[i].first);
        const Archi_polygon b = polygon_of(pairs[i].second);
        for (const Op op : {Op::unify, Op::intersect, Op::subtract})
        {
            SCOPED_TRACE("pair " + std::to_string(i + 1) + ", operation " +
                         std::to_string(static_cast<int>(op)));
            Archi_poly_collection pieces;
            ASSERT_NO_THROW(run(op, a, b, pieces));
            for (std::int32_t p = 0; p < pieces.size(); ++p)
            {
                EXPECT_GE(pieces.get_polygon(p)->vertex_count(0), 3);
                Archi_poly_collection again;
                EXPECT_NO_THROW(run(op, *pieces.get_polygon(p), b, again)) << "piece " << p;
            }
        }
    }
}

} // namespace
