// Storing the project data tree into the project and loading it back, for trees of 10^3 to 10^5
// nodes, flat (every node at the top) and ten levels deep (chains of nine Vectors over one text).
// The reference, timed in the same run, copies the stored bytes once and makes as many nodes with
// the same texts in a list. The "ratio" counter is the operation's time over the reference's;
// both should grow linearly with the node count.
//
// The tree goes through the stand-in host's add-on data slots, as in the add-on.

#include "framework/files/data_tree.h"
#include "framework/base/host_api.h"
#include "framework/files/data_node.h"
#include "host/host.h"
#include "host/project_store.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace
{

using Archi_frame::Archi_data_list;
using Archi_frame::Archi_data_node;
using Archi_frame::Archi_data_tree;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t chain_length = 10;

double seconds_between(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

std::string name_of(std::int64_t i)
{
    return "node " + std::to_string(i);
}

std::string value_of(std::int64_t i)
{
    return "value of node " + std::to_string(i);
}

// n nodes: n texts at the top, or n / 10 chains of nine Vectors over one text.
void fill(Archi_data_list& root, std::int64_t n, bool deep)
{
    if (!deep)
    {
        for (std::int64_t i = 0; i < n; ++i)
            root.append(std::make_unique<Archi_data_node>(name_of(i), value_of(i), "Type", "List",
                                                          false, false, 0));
        return;
    }
    for (std::int64_t chain = 0; chain < n / chain_length; ++chain)
    {
        const std::int64_t first = chain * chain_length;
        auto node = std::make_unique<Archi_data_node>(name_of(first + chain_length - 1),
                                                      value_of(first + chain_length - 1), "Type",
                                                      "List", false, false, 0);
        for (std::int64_t level = chain_length - 2; level >= 0; --level)
        {
            auto children = std::make_unique<Archi_data_list>();
            children->append(std::move(node));
            node = std::make_unique<Archi_data_node>(name_of(first + level), std::move(children),
                                                     "Type", "List");
        }
        root.append(std::move(node));
    }
}

// The reference: the stored bytes copied once, and as many nodes with the same texts made in a
// list and dropped.
double reference_seconds(const std::string& stored, std::int64_t n)
{
    const auto start = Clock::now();
    std::unique_ptr<char[]> copy(new char[stored.size()]);
    std::memcpy(copy.get(), stored.data(), stored.size());
    benchmark::DoNotOptimize(copy.get());
    Archi_data_list list;
    for (std::int64_t i = 0; i < n; ++i)
        list.append(std::make_unique<Archi_data_node>(name_of(i), value_of(i), "Type", "List",
                                                      false, false, 0));
    benchmark::DoNotOptimize(list.at(0));
    const auto made = Clock::now();
    return seconds_between(start, made);
}

// The host whose add-on data slots the tree calls, handed to the framework as the add-on
// receives it.
struct Bench_host
{
    Bench_host()
    {
        Archi_frame::reset_function_table_for_tests();
        Archi_frame::set_imported_function_table(&host.table());
    }
    ~Bench_host() { Archi_frame::reset_function_table_for_tests(); }
    std::string& stored() { return host::project_store(host).addon_data[""].bytes; }
    host::Host host;
};

// Times the operation (which answers its seconds, or a negative value when it failed) in every
// iteration beside the reference, and reports both and their ratio.
template <class Operation>
void run(benchmark::State& state, Bench_host& bench_host, const char* name, Operation operation)
{
    double own = 0.0, reference = 0.0;
    for (auto _ : state)
    {
        bench_host.host.clear_calls();
        const double seconds = operation();
        if (seconds < 0.0)
        {
            state.SkipWithError("the tree was refused");
            return;
        }
        own += seconds;
        reference += reference_seconds(bench_host.stored(), state.range(0));
        state.SetIterationTime(seconds);
    }
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = double(bench_host.stored().size());
    if (state.iterations() == 0 || reference <= 0.0)
        return;
    const double count = double(state.iterations());
    state.counters[std::string(name) + "_ms"] = own / count * 1e3;
    state.counters["reference_ms"] = reference / count * 1e3;
    state.counters["ratio"] = own / reference;
}

void store(benchmark::State& state)
{
    Bench_host bench_host;
    Archi_data_tree tree(100, 1);
    fill(*tree.get_root(), state.range(0), state.range(1) != 0);
    run(state, bench_host, "store",
        [&]
        {
            const auto start = Clock::now();
            const bool stored = tree.store();
            return stored ? seconds_between(start, Clock::now()) : -1.0;
        });
}

void load(benchmark::State& state)
{
    Bench_host bench_host;
    {
        Archi_data_tree tree(100, 1);
        fill(*tree.get_root(), state.range(0), state.range(1) != 0);
        if (!tree.store())
        {
            state.SkipWithError("not stored");
            return;
        }
    }
    run(state, bench_host, "load",
        [&]
        {
            // The tree is made and dropped outside the time, as the reference's list is.
            auto tree = std::make_unique<Archi_data_tree>(100, 1);
            const auto start = Clock::now();
            const bool loaded = tree->load();
            const double seconds = seconds_between(start, Clock::now());
            return loaded ? seconds : -1.0;
        });
}

void sizes(benchmark::internal::Benchmark* bench)
{
    for (std::int64_t deep : {0, 1})
        for (std::int64_t n : {1000, 10000, 100000})
            bench->Args({n, deep});
    bench->ArgNames({"nodes", "deep"});
}

BENCHMARK(store)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(load)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
