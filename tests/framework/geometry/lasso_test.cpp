/*
 * Tests the outlines that Archi_lasso draws round a point list: method 0 gives the bounding
 * rectangle, method 1 walks clockwise round a centroid, and method 2 marches counterclockwise from
 * the top extreme. Tests build points, run outline() and compare the vertices as plan pairs, so
 * the start vertex and the direction count as well as the set of corners. Method 2 is also held
 * against a slow brute-force outline on random crowded sets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "expect_point.h"
#include "framework/geometry/lasso.h"

using namespace Archi_frame;
using geometry_test::near_point;

namespace
{

using plan_list = std::vector<std::pair<double, double>>;

// Drops the heights and keeps the vertex order. Callers compare the lists with ==, which needs
// exactly equal coordinates, so a result that carries rounding error must be compared with a
// tolerance instead.
plan_list plan_of(const Archi_polygon& polygon)
{
    plan_list out;
    for (std::int32_t i = 0; i < polygon.vertex_count(0); ++i)
    {
        out.emplace_back(polygon.get_vertex(i).get_x(), polygon.get_vertex(i).get_y());
    }
    return out;
}

std::vector<Archi_point> points_of(const plan_list& list)
{
    std::vector<Archi_point> out;
    for (const auto& [x, y] : list)
    {
        out.emplace_back(x, y, 0.0);
    }
    return out;
}

// An n x n grid with the given spacing, listed row by row from y = 0, each row from x = 0.
std::vector<Archi_point> grid(int n, double spacing = 1.0, double origin = 0.0)
{
    std::vector<Archi_point> out;
    for (int row = 0; row < n; ++row)
    {
        for (int column = 0; column < n; ++column)
        {
            out.emplace_back(origin + column * spacing, origin + row * spacing, 0.0);
        }
    }
    return out;
}

// The convex outline of that grid: from the top extreme (0, m) down the left side, whose inner
// points lie on the extremes' quadrilateral and are dropped, along the bottom (likewise), then
// up the right side and back along the top with every point, as they lie outside it.
plan_list grid_outline(int n)
{
    // For n = 3, m is 2: the list starts (0, 2), (0, 0), (2, 0), the first loop adds (2, 1) and
    // (2, 2), the second (1, 2). The loops start at y = 1 and stop at x = 1 because (m, 0) and (0,
    // m) are already listed.
    const int m = n - 1;
    plan_list out{{0, m}, {0, 0}, {m, 0}};
    for (int y = 1; y <= m; ++y)
    {
        out.emplace_back(m, y);
    }
    for (int x = m - 1; x >= 1; --x)
    {
        out.emplace_back(x, m);
    }
    return out;
}

// A false result alone does not tell what out holds: a short list, unknown method or bad
// coordinate leaves it untouched, while methods 1 and 2 empty it when valid points give no
// outline.
bool outline(const std::vector<Archi_point>& points, std::uint32_t method, Archi_polygon& out)
{
    return Archi_lasso(points).get_polygon(out, method);
}

TEST(Lasso, RefusesShortListsUnknownMethodsAndPointsOffThePlan)
{
    // A recognisable triangle that no case could produce, so a refused call that still wrote to
    // its output would show.
    const Archi_polygon marker(Archi_path({{7, 7, 0}, {8, 7, 0}, {8, 8, 0}}, true));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each case has a single reason to be refused: the first three lists are too short, one for
    // each method, the next two name unknown methods, and the last three hold a NaN or an
    // infinity. Those last lists have four points, so their length cannot be the cause.
    const struct
    {
        std::vector<Archi_point> points;
        std::uint32_t method;
    } cases[] = {
        {{{0, 0, 0}, {1, 0, 0}}, 0},
        {{{0, 0, 0}, {1, 0, 0}}, 2},
        {{}, 1},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 3},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 99},
        {{{0, 0, 0}, {nan, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0},
        {{{0, 0, 0}, {1, inf, 0}, {1, 1, 0}, {0, 1, 0}}, 2},
        {{{nan, nan, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1},
    };
    for (const auto& c : cases)
    {
        Archi_polygon out = marker;
        EXPECT_FALSE(outline(c.points, c.method, out)) << "method " << c.method;
        EXPECT_EQ(plan_of(out), plan_of(marker)) << "method " << c.method;
    }
}

TEST(Lasso, Method0IsTheBoundingRectangle)
{
    Archi_polygon out;
    ASSERT_TRUE(outline(points_of({{0, 0}, {4, 1}, {2, 3}}), 0, out));
    // x runs from 0 to 4 and y from 0 to 3. The corners start at the lower left and go
    // counterclockwise, and only (0, 0) is also an input point.
    EXPECT_EQ(plan_of(out), (plan_list{{0, 0}, {4, 0}, {4, 3}, {0, 3}}));
    EXPECT_FALSE(out.is_hole());
}

TEST(Lasso, ExtremesTakeTheFirstOfEqualPoints)
{
    // x = 0 is shared by (0, 0), (0, 2) and (0, 1), and y = 2 by (2, 2) and (0, 2), so these
    // results depend on the order of the list.
    const Archi_lasso::extremes ends(
        points_of({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}, {0, 1}, {2, 1}}));
    EXPECT_TRUE(near_point(ends.left, {0, 0, 0}));
    EXPECT_TRUE(near_point(ends.right, {2, 0, 0}));
    EXPECT_TRUE(near_point(ends.top, {2, 2, 0}));
    EXPECT_TRUE(near_point(ends.bottom, {0, 0, 0}));
    // Left and bottom coincide and appear once.
    EXPECT_EQ(plan_of(ends.quad()), (plan_list{{0, 0}, {2, 2}, {2, 0}}));
}

TEST(Lasso, Method2WorkedExample)
{
    // The top extreme is (2, 2), the first point with y = 2; (1, 1) lies on an edge of the
    // extremes' quadrilateral and is dropped.
    Archi_polygon out;
    ASSERT_TRUE(outline(points_of({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}}), 2, out));
    // The extremes form the triangle (0, 0), (2, 2), (2, 0). (0, 2) lies outside it and so
    // survives as a corner.
    EXPECT_EQ(plan_of(out), (plan_list{{2, 2}, {0, 2}, {0, 0}, {2, 0}}));
    // Orientation 2 stands for counterclockwise, the direction of the list above.
    EXPECT_EQ(out.compute_orientation(), 2u);
}

TEST(Lasso, Method2KeepsPointsOnOutlineEdgesBeyondTheQuadrilateral)
{
    // A straight-ahead candidate: (4, 2) lies on the edge from (4, 0) to (4, 4).
    Archi_polygon out;
    // (4, 2) comes first, which makes it the right extreme and a corner of the quadrilateral. (4,
    // 0) then lies outside that shape, so both points reach the march.
    ASSERT_TRUE(outline(points_of({{4, 2}, {0, 0}, {4, 0}, {4, 4}, {0, 4}}), 2, out));
    EXPECT_EQ(plan_of(out), (plan_list{{4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 2}}));
}

TEST(Lasso, Method2OnGridsKeepsEveryCornerAndEnds)
{
    // 2 is the smallest grid with an area. 300 gives 90000 points and an outline of 600 vertices.
    for (int n : {2, 3, 4, 5, 300})
    {
        Archi_polygon out;
        ASSERT_TRUE(outline(grid(n), 2, out)) << n;
        EXPECT_EQ(plan_of(out), grid_outline(n)) << n;
    }
    // Written out by hand, so the expected order does not rest on grid_outline() alone.
    Archi_polygon three;
    ASSERT_TRUE(outline(grid(3), 2, three));
    EXPECT_EQ(plan_of(three), (plan_list{{0, 2}, {0, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}}));
}

TEST(Lasso, Method2SeesCollinearPointsAsThePointComparisonDoes)
{
    // A grid of decimetres far from the origin: 0.1 and its multiples are not exact in binary,
    // yet the points of each side lie on one line at 6 decimals.
    const std::vector<Archi_point> points = grid(6, 0.1, 1234.5);
    Archi_polygon out;
    ASSERT_TRUE(outline(points, 2, out));
    plan_list expected;
    for (const auto& [x, y] : grid_outline(6))
    {
        expected.emplace_back(1234.5 + x * 0.1, 1234.5 + y * 0.1);
    }
    const plan_list actual = plan_of(out);
    // The outline of a 6 x 6 grid has 12 vertices. A side point misjudged through rounding would
    // change that count, and the loop below indexes both lists by the same position.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR(actual[i].first, expected[i].first, 1e-9) << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-9) << i;
    }
}

TEST(Lasso, Method2RefusesCollinearSetsAndFewerThanThreePlaces)
{
    // In order: a diagonal, a horizontal and a vertical line, one place repeated, two places
    // repeated, and three points that differ by less than the comparison can see.
    const std::vector<Archi_point> sets[] = {
        points_of({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {1.5, 1.5}}),
        points_of({{0, 5}, {3, 5}, {1, 5}, {2, 5}}),
        points_of({{4, 0}, {4, 3}, {4, 1}}),
        points_of({{1, 1}, {1, 1}, {1, 1}}),
        points_of({{0, 0}, {1, 2}, {0, 0}, {1, 2}}),
        // Within a micrometre's rounding of one another: one place.
        points_of({{0, 0}, {0.0000001, 0}, {0, -0.0000004}}),
    };
    for (const auto& points : sets)
    {
        // Starts with a triangle in it, so a vertex count of 0 proves that the failed call emptied
        // the polygon.
        Archi_polygon out(Archi_path({{7, 7, 0}, {8, 7, 0}, {8, 8, 0}}, true));
        EXPECT_FALSE(outline(points, 2, out)) << points.size();
        EXPECT_EQ(out.vertex_count(0), 0);
    }
}

TEST(Lasso, Method2KeepsTheFirstOfDuplicatePointsWithItsHeight)
{
    // Three places occur twice with different heights, (2, 0) and (2, 0.0000001) being equal only
    // after rounding. The height of each vertex therefore shows which copy was kept.
    const std::vector<Archi_point> points = {{0, 0, 1}, {2, 0, 3}, {0, 0, 5},        {2, 2, 2},
                                             {0, 2, 4}, {2, 2, 6}, {2, 0.0000001, 7}};
    Archi_polygon out;
    ASSERT_TRUE(outline(points, 2, out));
    ASSERT_EQ(out.vertex_count(0), 4);
    EXPECT_TRUE(near_point(out.get_vertex(0), {2, 2, 2}));
    EXPECT_TRUE(near_point(out.get_vertex(1), {0, 2, 4}));
    EXPECT_TRUE(near_point(out.get_vertex(2), {0, 0, 1}));
    EXPECT_TRUE(near_point(out.get_vertex(3), {2, 0, 3}));
}

TEST(Lasso, Method2OnACircleKeepsEveryPoint)
{
    std::vector<Archi_point> points;
    const int n = 1000;
    for (int i = 0; i < n; ++i)
    {
        // The points at i = 0, 250, 500 and 750 are the extremes; the others bulge beyond the
        // quadrilateral between them, so none may be dropped.
        const double a = 2.0 * std::numbers::pi * i / n;
        points.emplace_back(50.0 * std::cos(a), 50.0 * std::sin(a), 0.0);
    }
    Archi_polygon out;
    ASSERT_TRUE(outline(points, 2, out));
    ASSERT_EQ(out.vertex_count(0), n);
    // From the top (i = 250) counterclockwise: on through increasing angles.
    for (int k = 0; k < n; ++k)
    {
        // The index wraps past the end of the list: k = 750 gives 1000 % 1000 = 0, the point on
        // the x axis.
        EXPECT_TRUE(near_point(out.get_vertex(k), points[(250 + k) % n])) << k;
    }
}

// The outline as the march describes it, found by brute force on whole-number points: the
// candidates pass the extremes' quadrilateral test through the polygon queries, the outline is
// every candidate with all others on one side of a line through it and another candidate, listed
// counterclockwise round an inner point from the top extreme.
plan_list brute_force_outline(const std::vector<Archi_point>& points)
{
    const Archi_lasso::extremes ends(points);
    const Archi_polygon quad = ends.quad();
    plan_list candidates;
    for (const Archi_point& p : points)
    {
        // The corners of the quadrilateral must stay candidates, so a contained point is ruled out
        // only if find_vertex() finds no corner at its place.
        const bool ruled_out = quad.contains(p) && quad.get_path().find_vertex(p) < 0;
        const std::pair<double, double> place(p.get_x(), p.get_y());
        // Duplicates are removed here because the loops below tell points apart by value alone and
        // would list a repeated place twice. Exact comparison is enough for whole numbers.
        if (!ruled_out &&
            std::find(candidates.begin(), candidates.end(), place) == candidates.end())
        {
            candidates.push_back(place);
        }
    }
    const auto turn = [](const std::pair<double, double>& a, const std::pair<double, double>& b,
                         const std::pair<double, double>& c)
    {
        // The cross product of a to b and a to c, positive when c lies left of the line from a to
        // b. For (0, 0), (2, 0), (1, 1) it is 2 * 1 - 0 * 1 = 2. On small whole numbers it is
        // exact, so no tolerance is needed.
        return (b.first - a.first) * (c.second - a.second) -
               (b.second - a.second) * (c.first - a.first);
    };
    plan_list boundary;
    for (const auto& p : candidates)
    {
        for (const auto& q : candidates)
        {
            if (p == q)
            {
                continue;
            }
            bool left = false;
            bool right = false;
            for (const auto& r : candidates)
            {
                left = left || turn(p, q, r) > 0;
                right = right || turn(p, q, r) < 0;
            }
            // Points on the line through p and q set neither flag, so a point in the middle of an
            // outline edge counts as boundary too. One such line is enough, and the break keeps p
            // from being added again for another q.
            if (!(left && right))
            {
                boundary.push_back(p);
                break;
            }
        }
    }
    // The mean of the boundary points lies strictly inside any outline with an area, so each
    // boundary point is seen from it at a different angle and the sort has no ties.
    double cx = 0;
    double cy = 0;
    for (const auto& p : boundary)
    {
        cx += p.first / boundary.size();
        cy += p.second / boundary.size();
    }
    const double top_angle = std::atan2(ends.top.get_y() - cy, ends.top.get_x() - cx);
    const auto from_top = [&](const std::pair<double, double>& p)
    {
        // Both angles lie between -pi and pi, so their difference can be negative, and a full turn
        // brings it back into one sweep: with the top at pi / 2, a point at -pi / 2 gives -pi and
        // becomes pi. The small margin keeps the top extreme first when rounding puts it just
        // below 0.
        double a = std::atan2(p.second - cy, p.first - cx) - top_angle;
        return a < -1e-12 ? a + 2.0 * std::numbers::pi : a;
    };
    std::sort(boundary.begin(), boundary.end(),
              [&](const auto& a, const auto& b) { return from_top(a) < from_top(b); });
    return boundary;
}

TEST(Lasso, Method2AgreesWithBruteForceOnRandomCrowdedSets)
{
    // The fixed seed gives the same generator sequence on each run. With only 49 possible places
    // for up to 40 points, duplicates and points in line are frequent, which are the hard cases
    // for the march.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> coordinate(0, 6);
    std::uniform_int_distribution<int> size(3, 40);
    int checked = 0;
    for (int round = 0; round < 400; ++round)
    {
        std::vector<Archi_point> points;
        const int n = size(random);
        for (int i = 0; i < n; ++i)
        {
            points.emplace_back(coordinate(random), coordinate(random), 0.0);
        }
        Archi_polygon out;
        const bool ok = outline(points, 2, out);
        const plan_list expected = brute_force_outline(points);
        // Sets on one line or at fewer than 3 places have no outline.
        const Archi_point& a = points.front();
        const auto other = std::find_if(points.begin(), points.end(),
                                        [&](const Archi_point& q) { return q != a; });
        // other is the first point at a different place from a. Its end check must come first,
        // since the lambda dereferences it. The set is flat when each p has a zero cross product
        // with the line from a to other.
        const bool flat =
            other == points.end() ||
            std::all_of(points.begin(), points.end(),
                        [&](const Archi_point& p)
                        {
                            return (other->get_x() - a.get_x()) * (p.get_y() - a.get_y()) ==
                                   (other->get_y() - a.get_y()) * (p.get_x() - a.get_x());
                        });
        ASSERT_EQ(ok, !flat) << "round " << round;
        if (ok)
        {
            ASSERT_EQ(plan_of(out), expected) << "round " << round;
            ++checked;
        }
    }
    // Guards against a run in which too few sets had an area and the outlines were hardly
    // compared.
    EXPECT_GT(checked, 300);
}

TEST(Lasso, Method1WorkedExample)
{
    const std::vector<Archi_point> points = points_of({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}});
    // The extremes form the triangle (0, 0), (2, 2), (2, 0), whose centroid is the mean of its
    // corners: x = (0 + 2 + 2) / 3 and y = (0 + 2 + 0) / 3.
    const Archi_lasso::quad_centre centre(points);
    ASSERT_TRUE(centre.success);
    EXPECT_TRUE(near_point(centre.centre, {4.0 / 3.0, 2.0 / 3.0, 0}));
    // (1, 1) lies in the direction of (0, 2) from the centroid and is the nearer: dropped.
    Archi_polygon out;
    ASSERT_TRUE(outline(points, 1, out));
    // Measured clockwise from the x axis at the centroid, these corners lie at about 45, 153, 225
    // and 297 degrees, which is the order listed.
    EXPECT_EQ(plan_of(out), (plan_list{{2, 0}, {0, 0}, {0, 2}, {2, 2}}));
}

TEST(Lasso, Method1WalksClockwiseRoundAConvexSet)
{
    std::vector<Archi_point> points;
    for (int i = 0; i < 12; ++i)
    {
        const double a = 2.0 * std::numbers::pi * i / 12;
        points.emplace_back(10.0 * std::cos(a), 10.0 * std::sin(a), 0.0);
    }
    // Two points well inside the circle of radius 10, which must not appear among the 12 vertices.
    points.emplace_back(1, 1, 0);
    points.emplace_back(-2, 3, 0);
    Archi_polygon out;
    ASSERT_TRUE(outline(points, 1, out));
    ASSERT_EQ(out.vertex_count(0), 12);
    EXPECT_EQ(out.compute_orientation(), 1u);
}

TEST(Lasso, Method1HasNoCentroidForPointsOnOneLine)
{
    const std::vector<Archi_point> points = points_of({{0, 0}, {1, 1}, {3, 3}, {2, 2}});
    EXPECT_FALSE(Archi_lasso::quad_centre(points).success);
    // Filled beforehand to show that a failed method 1 empties its output, as method 2 does.
    Archi_polygon out(Archi_path({{7, 7, 0}, {8, 7, 0}, {8, 8, 0}}, true));
    EXPECT_FALSE(outline(points, 1, out));
    EXPECT_EQ(out.vertex_count(0), 0);
}

TEST(Lasso, CopiesKeepTheirOwnPoints)
{
    std::vector<Archi_point> points = points_of({{0, 0}, {4, 1}, {2, 3}});
    const Archi_lasso lasso(points);
    // Clearing the source list before the lasso is copied and used shows that neither lasso refers
    // back to it.
    points.clear();
    Archi_lasso copy = lasso;
    EXPECT_EQ(copy.get_points().size(), 3u);
    Archi_polygon out;
    EXPECT_TRUE(copy.get_polygon(out, 2));
    EXPECT_EQ(plan_of(out), (plan_list{{2, 3}, {0, 0}, {4, 1}}));
    EXPECT_TRUE(Archi_lasso().get_points().empty());
}

} // namespace
