// The convex outline of a point set.
//
// Every turn is decided exactly: the plan coordinates are rounded to 6 decimals, the rounding
// under which Archi_point tells points apart, and taken as whole numbers of micrometres, whose
// cross products fit a 128-bit integer. So points lying on an edge of the hull are found on it
// however the input was written, duplicates are recognised as the point comparison sees them,
// and no rounding error can make a point seem to lie on either side of an edge.
//
// The hull is built by Andrew's monotone chain over the points sorted by x and y, which keeps
// the points lying on the hull's edges in the order along them, and is then listed from the top
// extreme counterclockwise. A point inside the extremes' quadrilateral, or on one of its edges,
// can be no corner and is dropped before the sort; on a survey that is most of the points.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/geometry/lasso.h"

namespace Archi_frame
{

namespace
{

using wide = __int128;

// A candidate on the micrometre lattice and its position in the caller's list.
struct lattice_point
{
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::size_t index = 0;

    bool same_place(const lattice_point& other) const { return x == other.x && y == other.y; }
};

// Coordinates beyond this size (in metres) do not fit the lattice's 64-bit whole numbers with
// room for the differences; no survey comes near it.
constexpr double largest_coordinate = Archi_lasso::largest_hull_coordinate;

// The rounding of round_to_places at 6 decimals, kept as a whole number of micrometres.
bool to_lattice(double value, std::int64_t& out)
{
    if (!std::isfinite(value) || std::fabs(value) > largest_coordinate)
    {
        return false;
    }
    out = static_cast<std::int64_t>(std::floor(value * 1e6 + 0.500001));
    return true;
}

// > 0 when c lies left of the line from a to b, < 0 right of it, 0 on it.
wide turn(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t cx,
          std::int64_t cy)
{
    return static_cast<wide>(bx - ax) * static_cast<wide>(cy - ay) -
           static_cast<wide>(by - ay) * static_cast<wide>(cx - ax);
}

wide turn(const lattice_point& a, const lattice_point& b, const lattice_point& c)
{
    return turn(a.x, a.y, b.x, b.y, c.x, c.y);
}

// The closed region of the extremes' quadrilateral (clockwise, on the lattice), with a test for
// the points it rules out: inside it or on its outline, but not one of its corners.
class quad_region
{
  public:
    void add_corner(std::int64_t x, std::int64_t y)
    {
        for (std::size_t k = 0; k < count; ++k)
        {
            if (xs[k] == x && ys[k] == y)
            {
                return;
            }
        }
        xs[count] = x;
        ys[count] = y;
        ++count;
        min_x = count == 1 ? x : std::min(min_x, x);
        max_x = count == 1 ? x : std::max(max_x, x);
        min_y = count == 1 ? y : std::min(min_y, y);
        max_y = count == 1 ? y : std::max(max_y, y);
    }

    bool rules_out(std::int64_t x, std::int64_t y) const
    {
        if (x < min_x || x > max_x || y < min_y || y > max_y)
        {
            return false;
        }
        for (std::size_t k = 0; k < count; ++k)
        {
            const std::size_t next = (k + 1) % count;
            if (turn(xs[k], ys[k], xs[next], ys[next], x, y) > 0)
            {
                return false;
            }
        }
        for (std::size_t k = 0; k < count; ++k)
        {
            if (xs[k] == x && ys[k] == y)
            {
                return false;
            }
        }
        return true;
    }

  private:
    std::int64_t xs[4] = {};
    std::int64_t ys[4] = {};
    std::size_t count = 0;
    std::int64_t min_x = 0;
    std::int64_t max_x = 0;
    std::int64_t min_y = 0;
    std::int64_t max_y = 0;
};

// The hull of distinct, sorted points that do not all lie on one line, counterclockwise, with
// the points on its edges. A point turning the chain right is popped; one straight on stays.
std::vector<lattice_point> monotone_chain(const std::vector<lattice_point>& sorted)
{
    std::vector<lattice_point> hull;
    hull.reserve(64);
    const auto add = [&hull](const lattice_point& p, std::size_t floor)
    {
        while (hull.size() >= floor + 2 && turn(hull[hull.size() - 2], hull.back(), p) < 0)
        {
            hull.pop_back();
        }
        hull.push_back(p);
    };
    for (const lattice_point& p : sorted)
    {
        add(p, 0);
    }
    // The upper chain runs back from the last point; the lower chain's points stay put.
    const std::size_t lower = hull.size() - 1;
    for (std::size_t k = sorted.size() - 1; k-- > 0;)
    {
        add(sorted[k], lower);
    }
    hull.pop_back(); // the first point again
    return hull;
}

} // namespace

Archi_lasso::gift_wrap::gift_wrap(const std::vector<Archi_point>& points)
{
    if (points.size() < 3)
    {
        return;
    }
    const extremes ends(points);
    const Archi_point corners[4] = {ends.left, ends.top, ends.right, ends.bottom};
    quad_region quad;
    for (const Archi_point& corner : corners)
    {
        std::int64_t x = 0;
        std::int64_t y = 0;
        if (!to_lattice(corner.get_x(), x) || !to_lattice(corner.get_y(), y))
        {
            return;
        }
        quad.add_corner(x, y);
    }
    std::int64_t top_x = 0;
    std::int64_t top_y = 0;
    to_lattice(ends.top.get_x(), top_x);
    to_lattice(ends.top.get_y(), top_y);

    std::vector<lattice_point> candidates;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        lattice_point p;
        if (!to_lattice(points[i].get_x(), p.x) || !to_lattice(points[i].get_y(), p.y))
        {
            return;
        }
        if (!quad.rules_out(p.x, p.y))
        {
            p.index = i;
            candidates.push_back(p);
        }
    }
    // Sorted by place and then by list position, the first of the points at one place is the
    // one that stays.
    std::sort(candidates.begin(), candidates.end(),
              [](const lattice_point& a, const lattice_point& b)
              {
                  if (a.x != b.x)
                  {
                      return a.x < b.x;
                  }
                  if (a.y != b.y)
                  {
                      return a.y < b.y;
                  }
                  return a.index < b.index;
              });
    candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                 [](const lattice_point& a, const lattice_point& b)
                                 { return a.same_place(b); }),
                     candidates.end());
    if (candidates.size() < 3)
    {
        return;
    }
    const lattice_point& first = candidates.front();
    const lattice_point& last = candidates.back();
    const bool on_one_line =
        std::all_of(candidates.begin(), candidates.end(),
                    [&](const lattice_point& p) { return turn(first, last, p) == 0; });
    if (on_one_line)
    {
        return;
    }

    const std::vector<lattice_point> hull = monotone_chain(candidates);
    std::size_t start = 0;
    while (start < hull.size() && !(hull[start].x == top_x && hull[start].y == top_y))
    {
        ++start;
    }
    if (start == hull.size())
    {
        // The top extreme is a corner of the quadrilateral, so a candidate, and has the greatest
        // y, so it lies on the hull; this is only a guard.
        start = 0;
    }
    polygon = Archi_polygon(false, static_cast<std::uint32_t>(hull.size()));
    for (std::size_t k = 0; k < hull.size(); ++k)
    {
        polygon.add_vertex(points[hull[(start + k) % hull.size()].index]);
    }
    success = true;
}

} // namespace Archi_frame
