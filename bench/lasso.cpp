// The convex outline of a point set (Archi_lasso, method 2) against Boost.Geometry's
// convex_hull on the same points, in the same run: points uniform in a square, uniform in a disc,
// on a circle, and on a square grid, as survey files bring them. The "ratio" counter is the
// outline's time over Boost's; the fitted complexity should be n log n.
//
// Both sides start from points already in memory and build a new outline every iteration. The
// outline also keeps the points lying on its edges (all of the grid's sides) and hands back a
// polygon of the framework's own vertices.

#include "framework/geometry/lasso.h"
#include "bench/bench_shapes.h"
#include "framework/geometry/polygon.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace
{

namespace bg = boost::geometry;
using bench::Clock;
using bench::seconds_between;

using Archi_frame::Archi_lasso;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

enum class Layout
{
    square,
    disc,
    circle,
    grid
};

// About n points of a survey 2 km across, with heights; the grid has the nearest square count.
std::vector<Archi_point> survey(Layout layout, std::int64_t n)
{
    std::mt19937_64 random(static_cast<std::uint64_t>(n) * 7919u + static_cast<unsigned>(layout));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Archi_point> points;
    points.reserve(static_cast<std::size_t>(n));
    const double size = 2000.0;
    switch (layout)
    {
    case Layout::square:
        for (std::int64_t i = 0; i < n; ++i)
        {
            points.emplace_back(size * unit(random), size * unit(random), 100.0 * unit(random));
        }
        break;
    case Layout::disc:
        for (std::int64_t i = 0; i < n; ++i)
        {
            const double r = 0.5 * size * std::sqrt(unit(random));
            const double a = 2.0 * std::numbers::pi * unit(random);
            points.emplace_back(r * std::cos(a), r * std::sin(a), 100.0 * unit(random));
        }
        break;
    case Layout::circle:
        for (std::int64_t i = 0; i < n; ++i)
        {
            const double a = 2.0 * std::numbers::pi * unit(random);
            points.emplace_back(0.5 * size * std::cos(a), 0.5 * size * std::sin(a), 0.0);
        }
        break;
    case Layout::grid:
    {
        const auto side = static_cast<std::int64_t>(std::llround(std::sqrt(double(n))));
        for (std::int64_t row = 0; row < side; ++row)
        {
            for (std::int64_t column = 0; column < side; ++column)
            {
                points.emplace_back(500000.0 + 2.0 * double(column), 4100000.0 + 2.0 * double(row),
                                    100.0 * unit(random));
            }
        }
        break;
    }
    }
    return points;
}

void outline_vs_boost(benchmark::State& state, Layout layout)
{
    const std::vector<Archi_point> points = survey(layout, state.range(0));
    const Archi_lasso lasso(points);
    bench::Multi_point cloud;
    cloud.reserve(points.size());
    for (const Archi_point& p : points)
    {
        cloud.emplace_back(p.get_x(), p.get_y());
    }

    bench::Versus_boost times;
    std::int64_t corners = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        Archi_polygon outline;
        const bool ok = lasso.get_polygon(outline, 2);
        benchmark::DoNotOptimize(outline);
        const auto middle = Clock::now();
        bench::Polygon hull;
        bg::convex_hull(cloud, hull);
        benchmark::DoNotOptimize(hull.outer().data());
        const auto end = Clock::now();
        if (!ok)
        {
            state.SkipWithError("no outline");
            break;
        }
        corners = outline.vertex_count(0);
        const double seconds = seconds_between(start, middle);
        times.add(seconds, seconds_between(middle, end));
        state.SetIterationTime(seconds);
    }
    state.SetComplexityN(static_cast<std::int64_t>(points.size()));
    if (times.report(state, "lasso"))
        state.counters["vertices"] = static_cast<double>(corners);
}

void square(benchmark::State& state)
{
    outline_vs_boost(state, Layout::square);
}
void disc(benchmark::State& state)
{
    outline_vs_boost(state, Layout::disc);
}
void circle(benchmark::State& state)
{
    outline_vs_boost(state, Layout::circle);
}
void grid(benchmark::State& state)
{
    outline_vs_boost(state, Layout::grid);
}

#define OUTLINE_BENCHMARK(name)                                                                    \
    BENCHMARK(name)                                                                                \
        ->RangeMultiplier(10)                                                                      \
        ->Range(10000, 1000000)                                                                    \
        ->UseManualTime()                                                                          \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Complexity(benchmark::oNLogN)

OUTLINE_BENCHMARK(square);
OUTLINE_BENCHMARK(disc);
OUTLINE_BENCHMARK(circle);
OUTLINE_BENCHMARK(grid);

} // namespace
