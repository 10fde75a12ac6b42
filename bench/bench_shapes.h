#pragma once

// What the benchmarks that set a polygon computation against Boost.Geometry share: Boost's
// geometry types, the wavy star outlines both sides start from, Boost's side of the boolean
// operations, the clock, the counters of the two sides' times and the registration of the
// boolean benchmarks. Header only: every bench/*.cpp is a program of its own.

#ifndef BOOST_ALLOW_DEPRECATED_HEADERS
#define BOOST_ALLOW_DEPRECATED_HEADERS
#endif
#include <benchmark/benchmark.h>
// At higher optimisation GCC takes some of Boost's accumulators for uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#pragma GCC diagnostic pop

#include <chrono>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace bench
{

namespace bg = boost::geometry;
using Point = bg::model::d2::point_xy<double>;
using Polygon = bg::model::polygon<Point, false, true>;
using Multi_polygon = bg::model::multi_polygon<Polygon>;
using Multi_point = bg::model::multi_point<Point>;

// A plan point.
struct Xy
{
    double x;
    double y;
};

// A wavy star of n points around (cx, cy), counterclockwise: simple for any vertex count, and
// two of them with different waves cross each other along most of their outlines. P is any
// point type made from {x, y}.
template <class P = Xy> std::vector<P> wavy_star(int n, double cx, double cy, double waves)
{
    std::vector<P> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const double a = 2.0 * std::numbers::pi * i / n;
        const double r = 50.0 * (1.0 + 0.2 * std::sin(waves * a));
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

// Boost's polygon of an outline of points with x and y members, closed by its first point again.
template <class P> Polygon boost_polygon(const std::vector<P>& points)
{
    Polygon polygon;
    for (const P& p : points)
        polygon.outer().emplace_back(p.x, p.y);
    polygon.outer().emplace_back(points.front().x, points.front().y);
    return polygon;
}

// The boolean operations measured.
enum class Op
{
    unite,
    intersect
};

// Boost's union or intersection of two polygons.
inline void boost_operation(Op op, const Polygon& a, const Polygon& b, Multi_polygon& out)
{
    if (op == Op::unite)
        bg::union_(a, b, out);
    else
        bg::intersection(a, b, out);
}

using Clock = std::chrono::steady_clock;

inline double seconds_between(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Mean milliseconds per iteration of a time summed over all iterations.
inline double mean_ms(const benchmark::State& state, double seconds)
{
    return 1e3 * seconds / static_cast<double>(state.iterations());
}

// The measured side's time and Boost's, summed over the iterations.
struct Versus_boost
{
    double own_seconds = 0.0;
    double boost_seconds = 0.0;

    void add(double own, double boost)
    {
        own_seconds += own;
        boost_seconds += boost;
    }

    // The counters "<own>_ms" and "boost_ms" (the mean times) and "ratio" (the measured side's
    // time over Boost's), when some iteration ran and Boost took some time; answers whether it
    // set them.
    bool report(benchmark::State& state, const std::string& own) const
    {
        if (state.iterations() == 0 || boost_seconds <= 0.0)
            return false;
        state.counters[own + "_ms"] = mean_ms(state, own_seconds);
        state.counters["boost_ms"] = mean_ms(state, boost_seconds);
        state.counters["ratio"] = own_seconds / boost_seconds;
        return true;
    }
};

// The driver of the two boolean benchmarks: one operation of two wavy stars of state.range(0)
// points, timed by hand.
using Boolean_driver = void (*)(benchmark::State& state, Op op);

// Registers "union_vs_boost" and "intersection_vs_boost" on the driver at 1000 and 100000
// points; answers true, so that a program registers them with one line:
//     [[maybe_unused]] const bool registered = bench::register_boolean_benchmarks(&compare);
inline bool register_boolean_benchmarks(Boolean_driver driver)
{
    const std::pair<const char*, Op> operations[] = {{"union_vs_boost", Op::unite},
                                                     {"intersection_vs_boost", Op::intersect}};
    for (const auto& [name, op] : operations)
    {
        benchmark::RegisterBenchmark(name,
                                     [driver, op](benchmark::State& state) { driver(state, op); })
            ->Arg(1000)
            ->Arg(10000)
            ->Arg(100000)
            ->Arg(300000)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}

} // namespace bench
