#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "contour_shapes.h"
#include "expect_point.h"
#include "framework/geometry/err.h"
#include "framework/geometry/line_equation.h"
#include "framework/geometry/polygon.h"

using namespace Archi_frame;
using namespace geometry_test;

namespace
{

constexpr double pi = std::numbers::pi;

Archi_polygon ell()
{
    return polygon_of({pt(0, 0), pt(2, 0), pt(2, 1), pt(1, 1), pt(1, 2), pt(0, 2)});
}

// A twelve-pointed star, listed clockwise, and a comb with deep teeth.
Archi_polygon star()
{
    std::vector<Archi_point> points;
    for (int i = 0; i < 24; ++i)
    {
        const double r = i % 2 == 0 ? 5.0 : 2.0;
        const double t = -2.0 * pi * i / 24.0;
        points.push_back(pt(r * std::cos(t), r * std::sin(t)));
    }
    return polygon_of(points);
}

Archi_polygon comb()
{
    // A bar along y = 0 ... 1 with five teeth up to y = 5 over x = 2k ... 2k + 1.
    return polygon_of({pt(0, 0), pt(9, 0), pt(9, 5), pt(8, 5), pt(8, 1), pt(7, 1), pt(7, 5),
                       pt(6, 5), pt(6, 1), pt(5, 1), pt(5, 5), pt(4, 5), pt(4, 1), pt(3, 1),
                       pt(3, 5), pt(2, 5), pt(2, 1), pt(1, 1), pt(1, 5), pt(0, 5)});
}

// The chord test as a visibility test: the point is inside when some vertex sees it along a
// sight line that starts into the interior wedge at the vertex and crosses no edge that does
// not touch the vertex. Quadratic; the polygon's own test must agree with it.
bool sees_a_vertex(const Archi_polygon& polygon, const Archi_point& p)
{
    Archi_polygon copy(polygon);
    copy.set_orientation(1);
    const std::int32_t n = copy.vertex_count(0);
    for (std::int32_t i = n - 1; i >= 0; --i)
    {
        const Archi_point& v = copy.get_vertex(i);
        try
        {
            const double a1 = Archi_line_equation(v, copy.get_vertex(i - 1)).angle();
            const double a2 = Archi_line_equation(v, copy.get_vertex(i + 1)).angle();
            const double a3 = Archi_line_equation(v, p).angle();
            const bool in_wedge = a1 <= a2 ? (a1 <= a3 && a3 <= a2) : !(a2 < a3 && a3 < a1);
            if (!in_wedge)
            {
                continue;
            }
        }
        catch (const Geometry_err&)
        {
            continue;
        }
        const Archi_segment sight(p, v);
        bool blocked = false;
        for (std::int32_t j = i - n + 2; j <= i - 1 && !blocked; ++j)
        {
            try
            {
                sight.intersect(Archi_segment(copy.get_vertex(j - 1), copy.get_vertex(j)));
                blocked = true;
            }
            catch (const Geometry_err&)
            {
            }
        }
        if (!blocked)
        {
            return true;
        }
    }
    return false;
}

TEST(PolygonContainment, ChordTestAgreesWithTheSightLineTest)
{
    std::mt19937 random(20261221);
    for (const Archi_polygon& polygon : {ell(), star(), comb(), cw_square(-1, -1, 2)})
    {
        const Archi_box box = polygon.get_bounds();
        std::uniform_real_distribution<double> x(box.get_min(0) - 1, box.get_max(0) + 1);
        std::uniform_real_distribution<double> y(box.get_min(1) - 1, box.get_max(1) + 1);
        int inside = 0;
        for (int k = 0; k < 400; ++k)
        {
            const Archi_point p(x(random), y(random), 0);
            const bool expected = sees_a_vertex(polygon, p);
            ASSERT_EQ(polygon.contains_straight(p), expected)
                << "(" << p.get_x() << ", " << p.get_y() << ")";
            EXPECT_EQ(polygon.contains(p), expected);
            inside += expected ? 1 : 0;
        }
        EXPECT_GT(inside, 20);
    }
}

TEST(PolygonContainment, ChordsCountVerticesDoNot)
{
    const Archi_polygon polygon = ell();
    const Archi_point on_edges[] = {pt(1, 0), pt(2, 0.5), pt(1.5, 1), pt(1, 1.5), pt(0, 1)};
    for (const Archi_point& p : on_edges)
    {
        EXPECT_TRUE(polygon.contains_straight(p)) << p.get_x() << ", " << p.get_y();
        EXPECT_TRUE(polygon.contains(p));
        EXPECT_EQ(polygon.classify_point(p, true), 0);
    }
    // On a vertex: the chord test says no, contains says yes, unless only the plan position
    // matches.
    EXPECT_FALSE(polygon.contains_straight(pt(1, 1)));
    EXPECT_TRUE(polygon.contains(pt(1, 1)));
    EXPECT_FALSE(polygon.contains(pt(1, 1, 0.5)));
    EXPECT_FALSE(polygon.contains(pt(1.5, 1.5)));
    EXPECT_FALSE(Archi_polygon().contains(pt(0, 0)));
}

TEST(PolygonContainment, Holes)
{
    const Archi_polygon framed = with_hole(ccw_square(0, 0, 4), cw_square(1, 1, 2));
    const Archi_point in_hole(2, 2, 0);
    EXPECT_TRUE(framed.contains(in_hole));
    EXPECT_TRUE(framed.is_inside(in_hole, false));
    EXPECT_FALSE(framed.is_inside(in_hole, true));
    EXPECT_EQ(framed.classify_point(in_hole, true), 2);
    EXPECT_EQ(framed.classify_point(in_hole, false), 1);
    // On the hole's vertex or edge: part of the hole.
    EXPECT_FALSE(framed.is_inside(pt(1, 1), true));
    EXPECT_FALSE(framed.is_inside(pt(2, 1), true));
    EXPECT_TRUE(framed.is_inside(pt(0.5, 0.5), true));
    EXPECT_EQ(framed.classify_point(pt(0.5, 0.5), true), 1);
    EXPECT_EQ(framed.classify_point(pt(4, 2), true), 0);
    EXPECT_EQ(framed.classify_point(pt(4, 2), false), 0);
    EXPECT_EQ(framed.classify_point(pt(5, 2), true), 2);
}

// The unit square whose top edge is an arc of the given central angle, bulging up (outward) for
// a positive one and down (inward) for a negative one, listed either way round.
Archi_polygon domed(bool counterclockwise, double bulge)
{
    if (counterclockwise)
    {
        // The top edge runs towards -x: up is on its right, where a positive angle bulges.
        return polygon_with_arcs({Archi_path_point(0, 0, 0, 0), Archi_path_point(1, 0, 0, 0),
                                  Archi_path_point(1, 1, 0, bulge), Archi_path_point(0, 1, 0, 0)});
    }
    return polygon_with_arcs({Archi_path_point(0, 0, 0, 0), Archi_path_point(0, 1, 0, -bulge),
                              Archi_path_point(1, 1, 0, 0), Archi_path_point(1, 0, 0, 0)});
}

TEST(PolygonContainment, ArcsBulgeTheOutlineOutOrIn)
{
    // A quarter-turn arc over the unit chord: radius sqrt(1/2), its middle 0.2071 off the chord.
    const double sagitta = std::sqrt(0.5) - 0.5;
    for (const bool counterclockwise : {true, false})
    {
        SCOPED_TRACE(counterclockwise ? "counterclockwise" : "clockwise");
        const Archi_polygon out = domed(counterclockwise, pi / 2);
        EXPECT_TRUE(out.contains(pt(0.5, 1.1)));         // in the bulge
        EXPECT_TRUE(out.contains(pt(0.5, 1 + sagitta))); // on the arc
        EXPECT_FALSE(out.contains(pt(0.5, 1.3)));        // beyond it
        EXPECT_TRUE(out.contains(pt(0.5, 0.5)));
        EXPECT_FALSE(out.contains(pt(1.1, 1.1)));
        const Archi_polygon in = domed(counterclockwise, -pi / 2);
        EXPECT_FALSE(in.contains(pt(0.5, 0.9)));        // in the bulge, cut out
        EXPECT_TRUE(in.contains(pt(0.5, 1 - sagitta))); // on the arc
        EXPECT_TRUE(in.contains(pt(0.5, 0.5)));
        EXPECT_FALSE(in.contains(pt(0.5, 1))); // on the chord, outside the outline
        EXPECT_FALSE(in.contains(pt(0.5, 1.1)));
        // A half circle bulging out.
        const Archi_polygon half = domed(counterclockwise, pi);
        EXPECT_TRUE(half.contains(pt(0.5, 1.3)));
        EXPECT_TRUE(half.contains(pt(0.5, 1.5)));
        EXPECT_FALSE(half.contains(pt(0.5, 1.6)));
    }
}

TEST(PolygonContainment, TheChordOfAnOutwardBulgeIsInside)
{
    // The chord from (1, 1) to (0, 1) runs through the middle of the domed square: the chord
    // test counts it as boundary and the bulge must not take that back.
    for (const bool counterclockwise : {true, false})
    {
        for (const double bulge : {pi / 2, pi})
        {
            const Archi_polygon out = domed(counterclockwise, bulge);
            EXPECT_TRUE(out.contains(pt(0.5, 1)));
            EXPECT_TRUE(out.contains(pt(0.25, 1)));
            EXPECT_EQ(out.classify_point(pt(0.5, 1), false), 1);
        }
    }
}

TEST(PolygonContainment, PolygonsInPolygons)
{
    const Archi_polygon big = ccw_square(0, 0, 4);
    EXPECT_TRUE(big.contains_polygon(cw_square(1, 1)));
    EXPECT_TRUE(big.contains_polygon(ccw_square(0, 0, 4)));
    EXPECT_FALSE(big.contains_polygon(ccw_square(3, 3, 2)));
    EXPECT_TRUE(big.contains_any_vertex(ccw_square(3, 3, 2)));
    EXPECT_FALSE(big.contains_any_vertex(ccw_square(5, 5)));
    EXPECT_TRUE(big.contains_polygon(Archi_polygon()));
    EXPECT_FALSE(big.contains_any_vertex(Archi_polygon()));
}

struct Edge_case
{
    const char* name;
    Archi_arc_edge edge;
    bool inside;
};

TEST(PolygonContainment, EdgesInside)
{
    const Edge_case square_cases[] = {
        {"wholly inside", straight(0.2, 0.2, 0.8, 0.7), true},
        {"to the middle of an edge", straight(0.5, 0.5, 1, 0.5), true},
        {"across an edge", straight(0.5, 0.5, 1.5, 0.5), false},
        {"from an edge inwards", straight(1, 0.5, 0.5, 0.5), true},
        {"from an edge outwards", straight(1, 0.5, 1.5, 0.5), false},
        {"from a corner inwards", straight(1, 1, 0.5, 0.5), true},
        {"from a corner outwards", straight(1, 1, 1.5, 1.5), false},
        {"from outside", straight(1.5, 0.5, 0.5, 0.5), false},
        {"to a corner", straight(0.5, 0.5, 1, 1), true},
        {"through a corner", straight(0.5, 0.5, 1.5, 1.5), false},
        {"an arc out over an edge and back", arc(0.8, 0.2, 0.8, 0.8, 3.0), false},
        {"an arc staying inside", arc(0.5, 0.2, 0.5, 0.8, 1.0), true},
    };
    for (const Archi_polygon& square : {ccw_square(0, 0), cw_square(0, 0)})
    {
        for (const Edge_case& c : square_cases)
        {
            EXPECT_EQ(square.contains_edge(c.edge), c.inside) << c.name;
        }
    }
    // The same at a height: the meeting points are found in plan and must still be recognised
    // as the square's corners and the edge's ends.
    const Archi_point up(0, 0, 2);
    for (const Archi_polygon& square : {ccw_square(0, 0) + up, cw_square(0, 0) + up})
    {
        for (const Edge_case& c : square_cases)
        {
            EXPECT_EQ(square.contains_edge(c.edge + up), c.inside) << c.name << ", raised";
        }
    }
    // Through the reflex corner of the L from arm to arm: inside; across the notch: not.
    EXPECT_TRUE(ell().contains_edge(straight(0.5, 1.5, 1.5, 0.5)));
    EXPECT_FALSE(ell().contains_edge(straight(0.5, 1.5, 1.5, 1.5)));
}

TEST(PolygonContainment, SetFirstVertex)
{
    Archi_polygon polygon = with_hole(ccw_square(0, 0, 4), cw_square(1, 1));
    polygon.set_first_vertex(-1);
    EXPECT_TRUE(near_point(polygon.get_vertex(0), pt(0, 4)));
    EXPECT_TRUE(near_point(polygon.get_vertex(1), pt(0, 0)));
    EXPECT_EQ(polygon.vertex_count(0), 4);
    EXPECT_EQ(polygon.hole_count(), 1);
    EXPECT_EQ(polygon.get_orientation(0), 2u);
}

} // namespace
