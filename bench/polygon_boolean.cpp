// Union and intersection of two polygons through Archi_polygon against Boost.Geometry called
// directly on the same outlines, in the same run. The wrapper pays for turning both polygons
// into host records, for the host library (its own checks and refinement around Boost) and for
// turning the result records back into polygons. Counters: "ratio", the wrapper's time over
// Boost's; "library_ms", the host library alone on records made beforehand; "conversion_ms",
// the wrapper's time less the library's, and "conversion_ratio", that over Boost's time.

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
#include <numbers>
#include <vector>

#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"
#include "platform/geometry/polygon2d.h"

namespace
{

namespace bg = boost::geometry;
using Point = bg::model::d2::point_xy<double>;
using Polygon = bg::model::polygon<Point, false, true>;
using Multi_polygon = bg::model::multi_polygon<Polygon>;

struct Xy
{
    double x;
    double y;
};

// A wavy star around (cx, cy), counterclockwise: simple for any vertex count, and two of them
// with different waves cross each other along most of their outlines.
std::vector<Xy> wavy_star(int n, double cx, double cy, double waves)
{
    std::vector<Xy> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const double a = 2.0 * std::numbers::pi * i / n;
        const double r = 50.0 * (1.0 + 0.2 * std::sin(waves * a));
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

Archi_frame::Archi_polygon make_archi(const std::vector<Xy>& points)
{
    Archi_frame::Archi_path path(static_cast<std::uint32_t>(points.size()), true);
    for (const Xy& p : points)
    {
        path.add_point(Archi_frame::Archi_point(p.x, p.y, 0.0));
    }
    return Archi_frame::Archi_polygon(path);
}

Polygon make_boost(const std::vector<Xy>& points)
{
    Polygon polygon;
    for (const Xy& p : points)
        polygon.outer().emplace_back(p.x, p.y);
    polygon.outer().emplace_back(points.front().x, points.front().y);
    return polygon;
}

enum class Op
{
    unite,
    intersect
};

void compare(benchmark::State& state, Op op)
{
    const int n = static_cast<int>(state.range(0));
    const auto first = wavy_star(n, 0.0, 0.0, 7.0);
    const auto second = wavy_star(n, 11.0, 7.0, 9.0);
    const Archi_frame::Archi_polygon a = make_archi(first);
    const Archi_frame::Archi_polygon b = make_archi(second);
    const Polygon pa = make_boost(first);
    const Polygon pb = make_boost(second);

    Geometry::Polygon2DData ra = a.to_gs_poly();
    Geometry::Polygon2DData rb = b.to_gs_poly();

    using clock = std::chrono::steady_clock;
    double wrapper_seconds = 0.0;
    double library_seconds = 0.0;
    double boost_seconds = 0.0;
    std::int64_t result_vertices = 0;
    for (auto _ : state)
    {
        const auto start = clock::now();
        bool ok = false;
        if (op == Op::unite)
        {
            Archi_frame::Archi_polygon result;
            ok = a.unify(b, result);
            result_vertices = result.vertex_count(-1);
        }
        else
        {
            Archi_frame::Archi_poly_collection result;
            ok = a.intersect(b, result);
            result_vertices = result.size() > 0 ? result.get_polygon(0)->vertex_count(-1) : 0;
        }
        const auto middle = clock::now();
        Multi_polygon out;
        if (op == Op::unite)
            bg::union_(pa, pb, out);
        else
            bg::intersection(pa, pb, out);
        benchmark::DoNotOptimize(out.data());
        const auto after_boost = clock::now();
        {
            GS::VAArray<Geometry::Polygon2DData> records(50);
            if (op == Op::unite)
                Geometry::UnifyPolygon2DData(ra, rb, records);
            else
                Geometry::IntersectPolygon2DData(ra, rb, records, nullptr, 1e-5);
            for (Geometry::Polygon2DData& record : records)
                Geometry::FreePolygon2DData(&record);
        }
        const auto end = clock::now();
        if (!ok)
        {
            state.SkipWithError("the operation gave no result");
            break;
        }
        const double wrapper = std::chrono::duration<double>(middle - start).count();
        wrapper_seconds += wrapper;
        boost_seconds += std::chrono::duration<double>(after_boost - middle).count();
        library_seconds += std::chrono::duration<double>(end - after_boost).count();
        state.SetIterationTime(wrapper);
    }
    const double iterations = static_cast<double>(state.iterations());
    if (iterations > 0 && boost_seconds > 0.0)
    {
        state.counters["wrapper_ms"] = 1e3 * wrapper_seconds / iterations;
        state.counters["boost_ms"] = 1e3 * boost_seconds / iterations;
        state.counters["library_ms"] = 1e3 * library_seconds / iterations;
        state.counters["ratio"] = wrapper_seconds / boost_seconds;
        state.counters["conversion_ms"] = 1e3 * (wrapper_seconds - library_seconds) / iterations;
        state.counters["conversion_ratio"] = (wrapper_seconds - library_seconds) / boost_seconds;
        state.counters["result_vertices"] = static_cast<double>(result_vertices);
    }
    Geometry::FreePolygon2DData(&ra);
    Geometry::FreePolygon2DData(&rb);
}

void union_vs_boost(benchmark::State& state)
{
    compare(state, Op::unite);
}
void intersection_vs_boost(benchmark::State& state)
{
    compare(state, Op::intersect);
}

BENCHMARK(union_vs_boost)->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(intersection_vs_boost)
    ->Arg(1000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
