// Cost of building and copying the 3D body of a triangulated terrain of 1 000, 10 000 and
// 100 000 points, read through the stand-in's slot 184, against reading the same component
// records into flat arrays in the same run. Both should grow linearly in the terrain's edges;
// the body, which links every edge and vertex once through its index maps and cleans up in
// single sweeps, should stay within a small factor of the plain read at every size.
//
// `plain_read` and `build_and_copy` time each on its own; `build_over_read` times both in every
// iteration and reports their ratio as the counter "build/read", and the time per edge as
// "ns/edge", which stays flat when the growth is linear. `growth` fits the growth exponents of
// the read, the build and the copy over the three sizes (bench/growth.h).

#include <benchmark/benchmark.h>

#include "bench/bench_terrain.h"
#include "bench/growth.h"

#include "framework/base/host_api.h"
#include "framework/model3d/3d_body.h"
#include "host/element_store.h"
#include "host/host.h"
#include "host/model3d.h"
#include "platform/api/element_records.h"
#include "platform/api/model3d_records.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;
namespace m3 = platform::api::model3d;

// A host holding one terrain mesh of n points (a square outline and n - 4 level points
// scattered inside), its model made once, its table handed to the framework.
class Terrain
{
  public:
    explicit Terrain(std::int64_t n)
    {
        const api::Element_header header = bench::place_terrain(host, n);
        m3::Info_record info;
        host::model3d_store(host).info(10, header.index, &info);
        body_number = info.first_body;
        edges = host::model3d_store(host).body(body_number)->edges.size();
        Archi_frame::reset_function_table_for_tests();
        Archi_frame::set_imported_function_table(&host.table());
    }
    ~Terrain() { Archi_frame::reset_function_table_for_tests(); }

    m3::Component_record body_record()
    {
        m3::Component_record record;
        record.type = m3::component_body;
        record.index = std::uint32_t(body_number);
        Archi_frame::host_call<api::slot_host_3d_call_184>(&record);
        return record;
    }

    void forget_calls() { host.clear_calls(); }

    host::Host host;
    std::int32_t body_number = 0;
    std::size_t edges = 0;
};

m3::Component_record ask(std::uint32_t type, std::uint32_t index)
{
    m3::Component_record record;
    record.type = type;
    record.index = index;
    Archi_frame::host_call<api::slot_host_3d_call_184>(&record);
    return record;
}

// The same requests as a build makes, each answer kept in a flat array.
std::size_t plain_read(Terrain& terrain)
{
    struct Edge
    {
        std::int32_t first, second;
    };
    std::vector<m3::Polygon_component> polygons;
    std::vector<std::int32_t> polygon_edges;
    std::vector<Edge> edges;
    std::vector<api::Coord_3d> vertices;
    const auto body = m3::component_as<m3::Body_component>(terrain.body_record());
    for (std::int32_t n = 1; n <= body.polygon_count; ++n)
    {
        const auto polygon = m3::component_as<m3::Polygon_component>(ask(2, std::uint32_t(n)));
        polygons.push_back(polygon);
        benchmark::DoNotOptimize(ask(6, std::uint32_t(std::abs(polygon.vector))));
        benchmark::DoNotOptimize(ask(7, std::uint32_t(std::uint16_t(polygon.material))));
        for (std::int32_t m = polygon.first_edge; m <= polygon.last_edge; ++m)
        {
            const std::int32_t k =
                m3::component_as<m3::Polygon_edge_component>(ask(3, std::uint32_t(m))).edge;
            polygon_edges.push_back(k);
            if (k == 0)
                continue;
            const auto edge =
                m3::component_as<m3::Edge_component>(ask(4, std::uint32_t(std::abs(k))));
            edges.push_back({edge.first_vertex, edge.second_vertex});
            for (const std::int32_t v : {edge.first_vertex, edge.second_vertex})
            {
                const auto vertex = m3::component_as<m3::Point_component>(ask(5, std::uint32_t(v)));
                vertices.push_back({vertex.x, vertex.y, vertex.z});
            }
        }
    }
    return polygons.size() + polygon_edges.size() + edges.size() + vertices.size();
}

std::size_t build_and_copy(Terrain& terrain)
{
    Archi_frame::Archi_3d_body body;
    body.build(terrain.body_record());
    const Archi_frame::Archi_3d_body copy(body);
    return copy.get_edges().size();
}

void plain_read_bench(benchmark::State& state)
{
    Terrain terrain(state.range(0));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(plain_read(terrain));
        state.PauseTiming();
        terrain.forget_calls();
        state.ResumeTiming();
    }
    state.counters["edges"] = double(terrain.edges);
}

void build_and_copy_bench(benchmark::State& state)
{
    Terrain terrain(state.range(0));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(build_and_copy(terrain));
        state.PauseTiming();
        terrain.forget_calls();
        state.ResumeTiming();
    }
    state.counters["edges"] = double(terrain.edges);
}

void build_over_read(benchmark::State& state)
{
    using clock = std::chrono::steady_clock;
    Terrain terrain(state.range(0));
    double read_seconds = 0.0;
    double build_seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = clock::now();
        benchmark::DoNotOptimize(plain_read(terrain));
        const auto middle = clock::now();
        terrain.forget_calls();
        const auto restart = clock::now();
        benchmark::DoNotOptimize(build_and_copy(terrain));
        const auto end = clock::now();
        terrain.forget_calls();
        read_seconds += std::chrono::duration<double>(middle - start).count();
        build_seconds += std::chrono::duration<double>(end - restart).count();
    }
    state.counters["build/read"] = read_seconds > 0.0 ? build_seconds / read_seconds : 0.0;
    state.counters["ns/edge"] =
        build_seconds * 1e9 / double(state.iterations()) / double(terrain.edges);
    state.counters["edges"] = double(terrain.edges);
}

// The growth of the plain read, the build and the copy over 10^3, 10^4 and 10^5 points, each
// the best of a few runs, as "k read", "k build" and "k copy".
void growth_bench(benchmark::State& state)
{
    bench::Growth growth;
    for (auto _ : state)
    {
        for (const std::int64_t n : {1000, 10000, 100000})
        {
            Terrain terrain(n);
            const int runs = n >= 100000 ? 3 : 7;
            const double size = double(n);
            growth.add("read", size, bench::best_seconds(runs, [&] {
                benchmark::DoNotOptimize(plain_read(terrain));
            }));
            Archi_frame::Archi_3d_body body;
            growth.add("build", size, bench::best_seconds(runs, [&] {
                body.build(terrain.body_record());
            }));
            growth.add("copy", size, bench::best_seconds(runs, [&] {
                const Archi_frame::Archi_3d_body copy(body);
                benchmark::DoNotOptimize(copy.get_edges().size());
            }));
        }
    }
    growth.report(state);
}

BENCHMARK(growth_bench)->Name("growth")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(plain_read_bench)
    ->Name("plain_read")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(build_and_copy_bench)
    ->Name("build_and_copy")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(build_over_read)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
