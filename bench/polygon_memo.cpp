// Cost of writing a polygon into a memo and reading it back, for one dense contour (a survey
// hull) of 10^3, 10^4 and 10^5 vertices, beside copying the same coordinates into handles and
// out again in the same run. The read keeps its rule that a point repeating an earlier vertex
// of its contour is skipped, with a hash of the rounded points, so both should grow linearly.
// Counters: "ratio", the memo round trip's time over the plain copy's; "reference_ms", the
// plain copy's time.

#include <benchmark/benchmark.h>

#include "framework/database/polygon_memo.h"
#include "platform/gsroot/memory.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace
{

using Archi_frame::Archi_polygon;
using Archi_frame::Memo_record;
using Archi_frame::Polygon_counts;
using Clock = std::chrono::steady_clock;

class Bench_memo : public Archi_frame::Archi_polygon_memo
{
  public:
    bool ensure_loaded() override
    {
        set_loaded(true);
        return true;
    }
    bool reload() override { return true; }
    bool load_from_host() override { return true; }
    bool export_memo(Memo_record&) override { return false; }
};

// A hull of n survey points on a wobbly circle, every vertex distinct.
Archi_polygon survey_hull(std::int64_t n)
{
    Archi_polygon hull(false, static_cast<std::uint32_t>(n));
    const double step = 2.0 * std::numbers::pi / static_cast<double>(n);
    for (std::int64_t i = 0; i < n; ++i)
    {
        const double t = step * static_cast<double>(i);
        const double r = 500.0 + 3.0 * std::sin(17.0 * t);
        hull.add_point(Archi_frame::Archi_point(r * std::cos(t), r * std::sin(t), 0.0));
    }
    return hull;
}

void kill(Memo_record& memo)
{
    for (GSHandle* handle :
         {&memo.coordinates, &memo.contour_ends, &memo.arcs, &memo.vertex_ids, &memo.heights})
    {
        if (*handle != nullptr)
            BMKillHandle(handle);
    }
}

// The coordinates straight into a handle and out again.
double plain_copy_seconds(const std::vector<double>& xy, std::vector<double>& out)
{
    const auto start = Clock::now();
    const auto bytes = static_cast<GSSize>(xy.size() * sizeof(double));
    GSHandle handle = BMAllocateHandle(bytes, 2, 0);
    std::memcpy(*handle, xy.data(), std::size_t(bytes));
    out.resize(xy.size());
    std::memcpy(out.data(), *handle, std::size_t(bytes));
    BMKillHandle(&handle);
    benchmark::DoNotOptimize(out.data());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void polygon_memo_round_trip(benchmark::State& state)
{
    const std::int64_t n = state.range(0);
    Bench_memo source;
    source.set_polygon(survey_hull(n));
    std::vector<double> xy;
    for (std::int32_t v = 0; v < source.get_polygon()->vertex_count(0); ++v)
    {
        xy.push_back(source.get_polygon()->get_vertex(v).get_x());
        xy.push_back(source.get_polygon()->get_vertex(v).get_y());
    }
    std::vector<double> out;
    double memo_seconds = 0.0;
    double reference_seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        Polygon_counts counts;
        Memo_record memo;
        source.write_memo(counts, memo, true, true);
        Bench_memo target;
        if (!target.read_memo(counts, memo))
            state.SkipWithError("the memo did not read back");
        kill(memo);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        memo_seconds += seconds;
        reference_seconds += plain_copy_seconds(xy, out);
        state.SetIterationTime(seconds);
    }
    state.SetComplexityN(n);
    state.counters["ratio"] = memo_seconds / reference_seconds;
    state.counters["reference_ms"] =
        1000.0 * reference_seconds / static_cast<double>(state.iterations());
}

BENCHMARK(polygon_memo_round_trip)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
