// Cost of a type-filtered walk of the plan cursor with current_element against plain element
// reads (slot 115) of the same elements in the same run, from 1 000 to 100 000 elements. Both
// should grow linearly; the walk, which also asks the filter test and makes an element object
// per step (the count is cached), should stay within about twice the plain reads.
//
// The elements are columns: their record part has the size of a library-part object's, and
// their class is the one of the two that the cursor's factory table holds so far.

#include <benchmark/benchmark.h>

#include "framework/base/host_api.h"
#include "framework/database/element.h"
#include "framework/database/plan.h"
#include "host/element_store.h"
#include "host/host.h"
#include "platform/api/element_records.h"

#include <cstdint>
#include <memory>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;

constexpr std::uint32_t column = 2;

// A host holding n columns, its table handed to the framework.
class Project
{
  public:
    explicit Project(std::int64_t n)
    {
        for (std::int64_t i = 0; i < n; ++i)
        {
            el::Element_record record;
            record.header.type = column;
            host::element_store(host).create(record, nullptr);
        }
        Archi_frame::reset_function_table_for_tests();
        Archi_frame::set_imported_function_table(&host.table());
    }
    ~Project() { Archi_frame::reset_function_table_for_tests(); }

    host::Host host;
};

void walk(benchmark::State& state)
{
    Project project(state.range(0));
    Archi_frame::Archi_plan plan(nullptr, 0, true);
    std::int64_t visited = 0;
    for (auto _ : state)
    {
        // As a tool walking many elements does: the count asked once, not per step.
        bool on = plan.reset(0, column, nullptr, 0);
        plan.cache_count_on();
        for (; on; on = plan.next())
        {
            std::unique_ptr<Archi_frame::Archi_element> element = plan.current_element();
            benchmark::DoNotOptimize(element.get());
            ++visited;
        }
        state.PauseTiming();
        project.host.clear_calls();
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
        for (std::int32_t i = 1; i <= n; ++i)
        {
            el::Element_record record;
            record.header.type = column;
            record.header.index = i;
            benchmark::DoNotOptimize(Archi_frame::host_call<api::slot_host_element_get>(&record));
            ++read;
        }
        state.PauseTiming();
        project.host.clear_calls();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["elements"] =
        benchmark::Counter(static_cast<double>(read), benchmark::Counter::kIsRate);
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
