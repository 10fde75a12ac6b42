// Writing the result document of a project holding one survey mesh of 10^5 and 10^6 level points
// (each a level line of one point, as the import makes them) to a stream that only counts. The
// reference, timed in the same run, formats the same coordinates with std::to_chars into a
// buffer handed to the same stream in the same pieces: the least any writer of this text does.
// The "ratio" counter is the document's time over the reference's.

#include "host/result_document.h"
#include "host/element_store.h"
#include "host/host.h"
#include "host/json_stream.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstring>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

namespace
{

namespace el = platform::api::element;
using Clock = std::chrono::steady_clock;

class Counting_buffer : public std::streambuf
{
  public:
    std::size_t total = 0;

  protected:
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        total += std::size_t(n);
        return n;
    }
    int_type overflow(int_type c) override
    {
        ++total;
        return traits_type::not_eof(c);
    }
};

template <class T> std::string bytes_of(const std::vector<T>& items)
{
    return std::string(reinterpret_cast<const char*>(items.data()), items.size() * sizeof(T));
}

// Survey points at about a metre apart near the origin, heights of a few metres.
std::vector<el::Mesh_level_point> survey(std::size_t n)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(0.0, 0.1);
    const auto side = std::size_t(std::sqrt(double(n))) + 1;
    std::vector<el::Mesh_level_point> points;
    points.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        points.push_back({double(i % side) + jitter(random), double(i / side) + jitter(random),
                          400.0 + 10.0 * jitter(random), std::uint32_t(i + 1), 0});
    return points;
}

void place_survey_mesh(host::Host& host, const std::vector<el::Mesh_level_point>& levels)
{
    const double far = std::sqrt(double(levels.size())) + 2.0;
    const std::vector<platform::api::Coord_2d> outline = {{0, 0},     {0, 0},   {far, 0},
                                                          {far, far}, {0, far}, {0, 0}};
    const std::vector<double> heights(outline.size(), 0.0);
    const std::vector<std::int32_t> ends = {0, 5};
    std::vector<std::uint32_t> level_ends(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i)
        level_ends[i] = std::uint32_t(i + 1);
    el::Mesh_record mesh;
    mesh.counts.points = 5;
    mesh.counts.contours = 1;
    mesh.level_points = std::int32_t(levels.size());
    mesh.level_lines = std::int32_t(levels.size());
    mesh.value_130 = 1;
    el::Element_record record = host::whole_record(mesh);
    record.header.type = 10;
    record.header.has_memo = 1;
    host::Stored_memo stored;
    stored.fields[0] = bytes_of(outline);
    stored.fields[1] = bytes_of(ends);
    stored.fields[7] = bytes_of(heights);
    stored.fields[8] = bytes_of(levels);
    stored.fields[9] = bytes_of(level_ends);
    el::Memo_record memo;
    if (stored.to(memo))
    {
        host::element_store(host).create(record, &memo, false);
        host::dispose_memo_record(memo);
    }
}

// The coordinates alone, "[x, y, z],\n" a point, through a buffer of the writer's size.
std::size_t reference_text(const std::vector<el::Mesh_level_point>& points, std::ostream& out)
{
    std::string buffer;
    buffer.reserve(1 << 16);
    std::size_t written = 0;
    for (const el::Mesh_level_point& p : points)
    {
        if (buffer.size() > (1 << 16) - 100)
        {
            out.write(buffer.data(), std::streamsize(buffer.size()));
            written += buffer.size();
            buffer.clear();
        }
        char text[100];
        char* at = text;
        *at++ = '[';
        at = std::to_chars(at, text + sizeof text, p.x).ptr;
        *at++ = ',';
        *at++ = ' ';
        at = std::to_chars(at, text + sizeof text, p.y).ptr;
        *at++ = ',';
        *at++ = ' ';
        at = std::to_chars(at, text + sizeof text, p.z).ptr;
        *at++ = ']';
        *at++ = ',';
        *at++ = '\n';
        buffer.append(text, std::size_t(at - text));
    }
    out.write(buffer.data(), std::streamsize(buffer.size()));
    return written + buffer.size();
}

void BM_result_document(benchmark::State& state)
{
    const auto levels = survey(std::size_t(state.range(0)));
    host::Host host;
    place_survey_mesh(host, levels);
    const host::Element_store& store = host::element_store(host);
    const std::vector<host::Step_changes> steps = {{store.changes_since(0), store.journal_mark()}};
    const nlohmann::ordered_json skeleton = {{"steps", {{{"step", 1}, {"elements", nullptr}}}},
                                             {"project", {{"elements", nullptr}}}};
    double document = 0;
    double reference = 0;
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        Counting_buffer counted;
        std::ostream out(&counted);
        const auto start = Clock::now();
        {
            host::Json_stream stream(out);
            host::write_result_document(stream, host, skeleton, steps);
        }
        const auto middle = Clock::now();
        Counting_buffer plain;
        std::ostream same(&plain);
        benchmark::DoNotOptimize(reference_text(levels, same));
        const auto end = Clock::now();
        document += std::chrono::duration<double>(middle - start).count();
        reference += std::chrono::duration<double>(end - middle).count();
        bytes = counted.total;
    }
    state.counters["ratio"] = reference > 0 ? document / reference : 0;
    state.counters["bytes_per_point"] = double(bytes) / double(levels.size());
}

BENCHMARK(BM_result_document)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
