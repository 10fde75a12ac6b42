// Cost of the polygon measures (area, perimeter, bounds) against the number of vertices. Each is
// one walk over the contour's edges, so the fitted complexity should come out linear.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "framework/geometry/path_point.h"
#include "framework/geometry/polygon.h"

namespace
{

using Archi_frame::Archi_path_point;
using Archi_frame::Archi_polygon;

// A regular n-gon of radius 100 listed counterclockwise; every tenth edge is a shallow arc
// bulging outwards, so the arc branches are measured too.
Archi_polygon make_polygon(std::int64_t n)
{
    Archi_polygon polygon(false, static_cast<std::uint32_t>(n));
    const double step = 2.0 * std::numbers::pi / static_cast<double>(n);
    for (std::int64_t i = 0; i < n; ++i)
    {
        const double t = step * static_cast<double>(i);
        const double arc = i % 10 == 0 ? 0.2 : 0.0;
        polygon.add_path_point(
            Archi_path_point(100.0 * std::cos(t), 100.0 * std::sin(t), 0.0, arc));
    }
    return polygon;
}

void polygon_area(benchmark::State& state)
{
    const Archi_polygon polygon = make_polygon(state.range(0));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(polygon.area(-1));
    }
    state.SetComplexityN(state.range(0));
}

void polygon_perimeter(benchmark::State& state)
{
    const Archi_polygon polygon = make_polygon(state.range(0));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(polygon.perimeter(-1));
    }
    state.SetComplexityN(state.range(0));
}

void polygon_bounds(benchmark::State& state)
{
    const Archi_polygon polygon = make_polygon(state.range(0));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(polygon.get_bounds());
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(polygon_area)->Arg(10)->Arg(1000)->Arg(1000000)->Complexity(benchmark::oN);
BENCHMARK(polygon_perimeter)->Arg(10)->Arg(1000)->Arg(1000000)->Complexity(benchmark::oN);
BENCHMARK(polygon_bounds)->Arg(10)->Arg(1000)->Arg(1000000)->Complexity(benchmark::oN);

} // namespace
