// The unrolled wall less its holes, on a grid fine enough for every face to share its corners.

#include "host/wall_elevation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace host
{

namespace
{

// The sorted grid values: every fixed one exactly, the free ones merged into a neighbour that
// lies within `merge` (so that no face gets a sliver too thin to tell apart).
std::vector<double> grid_of(const std::vector<double>& fixed, const std::vector<double>& free,
                            double merge)
{
    // Each value carries whether it is fixed, so the merge below knows which of two close
    // neighbours has to stay exact.
    std::vector<std::pair<double, bool>> all;
    for (const double v : fixed)
        all.emplace_back(v, true);
    for (const double v : free)
        all.emplace_back(v, false);
    // At equal values the fixed one sorts first, so the free one after it is dropped.
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b)
              { return a.first < b.first || (a.first == b.first && a.second && !b.second); });
    std::vector<double> values;
    std::vector<bool> kept_fixed;
    for (const auto& [v, is_fixed] : all)
    {
        // Values are compared with the last one kept, so a chain of close free values cannot creep
        // along. Two fixed values are both kept however close they lie.
        if (!values.empty() && v - values.back() <= merge && !(is_fixed && kept_fixed.back()))
        {
            if (is_fixed)
            {
                // A fixed value takes over the slot of the free one before it. With merge 5e-9, a
                // free 4.999999998 followed by a fixed 5 leaves only 5.
                values.back() = v;
                kept_fixed.back() = true;
            }
            continue;
        }
        values.push_back(v);
        kept_fixed.push_back(is_fixed);
    }
    return values;
}

// The index of the grid value closest to v, the lower one on a tie: in {0, 1, 3} the value 2 gives
// index 1. An exact search would miss hole edges that the merge moved onto a neighbour.
std::size_t nearest(const std::vector<double>& grid, double v)
{
    const auto above = std::lower_bound(grid.begin(), grid.end(), v);
    if (above == grid.begin())
        return 0;
    if (above == grid.end())
        return grid.size() - 1;
    const auto below = above - 1;
    return static_cast<std::size_t>((v - *below <= *above - v ? below : above) - grid.begin());
}

using Point = Wall_elevation::Point;

// The direction of a grid step as (di, dj), each -1, 0 or 1.
std::pair<int, int> step_of(const Point& a, const Point& b)
{
    // Comparing instead of subtracting keeps the unsigned indices from wrapping, and gives a unit
    // direction however far apart the points lie.
    return {(b.i > a.i) - (b.i < a.i), (b.j > a.j) - (b.j < a.j)};
}

} // namespace

Wall_elevation::Wall_elevation(double length, double height, const std::vector<double>& cuts,
                               const std::vector<Wall_hole>& holes)
{
    std::vector<double> free_x, free_z;
    for (const Wall_hole& given : holes)
    {
        // The argument order matters: with the hole's value first, std::max and std::min hand a
        // NaN through to the test below, where the other order would replace it by the wall's
        // limit.
        const Wall_hole h{std::max(given.x0, 0.0), std::min(given.x1, length),
                          std::max(given.z0, 0.0), std::min(given.z1, height)};
        if (!std::isfinite(h.x0) || !std::isfinite(h.x1) || !std::isfinite(h.z0) ||
            !std::isfinite(h.z1) || !(h.x1 > h.x0) || !(h.z1 > h.z0))
            continue;
        kept.push_back(h);
        free_x.insert(free_x.end(), {h.x0, h.x1});
        free_z.insert(free_z.end(), {h.z0, h.z1});
    }
    // Cuts are fixed and hole edges free, so an edge within a billionth of the length from a cut
    // moves onto it and the cut keeps its exact value.
    x_values = grid_of(cuts, free_x, 1e-9 * length);
    z_values = grid_of({0.0, height}, free_z, 1e-9 * height);
    for (const double cut : cuts)
        cut_at.push_back(nearest(x_values, cut));
    rows = z_values.size() - 1;
    // The wall starts out solid and each hole clears its cells. Overlapping holes clear some cells
    // twice, which joins them without further geometry.
    cells.assign((x_values.size() - 1) * rows, true);
    for (const Wall_hole& h : kept)
    {
        // The end indices are exclusive. A hole whose two edges merged into one grid value clears
        // nothing, though it stays in the list of holes.
        const std::size_t i1 = nearest(x_values, h.x1);
        const std::size_t j1 = nearest(z_values, h.z1);
        for (std::size_t i = nearest(x_values, h.x0); i < i1; ++i)
            for (std::size_t j = nearest(z_values, h.z0); j < j1; ++j)
                cells[i * rows + j] = false;
    }
}

// Signed indices let callers ask for the neighbour at -1. Outside the grid counts as not solid,
// which makes the wall's own outline part of the boundary.
bool Wall_elevation::solid(long i, long j) const
{
    if (i < 0 || j < 0 || i >= static_cast<long>(x_values.size()) - 1 ||
        j >= static_cast<long>(rows))
        return false;
    return cells[static_cast<std::size_t>(i) * rows + static_cast<std::size_t>(j)];
}

bool Wall_elevation::boundary_right(std::size_t i, std::size_t j) const
{
    const long a = static_cast<long>(i), b = static_cast<long>(j);
    // The segment from column i to i + 1 is boundary when just one of the cells below and above it
    // is solid.
    return i + 1 < x_values.size() && solid(a, b - 1) != solid(a, b);
}

bool Wall_elevation::boundary_left(std::size_t i, std::size_t j) const
{
    // Asking the neighbouring point about the same segment makes both of its ends agree.
    return i > 0 && boundary_right(i - 1, j);
}

bool Wall_elevation::boundary_up(std::size_t i, std::size_t j) const
{
    const long a = static_cast<long>(i), b = static_cast<long>(j);
    return j < rows && solid(a - 1, b) != solid(a, b);
}

bool Wall_elevation::boundary_down(std::size_t i, std::size_t j) const
{
    return j > 0 && boundary_up(i, j - 1);
}

// Going round the four cells of a point, solidity changes an even number of times, so none, two or
// four segments meet there. Two in line pass straight through; two at a right angle, or four, make
// a corner.
bool Wall_elevation::corner(std::size_t i, std::size_t j) const
{
    const bool l = boundary_left(i, j), r = boundary_right(i, j);
    const bool d = boundary_down(i, j), u = boundary_up(i, j);
    if (!(l || r || d || u))
        return false;
    return !((l && r && !d && !u) || (d && u && !l && !r));
}

bool Wall_elevation::pinched(std::size_t i, std::size_t j) const
{
    const long a = static_cast<long>(i), b = static_cast<long>(j);
    const bool below_left = solid(a - 1, b - 1), below_right = solid(a, b - 1);
    const bool above_left = solid(a - 1, b), above_right = solid(a, b);
    return below_left == above_right && below_right == above_left && below_left != below_right;
}

bool Wall_elevation::on_cut(std::size_t i) const
{
    return std::find(cut_at.begin(), cut_at.end(), i) != cut_at.end();
}

// `first` + 1 must still index a cut.
std::vector<Wall_elevation::Face> Wall_elevation::faces_between(std::size_t first) const
{
    const long c0 = static_cast<long>(cut_at[first]);
    const long c1 = static_cast<long>(cut_at[first + 1]);
    // Cells beyond the cuts count as empty here, so the cut lines themselves become edges of the
    // face.
    const auto inside = [&](long i, long j) { return i >= c0 && i < c1 && solid(i, j); };
    // The boundary of the cells between the cuts, each step with the solid on its left.
    std::vector<std::pair<Point, Point>> steps;
    for (long i = c0; i < c1; ++i)
        for (long j = 0; j < static_cast<long>(rows); ++j)
        {
            if (!inside(i, j))
                continue;
            const auto p = [](long a, long b)
            { return Point{static_cast<std::size_t>(a), static_cast<std::size_t>(b)}; };
            // The four sides run counter-clockwise round the cell: a lone cell (0, 0) gives (0,
            // 0), (1, 0), (1, 1), (0, 1). Sides between two inside cells are left out, so outer
            // loops stay counter-clockwise and holes come out clockwise.
            if (!inside(i, j - 1))
                steps.emplace_back(p(i, j), p(i + 1, j));
            if (!inside(i + 1, j))
                steps.emplace_back(p(i + 1, j), p(i + 1, j + 1));
            if (!inside(i, j + 1))
                steps.emplace_back(p(i + 1, j + 1), p(i, j + 1));
            if (!inside(i - 1, j))
                steps.emplace_back(p(i, j + 1), p(i, j));
        }
    // A multimap, because two steps leave a point where two diagonal cells touch.
    std::multimap<std::pair<std::size_t, std::size_t>, std::size_t> from;
    for (std::size_t s = 0; s < steps.size(); ++s)
        from.emplace(std::make_pair(steps[s].first.i, steps[s].first.j), s);
    std::vector<bool> used(steps.size(), false);
    std::vector<std::vector<Point>> loops;
    for (std::size_t start = 0; start < steps.size(); ++start)
    {
        if (used[start])
            continue;
        std::vector<Point> loop;
        std::size_t current = start;
        while (true)
        {
            used[current] = true;
            loop.push_back(steps[current].first);
            const Point end = steps[current].second;
            if (end == steps[start].first)
                break;
            // Where two steps leave a point, the sharper left turn keeps the loops apart.
            const auto [di, dj] = step_of(steps[current].first, end);
            std::size_t next = steps.size();
            int best = 3;
            const auto range = from.equal_range({end.i, end.j});
            for (auto it = range.first; it != range.second; ++it)
            {
                if (used[it->second])
                    continue;
                const auto [ei, ej] = step_of(end, steps[it->second].second);
                // The lowest rank wins: 0 left, 1 straight on, 2 otherwise. Heading right (1, 0),
                // a step up (0, 1) ranks 0. As the solid is on the left, turning left stays with
                // the same cell.
                const int turn = (ei == -dj && ej == di) ? 0 : (ei == di && ej == dj) ? 1 : 2;
                if (turn < best)
                {
                    best = turn;
                    next = it->second;
                }
            }
            if (next == steps.size())
                break;
            current = next;
        }
        // Only the points another face needs: turns, the boundary's corners, and where a
        // horizontal stretch of the boundary crosses a cut.
        std::vector<Point> reduced;
        for (std::size_t k = 0; k < loop.size(); ++k)
        {
            const Point& before = loop[(k + loop.size() - 1) % loop.size()];
            const Point& p = loop[k];
            const Point& after = loop[(k + 1) % loop.size()];
            // The corner test looks at the whole wall, beyond these cuts. If a hole on the next
            // chord ends at this cut from z 1 to 2, this face's straight edge keeps points at 1
            // and 2, matching the neighbour's vertices.
            if (step_of(before, p) != step_of(p, after) || corner(p.i, p.j) ||
                (on_cut(p.i) && (boundary_left(p.i, p.j) || boundary_right(p.i, p.j))))
                reduced.push_back(p);
        }
        loops.push_back(std::move(reduced));
    }
    // The signed area by the shoelace sum, positive for counter-clockwise: this sign tells outer
    // loops from holes.
    const auto area = [&](const std::vector<Point>& loop)
    {
        double twice = 0.0;
        for (std::size_t k = 0; k < loop.size(); ++k)
        {
            const Point& a = loop[k];
            const Point& b = loop[(k + 1) % loop.size()];
            twice += x_values[a.i] * z_values[b.j] - x_values[b.i] * z_values[a.j];
        }
        return twice / 2.0;
    };
    const auto contains = [&](const std::vector<Point>& loop, double x, double z)
    {
        bool in = false;
        for (std::size_t k = 0; k < loop.size(); ++k)
        {
            const double ax = x_values[loop[k].i], az = z_values[loop[k].j];
            const double bx = x_values[loop[(k + 1) % loop.size()].i];
            const double bz = z_values[loop[(k + 1) % loop.size()].j];
            // Even-odd count of the edges to the right of the point. Horizontal edges fail the
            // first test, so the division never meets a zero height.
            if ((az > z) != (bz > z) && x < ax + (z - az) * (bx - ax) / (bz - az))
                in = !in;
        }
        return in;
    };
    std::vector<Face> faces;
    std::vector<double> outer_area;
    // The outer loops come first, since a hole can only be assigned once each candidate face
    // exists.
    for (const auto& loop : loops)
        if (area(loop) > 0.0)
        {
            faces.push_back({loop});
            outer_area.push_back(area(loop));
        }
    for (const auto& loop : loops)
    {
        if (area(loop) >= 0.0 || loop.size() < 2)
            continue;
        // A point just inside the hole's first edge, on its solid-free side.
        const double ax = x_values[loop[0].i], az = z_values[loop[0].j];
        const double bx = x_values[loop[1].i], bz = z_values[loop[1].j];
        // The offset goes to the right of the edge, away from the solid: an edge rising from (2,
        // 1) to (2, 3) gives x = 2 + 2e-6, z = 2.
        const double x = (ax + bx) / 2.0 + (bz - az) * 1e-6;
        const double z = (az + bz) / 2.0 - (bx - ax) * 1e-6;
        std::size_t best = faces.size();
        for (std::size_t f = 0; f < faces.size(); ++f)
            if (contains(faces[f].front(), x, z) &&
                (best == faces.size() || outer_area[f] < outer_area[best]))
                best = f;
        if (best != faces.size())
            faces[best].push_back(loop);
    }
    return faces;
}

// Runs cover the whole wall and do not stop at cuts; wall_model adds the chord ends to the
// horizontal ones itself.
std::vector<Wall_elevation::Run> Wall_elevation::boundary_runs() const
{
    std::vector<Run> runs;
    const std::size_t columns = x_values.size() - 1;
    for (std::size_t j = 0; j <= rows; ++j)
        for (std::size_t i = 0; i < columns;)
        {
            if (!boundary_right(i, j))
            {
                ++i;
                continue;
            }
            const std::size_t start = i++;
            // The run has to end at a corner, because where four segments cross the solid changes
            // sides and one `solid_first` could not hold for both parts.
            while (i < columns && boundary_right(i, j) && !corner(i, j))
                ++i;
            // The cell below the first segment answers for the whole run. The wall's bottom has
            // nothing below it and gets false, its top gets true, and wall_model turns the face
            // down or up accordingly.
            runs.push_back({Point{start, j}, Point{i, j}, true,
                            solid(static_cast<long>(start), static_cast<long>(j) - 1)});
        }
    for (std::size_t i = 0; i <= columns; ++i)
        for (std::size_t j = 0; j < rows;)
        {
            if (!boundary_up(i, j))
            {
                ++j;
                continue;
            }
            const std::size_t start = j++;
            while (j < rows && boundary_up(i, j) && !corner(i, j))
                ++j;
            // Here the cell to the left decides: false at the wall's start, true at its end.
            runs.push_back({Point{i, start}, Point{i, j}, false,
                            solid(static_cast<long>(i) - 1, static_cast<long>(start))});
        }
    return runs;
}

} // namespace host
