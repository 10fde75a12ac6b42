// Cost of the point and crossing queries against the number of vertices. Each query is one walk
// over the contour, so the fitted complexity should come out linear: the time per vertex stays
// flat from 10 to 100 000 vertices.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "framework/geometry/line_equation.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/path.h"
#include "framework/geometry/path_point.h"
#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"

namespace
{

using Archi_frame::Archi_line_equation;
using Archi_frame::Archi_matrix;
using Archi_frame::Archi_path;
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

// A star of n vertices around the origin whose points alternate between radius 100 and 80, so
// that the outline is concave everywhere; with arcs, every tenth edge is a shallow arc.
Archi_polygon make_star(std::int64_t n, bool arcs)
{
    Archi_polygon polygon(false, static_cast<std::uint32_t>(n));
    const double step = 2.0 * std::numbers::pi / static_cast<double>(n);
    for (std::int64_t i = 0; i < n; ++i)
    {
        const double t = step * static_cast<double>(i);
        const double r = i % 2 == 0 ? 100.0 : 80.0;
        const double angle = arcs && i % 10 == 0 ? 0.2 : 0.0;
        polygon.add_path_point(Archi_path_point(r * std::cos(t), r * std::sin(t), 0.0, angle));
    }
    return polygon;
}

// The same star at half the size, about the origin.
Archi_polygon make_half_star(std::int64_t n)
{
    return make_star(n, false) * Archi_matrix(0.5, 0.0, 0.0, 0.0, 0.5, 0.0, 0.0, 0.0, 1.0);
}

// Inside, outside beyond the points, in a notch between two points, and far away.
const std::array<Archi_point, 4> probes = {
    Archi_point(3.0, -7.0, 0.0), Archi_point(120.0, 5.0, 0.0), Archi_point(0.0, 95.0, 0.0),
    Archi_point(-500.0, 200.0, 0.0)};

void point_in_polygon(benchmark::State& state, bool arcs)
{
    const Archi_polygon polygon = make_star(state.range(0), arcs);
    std::size_t k = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(polygon.contains(probes[k]));
        k = (k + 1) % probes.size();
    }
    state.SetComplexityN(state.range(0));
}

void contains_straight_outline(benchmark::State& state)
{
    point_in_polygon(state, false);
}

void contains_arc_outline(benchmark::State& state)
{
    point_in_polygon(state, true);
}

void classify_with_hole(benchmark::State& state)
{
    Archi_polygon polygon = make_star(state.range(0), false);
    polygon.add_hole(new Archi_polygon(make_half_star(state.range(0))));
    std::size_t k = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(polygon.classify_point(probes[k], true));
        k = (k + 1) % probes.size();
    }
    state.SetComplexityN(state.range(0));
}

void crossing_points_of_a_line(benchmark::State& state)
{
    const Archi_polygon polygon = make_star(state.range(0), false);
    const Archi_line_equation line(Archi_point(-200.0, 1.0, 0.0), Archi_point(200.0, 3.0, 0.0));
    std::vector<Archi_point> points;
    for (auto _ : state)
    {
        points.clear();
        polygon.crossing_points(line, false, points);
        benchmark::DoNotOptimize(points.data());
    }
    state.SetComplexityN(state.range(0));
}

void crossing_vertex_scan(benchmark::State& state)
{
    // Two outlines that share no vertex: every vertex of one is looked up among the other's.
    const Archi_path path = make_star(state.range(0), false).get_path();
    const Archi_path other = make_half_star(state.range(0)).get_path();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(path.find_crossing_vertex(other, 0, true));
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(contains_straight_outline)->Arg(10)->Arg(1000)->Arg(100000)->Complexity(benchmark::oN);
BENCHMARK(contains_arc_outline)->Arg(10)->Arg(1000)->Arg(100000)->Complexity(benchmark::oN);
BENCHMARK(classify_with_hole)->Arg(10)->Arg(1000)->Arg(100000)->Complexity(benchmark::oN);
BENCHMARK(crossing_points_of_a_line)->Arg(10)->Arg(1000)->Arg(100000)->Complexity(benchmark::oN);
BENCHMARK(crossing_vertex_scan)->Arg(10)->Arg(1000)->Arg(100000)->Complexity(benchmark::oN);

} // namespace
