// Cleaning outlines before they are judged: vertices closer than the lattice merged, needles
// and spikes narrower than the lattice removed.
//
// Real outlines (parcels, isochrones) carry vertices one ulp apart and needles 1e-13 wide.
// Those are simple polygons, but Boost.Geometry's validity test, on its integer grid, takes
// them for spikes or self-touching rings. Below the lattice the library keeps no detail, so such
// features go before any verdict, for operands and results alike.

#include "platform/geometry/polygon2d_detail.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

namespace Geometry::detail
{
namespace
{

// Whether p and q stand for one point: both coordinates within `merge`.
bool close(const Point& p, const Point& q, double merge)
{
    return std::fabs(p.x() - q.x()) <= merge && std::fabs(p.y() - q.y()) <= merge;
}

// Whether v is the tip of a needle: the outline turns back at v and the far end comes within
// `min_width` of the line of the longer of the two edges (measured against the shorter one, a
// blunt tip of two vertices a hair apart would pass for a corner).
bool needle_tip(const Point& p, const Point& v, const Point& n, double min_width)
{
    const double ux = v.x() - p.x();
    const double uy = v.y() - p.y();
    const double wx = n.x() - v.x();
    const double wy = n.y() - v.y();
    if (ux * wx + uy * wy >= 0.0)
        return false;
    const double across = std::fabs(ux * wy - uy * wx);
    // Squared, as the scan meets this at every sharp turn; where a square could overflow or
    // underflow, the lengths themselves.
    const double longer = std::max(ux * ux + uy * uy, wx * wx + wy * wy);
    if (longer > 1e-250 && longer < 1e250 && min_width > 1e-120 && min_width < 1e120 &&
        across < 1e250)
        return across * across < min_width * min_width * longer;
    const double length = std::max(std::hypot(ux, uy), std::hypot(wx, wy));
    return !(length > 0.0) || across < min_width * length;
}

// One walk with the kept points as a stack (removing a point may make its neighbour one to
// remove), then the seam between the last point and the first. `points` is open (no closing
// repeat).
bool clean_points(std::vector<Point>& points, double merge, double min_width)
{
    const std::size_t before = points.size();
    std::vector<Point> kept;
    kept.reserve(points.size());
    auto settle = [&]
    {
        for (;;)
        {
            const std::size_t k = kept.size();
            if (k >= 2 && close(kept[k - 2], kept[k - 1], merge))
                kept.pop_back();
            else if (k >= 3 && needle_tip(kept[k - 3], kept[k - 2], kept[k - 1], min_width))
                kept.erase(kept.end() - 2);
            else
                return;
        }
    };
    for (const Point& p : points)
    {
        kept.push_back(p);
        settle();
    }
    for (bool changed = true; changed && kept.size() >= 3;)
    {
        changed = false;
        const std::size_t n = kept.size();
        if (close(kept[n - 1], kept[0], merge))
        {
            kept.pop_back();
            changed = true;
        }
        else if (needle_tip(kept[n - 2], kept[n - 1], kept[0], min_width))
        {
            kept.pop_back();
            changed = true;
        }
        else if (needle_tip(kept[n - 1], kept[0], kept[1], min_width))
        {
            kept.erase(kept.begin());
            changed = true;
        }
    }
    if (kept.size() < 3)
        kept.clear();
    points.swap(kept);
    return points.size() != before;
}

// Whether some vertex of the ring comes twice (the closing repeat aside).
bool has_repeats(const Ring& ring)
{
    if (ring.size() < 5)
        return false;
    std::vector<std::pair<double, double>> points;
    points.reserve(ring.size() - 1);
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        points.emplace_back(ring[i].x(), ring[i].y());
    std::sort(points.begin(), points.end());
    return std::adjacent_find(points.begin(), points.end()) != points.end();
}

} // namespace

void split_loops(const Ring& ring, std::vector<Ring>& loops)
{
    std::vector<Point> stack;
    std::map<std::pair<double, double>, std::size_t> at;
    auto take_loop = [&](std::size_t from)
    {
        Ring loop(stack.begin() + static_cast<std::ptrdiff_t>(from), stack.end());
        for (std::size_t i = from + 1; i < stack.size(); ++i)
            at.erase({stack[i].x(), stack[i].y()});
        stack.resize(from + 1);
        if (loop.size() >= 3)
        {
            loop.push_back(loop.front());
            loops.push_back(std::move(loop));
        }
    };
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
    {
        const Point& p = ring[i];
        const auto found = at.find({p.x(), p.y()});
        if (found != at.end())
        {
            take_loop(found->second);
            continue;
        }
        at.emplace(std::make_pair(p.x(), p.y()), stack.size());
        stack.push_back(p);
    }
    take_loop(0);
}

bool regroup_loops(std::vector<Ring>& loops, MultiPolygon& region)
{
    // Counter-clockwise loops are outlines, clockwise ones holes of the smallest outline
    // holding them.
    region.clear();
    std::vector<Ring> holes;
    std::vector<double> areas;
    for (Ring& loop : loops)
    {
        const double area = bg::area(loop);
        if (area > 0.0)
        {
            Polygon polygon;
            polygon.outer() = std::move(loop);
            region.push_back(std::move(polygon));
            areas.push_back(area);
        }
        else if (area < 0.0)
            holes.push_back(std::move(loop));
    }
    for (Ring& hole : holes)
    {
        Ring inside = hole;
        bg::reverse(inside);
        std::size_t best = region.size();
        for (std::size_t i = 0; i < region.size(); ++i)
        {
            if ((best == region.size() || areas[i] < areas[best]) &&
                bg::covered_by(inside, region[i].outer()))
                best = i;
        }
        if (best == region.size())
            return false;
        region[best].inners().push_back(std::move(hole));
    }
    return true;
}

bool split_at_repeats(MultiPolygon& region)
{
    bool repeats = false;
    for (const Polygon& polygon : region)
    {
        repeats = repeats || has_repeats(polygon.outer());
        for (const Ring& hole : polygon.inners())
            repeats = repeats || has_repeats(hole);
    }
    if (!repeats)
        return true;
    std::vector<Ring> loops;
    for (const Polygon& polygon : region)
    {
        split_loops(polygon.outer(), loops);
        for (const Ring& hole : polygon.inners())
            split_loops(hole, loops);
    }
    return regroup_loops(loops, region);
}

bool clean_ring(Ring& ring, double merge, double min_width)
{
    if (ring.size() < 2)
        return false;
    // Removals only follow from a first one: a ring with no vertex to merge or cut as it stands
    // is left alone without a copy.
    const std::size_t n = ring.size() - 1;
    bool clean = n >= 3;
    for (std::size_t i = 0; clean && i < n; ++i)
    {
        const Point& p = ring[i == 0 ? n - 1 : i - 1];
        const Point& v = ring[i];
        const Point& q = ring[i + 1];
        clean = !close(v, q, merge) && !needle_tip(p, v, q, min_width);
    }
    if (clean)
        return false;
    std::vector<Point> points(ring.begin(), ring.end() - 1);
    if (!clean_points(points, merge, min_width))
        return false;
    ring.assign(points.begin(), points.end());
    if (!points.empty())
        ring.push_back(points.front());
    return true;
}

bool clean_region(MultiPolygon& region, double merge, double min_width)
{
    bool changed = false;
    for (Polygon& polygon : region)
    {
        changed = clean_ring(polygon.outer(), merge, min_width) || changed;
        for (Ring& ring : polygon.inners())
            changed = clean_ring(ring, merge, min_width) || changed;
    }
    const std::size_t pieces = region.size();
    drop_thin(region, min_width);
    return changed || region.size() != pieces;
}

} // namespace Geometry::detail
