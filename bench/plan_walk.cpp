// Cost of a type-filtered walk of the plan cursor with current_element against plain element
// reads (slot 115) of the same library-part objects in the same run, from 1 000 to 100 000
// objects. Both should grow linearly; the walk, which also asks the filter test and makes an
// object per step (the count is cached), should stay within twice the plain reads.
//
// The elements are library-part objects once the cursor's factory table makes them, else
// columns, whose record part has the size of an object's.
//
// `walk` and `reads` time each on its own; `walk_over_reads` times both in every iteration and
// reports their ratio as the counter "walk/reads", the goal being at most 2.

#include <benchmark/benchmark.h>

#include "framework/app/framework_start.h"
#include "framework/base/host_api.h"
#include "framework/database/element.h"
#include "framework/database/plan.h"
#include "host/element_store.h"
#include "host/host.h"
#include "platform/api/element_records.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;

// Objects when the cursor makes them, else columns.
std::uint32_t walked_type()
{
    return Archi_frame::Archi_drawing::factory_of(6) != nullptr ? 6 : 2;
}

// A host holding n objects, its table handed to the framework.
class Project
{
  public:
    explicit Project(std::int64_t n)
    {
        for (std::int64_t i = 0; i < n; ++i)
        {
            el::Element_record record;
            record.header.type = walked_type();
            el::Object_record placed;
            std::memcpy(static_cast<void*>(&placed), &record, sizeof placed);
            placed.x = double(i);
            placed.a = 1.0;
            placed.b = 1.0;
            std::memcpy(static_cast<void*>(&record), &placed, sizeof placed);
            if (host::element_store(host).create(record, nullptr) != 0)
                created = false;
        }
        Archi_frame::reset_function_table_for_tests();
        Archi_frame::set_imported_function_table(&host.table());
        // As the add-on's initialisation: the plan finds the element classes.
        Archi_frame::start_framework();
    }
    ~Project() { Archi_frame::reset_function_table_for_tests(); }

    // The host logs every call; the log is emptied between iterations, untimed.
    void forget_calls() { host.clear_calls(); }

    host::Host host;
    bool created = true;
};

// As a tool walking many elements does: the count asked once, not per step.
std::int64_t walk_once(Archi_frame::Archi_plan& plan)
{
    std::int64_t visited = 0;
    bool on = plan.reset(0, walked_type(), nullptr, 0);
    plan.cache_count_on();
    for (; on; on = plan.next())
    {
        std::unique_ptr<Archi_frame::Archi_element> element = plan.current_element();
        benchmark::DoNotOptimize(element.get());
        ++visited;
    }
    return visited;
}

std::int64_t read_once(std::int32_t n)
{
    for (std::int32_t i = 1; i <= n; ++i)
    {
        el::Element_record record;
        record.header.type = walked_type();
        record.header.index = i;
        benchmark::DoNotOptimize(Archi_frame::host_call<api::slot_host_element_get>(&record));
    }
    return n;
}

void walk(benchmark::State& state)
{
    Project project(state.range(0));
    Archi_frame::Archi_plan plan(nullptr, 0, true);
    std::int64_t visited = 0;
    if (!project.created || walk_once(plan) != state.range(0))
        state.SkipWithError("the walk does not visit every object");
    for (auto _ : state)
    {
        visited += walk_once(plan);
        state.PauseTiming();
        project.forget_calls();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["elements"] =
        benchmark::Counter(static_cast<double>(visited), benchmark::Counter::kIsRate);
}

void reads(benchmark::State& state)
{
    Project project(state.range(0));
    const auto n = static_cast<std::int32_t>(state.range(0));
    std::int64_t read = 0;
    for (auto _ : state)
    {
        read += read_once(n);
        state.PauseTiming();
        project.forget_calls();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["elements"] =
        benchmark::Counter(static_cast<double>(read), benchmark::Counter::kIsRate);
}

// The CPU time of this thread in seconds: on a loaded machine the wall clock also counts the
// time other programs ran.
double thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Both in every iteration, alternating which goes first, so that both see the same machine;
// the ratio is one of the thread's CPU times.
void walk_over_reads(benchmark::State& state)
{
    Project project(state.range(0));
    Archi_frame::Archi_plan plan(nullptr, 0, true);
    const auto n = static_cast<std::int32_t>(state.range(0));
    double walking = 0, reading = 0;
    bool walk_first = true;
    for (auto _ : state)
    {
        for (int pass = 0; pass < 2; ++pass)
        {
            const bool walking_now = (pass == 0) == walk_first;
            const double start = thread_seconds();
            if (walking_now)
                walk_once(plan);
            else
                read_once(n);
            const double seconds = thread_seconds() - start;
            (walking_now ? walking : reading) += seconds;
            project.forget_calls();
        }
        walk_first = !walk_first;
    }
    state.counters["walk/reads"] = reading > 0 ? walking / reading : 0.0;
}

} // namespace

BENCHMARK(reads)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(walk)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(walk_over_reads)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
