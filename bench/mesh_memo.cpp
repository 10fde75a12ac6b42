// Cost of a mesh memo's placed read back (after its export, which is not timed) of a hull
// outline of 10^3 vertices with 10^4, 10^5 and 10^6 level points (one point per level line, as
// the survey import makes them), beside the same read without a height handle (no level-point
// search) in the same run. The search finds each vertex's level point through cells of a
// millionth, so the read should grow linearly in the level points and cost no more than the
// level read itself. Counters: "ratio", the read with the search over the read without it;
// "reference_ms", the read without it.

#include <benchmark/benchmark.h>

#include "framework/database/mesh_memo.h"
#include "platform/gsroot/memory.h"

#include <chrono>
#include <cmath>
#include <numbers>

namespace
{

using Archi_frame::Memo_record;
using Archi_frame::Mesh_level_counts;
using Archi_frame::Polygon_counts;
using Clock = std::chrono::steady_clock;

template <class Base> class Loaded : public Base
{
  public:
    bool ensure_loaded() override
    {
        this->set_loaded(true);
        return true;
    }
    bool reload() override { return true; }
    bool load_from_host() override { return true; }
    bool export_memo(Memo_record&) override { return false; }
};
using Bench_levels = Loaded<Archi_frame::Archi_mesh_memo>;
using Bench_outline = Loaded<Archi_frame::Archi_polygon_memo>;

void kill(Memo_record& memo)
{
    for (GSHandle* handle : {&memo.coordinates, &memo.contour_ends, &memo.arcs, &memo.vertex_ids,
                             &memo.heights, &memo.mesh_levels, &memo.mesh_level_ends})
    {
        if (*handle != nullptr)
            BMKillHandle(handle);
    }
}

void mesh_memo_read(benchmark::State& state)
{
    const std::int64_t level_points = state.range(0);
    constexpr std::int64_t hull_points = 1000;
    Bench_outline source;
    Archi_frame::Archi_polygon hull(false, std::uint32_t(hull_points));
    for (std::int64_t i = 0; i < hull_points; ++i)
    {
        const double t = 2.0 * std::numbers::pi * double(i) / double(hull_points);
        hull.add_point(Archi_frame::Archi_point(500.0 * std::cos(t), 500.0 * std::sin(t), 1.0));
    }
    source.set_polygon(hull);
    Bench_levels levels;
    // Points inside the hull on a spiral, every hull vertex among them too.
    for (std::int64_t i = 0; i < level_points; ++i)
    {
        const double t = double(i) * 0.01;
        const double r = 480.0 * double(i) / double(level_points);
        levels.add_level_point(Archi_frame::Archi_point(r * std::cos(t), r * std::sin(t), 2.0));
    }
    for (std::int32_t v = 0; v < source.get_polygon()->vertex_count(0); ++v)
        levels.add_level_point(source.get_polygon()->get_vertex(v));
    double search_seconds = 0.0;
    double reference_seconds = 0.0;
    for (auto _ : state)
    {
        Polygon_counts outline_counts;
        Mesh_level_counts counts;
        Memo_record memo;
        levels.write_level_lines(counts, memo);
        source.write_memo(outline_counts, memo, true, true);
        const auto start = Clock::now();
        Bench_levels read_levels;
        Bench_outline read;
        if (!read_levels.read_level_lines(counts, memo) ||
            !Archi_frame::Archi_mesh_memo::read_outline(read, counts, outline_counts, memo))
            state.SkipWithError("the memo did not read back");
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // The same without heights: no level-point search.
        BMKillHandle(&memo.heights);
        const auto plain_start = Clock::now();
        Bench_levels plain_levels;
        Bench_outline plain;
        plain_levels.read_level_lines(counts, memo);
        Archi_frame::Archi_mesh_memo::read_outline(plain, counts, outline_counts, memo);
        reference_seconds += std::chrono::duration<double>(Clock::now() - plain_start).count();
        kill(memo);
        search_seconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.SetComplexityN(level_points);
    state.counters["ratio"] = search_seconds / reference_seconds;
    state.counters["reference_ms"] =
        1000.0 * reference_seconds / static_cast<double>(state.iterations());
}

BENCHMARK(mesh_memo_read)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
