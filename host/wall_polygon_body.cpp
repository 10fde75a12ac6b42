// A polygonal wall's body in columns of trapezoids across its reference line.

#include "host/wall_polygon_body.h"

#include "host/wall_faces.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace host
{

namespace api = platform::api;

namespace
{

// An edge of the polygon that runs along the line, from its lower x to its higher.
struct Edge
{
    api::Coord_2d a, b;
    double xa = 0.0, xb = 0.0;

    // The point at x, the edge's own ends exactly at theirs, so that every face meeting there
    // shares the point.
    api::Coord_2d at(double x) const
    {
        if (x == xa)
            return a;
        if (x == xb)
            return b;
        const double f = (x - xa) / (xb - xa);
        return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
    }
};

// A trapezoid of a column: between its lower and upper edge (across the line), with the
// corners on the column's left (x0) and right (x1) line.
struct Trapezoid
{
    api::Coord_2d left_lo, left_hi, right_lo, right_hi;
};

// A point on a cut line with its distance across the reference line.
struct Break
{
    double v = 0.0;
    api::Coord_2d p;
};

bool same(const api::Coord_2d& a, const api::Coord_2d& b)
{
    return a.x == b.x && a.y == b.y;
}

// The cut a vertex lies on: the last one not beyond it (polygon_wall_cuts keeps the first of
// the vertices it takes as one).
double cut_of(const std::vector<double>& cuts, double x)
{
    const auto above = std::upper_bound(cuts.begin(), cuts.end(), x);
    return above == cuts.begin() ? cuts.front() : *(above - 1);
}

class Body_maker
{
  public:
    Body_maker(const Plan_contours& contours, const Polygon_wall_axis& axis,
               const Wall_elevation& elevation, double bottom,
               const Polygon_wall_materials& materials)
        : axis(axis), elevation(elevation), bottom(bottom), materials(materials)
    {
        std::vector<double> cuts;
        for (const std::size_t i : elevation.cut_indices())
            cuts.push_back(elevation.xs()[i]);
        for (const auto& contour : contours)
            for (std::size_t k = 0; k < contour.size(); ++k)
            {
                Edge e{contour[k], contour[(k + 1) % contour.size()]};
                e.xa = cut_of(cuts, axis.along(e.a) - axis.first);
                e.xb = cut_of(cuts, axis.along(e.b) - axis.first);
                if (e.xa == e.xb)
                    continue; // across the line: its faces are those of the cut there
                if (e.xa > e.xb)
                {
                    std::swap(e.a, e.b);
                    std::swap(e.xa, e.xb);
                }
                edges.push_back(e);
            }
        // Column by column, with the edges that have begun and not yet ended.
        std::sort(edges.begin(), edges.end(),
                  [](const Edge& a, const Edge& b) { return a.xa < b.xa; });
        const std::vector<double>& xs = elevation.xs();
        columns.resize(xs.size() - 1);
        std::vector<const Edge*> active;
        std::size_t next = 0;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i)
        {
            for (; next < edges.size() && edges[next].xa <= xs[i]; ++next)
                active.push_back(&edges[next]);
            active.erase(std::remove_if(active.begin(), active.end(),
                                        [&](const Edge* e) { return e->xb < xs[i + 1]; }),
                         active.end());
            columns[i] = trapezoids_between(active, xs[i], xs[i + 1]);
        }
        breaks.resize(xs.size());
        for (std::size_t k = 0; k < xs.size(); ++k)
            breaks[k] = breaks_at(k);
    }

    Model_body make()
    {
        const std::size_t rows = elevation.zs().size() - 1;
        for (std::size_t i = 0; i < columns.size(); ++i)
            for (const Trapezoid& t : columns[i])
                for (std::size_t j = 0; j < rows; ++j)
                {
                    if (!elevation.solid_cell(i, j))
                        continue;
                    side(i, t.left_lo, t.right_lo, j, -1.0);
                    side(i, t.left_hi, t.right_hi, j, 1.0);
                    if (j == 0 || !elevation.solid_cell(i, j - 1))
                        level(i, t, j, -1.0);
                    if (j + 1 == rows || !elevation.solid_cell(i, j + 1))
                        level(i, t, j + 1, 1.0);
                }
        for (std::size_t k = 0; k < breaks.size(); ++k)
            for (std::size_t j = 0; j < rows; ++j)
                cut(k, j);
        return builder.finish();
    }

  private:
    // The trapezoids between the edges running through the whole column (every edge given),
    // from the lowest across the line up: the polygon lies between the first and second, the
    // third and fourth, and so on.
    std::vector<Trapezoid> trapezoids_between(const std::vector<const Edge*>& running, double x0,
                                              double x1) const
    {
        const double middle = (x0 + x1) / 2.0;
        std::vector<std::pair<double, const Edge*>> through;
        for (const Edge* e : running)
            through.emplace_back(axis.across(e->at(middle)), e);
        std::sort(through.begin(), through.end(),
                  [](const auto& p, const auto& q) { return p.first < q.first; });
        std::vector<Trapezoid> out;
        for (std::size_t k = 0; k + 1 < through.size(); k += 2)
        {
            const Edge& lo = *through[k].second;
            const Edge& hi = *through[k + 1].second;
            out.push_back({lo.at(x0), hi.at(x0), lo.at(x1), hi.at(x1)});
        }
        return out;
    }

    // Every corner the trapezoids on either side have on cut line k, in order across the line.
    std::vector<Break> breaks_at(std::size_t k) const
    {
        std::vector<Break> out;
        const auto add = [&](const api::Coord_2d& p) { out.push_back({axis.across(p), p}); };
        if (k > 0)
            for (const Trapezoid& t : columns[k - 1])
            {
                add(t.right_lo);
                add(t.right_hi);
            }
        if (k < columns.size())
            for (const Trapezoid& t : columns[k])
            {
                add(t.left_lo);
                add(t.left_hi);
            }
        std::sort(out.begin(), out.end(), [](const Break& a, const Break& b) { return a.v < b.v; });
        out.erase(std::unique(out.begin(), out.end(),
                              [](const Break& a, const Break& b) { return same(a.p, b.p); }),
                  out.end());
        return out;
    }

    // The vertex of point p on cut line k at grid height j for the faces of the solid cells in
    // `column`: where holes meet at a corner there, the two solid cells touching only at the
    // corner each have their own, or four faces would share the edge along the cut line.
    std::int32_t vertex(const api::Coord_2d& p, std::size_t k, std::size_t j, std::size_t column)
    {
        const double z = bottom + elevation.zs()[j];
        const bool left = column < k && elevation.pinched(k, j);
        const auto key = std::make_tuple(p.x, p.y, z, left);
        const auto found = made.find(key);
        if (found != made.end())
            return found->second;
        const std::int32_t index = builder.vertex(p.x, p.y, z);
        made.emplace(key, index);
        return index;
    }

    // A loop without a point repeated next to itself (a trapezoid narrowing to a point).
    static std::vector<std::int32_t> loop_of(std::vector<std::int32_t> loop)
    {
        loop.erase(std::unique(loop.begin(), loop.end()), loop.end());
        while (loop.size() > 1 && loop.front() == loop.back())
            loop.pop_back();
        return loop;
    }

    void face(std::vector<std::int32_t> loop, double nx, double ny, double nz,
              std::int16_t material)
    {
        loop = loop_of(std::move(loop));
        if (loop.size() >= 3)
            add_wall_face(builder, {loop}, nx, ny, nz, material);
    }

    // The polygon's side along an edge in row j, facing away from the trapezoid (`outward` -1
    // below it across the line, 1 above it).
    void side(std::size_t i, const api::Coord_2d& from, const api::Coord_2d& to, std::size_t j,
              double outward)
    {
        const double ex = to.x - from.x, ey = to.y - from.y;
        const double length = std::hypot(ex, ey);
        if (!(length > 0.0))
            return;
        // The edge's direction turned a quarter to the left, the way "across" grows.
        double nx = -ey / length, ny = ex / length;
        if ((nx * -axis.dy + ny * axis.dx) * outward < 0.0)
        {
            nx = -nx;
            ny = -ny;
        }
        face({vertex(from, i, j, i), vertex(to, i + 1, j, i), vertex(to, i + 1, j + 1, i),
              vertex(from, i, j + 1, i)},
             nx, ny, 0.0, materials.sides);
    }

    // The trapezoid's face at grid height j, with every corner on its two cut lines.
    void level(std::size_t i, const Trapezoid& t, std::size_t j, double up)
    {
        std::vector<std::int32_t> loop{vertex(t.left_lo, i, j, i), vertex(t.right_lo, i + 1, j, i)};
        const double right_lo = axis.across(t.right_lo), right_hi = axis.across(t.right_hi);
        for (const Break& b : breaks[i + 1])
            if (b.v > right_lo && b.v < right_hi)
                loop.push_back(vertex(b.p, i + 1, j, i));
        loop.push_back(vertex(t.right_hi, i + 1, j, i));
        loop.push_back(vertex(t.left_hi, i, j, i));
        const double left_lo = axis.across(t.left_lo), left_hi = axis.across(t.left_hi);
        for (auto b = breaks[i].rbegin(); b != breaks[i].rend(); ++b)
            if (b->v > left_lo && b->v < left_hi)
                loop.push_back(vertex(b->p, i, j, i));
        face(std::move(loop), 0.0, 0.0, up, materials.across);
    }

    // Whether the column holds, at row j, a solid trapezoid whose side on the cut line spans v.
    bool solid_at(std::size_t column, bool right_side, std::size_t j, double v) const
    {
        if (column >= columns.size() || !elevation.solid_cell(column, j))
            return false;
        for (const Trapezoid& t : columns[column])
        {
            const api::Coord_2d& lo = right_side ? t.right_lo : t.left_lo;
            const api::Coord_2d& hi = right_side ? t.right_hi : t.left_hi;
            if (axis.across(lo) <= v && v <= axis.across(hi))
                return true;
        }
        return false;
    }

    // The faces on cut line k in row j: where the solid lies on one side of it only, facing the
    // other side.
    void cut(std::size_t k, std::size_t j)
    {
        const std::vector<Break>& line = breaks[k];
        for (std::size_t m = 0; m + 1 < line.size(); ++m)
        {
            const double v = (line[m].v + line[m + 1].v) / 2.0;
            const bool before = k > 0 && solid_at(k - 1, true, j, v);
            const bool after = solid_at(k, false, j, v);
            if (before == after)
                continue;
            const double sign = before ? 1.0 : -1.0;
            const std::size_t column = before ? k - 1 : k;
            face({vertex(line[m].p, k, j, column), vertex(line[m + 1].p, k, j, column),
                  vertex(line[m + 1].p, k, j + 1, column), vertex(line[m].p, k, j + 1, column)},
                 sign * axis.dx, sign * axis.dy, 0.0, materials.across);
        }
    }

    const Polygon_wall_axis& axis;
    const Wall_elevation& elevation;
    double bottom;
    Polygon_wall_materials materials;
    std::vector<Edge> edges;
    std::vector<std::vector<Trapezoid>> columns;
    std::vector<std::vector<Break>> breaks;
    Body_builder builder;
    std::map<std::tuple<double, double, double, bool>, std::int32_t> made;
};

} // namespace

std::optional<Polygon_wall_axis> polygon_wall_axis(const api::Coord_2d& begin,
                                                   const api::Coord_2d& end,
                                                   const Plan_contours& contours)
{
    const double length = std::hypot(end.x - begin.x, end.y - begin.y);
    if (!std::isfinite(length) || !(length > 0.0) || contours.empty() || contours[0].empty())
        return std::nullopt;
    Polygon_wall_axis axis;
    axis.origin = begin;
    axis.dx = (end.x - begin.x) / length;
    axis.dy = (end.y - begin.y) / length;
    axis.first = axis.last = axis.along(contours[0][0]);
    for (const auto& contour : contours)
        for (const api::Coord_2d& p : contour)
        {
            const double u = axis.along(p);
            if (!std::isfinite(u))
                return std::nullopt;
            axis.first = std::min(axis.first, u);
            axis.last = std::max(axis.last, u);
        }
    if (!(axis.last - axis.first > 0.0))
        return std::nullopt;
    // Distances along and across a line far from the polygon, or a line too short for its
    // coordinates, keep too few digits to tell the polygon's vertices apart: such a line places
    // no opening on the polygon (a millionth of a millionth for the line's own length, as for a
    // straight wall, a billionth for the polygon beside its distance from the begin point).
    const double line_reach =
        std::max({std::fabs(begin.x), std::fabs(begin.y), std::fabs(end.x), std::fabs(end.y)});
    if (length < 1e-12 * line_reach)
        return std::nullopt;
    double reach = 0.0, extent = axis.last - axis.first;
    double across_lo = axis.across(contours[0][0]), across_hi = across_lo;
    for (const auto& contour : contours)
        for (const api::Coord_2d& p : contour)
        {
            reach = std::max({reach, std::fabs(p.x - begin.x), std::fabs(p.y - begin.y)});
            across_lo = std::min(across_lo, axis.across(p));
            across_hi = std::max(across_hi, axis.across(p));
        }
    extent = std::min(extent, across_hi - across_lo);
    if (!(extent >= 1e-9 * reach))
        return std::nullopt;
    return axis;
}

std::vector<double> polygon_wall_cuts(const Polygon_wall_axis& axis, const Plan_contours& contours)
{
    std::vector<double> raw;
    for (const auto& contour : contours)
        for (const api::Coord_2d& p : contour)
            raw.push_back(axis.along(p) - axis.first);
    std::sort(raw.begin(), raw.end());
    // Vertices closer along the line than a billionth of the wall's extent share one cut (the
    // first of them): a column that thin would give faces whose turn is lost in rounding.
    const double close = 1e-9 * raw.back();
    std::vector<double> cuts;
    for (const double x : raw)
        if (cuts.empty() || x - cuts.back() > close)
            cuts.push_back(x);
    return cuts;
}

Model_body polygon_wall_body(const Plan_contours& contours, const Polygon_wall_axis& axis,
                             const Wall_elevation& elevation, double bottom,
                             const Polygon_wall_materials& materials)
{
    return Body_maker(contours, axis, elevation, bottom, materials).make();
}

} // namespace host
