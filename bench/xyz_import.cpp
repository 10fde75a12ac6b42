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

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_point.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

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

namespace bg = boost::geometry;
using Clock = std::chrono::steady_clock;
using Plan_point = bg::model::d2::point_xy<double>;
using Archi_frame::Archi_point;

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vertex_base = CGAL::Triangulation_vertex_base_with_info_2<std::uint32_t, Kernel>;
using Face_base = CGAL::Constrained_triangulation_face_base_2<Kernel>;
using Data_structure = CGAL::Triangulation_data_structure_2<Vertex_base, Face_base>;
using Reference_cdt =
    CGAL::Constrained_Delaunay_triangulation_2<Kernel, Data_structure, CGAL::Exact_predicates_tag>;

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

struct Reference_point
{
    double x;
    double y;
    double z;
};

std::vector<Reference_point> parse_reference(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string text(std::size_t(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), std::streamsize(text.size()));
    std::vector<Reference_point> points;
    points.reserve(std::size_t(std::count(text.begin(), text.end(), '\n')));
    const char* at = text.data() + text.find('\n') + 1;
    const char* end = text.data() + text.size();
    while (at < end)
    {
        Reference_point point{};
        for (double* value : {&point.x, &point.y, &point.z})
        {
            at = std::from_chars(at, end, *value).ptr;
            if (at < end && (*at == ',' || *at == '\n'))
                ++at;
        }
        points.push_back(point);
    }
    return points;
}

Archi_frame::Archi_polygon hull_ours(const std::vector<Archi_point>& points)
{
    Archi_frame::Archi_polygon outline(false, 5);
    if (!import_perimeter(points, perimeter_convex_hull, outline))
        std::abort();
    return outline;
}

std::vector<Plan_point> hull_reference(const std::vector<Reference_point>& points)
{
    bg::model::multi_point<Plan_point> cloud;
    cloud.reserve(points.size());
    for (const Reference_point& point : points)
        cloud.emplace_back(point.x, point.y);
    bg::model::polygon<Plan_point> hull;
    bg::convex_hull(cloud, hull);
    std::vector<Plan_point> ring(hull.outer().begin(), hull.outer().end());
    ring.pop_back();
    return ring;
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

// The points range-inserted with their index (CGAL sorts them spatially), the hull as the
// constraint.
std::size_t mesh_reference(const std::vector<Reference_point>& points,
                           const std::vector<Plan_point>& hull)
{
    std::vector<std::pair<Kernel::Point_2, std::uint32_t>> items;
    items.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        items.emplace_back(Kernel::Point_2(points[i].x, points[i].y), std::uint32_t(i));
    Reference_cdt cdt;
    cdt.insert(items.begin(), items.end());
    std::vector<Kernel::Point_2> ring;
    for (const Plan_point& p : hull)
        ring.emplace_back(p.x(), p.y());
    cdt.insert_constraint(ring.begin(), ring.end(), true);
    return cdt.number_of_faces();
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
