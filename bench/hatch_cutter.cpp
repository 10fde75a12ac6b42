// The hatch cutter on a wavy star outline of n vertices, cut by a zigzag path that crosses it
// about k times, against Boost.Geometry's intersection of the same outline with the region on
// the path's upper side, in the same run. The cutter attaches the hatch, cuts the pieces of
// that side and makes a new hatch of each. Its time less the path's own crossing search is
// "cutter_ms"; "ratio" is that over Boost's time; "search_ms" the crossing search alone;
// "crossings" and "pieces" (with "boost_pieces") tell what was cut.

#include "framework/elements/hatch_cutter.h"
#include "bench/bench_shapes.h"
#include "framework/elements/hatch.h"
#include "framework/geometry/path_point.h"
#include "framework/geometry/polygon.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{

using namespace Archi_frame;
using bench::Clock;
using bench::seconds_between;

constexpr double reach = 100.0;
constexpr double swing = 75.0;
constexpr double top = 200.0;

// A zigzag between y = -75 and y = 75 over -35 <= x <= 35, going on level to x = -100 and
// x = 100: above it is side 2. It finds crossings edge by edge, looking up the pieces of the
// zigzag under each edge by x, and keeps the time it spends doing so.
class Zigzag_path : public Archi_cutting_path
{
  public:
    explicit Zigzag_path(int teeth)
    {
        points.push_back({-reach, -swing});
        for (int i = 0; i <= teeth; ++i)
            points.push_back({-35.0 + 70.0 * i / teeth, i % 2 == 0 ? -swing : swing});
        points.push_back({reach, points.back().y});
    }

    std::int32_t side_of(const Archi_path_point& point) override
    {
        const double d = point.get_y() - height_at(point.get_x());
        return d > 1e-9 ? 2 : (d < -1e-9 ? 1 : 0);
    }

    void find_crossings(const Archi_cut_contours& contours, Archi_cut_nodes& nodes) override
    {
        const auto start = Clock::now();
        for (std::size_t c = 0; c < contours.size(); ++c)
        {
            const Archi_polygon& contour = *contours[c];
            const std::int32_t count = contour.vertex_count(0);
            for (std::int32_t e = 0; e < count; ++e)
            {
                const Archi_point& a = contour.get_vertex(e);
                const Archi_point& b = contour.get_vertex(e + 1);
                const std::size_t first = piece_at(std::min(a.get_x(), b.get_x()));
                const std::size_t last = piece_at(std::max(a.get_x(), b.get_x()));
                for (std::size_t j = first; j <= last; ++j)
                    cross(static_cast<std::int32_t>(c), e, a, b, j, nodes);
            }
        }
        search_seconds += seconds_between(start, Clock::now());
    }

    void append_course(Archi_polygon& piece, const Archi_cut_position& from,
                       const Archi_cut_position& to, std::int32_t) override
    {
        if (from.sub < to.sub || (from.sub == to.sub && from.offset < to.offset))
        {
            for (std::int32_t k = from.sub + 1; k <= to.sub; ++k)
                piece.add_point(point(k));
        }
        else
        {
            for (std::int32_t k = from.sub; k > to.sub; --k)
                piece.add_point(point(k));
        }
    }

    // The region above the path, counterclockwise.
    bench::Polygon upper_region() const
    {
        bench::Polygon region;
        for (const bench::Xy& p : points)
            region.outer().emplace_back(p.x, p.y);
        region.outer().emplace_back(reach, top);
        region.outer().emplace_back(-reach, top);
        region.outer().emplace_back(points.front().x, points.front().y);
        return region;
    }

    double search_seconds = 0.0;

  private:
    Archi_point point(std::int32_t k) const
    {
        const bench::Xy& p = points[static_cast<std::size_t>(k)];
        return Archi_point(p.x, p.y, 0.0);
    }

    // The piece of the path over x (the first and last reach beyond the ends).
    std::size_t piece_at(double x) const
    {
        const auto above = std::upper_bound(points.begin() + 1, points.end() - 1, x,
                                            [](double v, const bench::Xy& p) { return v < p.x; });
        return static_cast<std::size_t>(above - points.begin()) - 1;
    }

    double height_at(double x) const
    {
        const std::size_t j = piece_at(x);
        const bench::Xy& a = points[j];
        const bench::Xy& b = points[j + 1];
        return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }

    void cross(std::int32_t c, std::int32_t e, const Archi_point& a, const Archi_point& b,
               std::size_t j, Archi_cut_nodes& nodes) const
    {
        const bench::Xy& p = points[j];
        const bench::Xy& q = points[j + 1];
        const double dx = b.get_x() - a.get_x();
        const double dy = b.get_y() - a.get_y();
        const double ex = q.x - p.x;
        const double ey = q.y - p.y;
        const double den = dx * ey - dy * ex;
        if (den == 0.0)
            return;
        const double wx = p.x - a.get_x();
        const double wy = p.y - a.get_y();
        const double t = (wx * ey - wy * ex) / den;
        const double u = (wx * dy - wy * dx) / den;
        if (t < 0.0 || t >= 1.0 || u < 0.0 || u >= 1.0)
            return;
        auto node = std::make_unique<Archi_cut_node>();
        node->contour = {c, e, 0, t};
        node->path = {0, 0, static_cast<std::int32_t>(j), u};
        node->point = Archi_point(a.get_x() + t * dx, a.get_y() + t * dy, 0.0);
        nodes.push_back(std::move(node));
    }

    std::vector<bench::Xy> points;
};

void cut_versus_boost(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int crossings = static_cast<int>(state.range(1));
    const std::vector<bench::Xy> star = bench::wavy_star(n, 0.0, 0.0, 7.0);
    Archi_path contour(static_cast<std::uint32_t>(n), true);
    for (const bench::Xy& p : star)
        contour.add_point(Archi_point(p.x, p.y, 0.0));
    Element_record record;
    record.header.type = 18;
    Archi_hatch hatch(record, nullptr, nullptr);
    hatch.set_polygon(Archi_polygon(contour));
    Zigzag_path path(crossings / 2);
    const bench::Polygon outline = bench::boost_polygon(star);
    const bench::Polygon region = path.upper_region();

    bench::Versus_boost times;
    double search_seconds = 0.0;
    std::int32_t found = 0;
    std::int32_t pieces = 0;
    std::size_t boost_pieces = 0;
    for (auto _ : state)
    {
        path.search_seconds = 0.0;
        const auto start = Clock::now();
        Archi_hatch_cutter cutter;
        cutter.set_cutting_path(&path);
        cutter.attach(&hatch);
        pieces = cutter.piece_count(2);
        for (std::int32_t i = 0; i < pieces; ++i)
            benchmark::DoNotOptimize(cutter.cut(2, i));
        found = cutter.node_count();
        const auto middle = Clock::now();
        bench::Multi_polygon out;
        bench::bg::intersection(outline, region, out);
        benchmark::DoNotOptimize(out.data());
        const auto end = Clock::now();
        boost_pieces = out.size();
        const double own = seconds_between(start, middle) - path.search_seconds;
        times.add(own, seconds_between(middle, end));
        search_seconds += path.search_seconds;
        state.SetIterationTime(own);
    }
    if (times.report(state, "cutter"))
    {
        state.counters["search_ms"] = bench::mean_ms(state, search_seconds);
        state.counters["crossings"] = found;
        state.counters["pieces"] = pieces;
        state.counters["boost_pieces"] = static_cast<double>(boost_pieces);
    }
}

BENCHMARK(cut_versus_boost)
    ->ArgsProduct({{1000, 10000, 100000}, {10, 100, 1000}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
