// The overlay that does not fail on valid operands.
//
// Boost.Geometry's overlay works on an integer grid and can fail on valid but nearly
// degenerate operands (edges nearly on each other, vertices within 1e-9 of the other's edges,
// needles, slivers): it answers an invalid region, or loses pieces, or nothing at all. Every
// result is therefore checked as the caller will read it back (each piece on its own, written
// in world coordinates and cleaned below the lattice, an area the operands allow, not empty
// where the operands share area). A result that fails is computed again from the operands
// snapped to the lattice, and at last exactly. The checks cost little beside the overlay, and
// the retries run only when a check fails.

#include "platform/geometry/polygon2d_detail.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <utility>

namespace Geometry::detail
{
namespace
{

// Relative to a region's extent, how close a vertex may come to an edge before Boost's integer
// grid (10^6 to 10^7 steps across the extent) may put it onto the edge.
constexpr double boost_grid_hair = 4e-7;

using Box = bg::model::box<Point>;

// The area, outline length and box of an operand, measured once for every check of a result.
struct Measure
{
    double area;
    // The rings' outline sums (Ring_sums), not their perimeter: the slack it gives need only
    // bound what the lattice may take along the outlines.
    double perimeter;
    Box box;
};

// One walk over the rings; the figures only bound what a result may be, so plain double sums
// serve.
Measure measure(const MultiPolygon& region)
{
    Measure m{0.0, 0.0, Box{}};
    bool first = true;
    auto add = [&](const Ring& ring)
    {
        if (ring.size() < 2)
            return;
        const Ring_sums sums = ring_sums(ring);
        m.area += sums.twice / 2;
        m.perimeter += sums.outline;
        const Box box(Point(sums.x0, sums.y0), Point(sums.x1, sums.y1));
        if (first)
            m.box = box;
        else
            bg::expand(m.box, box);
        first = false;
    };
    for (const Polygon& polygon : region)
    {
        add(polygon.outer());
        for (const Ring& hole : polygon.inners())
            add(hole);
    }
    if (first)
        bg::assign_inverse(m.box);
    return m;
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

// Whether the ring has three vertices that stay apart with six decimals, as the framework keeps
// coordinates (world units).
bool three_apart(const Ring& ring, const Frame& frame)
{
    auto rounded = [&frame](const Point& p)
    {
        const Point w = frame.world(p);
        return std::make_pair(std::round(w.x() / Lattice), std::round(w.y() / Lattice));
    };
    if (ring.size() < 4)
        return false;
    const auto first = rounded(ring[0]);
    std::size_t i = 1;
    for (; i + 1 < ring.size() && rounded(ring[i]) == first; ++i)
    {
    }
    if (i + 1 >= ring.size())
        return false;
    const auto second = rounded(ring[i]);
    for (++i; i + 1 < ring.size(); ++i)
    {
        const auto r = rounded(ring[i]);
        if (r != first && r != second)
            return true;
    }
    return false;
}

// Makes the result what the caller will read back and answers whether each piece is valid
// there: every vertex as it comes back from world coordinates, the result cleaned as an operand
// is (vertices closer than the lattice merged, needles removed, slivers dropped), no ring that
// collapses with six decimals, and each piece valid on its own (the caller hands pieces back one
// by one; by Boost's test, and with `exact_test` by the exact one where Boost refuses).
bool settle_pieces(MultiPolygon& region, const Frame& frame, double merge, double min_width,
                   bool exact_test)
{
    if (!frame.identity())
        map_points(region,
                   [&frame](const Point& p)
                   {
                       const Point w = frame.world(p);
                       return frame.local(w.x(), w.y());
                   });
    clean_region(region, merge, min_width);
    for (Polygon& polygon : region)
    {
        auto& holes = polygon.inners();
        holes.erase(std::remove_if(holes.begin(), holes.end(),
                                   [&frame](const Ring& ring)
                                   { return !three_apart(ring, frame); }),
                    holes.end());
    }
    region.erase(std::remove_if(region.begin(), region.end(),
                                [&frame](const Polygon& polygon)
                                { return !three_apart(polygon.outer(), frame); }),
                 region.end());
    // Both validity tests refuse an outline that does not run counter-clockwise; the exact one
    // is asked only about pieces that do.
    auto exactly_valid = [exact_test](const Polygon& polygon)
    {
        return exact_test && bg::area(polygon.outer()) > 0.0 &&
               exact_valid(MultiPolygon{polygon});
    };
    auto valid = [&exactly_valid](const Polygon& polygon)
    { return polygon_valid(polygon) || exactly_valid(polygon); };
    for (std::size_t i = 0; i < region.size(); ++i)
    {
        if (polygon_valid(region[i]))
            continue;
        // A piece whose holes cut its interior in parts (touching the outline at two points)
        // is handed on as its parts, each on its own.
        MultiPolygon parts;
        if (separate_at_touches(region[i], parts) &&
            std::all_of(parts.begin(), parts.end(), valid))
        {
            region.erase(region.begin() + static_cast<std::ptrdiff_t>(i));
            region.insert(region.begin() + static_cast<std::ptrdiff_t>(i),
                          std::make_move_iterator(parts.begin()),
                          std::make_move_iterator(parts.end()));
            i += parts.size() - 1;
            continue;
        }
        if (!exactly_valid(region[i]))
            return false;
    }
    return true;
}

bool outside(const Box& box, const Point& p, double margin)
{
    return p.x() < box.min_corner().x() - margin || p.x() > box.max_corner().x() + margin ||
           p.y() < box.min_corner().y() - margin || p.y() > box.max_corner().y() + margin;
}

// Where the point lies to the region: +1 inside, -1 outside, 0 when it lies within `margin` of
// the region's boundary (where the overlay may move it onto the boundary) or `budget`, the
// edges the point tests may still walk, is spent. Beyond the margin a plain crossing count is
// certain.
int certain_location(const Point& p, const MultiPolygon& region, const Box& box, double margin,
                     double& budget)
{
    if (outside(box, p, margin))
        return -1;
    bool inside = false;
    for (const Polygon& polygon : region)
    {
        auto walk = [&](const Ring& ring)
        {
            budget -= static_cast<double>(ring.size());
            if (budget < 0.0)
                return false;
            for (std::size_t i = 0; i + 1 < ring.size(); ++i)
            {
                const Point& u = ring[i];
                const Point& v = ring[i + 1];
                const bool near = std::min(u.x(), v.x()) - margin <= p.x() &&
                                  p.x() <= std::max(u.x(), v.x()) + margin &&
                                  std::min(u.y(), v.y()) - margin <= p.y() &&
                                  p.y() <= std::max(u.y(), v.y()) + margin;
                if (near &&
                    bg::comparable_distance(p, bg::model::segment<Point>(u, v)) < margin * margin)
                    return false;
                if ((u.y() > p.y()) != (v.y() > p.y()) &&
                    p.x() < u.x() + (p.y() - u.y()) * (v.x() - u.x()) / (v.y() - u.y()))
                    inside = !inside;
            }
            return true;
        };
        if (!walk(polygon.outer()))
            return 0;
        for (const Ring& hole : polygon.inners())
        {
            if (!walk(hole))
                return 0;
        }
    }
    return inside ? 1 : -1;
}

// Whether the result keeps the operand vertices the operation keeps: a vertex of one operand
// certainly inside the other lies on the union's boundary never, on the intersection's always,
// and on the difference's where it is the second operand's; one certainly outside the other the
// other way round. Boost decides by a point test whether a ring that meets the other operand
// nowhere, or only where they touch, is kept; near-degenerate touching fools it into keeping
// the wrong rings, with areas the plausibility check cannot tell. A few vertices of each ring
// (of up to a few dozen rings) are looked at: up to eight outside the other operand's box,
// which need no walk, and one within it, so that the check costs a walk or two beside the
// overlay.
bool keeps_the_right_vertices(Overlay operation, const MultiPolygon& a, const MultiPolygon& b,
                              const Box& box_a, const Box& box_b, const MultiPolygon& out)
{
    if (a.empty() || b.empty())
        return true;
    // Farther than the overlay and the refinement move vertices.
    const double extent = std::max({box_a.max_corner().x() - box_a.min_corner().x(),
                                    box_a.max_corner().y() - box_a.min_corner().y(),
                                    box_b.max_corner().x() - box_b.min_corner().x(),
                                    box_b.max_corner().y() - box_b.min_corner().y()});
    const double margin = 4e-6 * extent;
    struct Probe
    {
        Point point;
        bool kept; // whether it must be a vertex of the result
        bool found;
    };
    std::vector<Probe> probes;
    constexpr std::size_t most_probes = 256;
    double budget = 0.0;
    for (const MultiPolygon* region : {&a, &b})
        for (const Polygon& polygon : *region)
        {
            budget += static_cast<double>(polygon.outer().size());
            for (const Ring& hole : polygon.inners())
                budget += static_cast<double>(hole.size());
        }
    budget *= 4.0;
    auto probe = [&](const Ring& ring, bool first, const MultiPolygon& other, const Box& box)
    {
        if (ring.size() < 4 || probes.size() >= most_probes)
            return;
        const std::size_t n = ring.size() - 1;
        // Only a corner (one farther than the margin from the line of its neighbours) is sure
        // to stay a vertex of the result: the overlay drops vertices in a straight run.
        auto corner = [&](std::size_t i)
        {
            const Point& u = ring[i == 0 ? n - 1 : i - 1];
            const Point& v = ring[i];
            const Point& w = ring[i + 1];
            const double dx = w.x() - u.x();
            const double dy = w.y() - u.y();
            const double across = dx * (v.y() - u.y()) - dy * (v.x() - u.x());
            return across * across > margin * margin * (dx * dx + dy * dy);
        };
        auto add = [&](std::size_t i, int location)
        {
            const bool inside = location > 0;
            bool kept = false;
            switch (operation)
            {
            case Overlay::unite:
                kept = !inside;
                break;
            case Overlay::intersect:
                kept = inside;
                break;
            case Overlay::subtract:
                kept = first ? !inside : inside;
                break;
            }
            probes.push_back(Probe{ring[i], kept, false});
        };
        // Of up to 64 vertices spread over the ring, the corners well outside the other's box
        // (no walk needed; up to eight), and a corner within the box whose place a walk over the
        // other operand makes certain (up to three tried in turn): an overlay that missed the
        // crossings keeps or drops the whole ring, or a part of it between two crossings it
        // missed, which one outside corner alone may not tell.
        const std::size_t step = std::max<std::size_t>(1, n / 64);
        for (std::size_t i = 0, outside_corners = 0; i < n && outside_corners < 8; i += step)
        {
            if (outside(box, ring[i], margin) && corner(i))
            {
                add(i, -1);
                ++outside_corners;
            }
        }
        for (std::size_t tried = 0, i = 0; tried < 3 && i < n; i += step)
        {
            if (outside(box, ring[i], margin) || !corner(i))
                continue;
            ++tried;
            const int location = certain_location(ring[i], other, box, margin, budget);
            if (location != 0)
            {
                add(i, location);
                break;
            }
        }
    };
    for (const Polygon& polygon : a)
    {
        probe(polygon.outer(), true, b, box_b);
        for (const Ring& hole : polygon.inners())
            probe(hole, true, b, box_b);
    }
    for (const Polygon& polygon : b)
    {
        probe(polygon.outer(), false, a, box_a);
        for (const Ring& hole : polygon.inners())
            probe(hole, false, a, box_a);
    }
    if (probes.empty())
        return true;
    auto before = [](const Probe& probe, const Point& p)
    {
        return probe.point.x() < p.x() || (probe.point.x() == p.x() && probe.point.y() < p.y());
    };
    std::sort(probes.begin(), probes.end(),
              [&before](const Probe& p, const Probe& q) { return before(p, q.point); });
    auto mark = [&probes, &before](const Ring& ring)
    {
        for (const Point& p : ring)
        {
            for (auto it = std::lower_bound(probes.begin(), probes.end(), p, before);
                 it != probes.end() && it->point.x() == p.x() && it->point.y() == p.y(); ++it)
                it->found = true;
        }
    };
    for (const Polygon& polygon : out)
    {
        mark(polygon.outer());
        for (const Ring& hole : polygon.inners())
            mark(hole);
    }
    return std::all_of(probes.begin(), probes.end(),
                       [](const Probe& probe) { return probe.kept == probe.found; });
}

// Whether the result of the operation can be right: its area within what the operands' areas
// allow (up to what the lattice may take), and an empty result only where the operands share
// no area.
bool plausible(Overlay operation, const MultiPolygon& a, const MultiPolygon& b, const Measure& ma,
               const Measure& mb, const MultiPolygon& out, double min_width)
{
    const double area_a = ma.area;
    const double area_b = mb.area;
    const double area = bg::area(out);
    const double slack = 1e-9 * (area_a + area_b) + 2.0 * min_width * (ma.perimeter + mb.perimeter);
    if (!keeps_the_right_vertices(operation, a, b, ma.box, mb.box, out))
        return false;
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
                       const Frame& frame, MultiPolygon& out, bool exact_only)
{
    const double min_width = LatticeWidth * frame.scale;
    const double merge = Lattice * frame.scale;
    // Every answer, the shortcut's too, is checked as the caller will read it back; the exact
    // overlay's area needs no check.
    const Measure ma = measure(a);
    const Measure mb = measure(b);
    auto accept = [&](MultiPolygon& result, bool exact = false, bool exact_test = false)
    {
        if (!settle_pieces(result, frame, merge, min_width, exact_test))
            return false;
        if (exact)
            return true;
        return plausible(operation, a, b, ma, mb, result, min_width);
    };
    // Operands whose boxes lie apart need no overlay; Boost would put both on one grid, which
    // can lose the detail of either when they lie far apart.
    if (!a.empty() && !b.empty() && bg::disjoint(ma.box, mb.box))
    {
        out.clear();
        if (operation == Overlay::unite)
        {
            out = a;
            out.insert(out.end(), b.begin(), b.end());
        }
        else if (operation == Overlay::subtract)
            out = a;
        if (attempt([&] { return accept(out, false, true); }))
            return NoError;
    }

    // Boost's overlay on the coordinates as they are, where every turn it meets is a certain
    // crossing; else on its integer grid, with the computed vertices refined onto the operands'.
    if (!exact_only &&
        attempt([&] { return overlay(operation, a, b, out, false) == NoError && accept(out); }))
        return NoError;
    if (!exact_only &&
        attempt([&] { return overlay(operation, a, b, out) == NoError && accept(out); }))
        return NoError;

    // Exactly, rounded back to doubles. Where Boost refuses that (a vertex of the result a hair
    // from one of its edges, which Boost's grid puts onto the edge), such vertices go into the
    // edge, so that the outline touches itself there, and the outline is split where it does;
    // else the rounded result as it is, when the exact test finds it valid; at last the
    // vertices near edges go into them at half the lattice's width, everything goes onto the
    // lattice and what falls together is repaired.
    if (attempt(
            [&]
            {
                MultiPolygon exact;
                if (exact_overlay(operation, a, b, exact) != NoError)
                    return false;
                out = exact;
                if (accept(out, true))
                    return true;
                if (!exact.empty())
                {
                    const auto box = bg::return_envelope<Box>(exact);
                    const double extent = std::max(box.max_corner().x() - box.min_corner().x(),
                                                   box.max_corner().y() - box.min_corner().y());
                    out = exact;
                    node_vertices(out, boost_grid_hair * extent);
                    if (split_at_repeats(out) && accept(out, true))
                        return true;
                }
                out = exact;
                if (accept(out, true, true))
                    return true;
                out = std::move(exact);
                node_vertices(out, merge / 2);
                map_points(out, [&frame](const Point& p) { return snap(frame, p); });
                tidy(out, min_width);
                return split_at_repeats(out) && accept(out, true);
            }))
        return NoError;
    // The operands on the lattice, repaired: the last resort, as snapping changes areas by up to
    // half a lattice step along the outlines.
    if (!exact_only)
    {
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
    }
    out.clear();
    return ErrOperationFailed;
}

} // namespace Geometry::detail
