// The quick validity test against the test it stands in for: whenever it accepts a polygon,
// Boost.Geometry's test accepts it too (so the library's verdict, Boost's or else the exact
// one's, and its choice of overlay stay as they were); and it does accept plainly valid
// polygons, or it would save nothing. Fixtures near every rule (touching, crossing, spikes,
// hairs, nesting, orientation) and random outlines, perturbed down to below Boost's grid.

#include "platform/geometry/polygon2d_verdicts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using Geometry::Coord2D;
using Geometry::detail::validity_verdicts;

namespace
{

using Ring = std::vector<Coord2D>;
using Rings = std::vector<Ring>;

Ring square(double x0, double y0, double x1, double y1, bool clockwise = false)
{
    if (clockwise)
        return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Ring star(int n, double cx, double cy, double radius, double waves)
{
    Ring ring;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * std::numbers::pi * i / n;
        const double r = radius * (1 + 0.2 * std::sin(waves * a));
        ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return ring;
}

// Whenever the quick test accepts, Boost's test does. (The exact test may refuse what both take:
// rings that touch only closer than Boost's grid resolves.)
void expect_agreement(const std::string& name, const Rings& rings)
{
    const auto v = validity_verdicts(rings);
    if (v.quick)
    {
        EXPECT_TRUE(v.boost) << name;
    }
}

struct Fixture
{
    const char* name;
    Rings rings;
    bool plainly_valid; // the quick test must accept it
};

std::vector<Fixture> fixtures()
{
    const double hair = 1e-9;
    return {
        {"square", {square(0, 0, 10, 10)}, true},
        {"square with a hole", {square(0, 0, 10, 10), square(2, 2, 4, 4, true)}, true},
        {"square with two holes",
         {square(0, 0, 10, 10), square(2, 2, 4, 4, true), square(5, 5, 8, 8, true)},
         true},
        {"collinear vertices on an edge", {{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}}, true},
        {"survey coordinates",
         {square(2'600'000, 1'200'000, 2'600'010.5, 1'200'010.25)},
         true},
        {"wavy star", {star(2000, 0, 0, 50, 7)}, true},
        {"clockwise outline", {square(0, 0, 10, 10, true)}, false},
        {"counter-clockwise hole", {square(0, 0, 10, 10), square(2, 2, 4, 4)}, false},
        {"hole touching the outline at a vertex",
         {square(0, 0, 10, 10), {{0, 5}, {3, 7}, {3, 3}}},
         false},
        {"holes touching each other", {square(0, 0, 10, 10), square(2, 2, 4, 4, true),
                                       square(4, 4, 6, 6, true)},
         false},
        {"nested holes", {square(0, 0, 10, 10), square(1, 1, 9, 9, true),
                          square(3, 3, 5, 5, true)},
         false},
        {"hole outside", {square(0, 0, 10, 10), square(12, 2, 14, 4, true)}, false},
        {"hole across the outline", {square(0, 0, 10, 10), square(8, 2, 12, 4, true)}, false},
        {"bow tie", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, false},
        {"figure eight through one vertex",
         {{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}},
         false},
        {"spike", {{{0, 0}, {10, 0}, {10, 5}, {15, 5}, {10, 5}, {10, 10}, {0, 10}}}, false},
        {"needle a hair wide",
         {{{0, 0}, {10, 0}, {10, 5}, {15, 5 + hair}, {10, 5 + 2 * hair}, {10, 10}, {0, 10}}},
         false},
        {"vertex a hair from an edge",
         {{{0, 0}, {10, 0}, {10, 10}, {6, 10}, {5, hair}, {4, 10}, {0, 10}}},
         false},
        {"vertex on an edge", {{{0, 0}, {10, 0}, {10, 10}, {6, 10}, {5, 0}, {4, 10}, {0, 10}}},
         false},
        {"repeated vertex", {{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}}, false},
        {"vertices one ulp apart",
         {{{0, 0}, {10, 0}, {std::nextafter(10.0, 11.0), 0}, {10, 10}, {0, 10}}},
         false},
        {"two points", {{{0, 0}, {1, 1}}}, false},
        {"collinear ring", {{{0, 0}, {1, 0}, {2, 0}}}, false},
    };
}

TEST(PolygonValidity, TheQuickTestAcceptsOnlyWhatBoostAccepts)
{
    for (const Fixture& f : fixtures())
    {
        expect_agreement(f.name, f.rings);
        if (f.plainly_valid)
        {
            const auto v = validity_verdicts(f.rings);
            EXPECT_TRUE(v.quick && v.boost && v.exact) << f.name;
        }
    }
}

// Random outlines: stars (simple) with vertices pulled towards other edges down to below
// Boost's grid, and rings of random points (mostly crossing), with and without holes.
TEST(PolygonValidity, RandomAndPerturbedOutlinesNeverSplitTheVerdicts)
{
    std::mt19937 random(20261227);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int accepted = 0;
    for (int trial = 0; trial < 3000; ++trial)
    {
        const int n = 4 + static_cast<int>(unit(random) * 40);
        const double scale = std::pow(10.0, -3 + static_cast<int>(unit(random) * 9));
        const double cx = unit(random) < 0.3 ? 2'600'000.0 : 0.0;
        Rings rings;
        if (trial % 3 == 0)
        {
            Ring ring;
            for (int i = 0; i < n; ++i)
                ring.push_back({cx + scale * unit(random), scale * unit(random)});
            rings.push_back(std::move(ring));
        }
        else
        {
            Ring ring = star(n, cx, 0, scale, 1 + static_cast<int>(unit(random) * 5));
            // A vertex pulled towards the vertex two further on, to within a fraction of
            // the extent that goes down to below Boost's grid (1e-7 of it) and to 0.
            const int at = static_cast<int>(unit(random) * n);
            const Coord2D target = ring[(at + 2) % n];
            const double left = std::pow(10.0, -static_cast<int>(unit(random) * 12)) *
                                (unit(random) < 0.1 ? 0.0 : 1.0);
            Coord2D& p = ring[at];
            p = {target.x + (p.x - target.x) * left, target.y + (p.y - target.y) * left};
            rings.push_back(std::move(ring));
            if (trial % 3 == 2)
            {
                // A hole near the centre, sometimes reaching the outline.
                const double r = scale * (0.1 + unit(random) * 0.9);
                Ring hole = star(3 + static_cast<int>(unit(random) * 8), cx, 0, r, 2);
                std::reverse(hole.begin(), hole.end());
                rings.push_back(std::move(hole));
            }
        }
        const auto v = validity_verdicts(rings);
        if (v.quick)
        {
            ++accepted;
            EXPECT_TRUE(v.boost) << "trial " << trial;
        }
    }
    // Many stars stay plainly valid: the quick test must be taking them.
    EXPECT_GT(accepted, 500);
}

} // namespace
