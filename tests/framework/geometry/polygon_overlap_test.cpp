#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "contour_shapes.h"
#include "expect_point.h"
#include "framework/geometry/polygon.h"

using namespace Archi_frame;
using namespace geometry_test;

namespace
{

constexpr double pi = std::numbers::pi;

struct Overlap_case
{
    const char* name;
    double ax, ay, aside;
    double bx, by, bside;
    bool overlap;
};

// Each pair is tried in both orders and with every combination of directions.
TEST(PolygonOverlap, Squares)
{
    const Overlap_case cases[] = {
        {"crossing", 0, 0, 2, 1, 1, 2, true},
        {"one inside the other", 0, 0, 4, 1, 1, 1, true},
        {"inside, touching an edge from within", 0, 0, 4, 0, 1, 1, true},
        {"inside, sharing a corner", 0, 0, 4, 0, 0, 1, true},
        {"equal", 0, 0, 1, 0, 0, 1, true},
        {"side by side, sharing an edge", 0, 0, 1, 1, 0, 1, true},
        {"sharing part of an edge", 0, 0, 2, 2, 1, 1, true},
        {"touching at one corner", 0, 0, 1, 1, 1, 1, false},
        {"apart", 0, 0, 1, 3, 0, 1, false},
    };
    for (const Overlap_case& c : cases)
    {
        for (const bool a_ccw : {true, false})
        {
            for (const bool b_ccw : {true, false})
            {
                const Archi_polygon a =
                    a_ccw ? ccw_square(c.ax, c.ay, c.aside) : cw_square(c.ax, c.ay, c.aside);
                const Archi_polygon b =
                    b_ccw ? ccw_square(c.bx, c.by, c.bside) : cw_square(c.bx, c.by, c.bside);
                EXPECT_EQ(a.overlaps(b), c.overlap) << c.name << " " << a_ccw << b_ccw;
                EXPECT_EQ(b.overlaps(a), c.overlap) << c.name << " reversed " << a_ccw << b_ccw;
            }
        }
    }
}

TEST(PolygonOverlap, AnOutlineWithAVertexThatIsNotANumberGainsNoCrossings)
{
    Archi_path contour(5, true);
    for (const Archi_point& p : {Archi_point(0, 0, 0), Archi_point(NAN, NAN, 0),
                                 Archi_point(2, 2, 0), Archi_point(0, 2, 0)})
        contour.add_point(p);
    const Archi_polygon spoilt(contour);
    Archi_path ring(5, true);
    for (int k = 0; k < 24; ++k)
        ring.add_point(Archi_point(1 + std::cos(k * pi / 12), 1 + std::sin(k * pi / 12), 0));
    const Archi_polygon many(ring);
    Archi_polygon result;
    EXPECT_EQ(spoilt.with_crossings(many, result).vertex_count(0), 4);
    EXPECT_EQ(many.with_crossings(spoilt, result).vertex_count(0), 24);
}

TEST(PolygonOverlap, CounterclockwiseSquaresTouchingAtACornerDoNotOverlap)
{
    // At the shared corner (1, 1) the second square's next edge runs along the line of the
    // first square's edge, away from it: that edge heads into neither side.
    EXPECT_FALSE(ccw_square(0, 0).overlaps(ccw_square(1, 1)));
    EXPECT_FALSE(ccw_square(0, 0).overlaps_one_way(ccw_square(1, 1)));
    EXPECT_FALSE(ccw_square(1, 1).overlaps_one_way(ccw_square(0, 0)));
}

TEST(PolygonOverlap, HeightsPlayNoPart)
{
    EXPECT_TRUE(ccw_square(0, 0, 2).overlaps(ccw_square(1, 1, 2) + pt(0, 0, 5)));
    EXPECT_FALSE(ccw_square(0, 0).overlaps(ccw_square(1, 1) + pt(0, 0, 5)));
}

TEST(PolygonOverlap, ConcaveOutlines)
{
    // An L and a square in its notch, touching both arms along a stretch: overlap; a square in
    // the notch's mouth touching the reflex corner only: none.
    const Archi_polygon ell =
        polygon_of({pt(0, 0), pt(2, 0), pt(2, 1), pt(1, 1), pt(1, 2), pt(0, 2)});
    EXPECT_TRUE(ell.overlaps(ccw_square(1, 1)));
    EXPECT_FALSE(ell.overlaps(polygon_of({pt(1, 1), pt(2, 1.5), pt(1.5, 2)})));
    EXPECT_TRUE(ell.overlaps(ccw_square(0.5, 0.5)));
    EXPECT_FALSE(ell.overlaps(ccw_square(1.5, 1.5)));
    // A diamond whose left corner touches the middle of the L's right edge.
    const Archi_polygon diamond = polygon_of({pt(2, 0.5), pt(3, 0), pt(4, 0.5), pt(3, 1)});
    EXPECT_FALSE(ell.overlaps(diamond));
    EXPECT_FALSE(diamond.overlaps(ell));
    EXPECT_TRUE(ell.overlaps(diamond - pt(0.1, 0, 0)));
}

TEST(PolygonOverlap, ArcOutlines)
{
    // A square whose right edge bulges out into a half circle reaching x = 1.5, and squares
    // that reach into the bulge or only touch its top.
    const Archi_polygon domed =
        polygon_with_arcs({Archi_path_point(0, 0, 0, 0), Archi_path_point(1, 0, 0, pi),
                           Archi_path_point(1, 1, 0, 0), Archi_path_point(0, 1, 0, 0)});
    EXPECT_TRUE(domed.overlaps(ccw_square(1.2, 0.4, 1)));
    EXPECT_TRUE(ccw_square(1.2, 0.4, 1).overlaps(domed));
    EXPECT_FALSE(domed.overlaps(ccw_square(1.5, 0, 1)));
    EXPECT_FALSE(domed.overlaps(ccw_square(1.6, 0, 1)));
}

TEST(PolygonOverlap, APolygonInAHoleDoesNotOverlapIt)
{
    // A 6 x 6 square with the hole [1, 5] x [1, 5].
    const Archi_polygon framed = with_hole(ccw_square(0, 0, 6), cw_square(1, 1, 4));
    const struct
    {
        const char* name;
        Archi_polygon other;
        bool overlap;
    } cases[] = {
        {"well inside the hole", ccw_square(2, 2, 1), false},
        {"in the hole's corner, along two of its edges", ccw_square(1, 1, 1), true},
        {"in the hole, a corner on the hole's edge",
         polygon_of({pt(3, 1), pt(4, 2), pt(3, 3), pt(2, 2)}), false},
        {"in the hole, sharing part of an edge", ccw_square(2, 1, 1), true},
        {"filling the hole", ccw_square(1, 1, 4), true},
        {"across the hole's outline", ccw_square(0.5, 2, 1), true},
        {"around the hole", ccw_square(0.5, 0.5, 5), true},
        {"outside altogether", ccw_square(7, 7, 1), false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(framed.overlaps(c.other), c.overlap) << c.name;
        EXPECT_EQ(c.other.overlaps(framed), c.overlap) << c.name << ", reversed";
    }
    // A polygon in a hole of a polygon in a hole of the first.
    const Archi_polygon ring = with_hole(ccw_square(1.5, 1.5, 3), cw_square(2, 2, 2));
    EXPECT_FALSE(framed.overlaps(ring));
    EXPECT_FALSE(ring.overlaps(ccw_square(2.5, 2.5, 0.5)));
    EXPECT_TRUE(ring.overlaps(ccw_square(1, 3, 1)));
}

TEST(PolygonOverlap, WithCrossingsInsertsTheOtherOutlinesMeetingPoints)
{
    Archi_polygon result;
    ccw_square(1, 1, 2).with_crossings(ccw_square(0, 0, 2), result);
    const std::vector<Archi_point> expected{pt(1, 1), pt(2, 1), pt(3, 1),
                                            pt(3, 3), pt(1, 3), pt(1, 2)};
    ASSERT_EQ(result.vertex_count(0), 6);
    for (std::int32_t i = 0; i < 6; ++i)
    {
        EXPECT_TRUE(near_point(result.get_vertex(i), expected[i])) << i;
    }
    // Holes of the original are gone from the result once a crossing pass ran.
    const Archi_polygon framed = with_hole(ccw_square(0, 0, 6), cw_square(1, 1, 4));
    framed.with_crossings(ccw_square(10, 10), result);
    EXPECT_EQ(result.hole_count(), 0);
    EXPECT_EQ(result.vertex_count(0), 4);
    // An outline without edges has nothing to cross and keeps its vertex.
    polygon_of({pt(0.5, 0.5)}).with_crossings(ccw_square(0, 0), result);
    EXPECT_EQ(result.vertex_count(0), 1);
}

TEST(PolygonOverlap, SameOutline)
{
    const Archi_polygon square = ccw_square(0, 0);
    EXPECT_TRUE(square.same_outline(cw_square(0, 0)));
    EXPECT_TRUE(square.same_outline(polygon_of({pt(1, 1), pt(0, 1), pt(0, 0), pt(1, 0)})));
    EXPECT_FALSE(square.same_outline(ccw_square(0, 0, 2)));
    EXPECT_FALSE(square.same_outline(polygon_of({pt(0, 0), pt(1, 0), pt(1, 1)})));
    EXPECT_FALSE(square.same_outline(polygon_of({pt(0, 0), pt(1, 0), pt(0, 1), pt(1, 1)})));
    EXPECT_TRUE(Archi_polygon().same_outline(Archi_polygon()));
}

} // namespace
