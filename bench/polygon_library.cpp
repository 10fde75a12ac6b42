// Union and intersection through the polygon library against Boost.Geometry called directly on
// the same outlines, in the same run. The library pays for reading and checking the records,
// orienting and validating the operands, refining the computed vertices and writing the result
// records; the "ratio" counter is its time over Boost's.

#include "bench/bench_shapes.h"
#include "platform/geometry/polygon2d.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using bench::Clock;
using bench::Op;
using bench::seconds_between;

// Builds a one-contour record from an open list of points, which must not be empty because the
// first point is read again to close the ring. The caller owns the handles and releases them with
// FreePolygon2DData.
Geometry::Polygon2DData make_record(const std::vector<Geometry::Coord2D>& points)
{
    // One more than the points, for the closing vertex. Vertices count from 1, so the handle has a
    // further slot at index 0: 4 points give 5 coordinates and 6 slots of 16 bytes, with the
    // points in 1 to 4 and the first again in 5.
    const std::size_t coords = points.size() + 1;
    Geometry::Polygon2DData record;
    Geometry::InitPolygon2DData(&record);
    record.vertices = BMAllocateHandle(static_cast<GSSize>((coords + 1) * 16), 2, 0);
    record.arcs = BMAllocateHandle(16, 2, 0);
    record.contourEnds = BMAllocateHandle(8, 2, 0);
    auto* xy = reinterpret_cast<Geometry::Coord2D*>(*record.vertices);
    std::memcpy(xy + 1, points.data(), points.size() * sizeof(Geometry::Coord2D));
    xy[coords] = points.front();
    // Contour ends also count from 1: entry 1 holds the index of the closing vertex, 5 for 4
    // points.
    reinterpret_cast<std::uint32_t*>(*record.contourEnds)[1] = static_cast<std::uint32_t>(coords);
    record.nVertices = static_cast<std::int32_t>(coords);
    record.nContours = 1;
    record.status = Geometry::Polygon2DStatus_Region;
    // Comes last, as the box is taken from the vertices and counts set above.
    Geometry::GetPolygon2DDataBoundBox(record, &record.boundBox);
    return record;
}

void compare(benchmark::State& state, Op op)
{
    const int n = static_cast<int>(state.range(0));
    const auto first = bench::wavy_star<Geometry::Coord2D>(n, 0.0, 0.0, 7.0);
    const auto second = bench::wavy_star<Geometry::Coord2D>(n, 11.0, 7.0, 9.0);
    Geometry::Polygon2DData a = make_record(first);
    Geometry::Polygon2DData b = make_record(second);
    const bench::Polygon pa = bench::boost_polygon(first);
    const bench::Polygon pb = bench::boost_polygon(second);

    bench::Versus_boost times;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        GS::VAArray<Geometry::Polygon2DData> results(50);
        const Geometry::GeomErr err =
            op == Op::unite ? Geometry::UnifyPolygon2DData(a, b, results)
                            : Geometry::IntersectPolygon2DData(a, b, results, nullptr, 1e-5);
        // Freed before the clock is read, so releasing the result records counts as library time;
        // they are freed on an error too.
        for (Geometry::Polygon2DData& record : results)
            Geometry::FreePolygon2DData(&record);
        const auto middle = Clock::now();
        bench::Multi_polygon out;
        bench::boost_operation(op, pa, pb, out);
        benchmark::DoNotOptimize(out.data());
        const auto end = Clock::now();
        if (err != Geometry::NoError)
        {
            // Leaves before the times are added, so a refused run does not enter the ratio; the
            // operands are still freed below.
            state.SkipWithError("the library refused the operands");
            break;
        }
        const double library = seconds_between(start, middle);
        times.add(library, seconds_between(middle, end));
        state.SetIterationTime(library);
    }
    times.report(state, "library");
    Geometry::FreePolygon2DData(&a);
    Geometry::FreePolygon2DData(&b);
}

// Nothing reads the value; initialising it is what registers the benchmarks.
[[maybe_unused]] const bool registered = bench::register_boolean_benchmarks(&compare);

} // namespace
