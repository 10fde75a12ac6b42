// The boolean operations on real-world outlines: parcel and isochrone boundaries with needles,
// vertices one ulp apart, vertices a hair from another edge, results pinched at a vertex, each
// checked against CGAL's exact operations; and results handed back in as operands.

#include "exact_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace polygon_test;
using Geometry::Coord2D;

namespace
{

namespace bg = boost::geometry;

// The outline of a polygon written as well-known text (no holes needed here).
std::vector<Contour> from_wkt(const std::string& wkt)
{
    Bg_polygon polygon;
    bg::read_wkt(wkt, polygon);
    std::vector<Contour> contours;
    auto add = [&contours](const auto& ring)
    {
        Contour c;
        for (std::size_t i = 0; i + 1 < ring.size(); ++i)
            c.points.push_back(Coord2D{ring[i].x(), ring[i].y()});
        contours.push_back(std::move(c));
    };
    add(polygon.outer());
    for (const auto& hole : polygon.inners())
        add(hole);
    return contours;
}

struct Outline_case
{
    const char* name;
    Op op;
    const char* a;
    const char* b;
    // Also the first piece of the result with b taken away again.
    bool again;
};

const Outline_case outline_cases[] = {
    {"spike one operand makes in the local frame", Op::unify,
     "POLYGON((-314775 2708,-332495.87987987988 -1667.0870870870874,-348138 17051,-336712 -2708,"
     "-314775 2708))",
     "POLYGON((-321742.91436957236 -4737.7456185971696,-324495.92871551402 19374.77016942418,"
     "-357251.62907800317 17838.204022852125,-321742.91436957236 -4737.7456185971696))",
     false},
    {"vertices one ulp apart", Op::intersect,
     "POLYGON((2.2151184000000002 48.797149699999999,2.2151184000000002 48.795776400000001,"
     "2.2151184000000006 48.795776400000001,2.2288513000000001 48.768310499999998,"
     "2.2151184000000002 48.797149699999999))",
     "POLYGON((2.2264480999999998 48.773460399999998,2.2175216999999998 48.800926199999999,"
     "2.2168350000000001 48.801612900000002,2.2264480999999998 48.773460399999998))",
     false},
    {"own result handed back in", Op::subtract,
     "POLYGON((2.4973296999999999 48.969497699999998,2.5347518999999998 48.956794700000003,"
     "2.5405883999999999 48.959198000000001,2.5217056000000002 48.965034500000002,"
     "2.5186156999999998 48.968811000000002,2.4973296999999999 48.969497699999998))",
     "POLYGON((2.5024796000000014 48.967094400000001,2.5035094999999998 48.967437699999998,"
     "2.5223922999999999 48.964347799999999,2.5210189999999999 48.965721100000003,"
     "2.5079726999999998 48.970527599999997,2.5024796000000014 48.967094400000001))",
     true},
    {"sliver of operands whose boxes lie apart", Op::subtract,
     "POLYGON((-2.7620315999999998 47.661781300000001,-2.7616882 47.662811300000001,"
     "-2.7616882166674754 47.662811349987869,-2.7620315999999998 47.661781300000001))",
     "POLYGON((0 0,1 0,1 1,0 1,0 0))", true},
    {"neck a hair from another edge", Op::intersect,
     "POLYGON((4466685.815915253 5481541.0646639196,4466692.25 5481477.4100000001,"
     "4466695.0690607876 5481492.7409312334,4466702.0150071327 5481522.7928555114,"
     "4466704.6237932947 5481529.3215969848,4466685.9278239598 5481541.8480248684,"
     "4466685.815915253 5481541.0646639196))",
     "POLYGON((4466692.25 5481477.4100000001,4466708.3700000001 5481424.1200000001,"
     "4466707.6600000001 5481536.9199999999,4466699.96 5481517.6500000004,"
     "4466695.3300000001 5481494.1600000001,4466692.25 5481477.4100000001))",
     false},
};

TEST(PolygonOutlines, ReproducersMatchTheExactResultAndComeBackAsOperands)
{
    for (const Outline_case& c : outline_cases)
    {
        const auto a = from_wkt(c.a);
        const auto b = from_wkt(c.b);
        // The checks work near the operands, as the library does.
        const Coord2D origin = a[0].points[0];
        for (Op op : {c.op, Op::unify, Op::intersect, Op::subtract})
        {
            Results results;
            check_against_oracle(c.name, op, a, b, 0.0, origin, &results);
            if (!c.again || op != c.op || results.size() == 0)
                continue;
            const auto first = contours_of_piece(results[1]);
            check_against_oracle(std::string(c.name) + ", again", op, first, b, 0.0, origin);
        }
    }
}

Contour polygon(std::vector<Coord2D> points)
{
    return Contour{std::move(points)};
}

// The square (0, 0, 10, 10) with a needle of base `width` poking out of its right side at
// y = 5, 5 long.
Contour square_with_needle(double width)
{
    return polygon(
        {{0, 0}, {10, 0}, {10, 5}, {15, 5 + width / 2}, {10, 5 + width}, {10, 10}, {0, 10}});
}

// The square (0, 0, 10, 10) with a second vertex one ulp beside its corner (10, 0).
Contour square_with_ulp_neighbour()
{
    return polygon({{0, 0},
                    {10, 0},
                    {std::nextafter(10.0, 11.0), 0},
                    {std::nextafter(10.0, 11.0), std::nextafter(0.0, 1.0)},
                    {10, 10},
                    {0, 10}});
}

// A notch from the top of the square (0, 0, 10, 10) whose tip comes within `gap` of the bottom.
Contour notch_near_the_bottom(double gap)
{
    return polygon({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {5, gap}, {4, 10}, {0, 10}});
}

// A parcel of `count` vertices round (cx, cy), its radius wavering gently; every 50th vertex
// carries a needle `needle` wide, and every 70th a neighbour one ulp ahead (where that ulp points
// along both of its edges, so the outline stays simple).
Contour rough_parcel(double cx, double cy, double radius, int count, double phase, double needle)
{
    auto at = [&](int i)
    {
        const double t = 2 * std::numbers::pi * i / count;
        const double r = radius * (1 + 0.05 * std::sin(7 * t + phase));
        return Coord2D{cx + r * std::cos(t), cy + r * std::sin(t)};
    };
    Contour c;
    for (int i = 0; i < count; ++i)
    {
        const Coord2D p = at(i);
        const Coord2D before = at(i - 1);
        const Coord2D next = at(i + 1);
        c.points.push_back(p);
        const double t = 2 * std::numbers::pi * i / count;
        if (i % 50 == 25)
        {
            const double out = radius * 0.05;
            c.points.push_back({p.x + out * std::cos(t), p.y + out * std::sin(t)});
            c.points.push_back({p.x - needle * std::sin(t), p.y + needle * std::cos(t)});
        }
        else if (i % 70 == 35)
        {
            const double step = std::nextafter(p.x, next.x) - p.x;
            if (step * (next.x - p.x) > 0 && step * (p.x - before.x) > 0)
                c.points.push_back({p.x + step, p.y});
        }
    }
    return c;
}

struct Built_case
{
    const char* name;
    std::vector<Contour> a;
    std::vector<Contour> b;
};

// The cases near `origin`: needles and gaps no narrower than four ulps there, so that they are
// still there once moved.
std::vector<Built_case> built_cases(const Coord2D& origin)
{
    const double far = std::max(std::fabs(origin.x), std::fabs(origin.y)) + 20;
    const double least = 4 * (std::nextafter(far, 2 * far) - far);
    std::vector<Built_case> cases;
    for (const double width : {1e-13, 1e-11, 1e-9})
        cases.push_back({"needle out of a square",
                         {square_with_needle(std::max(width, least))},
                         {rectangle(5, 2, 12, 8)}});
    cases.push_back({"needle into the other operand",
                     {square_with_needle(std::max(1e-12, least))},
                     {rectangle(12, 0, 20, 10)}});
    cases.push_back(
        {"one-ulp neighbours", {square_with_ulp_neighbour()}, {rectangle(5, -5, 15, 5)}});
    cases.push_back({"one-ulp neighbours, touching at a corner",
                     {square_with_ulp_neighbour()},
                     {rectangle(10, 10, 20, 20)}});
    for (const double gap : {1e-10, 1e-12})
        cases.push_back({"vertex a hair from an edge of its own outline",
                         {notch_near_the_bottom(std::max(gap, least))},
                         {rectangle(2, -5, 8, 5)}});
    cases.push_back({"result pinched where a vertex nearly touches",
                     {notch_near_the_bottom(std::max(1e-10, least))},
                     {rectangle(4.5, -1, 5.5, 1)}});
    cases.push_back({"parcels of thousands of vertices",
                     {rough_parcel(0, 0, 100, 3000, 0.0, std::max(1e-11, least))},
                     {rough_parcel(60, 30, 90, 2500, 1.0, std::max(1e-11, least))}});
    return cases;
}

// Each result, handed back in with the other operand, is computed again.
TEST(PolygonOutlines, CasesBuiltLikeThemMatchTheExactResult)
{
    for (const Coord2D origin : {Coord2D{0, 0}, Coord2D{2'600'000, 1'200'000}})
    {
        for (const Built_case& c : built_cases(origin))
        {
            const auto a = moved(c.a, origin);
            const auto b = moved(c.b, origin);
            for (Op op : {Op::unify, Op::intersect, Op::subtract})
            {
                Results results;
                check_against_oracle(c.name, op, a, b, 0.0, origin, &results);
                for (std::int64_t i = 1; i <= results.size(); ++i)
                    check_against_oracle(std::string(c.name) + ", a piece again", op,
                                         contours_of_piece(results[i]), b, 0.0, origin);
            }
        }
    }
}

// Simple after cleaning is computed; an outline that really crosses itself stays refused.
TEST(PolygonOutlines, OnlyOutlinesThatReallyCrossThemselvesAreRefused)
{
    Record square({rectangle(0, 0, 4, 4)});
    Results results;
    // An edge dipping 1e-3 below the bottom edge and back across it.
    Record crossing({polygon({{0, 0}, {3, 0}, {3, 3}, {1, -1e-3}, {0, 3}})});
    EXPECT_EQ(Geometry::UnifyPolygon2DData(crossing.data, square.data, results.array),
              Geometry::ErrInvalidPolygon);
    // A ring through one vertex twice, its two loops each wider than the lattice.
    Record figure_eight(
        {polygon({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}})});
    EXPECT_EQ(Geometry::UnifyPolygon2DData(figure_eight.data, square.data, results.array),
              Geometry::ErrInvalidPolygon);
    EXPECT_EQ(results.size(), 0);
}

} // namespace
