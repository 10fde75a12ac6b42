// The quick validity test: most polygons the library sees are plainly valid, and Boost's own
// test costs nearly as much as an overlay.
//
// Boost.Geometry judges a polygon on the integer grid it maps the polygon onto (10^7 steps
// across the outline's box): its rings must not meet themselves or each other there. The quick
// test maps the vertices exactly as Boost does and looks, with exact integer arithmetic, for any
// two edges of the grid rings that meet (neighbours on a ring excepted). When none meet and every
// other rule Boost applies (no spikes, orientation, holes inside the outline and outside each
// other) holds by a margin no rounding can cross, Boost would accept the polygon: the answer is
// certain. Everything else (rings that touch, vertices on edges, spikes, verdicts within
// rounding) is left to Boost's own test and the exact one, so their verdicts stay the
// library's rule.
//
// Edges are compared in sections: runs of up to 32 edges of one ring that go the same way in x
// and in y. Two edges of one section that are not neighbours cannot meet (the run is strictly
// monotone in x or in y), so only sections whose boxes overlap are compared, sorted by their
// left side.

#include "platform/geometry/polygon2d_detail.h"
#include "platform/geometry/polygon2d_verdicts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace Geometry::detail
{
namespace
{

using Int = std::int64_t;

// Boost's grid coordinates lie within half its range of 0 for every polygon the quick test
// maps (holes beyond the outline's box are left to Boost), so 32 bits hold them.
struct Grid_point
{
    std::int32_t x;
    std::int32_t y;
    bool operator==(const Grid_point& o) const { return x == o.x && y == o.y; }
};

// Boost's mapping onto its grid (get_rescale_policy, robust_policy and rounding_cast of Boost
// 1.74), computed the same way so that every vertex lands where Boost puts it.
struct Boost_grid
{
    double min_x = 0.0;
    double min_y = 0.0;
    double factor = 1.0;

    static constexpr double range = 10000000.0;
    static constexpr double int_min = -range / 2;

    // False where Boost would not scale (an extent of zero or beyond the range).
    bool set(double x0, double y0, double x1, double y1)
    {
        const double diff = std::max(x1 - x0, y1 - y0);
        // A factor beyond 10^15 (an extent under 10^-8) is left to Boost's own test: the
        // factor would not fit the integer Boost rounds it through.
        if (!std::isfinite(diff) || !(diff > 1e-300) || diff >= range || !(range / diff <= 1e15))
            return false;
        factor = static_cast<double>(static_cast<long long>(0.5 + range / diff));
        min_x = x0;
        min_y = y0;
        return factor >= 1.0;
    }

    // Half away from zero, as Boost rounds (r - 0.5 below zero, r + 0.5 else, truncated).
    static std::int32_t round(double r)
    {
        return static_cast<std::int32_t>(r + std::copysign(0.5, r));
    }
    Grid_point map(const Point& p) const
    {
        const double rx = int_min + (p.x() - min_x) * factor;
        const double ry = int_min + (p.y() - min_y) * factor;
        return Grid_point{round(rx), round(ry)};
    }
};

Int cross(const Grid_point& a, const Grid_point& b, const Grid_point& c)
{
    return (Int{b.x} - a.x) * (Int{c.y} - a.y) - (Int{b.y} - a.y) * (Int{c.x} - a.x);
}

template <typename T> int sign(T v)
{
    return (v > 0) - (v < 0);
}

// Whether the closed segments pq and rs have a point in common (exact).
bool segments_meet(const Grid_point& p, const Grid_point& q, const Grid_point& r,
                   const Grid_point& s)
{
    if (std::max(p.x, q.x) < std::min(r.x, s.x) || std::max(r.x, s.x) < std::min(p.x, q.x) ||
        std::max(p.y, q.y) < std::min(r.y, s.y) || std::max(r.y, s.y) < std::min(p.y, q.y))
        return false;
    const int d1 = sign(cross(p, q, r));
    const int d2 = sign(cross(p, q, s));
    const int d3 = sign(cross(r, s, p));
    const int d4 = sign(cross(r, s, q));
    if (d1 == 0 && d2 == 0)
        return true; // collinear with overlapping boxes
    return d1 * d2 <= 0 && d3 * d4 <= 0;
}

// Boost's equality of points: both coordinates within the epsilon relative to their size.
bool boost_equal(double a, double b)
{
    if (a == b)
        return true;
    const double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= std::numeric_limits<double>::epsilon() * scale;
}
bool boost_equal(const Point& p, const Point& q)
{
    return boost_equal(p.x(), q.x()) && boost_equal(p.y(), q.y());
}

// Whether Boost certainly finds no spike at the vertex between its neighbours (that differ from
// it by Boost's equality): the outline either runs on through it or turns by more than
// Boost's tolerance. `size` bounds the coordinates' magnitude.
inline bool no_spike_at(const Point& prev, const Point& cur, const Point& next, double size)
{
    constexpr double eps = std::numeric_limits<double>::epsilon();
    const double ux = cur.x() - prev.x();
    const double uy = cur.y() - prev.y();
    const double vx = next.x() - cur.x();
    const double vy = next.y() - cur.y();
    // Running on: Boost's direction code is 1 whatever its side test says. Boost measures
    // that against a line through the vertex, on the coordinates as they are, so the margin
    // grows with their size.
    const double dot = ux * vx + uy * vy;
    if (dot > 1e-13 * (std::fabs(vx) + std::fabs(vy)) * size)
        return true;
    // Else it must turn by more than the tolerance of Boost's side test (epsilon times the
    // largest coordinate difference, at least 1), with room for the rounding of both.
    const double reach =
        std::max({std::fabs(ux), std::fabs(uy), std::fabs(vx), std::fabs(vy),
                  std::fabs(next.x() - prev.x()), std::fabs(next.y() - prev.y()), 1.0});
    const double det = ux * (next.y() - prev.y()) - uy * (next.x() - prev.x());
    return std::fabs(det) > 2.0 * eps * reach + 16.0 * eps * reach * reach;
}

// Whether Boost certainly finds no spike on the ring where some neighbours may be one point to
// Boost (both coordinates within epsilon times their size): the test on the vertices as Boost
// passes over them. `size` bounds the magnitude of the coordinates (at least 1).
bool no_spikes_among_distinct(const Ring& ring, double size)
{
    const std::size_t n = ring.size() - 1;
    std::vector<const Point*> distinct;
    distinct.reserve(ring.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        if (distinct.empty() || !boost_equal(*distinct.back(), ring[i]))
            distinct.push_back(&ring[i]);
    }
    while (distinct.size() > 1 && boost_equal(*distinct.back(), *distinct.front()))
        distinct.pop_back();
    const std::size_t m = distinct.size();
    if (m < 3)
        return false;
    for (std::size_t i = 0; i < m; ++i)
    {
        if (!no_spike_at(*distinct[(i + m - 1) % m], *distinct[i], *distinct[(i + 1) % m], size))
            return false;
    }
    return true;
}

// Whether the point lies inside the ring (+1) or outside (-1) by a crossing count whose every
// decision is beyond rounding; 0 when some is not.
int certain_inside(const Point& q, const Ring& ring)
{
    int winding = 0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
    {
        const Point& a = ring[i];
        const Point& b = ring[i + 1];
        if (a.y() <= q.y())
        {
            if (b.y() > q.y())
            {
                const int side = certain_side(a, b, q);
                if (side == 0)
                    return 0;
                if (side > 0)
                    ++winding;
            }
        }
        else if (b.y() <= q.y())
        {
            const int side = certain_side(a, b, q);
            if (side == 0)
                return 0;
            if (side < 0)
                --winding;
        }
        else
            continue;
    }
    return winding != 0 ? 1 : -1;
}

struct Box
{
    std::int32_t x0, y0, x1, y1;
    bool overlaps(const Box& o) const
    {
        return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
    }
};

// A run of edges of one grid ring: edges first ... first + count - 1 (edge i runs from point i
// to point i + 1, the last one back to point 0).
struct Section
{
    std::uint32_t ring;
    std::uint32_t first;
    std::uint32_t count;
    Box box;
};

constexpr std::uint32_t section_length = 32;

struct Grid_rings
{
    std::vector<std::vector<Grid_point>> rings;
    std::vector<Section> sections;

    const Grid_point& from(std::uint32_t ring, std::uint32_t edge) const
    {
        return rings[ring][edge];
    }
    const Grid_point& to(std::uint32_t ring, std::uint32_t edge) const
    {
        const auto& r = rings[ring];
        return r[edge + 1 == r.size() ? 0 : edge + 1];
    }
    bool neighbours(std::uint32_t ring, std::uint32_t e, std::uint32_t f) const
    {
        const std::uint32_t n = static_cast<std::uint32_t>(rings[ring].size());
        return e == f || e + 1 == f || f + 1 == e || (e == 0 && f + 1 == n) ||
               (f == 0 && e + 1 == n);
    }

    void add_sections(std::uint32_t ring)
    {
        const auto& r = rings[ring];
        const std::uint32_t n = static_cast<std::uint32_t>(r.size());
        std::uint32_t first = 0;
        while (first < n)
        {
            const int sx = sign(to(ring, first).x - from(ring, first).x);
            const int sy = sign(to(ring, first).y - from(ring, first).y);
            Box box{std::min(from(ring, first).x, to(ring, first).x),
                    std::min(from(ring, first).y, to(ring, first).y),
                    std::max(from(ring, first).x, to(ring, first).x),
                    std::max(from(ring, first).y, to(ring, first).y)};
            std::uint32_t count = 1;
            while (first + count < n && count < section_length)
            {
                const Grid_point& p = from(ring, first + count);
                const Grid_point& q = to(ring, first + count);
                if (sign(q.x - p.x) != sx || sign(q.y - p.y) != sy)
                    break;
                box.x0 = std::min(box.x0, q.x);
                box.y0 = std::min(box.y0, q.y);
                box.x1 = std::max(box.x1, q.x);
                box.y1 = std::max(box.y1, q.y);
                ++count;
            }
            sections.push_back(Section{ring, first, count, box});
            first += count;
        }
    }

    // Whether two edges of different sections meet where they may not.
    bool sections_meet(const Section& a, const Section& b) const
    {
        const Box common{std::max(a.box.x0, b.box.x0), std::max(a.box.y0, b.box.y0),
                         std::min(a.box.x1, b.box.x1), std::min(a.box.y1, b.box.y1)};
        // The section runs strictly one way in x (or, when upright, in y): the edges that can
        // reach the common box follow one another, from the first whose far end reaches it.
        auto near = [&](const Section& s, std::uint32_t* out)
        {
            const Grid_point& p0 = from(s.ring, s.first);
            const Grid_point& p1 = to(s.ring, s.first + s.count - 1);
            const bool by_x = p0.x != p1.x;
            const std::int32_t lo = by_x ? common.x0 : common.y0;
            const bool rising = by_x ? p0.x < p1.x : p0.y < p1.y;
            auto along = [by_x](const Grid_point& p) { return by_x ? p.x : p.y; };
            std::uint32_t begin = s.first;
            std::uint32_t end = s.first + s.count;
            // The first edge whose far end reaches the common box on the way the section runs.
            while (end - begin > 1)
            {
                const std::uint32_t mid = begin + (end - begin) / 2;
                const std::int32_t start = along(from(s.ring, mid));
                const bool before = rising ? start < lo : start > (by_x ? common.x1 : common.y1);
                if (before)
                    begin = mid;
                else
                    end = mid;
            }
            std::uint32_t k = 0;
            for (std::uint32_t e = begin; e < s.first + s.count; ++e)
            {
                const Grid_point& p = from(s.ring, e);
                const Grid_point& q = to(s.ring, e);
                const Box box{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x),
                              std::max(p.y, q.y)};
                if (box.overlaps(common))
                    out[k++] = e;
                else if (k > 0)
                    break;
            }
            return k;
        };
        std::uint32_t in_a[section_length];
        std::uint32_t in_b[section_length];
        const std::uint32_t na = near(a, in_a);
        const std::uint32_t nb = near(b, in_b);
        for (std::uint32_t i = 0; i < na; ++i)
        {
            for (std::uint32_t j = 0; j < nb; ++j)
            {
                const std::uint32_t e = in_a[i];
                const std::uint32_t f = in_b[j];
                if (a.ring == b.ring && neighbours(a.ring, e, f))
                    continue;
                if (segments_meet(from(a.ring, e), to(a.ring, e), from(b.ring, f), to(b.ring, f)))
                    return true;
            }
        }
        return false;
    }

    // Whether any two edges that are not neighbours on their ring meet.
    bool any_meeting()
    {
        std::sort(sections.begin(), sections.end(),
                  [](const Section& l, const Section& r) { return l.box.x0 < r.box.x0; });
        for (std::size_t i = 0; i < sections.size(); ++i)
        {
            const Section& a = sections[i];
            for (std::size_t j = i + 1; j < sections.size() && sections[j].box.x0 <= a.box.x1; ++j)
            {
                const Section& b = sections[j];
                if (b.box.y0 > a.box.y1 || a.box.y0 > b.box.y1)
                    continue;
                if (sections_meet(a, b))
                    return true;
            }
        }
        return false;
    }
};

// The box of a ring's coordinates.
struct Extent
{
    double x0, y0, x1, y1;
};

// The first walk over a ring: whether it is closed, of at least three points and finite, and
// the sign of its area when that is beyond the rounding of any way of summing it (Boost sums on
// the coordinates as they are). `size` receives the largest magnitude of its coordinates (at
// least 1) and `extent` their box. False when any of it fails or the sign is not certain.
bool first_walk(const Ring& ring, double& size, Extent& extent, int& area_sign)
{
    const std::size_t n = ring.size();
    if (n < 4 || !(ring.front().x() == ring.back().x() && ring.front().y() == ring.back().y()))
        return false;
    const double x0 = ring[0].x();
    const double y0 = ring[0].y();
    double largest = 1.0;
    Extent e{x0, y0, x0, y0};
    double twice = 0.0;
    double magnitude = 0.0;
    for (std::size_t i = 0; i + 1 < n; ++i)
    {
        const Point& a = ring[i];
        const Point& b = ring[i + 1];
        const double m = std::max(std::fabs(a.x()), std::fabs(a.y()));
        if (!(m <= std::numeric_limits<double>::max()))
            return false;
        largest = std::max(largest, m);
        e.x0 = std::min(e.x0, a.x());
        e.y0 = std::min(e.y0, a.y());
        e.x1 = std::max(e.x1, a.x());
        e.y1 = std::max(e.y1, a.y());
        twice += (a.x() - x0) * (b.y() - y0) - (b.x() - x0) * (a.y() - y0);
        magnitude += (std::fabs(a.x()) + std::fabs(b.x())) * (std::fabs(a.y()) + std::fabs(b.y()));
    }
    const double bound =
        8.0 * static_cast<double>(n + 8) * std::numeric_limits<double>::epsilon() * magnitude;
    if (twice > bound)
        area_sign = 1;
    else if (twice < -bound)
        area_sign = -1;
    else
        return false;
    size = largest;
    extent = e;
    return true;
}

// The second walk: the ring on Boost's grid without repeated grid points (Boost passes over
// them), and whether Boost certainly finds no spike on it. False when a spike may be there or
// fewer than three grid points are left.
bool second_walk(const Ring& ring, double size, const Boost_grid& grid,
                 std::vector<Grid_point>& out)
{
    const std::size_t n = ring.size() - 1;
    out.clear();
    out.reserve(n);
    // Whether Boost certainly finds no spike: neighbours that Boost may take for one point are
    // rare, so the test runs on the vertices as they stand while every edge is plain; where
    // one is not, the test on the distinct vertices decides after the walk.
    const double apart = 2.0 * std::numeric_limits<double>::epsilon() * size;
    auto plain_edge = [&](std::size_t i)
    {
        return std::fabs(ring[i + 1].x() - ring[i].x()) > apart ||
               std::fabs(ring[i + 1].y() - ring[i].y()) > apart;
    };
    bool plain = plain_edge(n - 1);
    for (std::size_t i = 0; i < n; ++i)
    {
        if (plain)
        {
            plain = plain_edge(i);
            if (plain && !no_spike_at(ring[i == 0 ? n - 1 : i - 1], ring[i], ring[i + 1], size))
                return false;
        }
        const Grid_point p = grid.map(ring[i]);
        if (out.empty() || !(out.back() == p))
            out.push_back(p);
    }
    while (out.size() > 1 && out.back() == out.front())
        out.pop_back();
    return out.size() >= 3 && (plain || no_spikes_among_distinct(ring, size));
}

} // namespace

// The side of ab that c lies on, computed in doubles: +1 left, -1 right, 0 when rounding (or
// Boost's tolerance) could decide it either way.
int certain_side(const Point& a, const Point& b, const Point& c)
{
    const double left = (b.x() - a.x()) * (c.y() - a.y());
    const double right = (b.y() - a.y()) * (c.x() - a.x());
    const double det = left - right;
    // Boost takes a side within epsilon times the largest coordinate difference (at least 1)
    // for none.
    const double reach =
        std::max({1.0, std::fabs(b.x() - a.x()), std::fabs(b.y() - a.y()), std::fabs(c.x() - a.x()),
                  std::fabs(c.y() - a.y()), std::fabs(c.x() - b.x()), std::fabs(c.y() - b.y())});
    const double bound = 1e-15 * (std::fabs(left) + std::fabs(right)) + 1e-15 * reach;
    if (det > bound)
        return 1;
    if (det < -bound)
        return -1;
    return 0;
}

bool surely_valid(const Polygon& polygon)
{
    // Two walks over each ring: box, area sign and closure first, then (with Boost's grid
    // known) the grid ring and the spike test together.
    const Ring& outer = polygon.outer();
    double size = 1.0;
    Extent box{};
    int area_sign = 0;
    if (!first_walk(outer, size, box, area_sign) || area_sign < 0)
        return false;
    Boost_grid grid;
    if (!grid.set(box.x0, box.y0, box.x1, box.y1))
        return false;
    // The grid rings and sections of the last test on this thread are kept for the next: a
    // large polygon's fresh buffers cost more page faults than the walks that fill them.
    // Beyond a few million points they go back after the test.
    thread_local Grid_rings scratch;
    Grid_rings& rings = scratch;
    struct Release
    {
        Grid_rings& rings;
        ~Release()
        {
            std::size_t points = 0;
            for (const auto& ring : rings.rings)
                points += ring.capacity();
            if (points > (std::size_t{1} << 22))
                rings = Grid_rings{};
        }
    } release{rings};
    rings.sections.clear();
    rings.rings.resize(1 + polygon.inners().size());
    if (!second_walk(outer, size, grid, rings.rings[0]))
        return false;
    for (std::size_t h = 0; h < polygon.inners().size(); ++h)
    {
        const Ring& hole = polygon.inners()[h];
        double hole_size = 1.0;
        Extent hole_box{};
        if (!first_walk(hole, hole_size, hole_box, area_sign) || area_sign > 0 ||
            hole_box.x0 < box.x0 || hole_box.y0 < box.y0 || hole_box.x1 > box.x1 ||
            hole_box.y1 > box.y1 || !second_walk(hole, hole_size, grid, rings.rings[h + 1]))
            return false;
    }

    // No two edges meet on the grid.
    for (std::uint32_t r = 0; r < rings.rings.size(); ++r)
        rings.add_sections(r);
    if (rings.any_meeting())
        return false;

    // The rings keep apart, so each hole lies wholly inside or outside the outline and the other
    // holes: one vertex tells.
    const auto& holes = polygon.inners();
    if (holes.empty())
        return true;
    // Point tests cost a walk over a ring each; beyond this many steps Boost's own test is
    // left to decide.
    constexpr double step_budget = 5e7;
    if (static_cast<double>(holes.size()) * static_cast<double>(outer.size()) > step_budget)
        return false;
    for (const Ring& hole : holes)
    {
        if (certain_inside(hole.front(), outer) != 1)
            return false;
    }
    if (holes.size() > 1)
    {
        struct Hole_box
        {
            double x0, y0, x1, y1;
            std::size_t index;
        };
        std::vector<Hole_box> boxes;
        boxes.reserve(holes.size());
        for (std::size_t h = 0; h < holes.size(); ++h)
        {
            const auto box = bg::return_envelope<bg::model::box<Point>>(holes[h]);
            boxes.push_back(Hole_box{box.min_corner().x(), box.min_corner().y(),
                                     box.max_corner().x(), box.max_corner().y(), h});
        }
        std::sort(boxes.begin(), boxes.end(),
                  [](const Hole_box& l, const Hole_box& r) { return l.x0 < r.x0; });
        double steps = 0.0;
        for (std::size_t i = 0; i < boxes.size(); ++i)
        {
            for (std::size_t j = i + 1; j < boxes.size() && boxes[j].x0 <= boxes[i].x1; ++j)
            {
                if (boxes[j].y0 > boxes[i].y1 || boxes[i].y0 > boxes[j].y1)
                    continue;
                const Ring& a = holes[boxes[i].index];
                const Ring& b = holes[boxes[j].index];
                steps += static_cast<double>(a.size() + b.size());
                if (steps > step_budget)
                    return false;
                if (certain_inside(a.front(), b) != -1 || certain_inside(b.front(), a) != -1)
                    return false;
            }
        }
    }
    return true;
}

Validity_verdicts validity_verdicts(const std::vector<std::vector<Coord2D>>& rings)
{
    Polygon polygon;
    for (std::size_t r = 0; r < rings.size(); ++r)
    {
        Ring ring;
        for (const Coord2D& p : rings[r])
            ring.push_back(Point(p.x, p.y));
        if (!ring.empty())
            ring.push_back(ring.front());
        if (r == 0)
            polygon.outer() = std::move(ring);
        else
            polygon.inners().push_back(std::move(ring));
    }
    Validity_verdicts verdicts{};
    verdicts.quick = surely_valid(polygon);
    verdicts.boost = boost_valid(polygon);
    verdicts.exact = exact_valid(MultiPolygon{polygon});
    return verdicts;
}

} // namespace Geometry::detail
