// Cost of an XYZ survey import, stage by stage, against a reference pipeline built only from
// well-kept libraries, run side by side on the same generated survey (x about 500 000 m, y about
// 5 200 000 m, 3 decimals) of a grid, random or ragged (non-convex) shape:
//   parse   xyz_file_parser over the file              vs the whole file read at once and
//                                                         std::from_chars
//   hull    the import's convex hull outline           vs boost::geometry::convex_hull
//   mesh    the mesh filled and created through the    vs CGAL's Constrained_Delaunay_
//           stand-in host, which triangulates it          triangulation_2 of the points,
//                                                         range-inserted, and the hull
//   import  the three in a row, as the wizard runs them
// Each reports "ratio" (ours over the reference; the goal is at most 1.2) and "reference_ms";
// import also reports "peak_bytes_per_point" for both pipelines and their "peak_ratio" (the goal
// is at most 1.5): the most memory held at once over the number of points.

#include <benchmark/benchmark.h>

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/host_api.h"
#include "framework/database/mesh.h"
#include "framework/database/plan.h"
#include "host/element_store.h"
#include "host/host.h"
#include "platform/api/element_records.h"
#include "platform/io/file.h"
#include "platform/io/sandbox.h"
#include "tools/boundary/build_mesh.h"
#include "tools/boundary/perimeter.h"
#include "tools/boundary/xyz_file_parser.h"

#include "bench/xyz_reference.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <new>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

// ---- Memory held through operator new, and its peak.

namespace
{

std::atomic<std::int64_t> held{0};
std::atomic<std::int64_t> peak{0};

void note_allocation(void* block)
{
    if (block == nullptr)
        return;
    const std::int64_t now = held += std::int64_t(malloc_usable_size(block));
    std::int64_t seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now))
    {
    }
}

void note_release(void* block)
{
    if (block != nullptr)
        held -= std::int64_t(malloc_usable_size(block));
}

} // namespace

void* operator new(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    note_allocation(block);
    return block;
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    void* block = std::malloc(size == 0 ? 1 : size);
    note_allocation(block);
    return block;
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

// The replaced operator new allocates with malloc, so free is the matching release; GCC cannot
// see that once the two are inlined into one expression.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* block) noexcept
{
    note_release(block);
    std::free(block);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void operator delete[](void* block) noexcept
{
    operator delete(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    operator delete(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    operator delete(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    operator delete(block);
}

namespace
{

using Clock = std::chrono::steady_clock;
using xyz_reference::hull_reference;
using xyz_reference::mesh_reference;
using xyz_reference::parse_reference;
using xyz_reference::Plan_point;
using xyz_reference::Reference_point;
using Archi_frame::Archi_point;

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

enum shape : std::int64_t
{
    grid = 0,
    random = 1,
    ragged = 2,
};

// A survey of n points under a header line, in a folder of its own mapped as drive C:. Grid:
// a jittered 0.5 m grid; random: uniform in a square; ragged: uniform within a star-shaped
// outline whose radius swings by a third around the centre, so that its hull is not its shape.
class Survey
{
  public:
    Survey(std::int64_t n, std::int64_t kind)
    {
        folder = std::filesystem::temp_directory_path() /
                 ("xyz-bench-" + std::to_string(getpid()) + "-" + std::to_string(n) + "-" +
                  std::to_string(kind));
        std::filesystem::create_directories(folder);
        IO::Sandbox::SetDrive(u'C', folder.string());
        std::ofstream out(folder / "survey.xyz", std::ios::binary);
        out << "E,N,H\n";
        const auto side = std::int64_t(std::ceil(std::sqrt(double(n))));
        const double extent = 0.5 * double(side);
        std::mt19937_64 random_numbers(std::uint64_t(n * 3 + kind));
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        char line[96];
        for (std::int64_t i = 0; i < n; ++i)
        {
            double e = 0.0;
            double north = 0.0;
            if (kind == grid)
            {
                e = 0.5 * double(i % side) + 0.013 * double((i * 7) % 11);
                north = 0.5 * double(i / side) + 0.011 * double((i * 5) % 13);
            }
            else
            {
                while (true)
                {
                    e = extent * unit(random_numbers);
                    north = extent * unit(random_numbers);
                    if (kind == random)
                        break;
                    const double dx = e - extent / 2;
                    const double dy = north - extent / 2;
                    const double radius =
                        extent / 2 * (0.67 + 0.33 * std::sin(7 * std::atan2(dy, dx)));
                    if (dx * dx + dy * dy <= radius * radius)
                        break;
                }
            }
            const double h = 410.0 + std::sin(e / 25.0) * 4.0 + north / 900.0;
            const int length = std::snprintf(line, sizeof line, "%.3f,%.3f,%.3f\n", 500000.0 + e,
                                             5200000.0 + north, h);
            out.write(line, length);
        }
    }
    ~Survey()
    {
        IO::Sandbox::RemoveDrive(u'C');
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string path() const { return (folder / "survey.xyz").string(); }

  private:
    std::filesystem::path folder;
};

// A stand-in host whose table the framework calls, with an empty project.
class Project
{
  public:
    Project()
    {
        Archi_frame::reset_function_table_for_tests();
        Archi_frame::set_imported_function_table(&host.table());
    }
    ~Project()
    {
        Archi_frame::Archi_application::instance().drop_context();
        Archi_frame::reset_function_table_for_tests();
    }
    host::Host host;
};

std::vector<Archi_point> parse_ours()
{
    IO::File file(IO::Location("C:\\survey.xyz"));
    xyz_file_parser parser(&file, {0, 1, 2}, ',', false, 2, 1.0);
    if (!parser.parse(false, false))
        std::abort();
    return parser.take_points();
}

Archi_frame::Archi_polygon hull_ours(const std::vector<Archi_point>& points)
{
    Archi_frame::Archi_polygon outline(false, 5);
    if (!import_perimeter(points, perimeter_convex_hull, outline))
        std::abort();
    return outline;
}

// The mesh of the points on the outline, created through the host.
void mesh_ours(std::vector<Archi_point> points, Archi_frame::Archi_polygon outline)
{
    double zmin = points.front().z;
    for (const Archi_point& point : points)
        zmin = std::min(zmin, point.z);
    Archi_frame::Archi_mesh mesh;
    fill_import_mesh(mesh, std::move(points), zmin, std::move(outline), import_placement{});
    if (!mesh.create_handing_over(
            Archi_frame::Archi_application::instance().get_context()->get_plan()))
        std::abort();
}

void report(benchmark::State& state, double ours, double reference)
{
    state.counters["ratio"] = ours / reference;
    state.counters["reference_ms"] = 1000.0 * reference / double(state.iterations());
}

void xyz_parse(benchmark::State& state)
{
    const Survey survey(state.range(0), state.range(1));
    double ours = 0.0;
    double reference = 0.0;
    for (auto _ : state)
    {
        auto start = Clock::now();
        benchmark::DoNotOptimize(parse_ours());
        ours += seconds_since(start);
        start = Clock::now();
        benchmark::DoNotOptimize(parse_reference(survey.path()));
        reference += seconds_since(start);
    }
    report(state, ours, reference);
}

void xyz_hull(benchmark::State& state)
{
    const Survey survey(state.range(0), state.range(1));
    const std::vector<Archi_point> points = parse_ours();
    const std::vector<Reference_point> plain = parse_reference(survey.path());
    double ours = 0.0;
    double reference = 0.0;
    for (auto _ : state)
    {
        auto start = Clock::now();
        benchmark::DoNotOptimize(hull_ours(points));
        ours += seconds_since(start);
        start = Clock::now();
        benchmark::DoNotOptimize(hull_reference(plain));
        reference += seconds_since(start);
    }
    report(state, ours, reference);
}

void xyz_mesh(benchmark::State& state)
{
    const Survey survey(state.range(0), state.range(1));
    const std::vector<Archi_point> points = parse_ours();
    const Archi_frame::Archi_polygon outline = hull_ours(points);
    const std::vector<Reference_point> plain = parse_reference(survey.path());
    const std::vector<Plan_point> hull = hull_reference(plain);
    double ours = 0.0;
    double reference = 0.0;
    for (auto _ : state)
    {
        std::vector<Archi_point> copy = points;
        Project project;
        auto start = Clock::now();
        mesh_ours(std::move(copy), outline);
        ours += seconds_since(start);
        start = Clock::now();
        benchmark::DoNotOptimize(mesh_reference(plain, hull));
        reference += seconds_since(start);
    }
    report(state, ours, reference);
}

void xyz_import(benchmark::State& state)
{
    const Survey survey(state.range(0), state.range(1));
    double ours = 0.0;
    double reference = 0.0;
    std::int64_t our_peak = 0;
    std::int64_t reference_peak = 0;
    for (auto _ : state)
    {
        {
            Project project;
            const std::int64_t base = held.load();
            peak = base;
            const auto start = Clock::now();
            std::vector<Archi_point> points = parse_ours();
            Archi_frame::Archi_polygon outline = hull_ours(points);
            mesh_ours(std::move(points), std::move(outline));
            ours += seconds_since(start);
            our_peak = std::max(our_peak, peak.load() - base);
        }
        {
            const std::int64_t base = held.load();
            peak = base;
            const auto start = Clock::now();
            const std::vector<Reference_point> points = parse_reference(survey.path());
            benchmark::DoNotOptimize(mesh_reference(points, hull_reference(points)));
            reference += seconds_since(start);
            reference_peak = std::max(reference_peak, peak.load() - base);
        }
    }
    report(state, ours, reference);
    const auto n = double(state.range(0));
    state.counters["peak_bytes_per_point"] = double(our_peak) / n;
    state.counters["reference_bytes_per_point"] = double(reference_peak) / n;
    state.counters["peak_ratio"] = double(our_peak) / double(reference_peak);
}

void sizes(benchmark::internal::Benchmark* bench)
{
    for (const std::int64_t n : {100000, 1000000, 3000000})
        for (const std::int64_t kind : {grid, random, ragged})
            bench->Args({n, kind});
    bench->ArgNames({"points", "shape"})->Unit(benchmark::kMillisecond)->Iterations(1);
}

} // namespace

BENCHMARK(xyz_parse)->Apply(sizes);
BENCHMARK(xyz_hull)->Apply(sizes);
BENCHMARK(xyz_mesh)->Apply(sizes);
BENCHMARK(xyz_import)->Apply(sizes);
