// Cost of an XYZ survey import of 10^5 and 10^6 points, phase by phase, against a reference
// pipeline in the same run:
//   parse      xyz_file_parser over the file        vs std::from_chars over the file's bytes
//   hull       the lasso's convex hull (method 2)   vs boost::geometry::convex_hull
//   box        the lasso's bounding box (method 0)  vs boost::geometry::envelope
//   mesh       the mesh made and created through the stand-in host, which triangulates it
//                                                   vs the same triangulation of the same
//                                                      points handed over directly
// Each phase reports "ratio" (ours over the reference; the goal is at most 1.5 at 10^6, and
// the same ratio at both sizes shows n log n growth) and "reference_ms". The whole import
// (parse, hull, mesh) also reports "peak_bytes_per_point", the most memory held at once over
// the number of points, and "parser_peak_bytes", what the parser held beyond the points it
// read (bounded by its chunk and the longest line).

#include <benchmark/benchmark.h>

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/host_api.h"
#include "framework/database/mesh.h"
#include "framework/database/plan.h"
#include "host/element_store.h"
#include "host/host.h"
#include "host/mesh_triangulation.h"
#include "platform/api/element_records.h"
#include "platform/io/file.h"
#include "platform/io/sandbox.h"
#include "tools/boundary/build_mesh.h"
#include "tools/boundary/perimeter.h"
#include "tools/boundary/xyz_file_parser.h"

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
namespace el = platform::api::element;
using Clock = std::chrono::steady_clock;
using Plan_point = bg::model::d2::point_xy<double>;
using Archi_frame::Archi_point;

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A survey of n points on a jittered grid at survey coordinates, under a header line, in a
// folder of its own mapped as drive C:.
class Survey
{
  public:
    explicit Survey(std::int64_t n)
    {
        folder = std::filesystem::temp_directory_path() /
                 ("xyz-bench-" + std::to_string(getpid()) + "-" + std::to_string(n));
        std::filesystem::create_directories(folder);
        IO::Sandbox::SetDrive(u'C', folder.string());
        std::ofstream out(folder / "survey.xyz", std::ios::binary);
        out << "E,N,H\n";
        const auto side = std::int64_t(std::ceil(std::sqrt(double(n))));
        char line[96];
        for (std::int64_t i = 0; i < n; ++i)
        {
            const double e = 2600000.0 + 0.5 * double(i % side) + 0.013 * double((i * 7) % 11);
            const double north = 1200000.0 + 0.5 * double(i / side) + 0.011 * double((i * 5) % 13);
            const double h =
                410.0 + std::sin(double(i % side) / 50.0) * 4.0 + double(i / side) / 900.0;
            const int length = std::snprintf(line, sizeof line, "%.3f,%.3f,%.3f\n", e, north, h);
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

// The points of the file; `own_bytes` (when given) takes the most the parser held beyond its
// points while it read: the peak of the pass less the points' array at its last growth (the
// array being moved from half its size to its whole).
std::vector<Archi_point> parse_ours(std::int64_t* own_bytes = nullptr)
{
    IO::File file(IO::Location("C:\\survey.xyz"));
    xyz_file_parser parser(&file, {0, 1, 2}, ',', false, 2, 1.0);
    const std::int64_t base = held.load();
    peak = base;
    if (!parser.parse(false, false))
        std::abort();
    if (own_bytes != nullptr)
    {
        const auto array = std::int64_t(parser.get_points().capacity() * sizeof(Archi_point));
        *own_bytes = std::max<std::int64_t>(0, peak.load() - base - array - array / 2);
    }
    return parser.get_points();
}

std::vector<Archi_point> parse_reference(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Archi_point> points;
    const char* at = text.data() + text.find('\n') + 1;
    const char* end = text.data() + text.size();
    while (at < end)
    {
        double v[3] = {};
        for (double& value : v)
        {
            at = std::from_chars(at, end, value).ptr;
            if (at < end && (*at == ',' || *at == '\n'))
                ++at;
        }
        points.emplace_back(v[0], v[1], v[2]);
    }
    return points;
}

// The mesh of the points on the outline, created through the host.
void create_mesh(Project& project, const std::vector<Archi_point>& points,
                 const Archi_frame::Archi_polygon& outline)
{
    double zmin = points.front().z;
    for (const Archi_point& point : points)
        zmin = std::min(zmin, point.z);
    Archi_frame::Archi_mesh mesh;
    fill_import_mesh(mesh, points, zmin, outline, import_placement{});
    if (!mesh.create(Archi_frame::Archi_application::instance().get_context()->get_plan()))
        std::abort();
    (void)project;
}

// The same points and outline as a mesh record and memo, triangulated directly.
void triangulate_reference(const std::vector<Archi_point>& points,
                           const std::vector<Plan_point>& hull)
{
    std::vector<platform::api::Coord_2d> coordinates(1);
    std::vector<double> heights(1);
    for (const Plan_point& p : hull)
    {
        coordinates.push_back({p.x(), p.y()});
        heights.push_back(0.0);
    }
    std::vector<std::int32_t> ends{0, std::int32_t(coordinates.size() - 1)};
    std::vector<el::Mesh_level_point> levels(points.size());
    std::vector<std::uint32_t> level_ends(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        levels[i] = {points[i].x, points[i].y, points[i].z, std::uint32_t(i + 1), 0};
        level_ends[i] = std::uint32_t(i + 1);
    }
    el::Mesh_record mesh;
    mesh.counts.points = std::int32_t(coordinates.size() - 1);
    mesh.counts.contours = 1;
    mesh.level_points = std::int32_t(levels.size());
    mesh.level_lines = std::int32_t(level_ends.size());
    el::Element_record record;
    std::memcpy(static_cast<void*>(&record), &mesh, sizeof mesh);
    record.header.type = 10;
    host::Stored_memo memo;
    const auto bytes = [](const auto& items)
    {
        return std::string(reinterpret_cast<const char*>(items.data()),
                           items.size() * sizeof(items[0]));
    };
    memo.fields[0] = bytes(coordinates);
    memo.fields[1] = bytes(ends);
    memo.fields[7] = bytes(heights);
    memo.fields[8] = bytes(levels);
    memo.fields[9] = bytes(level_ends);
    if (host::triangulate_mesh(record, memo).refused)
        std::abort();
}

std::vector<Plan_point> hull_reference(const std::vector<Archi_point>& points)
{
    bg::model::multi_point<Plan_point> cloud;
    cloud.reserve(points.size());
    for (const Archi_point& point : points)
        cloud.emplace_back(point.x, point.y);
    bg::model::polygon<Plan_point> hull;
    bg::convex_hull(cloud, hull);
    std::vector<Plan_point> ring(hull.outer().begin(), hull.outer().end());
    ring.pop_back();
    return ring;
}

void report(benchmark::State& state, double ours, double reference)
{
    state.counters["ratio"] = ours / reference;
    state.counters["reference_ms"] = 1000.0 * reference / double(state.iterations());
}

void xyz_parse(benchmark::State& state)
{
    const Survey survey(state.range(0));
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

void xyz_perimeter(benchmark::State& state, std::uint32_t method)
{
    const Survey survey(state.range(0));
    const std::vector<Archi_point> points = parse_reference(survey.path());
    double ours = 0.0;
    double reference = 0.0;
    for (auto _ : state)
    {
        auto start = Clock::now();
        Archi_frame::Archi_polygon outline(false, 5);
        if (!import_perimeter(points, method, outline))
            std::abort();
        ours += seconds_since(start);
        start = Clock::now();
        if (method == perimeter_convex_hull)
        {
            benchmark::DoNotOptimize(hull_reference(points));
        }
        else
        {
            bg::model::multi_point<Plan_point> cloud;
            cloud.reserve(points.size());
            for (const Archi_point& point : points)
                cloud.emplace_back(point.x, point.y);
            bg::model::box<Plan_point> box;
            bg::envelope(cloud, box);
            benchmark::DoNotOptimize(box);
        }
        reference += seconds_since(start);
    }
    report(state, ours, reference);
}

void xyz_hull(benchmark::State& state)
{
    xyz_perimeter(state, perimeter_convex_hull);
}

void xyz_box(benchmark::State& state)
{
    xyz_perimeter(state, perimeter_bounding_box);
}

void xyz_mesh(benchmark::State& state)
{
    const Survey survey(state.range(0));
    const std::vector<Archi_point> points = parse_reference(survey.path());
    Archi_frame::Archi_polygon outline(false, 5);
    import_perimeter(points, perimeter_convex_hull, outline);
    const std::vector<Plan_point> hull = hull_reference(points);
    double ours = 0.0;
    double reference = 0.0;
    for (auto _ : state)
    {
        Project project;
        auto start = Clock::now();
        create_mesh(project, points, outline);
        ours += seconds_since(start);
        start = Clock::now();
        triangulate_reference(points, hull);
        reference += seconds_since(start);
    }
    report(state, ours, reference);
}

void xyz_import(benchmark::State& state)
{
    const Survey survey(state.range(0));
    double ours = 0.0;
    double reference = 0.0;
    std::int64_t peak_bytes = 0;
    std::int64_t parser_bytes = 0;
    for (auto _ : state)
    {
        Project project;
        std::int64_t own = 0;
        auto start = Clock::now();
        const std::int64_t base = held.load();
        {
            std::vector<Archi_point> points = parse_ours(&own);
            parser_bytes = std::max(parser_bytes, own);
            Archi_frame::Archi_polygon outline(false, 5);
            if (!import_perimeter(points, perimeter_convex_hull, outline))
                std::abort();
            create_mesh(project, points, outline);
        }
        ours += seconds_since(start);
        // The parse reset the peak; what it held then is held again later (the points, then
        // the mesh's copy of them), so the peak since is the whole run's.
        peak_bytes = std::max(peak_bytes, peak.load() - base);
        start = Clock::now();
        {
            const std::vector<Archi_point> points = parse_reference(survey.path());
            triangulate_reference(points, hull_reference(points));
        }
        reference += seconds_since(start);
    }
    report(state, ours, reference);
    state.counters["peak_bytes_per_point"] = double(peak_bytes) / double(state.range(0));
    state.counters["parser_peak_bytes"] = double(parser_bytes);
}

} // namespace

BENCHMARK(xyz_parse)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(xyz_hull)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(xyz_box)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(xyz_mesh)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(xyz_import)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
