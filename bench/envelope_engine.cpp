// Cost of the envelope engine over a terrain mesh of 100 000 points (about 200 000 top faces):
// init_from_mesh (the mesh's 3D model read and its top surface indexed) and compute (ground
// heights of the corners, the crossings of every side with the terrain edges, the level points
// clipped to the envelope's outline) for boundary polygons of 4 and 50 sides, against reading
// the same terrain's 3D model (Archi_3d_description::load through the stand-in) in the same run.
// The goal: the engine within twice the read.
//
// `read_model` and `engine` time each on its own; `engine_over_read` times both in every
// iteration and reports their ratio as the counter "engine/read" (from the thread's CPU time,
// so that a loaded machine does not skew it). `ground_height` reports the time of one query on
// terrains of 1 000, 10 000 and 100 000 points as "ns/query", which grows with the logarithm of
// the size, not with the size. `growth` fits the growth exponents of the read and the engine
// over terrains of 10^3, 10^4 and 10^5 points (bench/growth.h).

#include <benchmark/benchmark.h>

#include "bench/bench_terrain.h"
#include "bench/growth.h"

#include "framework/app/application.h"
#include "framework/base/host_api.h"
#include "framework/database/mesh.h"
#include "framework/database/plan.h"
#include "framework/geometry/path.h"
#include "framework/geometry/path_point.h"
#include "framework/geometry/polygon.h"
#include "framework/model3d/3d_description.h"
#include "host/element_store.h"
#include "host/host.h"
#include "platform/api/element_records.h"
#include "tools/boundary/envelope_builder.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;

double thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// A host holding one terrain mesh of n points (a square outline and n - 4 level points
// scattered inside), its table handed to the framework.
class Terrain
{
  public:
    explicit Terrain(std::int64_t n) : side(bench::terrain_side(n))
    {
        const api::Element_header header = bench::place_terrain(host, n);
        guid = header.guid;
        index = header.index;
        Archi_frame::reset_function_table_for_tests();
        Archi_frame::set_imported_function_table(&host.table());
        Archi_frame::Archi_application::instance().drop_context();
        plan = std::make_unique<Archi_frame::Archi_plan>(nullptr, 0, true);
        // The host makes the model on its first request; that is no part of either side.
        Archi_frame::Archi_3d_description warm;
        warm.load(index, 10);
    }
    ~Terrain()
    {
        plan.reset();
        Archi_frame::Archi_application::instance().drop_context();
        Archi_frame::reset_function_table_for_tests();
    }

    // The mesh as a tool gets it from the project: nothing of it read yet.
    std::unique_ptr<Archi_frame::Archi_mesh> fresh_mesh()
    {
        std::unique_ptr<Archi_frame::Archi_element> element = plan->element_by_guid(guid, 10);
        Archi_frame::Archi_mesh* mesh = Archi_frame::Archi_mesh::cast(element.get());
        if (mesh == nullptr)
            return nullptr;
        element.release();
        return std::unique_ptr<Archi_frame::Archi_mesh>(mesh);
    }

    // A regular polygon of the given sides well inside the terrain, clockwise.
    Archi_frame::Archi_polygon boundary(int sides) const
    {
        Archi_frame::Archi_path path;
        const double centre = side / 2.0;
        for (int k = 0; k < sides; ++k)
        {
            const double angle = -2.0 * std::numbers::pi * k / sides + 0.1;
            path.add_vertex(Archi_frame::Archi_path_point(centre + 0.4 * side * std::cos(angle),
                                                          centre + 0.4 * side * std::sin(angle),
                                                          0.0, 0.0));
        }
        return Archi_frame::Archi_polygon(path);
    }

    void forget_calls() { host.clear_calls(); }

    host::Host host;
    double side;
    api::Host_guid guid;
    std::int32_t index = 0;
    std::unique_ptr<Archi_frame::Archi_plan> plan;
};

// The model read into the description, which the caller discards after the clock stops, as
// the engine's mesh keeps its own.
std::size_t read_model(Terrain& terrain, Archi_frame::Archi_3d_description& description)
{
    description.load(terrain.index, 10);
    return description.get_bodies().size();
}

// The engine as the tool runs it: made, initialised from the mesh, computed, discarded.
std::size_t run_engine(Archi_frame::Archi_mesh& mesh, const Archi_frame::Archi_polygon& boundary,
                       Archi_frame::Archi_mesh& envelope)
{
    envelope_builder builder;
    builder.init_from_mesh(mesh);
    builder.compute(boundary, envelope);
    return std::size_t(envelope.get_level_line_count());
}

void read_model_bench(benchmark::State& state)
{
    Terrain terrain(state.range(0));
    for (auto _ : state)
    {
        Archi_frame::Archi_3d_description description;
        benchmark::DoNotOptimize(read_model(terrain, description));
        state.PauseTiming();
        terrain.forget_calls();
        description = Archi_frame::Archi_3d_description();
        state.ResumeTiming();
    }
}

void engine_bench(benchmark::State& state)
{
    Terrain terrain(state.range(0));
    const Archi_frame::Archi_polygon boundary = terrain.boundary(int(state.range(1)));
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<Archi_frame::Archi_mesh> mesh = terrain.fresh_mesh();
        Archi_frame::Archi_mesh envelope;
        state.ResumeTiming();
        benchmark::DoNotOptimize(run_engine(*mesh, boundary, envelope));
        state.PauseTiming();
        mesh.reset();
        terrain.forget_calls();
        state.ResumeTiming();
    }
}

void engine_over_read(benchmark::State& state)
{
    Terrain terrain(state.range(0));
    const Archi_frame::Archi_polygon boundary = terrain.boundary(int(state.range(1)));
    double read_seconds = 0.0;
    double engine_seconds = 0.0;
    std::size_t kept = 0;
    for (auto _ : state)
    {
        std::unique_ptr<Archi_frame::Archi_mesh> mesh = terrain.fresh_mesh();
        Archi_frame::Archi_mesh envelope;
        double start = 0.0;
        double middle = 0.0;
        {
            // The read's model is gone before the engine runs, as it would be for a user: the
            // engine reads the model itself and should not pay for memory the read still holds.
            Archi_frame::Archi_3d_description description;
            start = thread_seconds();
            benchmark::DoNotOptimize(read_model(terrain, description));
            middle = thread_seconds();
        }
        terrain.forget_calls();
        const double restart = thread_seconds();
        kept = run_engine(*mesh, boundary, envelope);
        const double end = thread_seconds();
        terrain.forget_calls();
        read_seconds += middle - start;
        engine_seconds += end - restart;
    }
    state.counters["engine/read"] = read_seconds > 0.0 ? engine_seconds / read_seconds : 0.0;
    state.counters["level points kept"] = double(kept);
}

void ground_height_bench(benchmark::State& state)
{
    Terrain terrain(state.range(0));
    std::unique_ptr<Archi_frame::Archi_mesh> mesh = terrain.fresh_mesh();
    envelope_builder builder;
    builder.init_from_mesh(*mesh);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> anywhere(0.0, terrain.side);
    std::vector<Archi_frame::Archi_point> points;
    for (int i = 0; i < 4096; ++i)
        points.emplace_back(anywhere(random), anywhere(random), 0.0);
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(builder.ground_height(points[i]));
        i = (i + 1) % points.size();
    }
    state.counters["ns/query"] =
        benchmark::Counter(double(state.iterations()) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["faces"] = double(builder.get_top_face_count());
}

// The growth of the model read and of the engine (50 sides) over terrains of 10^3, 10^4 and
// 10^5 points, each the best of a few runs, as "k read" and "k engine", and the engine over
// the read on the largest as "engine/read".
void growth_bench(benchmark::State& state)
{
    bench::Growth growth;
    double read_largest = 0.0;
    double engine_largest = 0.0;
    for (auto _ : state)
    {
        for (const std::int64_t n : {1000, 10000, 100000})
        {
            Terrain terrain(n);
            const Archi_frame::Archi_polygon boundary = terrain.boundary(50);
            const int runs = n >= 100000 ? 3 : 7;
            const double read = bench::best_seconds(runs, [&] {
                Archi_frame::Archi_3d_description description;
                benchmark::DoNotOptimize(read_model(terrain, description));
            });
            double engine = 0.0;
            for (int i = 0; i < runs; ++i)
            {
                std::unique_ptr<Archi_frame::Archi_mesh> mesh = terrain.fresh_mesh();
                Archi_frame::Archi_mesh envelope;
                const double seconds = bench::best_seconds(1, [&] {
                    benchmark::DoNotOptimize(run_engine(*mesh, boundary, envelope));
                });
                engine = i == 0 ? seconds : std::min(engine, seconds);
            }
            growth.add("read", double(n), read);
            growth.add("engine", double(n), engine);
            read_largest = read;
            engine_largest = engine;
        }
    }
    growth.report(state);
    state.counters["engine/read"] = read_largest > 0.0 ? engine_largest / read_largest : 0.0;
}

BENCHMARK(growth_bench)->Name("growth")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(read_model_bench)->Name("read_model")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(engine_bench)
    ->Name("engine")
    ->Args({100000, 4})
    ->Args({100000, 50})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(engine_over_read)->Args({100000, 4})->Args({100000, 50})->Unit(benchmark::kMillisecond);
BENCHMARK(ground_height_bench)->Name("ground_height")->Arg(1000)->Arg(10000)->Arg(100000);

} // namespace
