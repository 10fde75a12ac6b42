// A quick test that a ring is simple with room to spare, in near-linear time.
//
// Boost.Geometry's validity test is a large share of every overlay (both operands and each
// result piece are checked). Most rings met in practice are plainly simple: no vertex and no edge
// comes anywhere near another. For those the answer is certain without Boost: edges are put into
// a grid of cells, and only edges sharing a cell are compared. Where anything comes within the
// margin (many steps of Boost's integer grid, so Boost cannot see a different ring there) or the
// grid does not thin the work out, the test answers "not known" and Boost decides as before.

#include "platform/geometry/polygon2d_detail.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Geometry::detail
{
namespace
{

// Relative to the ring's extent: Boost puts coordinates on a grid of about 10^7 steps across the
// extent, so features this far apart stay apart there.
constexpr double margin_share = 2e-6;

double point_segment_distance(const Point& p, const Point& a, const Point& b)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
}

double cross(const Point& a, const Point& b, const Point& c)
{
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

// Whether segments ab and cd stay further apart than `margin` (a crossing is distance zero).
bool apart(const Point& a, const Point& b, const Point& c, const Point& d, double margin)
{
    const double d1 = cross(a, b, c);
    const double d2 = cross(a, b, d);
    const double d3 = cross(c, d, a);
    const double d4 = cross(c, d, b);
    if (((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) &&
        ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0)))
        return false;
    return point_segment_distance(a, c, d) > margin && point_segment_distance(b, c, d) > margin &&
           point_segment_distance(c, a, b) > margin && point_segment_distance(d, a, b) > margin;
}

} // namespace

bool clearly_simple(const Ring& ring)
{
    const std::size_t n = ring.size() < 4 ? 0 : ring.size() - 1; // edges
    if (n < 3 || ring.front().x() != ring.back().x() || ring.front().y() != ring.back().y())
        return false;
    double x0 = ring[0].x(), y0 = ring[0].y(), x1 = x0, y1 = y0;
    for (const Point& p : ring)
    {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
        x0 = std::min(x0, p.x());
        y0 = std::min(y0, p.y());
        x1 = std::max(x1, p.x());
        y1 = std::max(y1, p.y());
    }
    const double extent = std::max(x1 - x0, y1 - y0);
    const double margin = margin_share * extent;
    if (!(margin > 0.0) || !(bg::area(ring) > 0.0))
        return false;
    // Neighbouring edges meet only at their shared vertex: neither far end comes near the other
    // edge (no repeated vertex, no spike).
    for (std::size_t i = 0; i < n; ++i)
    {
        const Point& u = ring[i == 0 ? n - 1 : i - 1];
        const Point& v = ring[i];
        const Point& w = ring[i + 1];
        if (!(point_segment_distance(w, u, v) > margin) ||
            !(point_segment_distance(u, v, w) > margin))
            return false;
    }
    if (n == 3)
        return true;

    // The grid: cells about twice the mean edge length, so an outline puts a few edges into each
    // cell it passes; each edge goes into every cell its box (grown by the margin) covers.
    const double cell = std::max(2.0 * double(bg::perimeter(ring)) / double(n), 4.0 * margin);
    const auto columns = std::uint64_t((x1 - x0) / cell) + 1;
    const auto rows = std::uint64_t((y1 - y0) / cell) + 1;
    auto column_of = [&](double x)
    { return std::min(columns - 1, std::uint64_t(std::max(0.0, (x - x0) / cell))); };
    auto row_of = [&](double y)
    { return std::min(rows - 1, std::uint64_t(std::max(0.0, (y - y0) / cell))); };
    std::vector<std::pair<std::uint64_t, std::uint32_t>> entries; // (cell, edge)
    entries.reserve(4 * n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const Point& a = ring[i];
        const Point& b = ring[i + 1];
        const std::uint64_t c0 = column_of(std::min(a.x(), b.x()) - margin);
        const std::uint64_t c1 = column_of(std::max(a.x(), b.x()) + margin);
        const std::uint64_t r0 = row_of(std::min(a.y(), b.y()) - margin);
        const std::uint64_t r1 = row_of(std::max(a.y(), b.y()) + margin);
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > 64 || entries.size() > 16 * n)
            return false; // edges too long for the grid to thin the work out
        for (std::uint64_t r = r0; r <= r1; ++r)
            for (std::uint64_t c = c0; c <= c1; ++c)
                entries.emplace_back(r * columns + c, std::uint32_t(i));
    }
    std::sort(entries.begin(), entries.end());
    std::size_t pairs = 0;
    for (std::size_t begin = 0; begin < entries.size();)
    {
        std::size_t end = begin + 1;
        while (end < entries.size() && entries[end].first == entries[begin].first)
            ++end;
        pairs += (end - begin) * (end - begin - 1) / 2;
        if (pairs > 64 * n)
            return false; // crowded cells: Boost decides
        for (std::size_t p = begin; p < end; ++p)
            for (std::size_t q = p + 1; q < end; ++q)
            {
                const std::size_t i = entries[p].second;
                const std::size_t j = entries[q].second;
                if (j == i + 1 || (i == 0 && j == n - 1))
                    continue; // neighbours, tested above
                if (!apart(ring[i], ring[i + 1], ring[j], ring[j + 1], margin))
                    return false;
            }
        begin = end;
    }
    return true;
}

} // namespace Geometry::detail
