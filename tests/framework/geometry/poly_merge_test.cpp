#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#ifndef BOOST_ALLOW_DEPRECATED_HEADERS
#define BOOST_ALLOW_DEPRECATED_HEADERS
#endif
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#pragma GCC diagnostic pop

#include "expect_point.h"
#include "framework/geometry/poly_merge.h"

using namespace Archi_frame;
using geometry_test::near_point;

namespace
{

using plan_list = std::vector<std::pair<double, double>>;

Archi_polygon polygon_of(const plan_list& list)
{
    std::vector<Archi_point> points;
    for (const auto& [x, y] : list)
    {
        points.emplace_back(x, y, 0.0);
    }
    return Archi_polygon(Archi_path(points, true));
}

Archi_polygon square(double x, double y, double side)
{
    return polygon_of({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}

plan_list plan_of(const Archi_polygon& polygon)
{
    plan_list out;
    for (std::int32_t i = 0; i < polygon.vertex_count(0); ++i)
    {
        out.emplace_back(polygon.get_vertex(i).get_x(), polygon.get_vertex(i).get_y());
    }
    return out;
}

// The same closed outline, whichever vertex it is listed from.
bool same_cycle(const plan_list& actual, const plan_list& expected)
{
    if (actual.size() != expected.size())
    {
        return false;
    }
    for (std::size_t start = 0; start < actual.size(); ++start)
    {
        bool all = true;
        for (std::size_t k = 0; k < actual.size() && all; ++k)
        {
            all = actual[(start + k) % actual.size()] == expected[k];
        }
        if (all)
        {
            return true;
        }
    }
    return false;
}

TEST(PolyMerge, EmptyListAndSinglePolygon)
{
    Archi_poly_merge merger;
    Archi_polygon result = square(7, 7, 1);
    EXPECT_FALSE(merger.merge({}, result));
    EXPECT_EQ(plan_of(result), plan_of(square(7, 7, 1)));

    EXPECT_TRUE(merger.merge({square(0, 0, 2)}, result));
    EXPECT_EQ(plan_of(result), plan_of(square(0, 0, 2)));
}

TEST(PolyMerge, TwoCrossingSquaresGiveOneClockwiseOutline)
{
    Archi_poly_merge merger;
    Archi_polygon result;
    ASSERT_TRUE(merger.merge({square(0, 0, 2), square(1, 1, 2)}, result));
    EXPECT_TRUE(same_cycle(plan_of(result),
                           {{0, 0}, {0, 2}, {1, 2}, {1, 3}, {3, 3}, {3, 1}, {2, 1}, {2, 0}}));
    EXPECT_EQ(result.compute_orientation(), 1u);
    EXPECT_EQ(result.arc_count(), 0);
    EXPECT_EQ(result.hole_count(), 0);
    EXPECT_DOUBLE_EQ(result.area(-1), 7.0);
}

TEST(PolyMerge, ContainmentNeedsNoTracing)
{
    Archi_poly_merge merger;
    Archi_polygon result;
    // Either order; two equal squares give the first.
    ASSERT_TRUE(merger.merge_pair(square(0, 0, 4), square(1, 1, 1), result));
    EXPECT_EQ(plan_of(result), plan_of(square(0, 0, 4)));
    ASSERT_TRUE(merger.merge_pair(square(1, 1, 1), square(0, 0, 4), result));
    EXPECT_EQ(plan_of(result), plan_of(square(0, 0, 4)));
    Archi_polygon first = polygon_of({{0, 0}, {0, 2}, {2, 2}, {2, 0}});
    ASSERT_TRUE(merger.merge_pair(first, square(0, 0, 2), result));
    EXPECT_EQ(plan_of(result), plan_of(first));
}

TEST(PolyMerge, PolygonsThatDoNotCrossAreNotMerged)
{
    const std::pair<Archi_polygon, Archi_polygon> pairs[] = {
        {square(0, 0, 1), square(3, 0, 1)},          // apart
        {square(0, 0, 1), square(1, 1, 1)},          // one shared corner
        {square(0, 0, 1), Archi_polygon(false, 5)}}; // an empty polygon
    for (const auto& [a, b] : pairs)
    {
        Archi_poly_merge merger;
        Archi_polygon result = square(7, 7, 1);
        EXPECT_FALSE(merger.merge_pair(a, b, result));
        EXPECT_EQ(plan_of(result), plan_of(square(7, 7, 1)));
        EXPECT_FALSE(merger.merge({a, b}, result));
    }
}

TEST(PolyMerge, ABarAcrossTheNotchOfAUIsNotTakenAsInsideIt)
{
    // Every corner of the bar lies in an arm of the U, but the bar spans the notch between the
    // arms: the union closes a pocket of the notch below the bar, which becomes a hole.
    const Archi_polygon u =
        polygon_of({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    const Archi_polygon bar = polygon_of({{0.5, 2}, {2.5, 2}, {2.5, 2.5}, {0.5, 2.5}});
    ASSERT_TRUE(u.contains_polygon(bar));
    for (const bool u_first : {true, false})
    {
        Archi_poly_merge merger;
        Archi_polygon result;
        ASSERT_TRUE(u_first ? merger.merge_pair(u, bar, result)
                            : merger.merge_pair(bar, u, result));
        // The U, the bridge over the notch and the pocket under it.
        EXPECT_DOUBLE_EQ(result.area(0), 7.0 + 0.5 + 1.0) << u_first;
        ASSERT_EQ(result.hole_count(), 1) << u_first;
        EXPECT_TRUE(same_cycle(plan_of(result.get_hole(1)), {{1, 1}, {1, 2}, {2, 2}, {2, 1}}) ||
                    same_cycle(plan_of(result.get_hole(1)), {{1, 1}, {2, 1}, {2, 2}, {1, 2}}))
            << u_first;
        EXPECT_DOUBLE_EQ(result.area(-1), 7.5) << u_first;
    }
}

TEST(PolyMerge, MergedVerticesLieOnAGridOfTenMicrometres)
{
    Archi_poly_merge merger;
    Archi_polygon result;
    const Archi_polygon a = polygon_of({{0.123456, 0}, {2, 0}, {2, 2}, {0, 2}});
    ASSERT_TRUE(merger.merge_pair(a, square(1, 1, 2), result));
    bool found = false;
    for (std::int32_t i = 0; i < result.vertex_count(0); ++i)
    {
        found = found || near_point(result.get_vertex(i), {0.12346, 0, 0});
        EXPECT_FALSE(near_point(result.get_vertex(i), {0.123456, 0, 0}));
    }
    EXPECT_TRUE(found);
}

TEST(PolyMerge, ArcsAreTakenAsChords)
{
    Archi_polygon a = square(0, 0, 2);
    a.get_vertex(3).set_angle(1.0); // the closing edge from (0, 2) down to (0, 0)
    Archi_poly_merge merger;
    Archi_polygon result;
    ASSERT_TRUE(merger.merge_pair(a, square(1, 1, 2), result));
    EXPECT_EQ(result.arc_count(), 0);
    EXPECT_DOUBLE_EQ(result.area(-1), 7.0);
}

TEST(PolyMerge, AChainOfOverlapsBecomesOnePolygon)
{
    // The first and the last square only meet through the middle one.
    Archi_poly_merge merger;
    Archi_polygon result;
    ASSERT_TRUE(merger.merge({square(0, 0, 2), square(4, 0, 2), square(1, 0.5, 4)}, result));
    EXPECT_DOUBLE_EQ(result.area(-1), 4.0 + 4.0 + 16.0 - 1.5 - 1.5);
    EXPECT_EQ(result.hole_count(), 0);

    Archi_polygon left_over = square(9, 9, 1);
    EXPECT_FALSE(merger.merge({square(0, 0, 2), square(5, 5, 1), square(1, 1, 2)}, left_over));
    // The last union made stays in result.
    EXPECT_DOUBLE_EQ(left_over.area(-1), 7.0);
}

// The area of the union of two outlines, computed by Boost.Geometry as a reference.
double reference_union_area(const Archi_polygon& a, const Archi_polygon& b)
{
    namespace bg = boost::geometry;
    using point = bg::model::d2::point_xy<double>;
    using polygon = bg::model::polygon<point>;
    const auto convert = [](const Archi_polygon& p)
    {
        polygon out;
        for (std::int32_t i = 0; i <= p.vertex_count(0); ++i)
        {
            out.outer().emplace_back(p.get_vertex(i).get_x(), p.get_vertex(i).get_y());
        }
        bg::correct(out);
        return out;
    };
    bg::model::multi_polygon<polygon> pieces;
    bg::union_(convert(a), convert(b), pieces);
    return bg::area(pieces);
}

// What any merged pair must satisfy: the union covers both polygons and has the area of their
// union (up to the grid of the merged vertices). A pair that is not merged leaves result alone.
void expect_sound_union(const Archi_polygon& a, const Archi_polygon& b, const char* name)
{
    Archi_poly_merge merger;
    Archi_polygon result = square(7, 7, 1);
    if (!merger.merge_pair(a, b, result))
    {
        EXPECT_EQ(plan_of(result), plan_of(square(7, 7, 1))) << name;
        return;
    }
    EXPECT_NEAR(result.area(-1), reference_union_area(a, b), 1e-4) << name;
    for (const Archi_polygon* p : {&a, &b})
    {
        for (std::int32_t i = 0; i < p->vertex_count(0); ++i)
        {
            EXPECT_TRUE(result.contains(p->get_vertex(i))) << name << " vertex " << i;
        }
    }
}

TEST(PolyMerge, TheWalkEndsOnContoursThatShareStretches)
{
    // Pairs whose shared vertices and edges make the walk land behind the crossing it left
    // from: followed step by step it would come back to the same crossing for ever.
    const std::pair<plan_list, plan_list> pairs[] = {
        {{{0, 2}, {3, 1}, {4, 2}}, {{0, 2}, {3, 1}, {3, 4}, {2, 3}}},
        {{{3, 0}, {4, 0}, {4, 1}, {2, 3}, {0, 4}}, {{3, 0}, {4, 0}, {3, 3}, {3, 4}, {0, 4}}},
        {{{0, 2}, {1, 2}, {4, 1}, {1, 4}, {1, 3}}, {{1, 2}, {4, 1}, {4, 3}, {3, 3}}},
        {{{0, 2}, {2, 2}, {0, 1}, {3, 0}, {3, 2}, {0, 4}},
         {{0, 2}, {0, 1}, {3, 0}, {3, 4}, {2, 3}, {1, 3}}},
        // Overlapping side by side: the walk follows the shared top edge only a step.
        {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{1, 0}, {3, 0}, {3, 2}, {1, 2}}},
    };
    for (const auto& [first, second] : pairs)
    {
        expect_sound_union(polygon_of(first), polygon_of(second), "listed pair");
        expect_sound_union(polygon_of(second), polygon_of(first), "listed pair, swapped");
    }
}

TEST(PolyMerge, RandomPairsOnASmallGridMergeSoundlyOrNotAtAll)
{
    // Star-shaped polygons on the whole numbers 0 ... 4: shared vertices, shared edges and
    // vertices on edges everywhere.
    std::mt19937 random(5);
    std::uniform_int_distribution<int> coordinate(0, 4);
    const auto star = [&](int n)
    {
        std::vector<Archi_point> points;
        for (int k = 0; k < n; ++k)
        {
            points.emplace_back(coordinate(random), coordinate(random), 0.0);
        }
        const auto angle = [](const Archi_point& p)
        { return std::atan2(p.get_y() - 2.1, p.get_x() - 2.3); };
        std::sort(points.begin(), points.end(),
                  [&](const Archi_point& p, const Archi_point& q) { return angle(p) < angle(q); });
        points.erase(std::unique(points.begin(), points.end()), points.end());
        return Archi_polygon(Archi_path(points, true));
    };
    int merged = 0;
    for (int round = 0; round < 1500; ++round)
    {
        const Archi_polygon a = star(3 + round % 5);
        const Archi_polygon b = star(3 + (round / 5) % 5);
        if (a.vertex_count(0) < 3 || b.vertex_count(0) < 3 || !a.is_simple(true) ||
            !b.is_simple(true))
        {
            continue;
        }
        expect_sound_union(a, b, "random pair");
        Archi_poly_merge merger;
        Archi_polygon result;
        merged += merger.merge_pair(a, b, result) ? 1 : 0;
    }
    EXPECT_GT(merged, 100);
}

TEST(PolyMerge, SortOrdersByPlanDistanceFromTheReference)
{
    const poly_merge_sort nearer(Archi_point(1, 1, 0));
    EXPECT_TRUE(nearer(Archi_point(1, 2, 9), Archi_point(3, 1, 0)));
    EXPECT_FALSE(nearer(Archi_point(3, 1, 0), Archi_point(1, 2, 0)));
    EXPECT_FALSE(nearer(Archi_point(1, 2, 0), Archi_point(2, 1, 0)));
}

} // namespace
