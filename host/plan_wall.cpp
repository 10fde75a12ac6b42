// A wall's band in plan, and distances along its reference line placed on it.

#include "host/plan_wall.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include <algorithm>
#include <cmath>

namespace host
{

using ojson = nlohmann::ordered_json;

namespace
{

// The value is written to out before the range test, so after a false answer out may hold a
// rejected number. Callers give up or skip the entry on false and don't read it.
bool number_at(const ojson& value, std::size_t i, double& out)
{
    if (!value.is_array() || value.size() <= i || !value[i].is_number())
        return false;
    out = value[i].get<double>();
    return std::isfinite(out) && std::fabs(out) <= plan_coordinate_limit;
}

namespace bg = boost::geometry;
using Bg_point = bg::model::d2::point_xy<double>;
using Bg_polygon = bg::model::polygon<Bg_point>;
using Bg_shapes = bg::model::multi_polygon<Bg_polygon>;

} // namespace

// Reads a wall by its outline contours. Each corner is projected on the line from begin to end,
// and the least and greatest projections become start and reach. One bad contour or corner rejects
// the whole wall.
std::optional<Plan_wall> Plan_wall::polygon_of(const ojson& wall)
{
    double bx = 0.0, by = 0.0, ex = 0.0, ey = 0.0;
    if (!wall.contains("begin") || !wall.contains("end") || !number_at(wall["begin"], 0, bx) ||
        !number_at(wall["begin"], 1, by) || !number_at(wall["end"], 0, ex) ||
        !number_at(wall["end"], 1, ey) || !wall.contains("outline") || !wall["outline"].is_array())
        return std::nullopt;
    const double length = std::hypot(ex - bx, ey - by);
    // The unit direction divides by this length, so a begin that coincides with end has to leave
    // here.
    if (!(length > 0.0))
        return std::nullopt;
    Plan_wall out;
    out.origin = {bx, by};
    // Unit direction of the line: begin (0, 0) and end (3, 4) give length 5 and direction (0.6,
    // 0.8).
    out.dx = (ex - bx) / length;
    out.dy = (ey - by) / length;
    bool first = true;
    for (const ojson& contour : wall["outline"])
    {
        if (!contour.is_object() || !contour.contains("points") || !contour["points"].is_array() ||
            contour["points"].size() < 3)
            return std::nullopt;
        std::vector<Plan_point> ring;
        for (const ojson& value : contour["points"])
        {
            Plan_point p;
            if (!number_at(value, 0, p.x) || !number_at(value, 1, p.y))
                return std::nullopt;
            // Distance of the corner along the line, counted from begin. It can be negative or
            // pass end: with begin (2, 0) and end (6, 0), a corner at (1, 3) gives -1.
            const double u = (p.x - bx) * out.dx + (p.y - by) * out.dy;
            // The first corner seeds both bounds. Starting from their default 0 would wrongly
            // count the begin point as part of the polygon's extent.
            out.start = first ? u : std::min(out.start, u);
            out.reach = first ? u : std::max(out.reach, u);
            first = false;
            ring.push_back(p);
        }
        out.polygon.push_back(std::move(ring));
    }
    // An empty polygon must not get out, since polygonal() tells the two kinds of wall apart by
    // it.
    if (out.polygon.empty() || !(out.reach > out.start))
        return std::nullopt;
    return out;
}

// Works in the line's own axes: u runs along it from origin, v across it. Each edge is cut at u =
// x, and the greatest or least v among the cuts wins.
Plan_point Plan_wall::section_end(double x, bool high) const
{
    // The farthest crossing of the polygon's edges with the line across at x.
    double best = 0.0;
    bool found = false;
    for (const auto& ring : polygon)
        for (std::size_t k = 0; k < ring.size(); ++k)
        {
            const Plan_point& a = ring[k];
            const Plan_point& b = ring[(k + 1) % ring.size()];
            const double ua = (a.x - origin.x) * dx + (a.y - origin.y) * dy;
            const double ub = (b.x - origin.x) * dx + (b.y - origin.y) * dy;
            const double va = (a.y - origin.y) * dx - (a.x - origin.x) * dy;
            const double vb = (b.y - origin.y) * dx - (b.x - origin.x) * dy;
            // Both tests are strict, so an edge that only touches x with a corner still counts.
            if (std::min(ua, ub) > x || std::max(ua, ub) < x)
                continue;
            // An edge lying across the line has ua equal to ub and would divide by zero, so its
            // own far end is taken. Otherwise v is interpolated: from (0, 2) to (4, 6) in u and v,
            // x = 1 gives 3.
            const double v = ua == ub ? (high ? std::max(va, vb) : std::min(va, vb))
                                      : va + (vb - va) * (x - ua) / (ub - ua);
            if (!found || (high ? v > best : v < best))
                best = v;
            found = true;
        }
    // Turns u and v back into plan coordinates. When no edge meets x, best is still 0 and the
    // answer is the point on the reference line itself.
    return {origin.x + dx * x - dy * best, origin.y + dy * x + dx * best};
}

// Needs at least one contour, as polygon_of ensures, because the inner rings are sized by the
// count less one. The first contour is the outer ring and the others are holes in it.
std::vector<std::vector<Plan_point>> Plan_wall::polygon_less(const ojson& holes) const
{
    Bg_polygon shape;
    shape.inners().resize(polygon.size() - 1);
    for (std::size_t c = 0; c < polygon.size(); ++c)
    {
        auto& ring = c == 0 ? shape.outer() : shape.inners()[c - 1];
        for (const Plan_point& p : polygon[c])
            ring.push_back(Bg_point(p.x, p.y));
        // Boost's default polygon is closed and clockwise: the first point is repeated here, and
        // correct() then sets each ring's direction.
        ring.push_back(ring.front());
    }
    bg::correct(shape);
    // Each band reaches past the polygon across the line on both sides.
    double low = 0.0, high = 0.0;
    for (const auto& ring : polygon)
        for (const Plan_point& p : ring)
        {
            const double v = (p.y - origin.y) * dx - (p.x - origin.x) * dy;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    // With v from -0.2 to 0.2 the margin is 1.4 and the band runs from -1.6 to 1.6. The added 1.0
    // keeps the band's ends off the polygon's edges, even for a very thin polygon.
    const double margin = (high - low) + 1.0;
    low -= margin;
    high += margin;
    Bg_shapes bands;
    if (holes.is_array())
        for (const ojson& hole : holes)
        {
            double a = 0.0, b = 0.0;
            // A malformed, empty or reversed hole is passed over, and the rest are still cut.
            if (!number_at(hole, 0, a) || !number_at(hole, 1, b) || !(a < b))
                continue;
            const auto at = [&](double u, double v) {
                return Bg_point(origin.x + dx * u - dy * v, origin.y + dy * u + dx * v);
            };
            Bg_polygon band;
            band.outer() = {at(a, low), at(b, low), at(b, high), at(a, high), at(a, low)};
            bg::correct(band);
            Bg_shapes joined;
            // Joining the bands one by one merges overlapping holes, so the difference below gets
            // one valid multi-polygon.
            bg::union_(bands, band, joined);
            bands = std::move(joined);
        }
    Bg_shapes left;
    bg::difference(shape, bands, left);
    std::vector<std::vector<Plan_point>> rings;
    // Drops Boost's repeated closing point, so the rings have the same open form as the polygon
    // member, and leaves out a ring with fewer than three corners.
    const auto add = [&](const auto& ring)
    {
        std::vector<Plan_point> out;
        for (std::size_t k = 0; k + 1 < ring.size(); ++k)
            out.push_back({ring[k].x(), ring[k].y()});
        if (out.size() >= 3)
            rings.push_back(std::move(out));
    };
    for (const Bg_polygon& piece : left)
    {
        add(piece.outer());
        for (const auto& inner : piece.inners())
            add(inner);
    }
    return rings;
}

// Reads a band unless the wall is marked polygonal. The outline is split in half into two sides of
// equal point count, and reach is set to the length of the reference line.
std::optional<Plan_wall> Plan_wall::of(const ojson& wall)
{
    if (wall.is_object() && wall.contains("polygonal") && wall["polygonal"] == true)
        return polygon_of(wall);
    if (!wall.is_object() || !wall.contains("outline") || !wall["outline"].is_array() ||
        wall["outline"].size() != 1 || !wall["outline"][0].is_object() ||
        !wall["outline"][0].contains("points"))
        return std::nullopt;
    const ojson& points = wall["outline"][0]["points"];
    // Two sides of at least two points each: at() and piece() divide by the chord count, which
    // must not be 0.
    if (!points.is_array() || points.size() < 4 || points.size() % 2 != 0)
        return std::nullopt;
    std::vector<Plan_point> all;
    for (const ojson& value : points)
    {
        Plan_point p;
        if (!number_at(value, 0, p.x) || !number_at(value, 1, p.y))
            return std::nullopt;
        all.push_back(p);
    }
    double bx = 0.0, by = 0.0, ex = 0.0, ey = 0.0;
    if (!wall.contains("begin") || !wall.contains("end") || !number_at(wall["begin"], 0, bx) ||
        !number_at(wall["begin"], 1, by) || !number_at(wall["end"], 0, ex) ||
        !number_at(wall["end"], 1, ey))
        return std::nullopt;
    const double arc =
        wall.contains("arc") && wall["arc"].is_number() ? wall["arc"].get<double>() : 0.0;
    if (!std::isfinite(arc))
        return std::nullopt;
    // The reference line's length: the arc's for a curved wall.
    const double chord = std::hypot(ex - bx, ey - by);
    const double half = std::fabs(arc) / 2.0;
    Plan_wall out;
    // The radius is chord / 2 / sin(half) and the length is radius times angle: chord 2 with arc
    // pi gives about 3.14. A nearly straight wall takes the chord, as the sine would be close to
    // 0. An arc somewhat over a full turn makes the sine negative and is rejected below.
    out.reach = half < 1e-9 ? chord : chord / 2.0 / std::sin(half) * 2.0 * half;
    if (!(out.reach > 0.0) || !std::isfinite(out.reach))
        return std::nullopt;
    const std::size_t n = all.size() / 2;
    out.lo.assign(all.begin(), all.begin() + std::ptrdiff_t(n));
    // Reading from the back makes lo[k] face hi[k]: of points 0 to 5, lo gets 0, 1, 2 and hi gets
    // 5, 4, 3.
    out.hi.assign(all.rbegin(), all.rbegin() + std::ptrdiff_t(n));
    return out;
}

Plan_point Plan_wall::at(const std::vector<Plan_point>& side, double x) const
{

    // Every chord has an equal share of the length. With reach 10 and three points, x = 7 gives u
    // = 1.4, so k = 1 and f = 0.4.
    const double u = std::clamp(x / reach, 0.0, 1.0) * double(side.size() - 1);
    // At x = reach, u equals the last index. The cap keeps k + 1 inside the side and lets f become
    // 1.
    const std::size_t k = std::min(std::size_t(u), side.size() - 2);
    const double f = u - double(k);
    return {side[k].x + (side[k + 1].x - side[k].x) * f,
            side[k].y + (side[k + 1].y - side[k].y) * f};
}

// Goes along lo from x0 to x1 and back along hi, which makes one closed contour without crossing.
// It reads lo and hi, which are filled for a band only.
std::vector<Plan_point> Plan_wall::piece(double x0, double x1) const
{
    x0 = std::clamp(x0, 0.0, reach);
    // The lower bound is x0, so a reversed range shrinks to zero width and doesn't turn the
    // contour inside out.
    x1 = std::clamp(x1, x0, reach);
    const double step = reach / double(lo.size() - 1);
    // The chord corners strictly between x0 and x1, so a piece of a curved wall follows it.
    std::vector<std::size_t> inside;
    for (std::size_t k = 1; k + 1 < lo.size(); ++k)
        if (double(k) * step > x0 && double(k) * step < x1)
            inside.push_back(k);
    std::vector<Plan_point> out{lo_at(x0)};
    for (const std::size_t k : inside)
        out.push_back(lo[k]);
    out.push_back(lo_at(x1));
    out.push_back(hi_at(x1));
    for (auto k = inside.rbegin(); k != inside.rend(); ++k)
        out.push_back(hi[*k]);
    out.push_back(hi_at(x0));
    return out;
}

// Sorts the clamped holes and sweeps once from 0. With reach 10 and holes [6, 8], [2, 4], [3, 5]
// the runs are [0, 2], [5, 6] and [8, 10].
std::vector<std::array<double, 2>> Plan_wall::solid_runs(const ojson& holes) const
{
    std::vector<std::array<double, 2>> cuts;
    if (holes.is_array())
        for (const ojson& hole : holes)
        {
            double a = 0.0, b = 0.0;
            if (hole.is_array() && hole.size() >= 2 && hole[0].is_number() && hole[1].is_number())
            {
                a = std::clamp(hole[0].get<double>(), 0.0, reach);
                b = std::clamp(hole[1].get<double>(), 0.0, reach);
                // A hole wholly outside the wall is clamped to zero width and falls out here.
                if (std::isfinite(a) && std::isfinite(b) && a < b)
                    cuts.push_back({a, b});
            }
        }
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::array<double, 2>> runs;
    double from = 0.0;
    for (const auto& cut : cuts)
    {
        if (cut[0] > from)
            runs.push_back({from, cut[0]});
        // The maximum matters when a hole lies inside an earlier one: its smaller end must not
        // move the sweep back.
        from = std::max(from, cut[1]);
    }
    if (from < reach)
        runs.push_back({from, reach});
    return runs;
}

} // namespace host
