#include "tools/boundary/envelope_contour.h"

#include "framework/geometry/segment.h"

#include "tools/boundary/envelope_buckets.h"
#include "tools/boundary/envelope_rtree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using Archi_frame::Archi_segment;

namespace
{

using namespace envelope_rtree;

// The polygon's own walk looks at a vertex or chord only within this of the point.
constexpr double chord_reach = 1e-5;

double box_distance(const plan_box& box, double x, double y)
{
    const double dx = std::max({box.min_corner().get<0>() - x, 0.0, x - box.max_corner().get<0>()});
    const double dy = std::max({box.min_corner().get<1>() - y, 0.0, y - box.max_corner().get<1>()});
    return std::hypot(dx, dy);
}

struct chord_box
{
    double x1, y1, x2, y2;
};

// The box within the polygon's reach of the point.
chord_box near_box(double px, double py)
{
    return {px - chord_reach, py - chord_reach, px + chord_reach, py + chord_reach};
}

} // namespace

// The chords' boxes twice: in an R-tree for the nearest-edge search, and in bands of y for the
// point tests, which look at one band or two. A query takes the chords whose box meets its box
// (closed, as the R-tree's intersection test), so that each answer is the R-tree's; a chord
// lies in every band its box reaches, one reaching very many is kept apart and looked at always.
struct envelope_contour::tree
{
    box_tree edges;
    std::vector<chord_box> boxes;
    double y0 = 0.0;
    double per_band = 0.0;
    std::size_t bands = 1;
    envelope_buckets chords; // the chords per band, and those kept apart

    static constexpr std::size_t bands_apart = 64;

    std::size_t band(double y) const
    {
        const double f = std::floor((y - y0) * per_band);
        if (!(f > 0.0))
            return 0;
        if (f >= double(bands - 1))
            return bands - 1;
        return std::size_t(f);
    }

    void build()
    {
        double low = boxes.front().y1, high = boxes.front().y2;
        for (const chord_box& b : boxes)
        {
            low = std::min(low, b.y1);
            high = std::max(high, b.y2);
        }
        y0 = low;
        const double extent = high - low;
        if (std::isfinite(extent) && extent > 0.0)
        {
            bands = boxes.size();
            per_band = double(bands) / extent;
            if (!std::isfinite(per_band))
            {
                bands = 1;
                per_band = 0.0;
            }
        }
        chords.fill(boxes.size(), bands,
                    [&](std::size_t k, auto&& in_band)
                    {
                        const std::size_t first = band(boxes[k].y1);
                        const std::size_t last = band(boxes[k].y2);
                        if (last - first >= bands_apart)
                            return false;
                        for (std::size_t r = first; r <= last; ++r)
                            in_band(r);
                        return true;
                    });
    }

    // Calls f(k) for every chord k whose box meets the query box; a chord may come more than
    // once when the query spans several bands.
    template <class F> void meeting(const chord_box& query, F f) const
    {
        const auto meets = [&](std::uint32_t k)
        {
            const chord_box& b = boxes[k];
            return !(b.x2 < query.x1 || query.x2 < b.x1 || b.y2 < query.y1 || query.y2 < b.y1);
        };
        const std::size_t last = band(query.y2);
        for (std::size_t r = band(query.y1); r <= last; ++r)
            for (std::uint32_t i = chords.starts[r]; i < chords.starts[r + 1]; ++i)
                if (meets(chords.entries[i]))
                    f(chords.entries[i]);
        for (const std::uint32_t k : chords.apart)
            if (meets(k))
                f(k);
    }
};

envelope_contour::envelope_contour(const Archi_polygon& source) : polygon(source)
{
    polygon.copy_holes(Archi_polygon());
    const std::int32_t n = polygon.vertex_count(0);
    vertices.reserve(std::size_t(n));
    bool finite = true;
    for (std::int32_t k = 0; k < n; ++k)
    {
        vertices.push_back(polygon.get_vertex(k));
        finite = finite && std::isfinite(vertices.back().get_x()) &&
                 std::isfinite(vertices.back().get_y());
    }
    literal = n < 3 || polygon.arc_count() != 0 || !finite;
    edges = std::make_unique<tree>();
    if (literal)
        return;
    std::vector<box_entry> entries;
    entries.reserve(vertices.size());
    edges->boxes.reserve(vertices.size());
    for (std::int32_t k = 0; k < n; ++k)
    {
        const Archi_point& a = vertices[std::size_t(k)];
        const Archi_point& b = vertices[std::size_t(k + 1 == n ? 0 : k + 1)];
        const chord_box box = {std::min(a.get_x(), b.get_x()), std::min(a.get_y(), b.get_y()),
                                     std::max(a.get_x(), b.get_x()), std::max(a.get_y(), b.get_y())};
        edges->boxes.push_back(box);
        entries.emplace_back(plan_box(plan_point(box.x1, box.y1), plan_point(box.x2, box.y2)),
                             std::uint32_t(k));
    }
    edges->edges = box_tree(entries);
    edges->build();
}

envelope_contour::~envelope_contour() = default;

bool envelope_contour::contains(const Archi_point& point) const
{
    if (literal)
        return polygon.contains(point);
    const double px = point.get_x();
    const double py = point.get_y();
    if (!std::isfinite(px) || !std::isfinite(py))
        return polygon.contains(point);
    const std::size_t n = vertices.size();

    // The vertices and chords near the point: on a vertex in space is inside, on one in plan
    // only is not (the chord walk sees it from nowhere), on a chord between its ends is.
    bool on_vertex = false;
    bool on_plan_vertex = false;
    bool on_chord = false;
    edges->meeting(near_box(px, py),
                   [&](std::size_t k)
                   {
                       const Archi_point& a = vertices[k];
                       const Archi_point& b = vertices[k + 1 == n ? 0 : k + 1];
                       if (a == point)
                           on_vertex = true;
                       else if (a.equal_2d(point, 6))
                           on_plan_vertex = true;
                       else if (Archi_segment(a, b).contains(point, false, 6))
                           on_chord = true;
                   });
    if (on_vertex)
        return true;
    if (on_plan_vertex)
        return false;
    if (on_chord)
        return true;

    return inside_by_ray(px, py);
}

bool envelope_contour::holds(const Archi_point& point) const
{
    const double px = point.get_x();
    const double py = point.get_y();
    if (literal || !std::isfinite(px) || !std::isfinite(py))
        return vertex_at(point) >= 0 || contains(point);
    const std::size_t n = vertices.size();
    // A vertex equal in plan holds the point whatever its height; with none, no vertex is
    // equal in space either, and contains comes down to the chords and the ray.
    bool on_vertex = false;
    bool on_chord = false;
    edges->meeting(near_box(px, py),
                   [&](std::size_t k)
                   {
                       const Archi_point& a = vertices[k];
                       if (on_vertex || a.equal_2d(point, 6))
                           on_vertex = true;
                       else if (!on_chord)
                           on_chord = Archi_segment(a, vertices[k + 1 == n ? 0 : k + 1])
                                          .contains(point, false, 6);
                   });
    return on_vertex || on_chord || inside_by_ray(px, py);
}

bool envelope_contour::inside_by_ray(double px, double py) const
{
    const std::size_t n = vertices.size();
    // Only chords whose box meets the ray can cross it.
    // The ray's box lies in one band, so each chord comes once.
    const double big = std::numeric_limits<double>::max();
    const chord_box ray = {px - 1e-9 * (1.0 + std::fabs(px)), py, big, py};
    bool inside = false;
    edges->meeting(ray,
                   [&](std::size_t k)
                   {
                       const Archi_point& a = vertices[k];
                       const Archi_point& b = vertices[k + 1 == n ? 0 : k + 1];
                       if ((a.get_y() > py) != (b.get_y() > py))
                       {
                           const double x = a.get_x() + (py - a.get_y()) *
                                                            (b.get_x() - a.get_x()) /
                                                            (b.get_y() - a.get_y());
                           if (px < x)
                               inside = !inside;
                       }
                   });
    return inside;
}

std::int32_t envelope_contour::vertex_at(const Archi_point& point) const
{
    const double px = point.get_x();
    const double py = point.get_y();
    if (literal || !std::isfinite(px) || !std::isfinite(py))
    {
        for (std::size_t k = 0; k < vertices.size(); ++k)
            if (vertices[k].equal_2d(point, 6))
                return std::int32_t(k);
        return -1;
    }
    std::int32_t first = -1;
    edges->meeting(near_box(px, py),
                   [&](std::size_t at)
                   {
                       const std::int32_t k = std::int32_t(at);
                       if ((first < 0 || k < first) && vertices[at].equal_2d(point, 6))
                           first = k;
                   });
    return first;
}

double envelope_contour::edge_distance(std::int32_t k, const Archi_point& point) const
{
    const std::size_t n = vertices.size();
    const Archi_point& a = vertices[std::size_t(k)];
    const Archi_point& b = vertices[std::size_t(k) + 1 == n ? 0 : std::size_t(k) + 1];
    const double dx = b.get_x() - a.get_x();
    const double dy = b.get_y() - a.get_y();
    const double px = point.get_x() - a.get_x();
    const double py = point.get_y() - a.get_y();
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? (px * dx + py * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - t * dx, py - t * dy);
}

std::int32_t envelope_contour::nearest_edge(const Archi_point& point) const
{
    const std::int32_t n = std::int32_t(vertices.size());
    if (polygon.edge_count(false) == 0)
        return -1;
    if (literal)
    {
        std::int32_t best = 0;
        double best_distance = edge_distance(0, point);
        for (std::int32_t k = 1; k < n; ++k)
        {
            const double d = edge_distance(k, point);
            if (d < best_distance)
            {
                best = k;
                best_distance = d;
            }
        }
        return best;
    }
    // Edges come by the distance of their boxes, which no point of the edge is nearer than:
    // once a box lies farther than the best edge, no later edge can beat or tie it.
    const plan_point at(point.get_x(), point.get_y());
    std::int32_t best = -1;
    double best_distance = 0.0;
    for (auto it = edges->edges.qbegin(bgi::nearest(at, unsigned(n))); it != edges->edges.qend();
         ++it)
    {
        if (best >= 0 && box_distance(it->first, point.get_x(), point.get_y()) >
                             best_distance + 1e-12 * (1.0 + best_distance))
            break;
        const std::int32_t k = std::int32_t(it->second);
        const double d = edge_distance(k, point);
        if (best < 0 || d < best_distance || (d == best_distance && k < best))
        {
            best = k;
            best_distance = d;
        }
    }
    return best;
}
