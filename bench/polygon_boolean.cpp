// Union and intersection of two polygons through Archi_polygon against Boost.Geometry called
// directly on the same outlines, in the same run. The wrapper pays for turning both polygons
// into host records, for the host library (its own checks and refinement around Boost) and for
// turning the result records back into polygons. Counters: "ratio", the wrapper's time over
// Boost's; "library_ms", the host library alone on records made beforehand; "conversion_ms",
// the wrapper's time less the library's, and "conversion_ratio", that over Boost's time.

#include "bench/bench_shapes.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"
#include "platform/geometry/polygon2d.h"

#include <cstdint>
#include <vector>

namespace
{

using bench::Clock;
using bench::Op;
using bench::seconds_between;
using bench::Xy;

Archi_frame::Archi_polygon make_archi(const std::vector<Xy>& points)
{
    Archi_frame::Archi_path path(static_cast<std::uint32_t>(points.size()), true);
    for (const Xy& p : points)
    {
        path.add_point(Archi_frame::Archi_point(p.x, p.y, 0.0));
    }
    return Archi_frame::Archi_polygon(path);
}

void compare(benchmark::State& state, Op op)
{
    const int n = static_cast<int>(state.range(0));
    const auto first = bench::wavy_star(n, 0.0, 0.0, 7.0);
    const auto second = bench::wavy_star(n, 11.0, 7.0, 9.0);
    const Archi_frame::Archi_polygon a = make_archi(first);
    const Archi_frame::Archi_polygon b = make_archi(second);
    const bench::Polygon pa = bench::boost_polygon(first);
    const bench::Polygon pb = bench::boost_polygon(second);

    Geometry::Polygon2DData ra = a.to_gs_poly();
    Geometry::Polygon2DData rb = b.to_gs_poly();

    bench::Versus_boost times;
    double library_seconds = 0.0;
    std::int64_t result_vertices = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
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
        const auto middle = Clock::now();
        bench::Multi_polygon out;
        bench::boost_operation(op, pa, pb, out);
        benchmark::DoNotOptimize(out.data());
        const auto after_boost = Clock::now();
        {
            GS::VAArray<Geometry::Polygon2DData> records(50);
            if (op == Op::unite)
                Geometry::UnifyPolygon2DData(ra, rb, records);
            else
                Geometry::IntersectPolygon2DData(ra, rb, records, nullptr, 1e-5);
            for (Geometry::Polygon2DData& record : records)
                Geometry::FreePolygon2DData(&record);
        }
        const auto end = Clock::now();
        if (!ok)
        {
            state.SkipWithError("the operation gave no result");
            break;
        }
        const double wrapper = seconds_between(start, middle);
        times.add(wrapper, seconds_between(middle, after_boost));
        library_seconds += seconds_between(after_boost, end);
        state.SetIterationTime(wrapper);
    }
    if (times.report(state, "wrapper"))
    {
        const double conversion_seconds = times.own_seconds - library_seconds;
        state.counters["library_ms"] = bench::mean_ms(state, library_seconds);
        state.counters["conversion_ms"] = bench::mean_ms(state, conversion_seconds);
        state.counters["conversion_ratio"] = conversion_seconds / times.boost_seconds;
        state.counters["result_vertices"] = static_cast<double>(result_vertices);
    }
    Geometry::FreePolygon2DData(&ra);
    Geometry::FreePolygon2DData(&rb);
}

[[maybe_unused]] const bool registered = bench::register_boolean_benchmarks(&compare);

} // namespace
