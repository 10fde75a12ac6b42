// The work outline of Place Building Envelope before the boundary objects are written: started
// at a true corner, and each straight side stripped of the crossing points whose heights add
// nothing to the side's profile.

#include "tools/boundary/daylight_indicator.h"

#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/segment.h"

#include <cmath>

using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

namespace
{

// A point between the kept ones may stray this far from the straight height line.
constexpr double height_tolerance = 0.01;

} // namespace

void daylight_indicator::start_at_corner(Archi_polygon& polygon)
{
    polygon.remove_short_edges(6);
    polygon.set_orientation(1);
    Archi_polygon corners(polygon);
    corners.remove_collinear_vertices();
    if (corners.vertex_count(0) == 0)
        return;
    const std::int32_t first = polygon.find_vertex(corners.get_vertex(0));
    if (first > 0)
        polygon.set_first_vertex(first);
}

std::vector<std::vector<Archi_point>>
daylight_indicator::split_straight_runs(const Archi_polygon& polygon)
{
    std::vector<std::vector<Archi_point>> runs;
    const std::int32_t n = polygon.vertex_count(0);
    if (n == 0)
        return runs;
    std::vector<Archi_point> run;
    for (std::int32_t i = 0; i <= n; ++i)
    {
        const Archi_point vertex = polygon.get_vertex(i % n);
        if (run.size() >= 2)
        {
            const Archi_frame::Archi_segment last(run[run.size() - 2], run.back());
            if (!last.is_parallel(Archi_frame::Archi_segment(run.back(), vertex)))
            {
                const Archi_point corner = run.back();
                runs.push_back(std::move(run));
                run = {corner};
            }
        }
        run.push_back(vertex);
    }
    if (run.size() >= 2)
        runs.push_back(std::move(run));
    return runs;
}

bool daylight_indicator::heights_linear(const std::vector<Archi_point>& run, std::size_t j,
                                        std::size_t k)
{
    const Archi_point& from = run[j];
    const double span = from.distance_2d(run[k]);
    // Two ends on one plan point give no slope to measure along; the points between must then
    // keep the start's height.
    const double slope = span > 0.0 ? (run[k].z - from.z) / span : 0.0;
    for (std::size_t i = j + 1; i < k; ++i)
        if (std::fabs(from.distance_2d(run[i]) * slope + from.z - run[i].z) > height_tolerance)
            return false;
    return true;
}

void daylight_indicator::simplify_outline(Archi_polygon& polygon)
{
    const std::vector<std::vector<Archi_point>> runs = split_straight_runs(polygon);
    polygon.clear();
    for (const std::vector<Archi_point>& run : runs)
    {
        const std::size_t m = run.size();
        std::size_t j = 0;
        if (m > 2)
            for (std::size_t k = 2; k < m; ++k)
                if (!heights_linear(run, j, k))
                {
                    polygon.add_vertex(run[j], -1, true);
                    j = k - 1;
                }
        // The run's last point is the next run's first.
        if (j + 1 < m)
            polygon.add_vertex(run[j], -1, true);
    }
}
