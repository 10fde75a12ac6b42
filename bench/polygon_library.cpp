// Union and intersection through the polygon library against Boost.Geometry called directly on
// the same outlines, in the same run. The library pays for reading and checking the records,
// orienting and validating the operands, refining the computed vertices and writing the result
// records; the "ratio" counter is its time over Boost's.

#include "platform/geometry/polygon2d.h"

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
#include <cstring>
#include <numbers>
#include <vector>

namespace
{

namespace bg = boost::geometry;
using Point = bg::model::d2::point_xy<double>;
using Polygon = bg::model::polygon<Point, false, true>;
using Multi_polygon = bg::model::multi_polygon<Polygon>;

// A wavy star around (cx, cy): simple for any vertex count, and two of them with different
// waves cross each other along most of their outlines.
std::vector<Geometry::Coord2D> wavy_star(int n, double cx, double cy, double waves)
{
    std::vector<Geometry::Coord2D> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const double a = 2.0 * std::numbers::pi * i / n;
        const double r = 50.0 * (1.0 + 0.2 * std::sin(waves * a));
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

Geometry::Polygon2DData make_record(const std::vector<Geometry::Coord2D>& points)
{
    const std::size_t coords = points.size() + 1;
    Geometry::Polygon2DData record;
    Geometry::InitPolygon2DData(&record);
    record.vertices = BMAllocateHandle(static_cast<GSSize>((coords + 1) * 16), 2, 0);
    record.arcs = BMAllocateHandle(16, 2, 0);
    record.contourEnds = BMAllocateHandle(8, 2, 0);
    auto* xy = reinterpret_cast<Geometry::Coord2D*>(*record.vertices);
    std::memcpy(xy + 1, points.data(), points.size() * sizeof(Geometry::Coord2D));
    xy[coords] = points.front();
    reinterpret_cast<std::uint32_t*>(*record.contourEnds)[1] = static_cast<std::uint32_t>(coords);
    record.nVertices = static_cast<std::int32_t>(coords);
    record.nContours = 1;
    record.status = Geometry::Polygon2DStatus_Region;
    Geometry::GetPolygon2DDataBoundBox(record, &record.boundBox);
    return record;
}

Polygon make_polygon(const std::vector<Geometry::Coord2D>& points)
{
    Polygon polygon;
    for (const auto& p : points)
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
    Geometry::Polygon2DData a = make_record(first);
    Geometry::Polygon2DData b = make_record(second);
    const Polygon pa = make_polygon(first);
    const Polygon pb = make_polygon(second);

    using clock = std::chrono::steady_clock;
    double library_seconds = 0.0;
    double boost_seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = clock::now();
        GS::VAArray<Geometry::Polygon2DData> results(50);
        const Geometry::GeomErr err =
            op == Op::unite ? Geometry::UnifyPolygon2DData(a, b, results)
                            : Geometry::IntersectPolygon2DData(a, b, results, nullptr, 1e-5);
        for (Geometry::Polygon2DData& record : results)
            Geometry::FreePolygon2DData(&record);
        const auto middle = clock::now();
        Multi_polygon out;
        if (op == Op::unite)
            bg::union_(pa, pb, out);
        else
            bg::intersection(pa, pb, out);
        benchmark::DoNotOptimize(out.data());
        const auto end = clock::now();
        if (err != Geometry::NoError)
        {
            state.SkipWithError("the library refused the operands");
            break;
        }
        const double library = std::chrono::duration<double>(middle - start).count();
        library_seconds += library;
        boost_seconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(library);
    }
    const double iterations = static_cast<double>(state.iterations());
    if (iterations > 0 && boost_seconds > 0.0)
    {
        state.counters["library_ms"] = 1e3 * library_seconds / iterations;
        state.counters["boost_ms"] = 1e3 * boost_seconds / iterations;
        state.counters["ratio"] = library_seconds / boost_seconds;
    }
    Geometry::FreePolygon2DData(&a);
    Geometry::FreePolygon2DData(&b);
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
