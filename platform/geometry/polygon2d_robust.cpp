// The overlay that does not fail on valid operands.
//
// Boost.Geometry's overlay works on an integer grid and can fail on valid but nearly
// degenerate operands (edges nearly on each other, vertices within 1e-9 of the other's edges,
// needles, slivers): it answers an invalid region, or loses pieces, or nothing at all. Every
// result is therefore checked (valid once written back in world coordinates, an area the
// operands allow, not empty where the operands share area). A result that fails is computed
// again from the operands snapped to the lattice, and at last exactly. The checks cost little
// beside the overlay, and the retries run only when a check fails.

#include "platform/geometry/polygon2d_detail.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

namespace Geometry::detail
{
namespace
{

double perimeter(const MultiPolygon& region)
{
    return bg::perimeter(region);
}

// The coordinate on the lattice nearest to it; coordinates too large to carry six decimals
// are on the lattice already.
double snap_coordinate(double v)
{
    if (!(std::fabs(v) < 1e9))
        return v;
    return std::round(v / Lattice) * Lattice;
}

Point snap(const Frame& frame, const Point& p)
{
    const Point w = frame.world(p);
    return frame.local(snap_coordinate(w.x()), snap_coordinate(w.y()));
}

// Repeated points, spikes (an outline that runs out and back along itself) and pieces or holes
// narrower than the lattice removed.
void tidy(MultiPolygon& region, double min_width)
{
    bg::unique(region);
    bg::remove_spikes(region);
    bg::unique(region);
    for (Polygon& polygon : region)
    {
        auto& holes = polygon.inners();
        holes.erase(std::remove_if(holes.begin(), holes.end(),
                                   [](const Ring& ring) { return ring.size() < 4; }),
                    holes.end());
    }
    region.erase(std::remove_if(region.begin(), region.end(),
                                [](const Polygon& polygon) { return polygon.outer().size() < 4; }),
                 region.end());
    bg::correct(region);
    drop_thin(region, min_width);
}

// Drops the tips of needles: vertices where the outline turns back so sharply that the far
// side comes within `min_width` of the near side's line. Such a spike (an operand poking out of
// the other by less than the lattice's width) is not part of any result.
bool remove_needles(Ring& ring, double min_width)
{
    if (ring.size() < 5)
        return false;
    auto tip = [min_width](const Point& p, const Point& v, const Point& n)
    {
        const double ux = v.x() - p.x();
        const double uy = v.y() - p.y();
        const double wx = n.x() - v.x();
        const double wy = n.y() - v.y();
        if (ux * wx + uy * wy >= 0.0)
            return false;
        const double length = std::hypot(ux, uy);
        const double across = std::fabs(ux * (n.y() - p.y()) - uy * (n.x() - p.x()));
        return length > 0.0 && across < min_width * length;
    };
    // One walk with the kept points as a stack (removing a tip may make its neighbour one),
    // then the seam between the last point and the first.
    std::vector<Point> kept;
    kept.reserve(ring.size());
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
    {
        kept.push_back(ring[i]);
        while (kept.size() >= 3 &&
               tip(kept[kept.size() - 3], kept[kept.size() - 2], kept[kept.size() - 1]))
            kept.erase(kept.end() - 2);
    }
    bool changed = true;
    while (changed && kept.size() > 3)
    {
        changed = false;
        const std::size_t n = kept.size();
        if (tip(kept[n - 2], kept[n - 1], kept[0]))
        {
            kept.pop_back();
            changed = true;
        }
        else if (tip(kept[n - 1], kept[0], kept[1]))
        {
            kept.erase(kept.begin());
            changed = true;
        }
    }
    if (kept.size() + 1 == ring.size())
        return false;
    ring.assign(kept.begin(), kept.end());
    ring.push_back(kept.front());
    return true;
}

// Whether a needle was removed.
bool remove_needles(MultiPolygon& region, double min_width)
{
    bool removed = false;
    for (Polygon& polygon : region)
    {
        removed = remove_needles(polygon.outer(), min_width) || removed;
        for (Ring& ring : polygon.inners())
            removed = remove_needles(ring, min_width) || removed;
    }
    return removed;
}

// Whether the region stays valid written back in world coordinates, as the caller will see it.
// `known_valid`: the region itself has been found valid, so only a vertex that moves on the
// way to world coordinates and back calls for the check again.
bool valid_in_world(const MultiPolygon& region, const Frame& frame, bool known_valid = false)
{
    auto written = [&frame](const Point& p)
    {
        const Point w = frame.world(p);
        return frame.local(w.x(), w.y());
    };
    bool moved = false;
    bg::for_each_point(region,
                       [&](const Point& p)
                       {
                           const Point back = written(p);
                           moved = moved || back.x() != p.x() || back.y() != p.y();
                       });
    if (!moved)
    {
        for (const Polygon& polygon : region)
        {
            if (bg::area(polygon.outer()) <= 0.0)
                return false;
        }
        return known_valid || region_valid(region);
    }
    MultiPolygon copy = region;
    map_points(copy, written);
    for (const Polygon& polygon : copy)
    {
        if (bg::area(polygon.outer()) <= 0.0)
            return false;
    }
    return region_valid(copy);
}

// Whether the result of the operation can be right: its area within what the operands' areas
// allow (up to what the lattice may take), and an empty result only where the operands share
// no area.
bool plausible(Overlay operation, const MultiPolygon& a, const MultiPolygon& b,
               const MultiPolygon& out, double min_width)
{
    const double area_a = bg::area(a);
    const double area_b = bg::area(b);
    const double area = bg::area(out);
    const double slack = 1e-9 * (area_a + area_b) + 2.0 * min_width * (perimeter(a) + perimeter(b));
    switch (operation)
    {
    case Overlay::unite:
        return area >= std::max(area_a, area_b) - slack && area <= area_a + area_b + slack;
    case Overlay::intersect:
        if (area > std::min(area_a, area_b) + slack)
            return false;
        return !out.empty() || bg::disjoint(a, b) || bg::touches(a, b);
    case Overlay::subtract:
        if (area > area_a + slack || area < area_a - area_b - slack)
            return false;
        return !out.empty() || a.empty() || bg::covered_by(a, b);
    }
    return false;
}

// One computation of the result, turned into an answer: false when it threw or failed (an
// out-of-memory failure goes on to the caller).
template <typename F> bool attempt(F&& compute)
{
    try
    {
        return compute();
    }
    catch (const std::bad_alloc&)
    {
        throw;
    }
    catch (...)
    {
        return false;
    }
}

} // namespace

GeomErr robust_overlay(Overlay operation, const MultiPolygon& a, const MultiPolygon& b,
                       const Frame& frame, MultiPolygon& out)
{
    const double min_width = LatticeWidth * frame.scale;
    // Operands whose boxes lie apart need no overlay; Boost would put both on one grid, which
    // can lose the detail of either when they lie far apart.
    if (!a.empty() && !b.empty() &&
        bg::disjoint(bg::return_envelope<bg::model::box<Point>>(a),
                     bg::return_envelope<bg::model::box<Point>>(b)))
    {
        out.clear();
        if (operation == Overlay::unite)
        {
            out = a;
            out.insert(out.end(), b.begin(), b.end());
        }
        else if (operation == Overlay::subtract)
            out = a;
        return NoError;
    }
    // The overlay answers only valid regions; dropping pieces or holes keeps them valid.
    auto accept = [&](MultiPolygon& result)
    {
        const bool needles = remove_needles(result, min_width);
        drop_thin(result, min_width);
        return valid_in_world(result, frame, !needles) &&
               plausible(operation, a, b, result, min_width);
    };

    // The plain overlay, with its vertices refined onto the operands'.
    if (attempt([&] { return overlay(operation, a, b, out) == NoError && accept(out); }))
        return NoError;

    // The operands on the lattice, repaired.
    if (attempt(
            [&]
            {
                MultiPolygon snapped_a = a;
                MultiPolygon snapped_b = b;
                for (MultiPolygon* region : {&snapped_a, &snapped_b})
                {
                    map_points(*region, [&frame](const Point& p) { return snap(frame, p); });
                    tidy(*region, min_width);
                    if (!region_valid(*region))
                        return false;
                }
                return overlay(operation, snapped_a, snapped_b, out) == NoError && accept(out);
            }))
        return NoError;

    // Exactly, rounded back to doubles; where rounding leaves an invalid region, the computed
    // vertices go onto the lattice and what falls together is repaired.
    if (attempt(
            [&]
            {
                if (exact_overlay(operation, a, b, out) != NoError)
                    return false;
                remove_needles(out, min_width);
                drop_thin(out, min_width);
                if (valid_in_world(out, frame))
                    return true;
                map_points(out, [&frame](const Point& p) { return snap(frame, p); });
                tidy(out, min_width);
                return valid_in_world(out, frame);
            }))
        return NoError;
    out.clear();
    return ErrOperationFailed;
}

} // namespace Geometry::detail
