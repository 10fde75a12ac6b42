// A polygon whose holes touch its outline (or each other) around a loop: a hole that meets the
// outline at two points cuts the interior in two, which the overlay may still hand back as one
// outline with a hole. Such a polygon is traced again as the boundaries of its parts.
//
// Every ring runs with the interior on its left (the outline counter-clockwise, holes
// clockwise). Where rings meet at a vertex, a walk arriving from u takes the edge leaving first
// clockwise from the direction back to u: the walk then goes round one part of the interior
// only. Each walk is one part's boundary, its outline and the holes touching it joined at
// their touching points; split at those points, the loops give the part's outline and holes.

#include "platform/geometry/polygon2d_detail.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>
#include <utility>
#include <vector>

namespace Geometry::detail
{
namespace
{

struct Vertex_at
{
    double x;
    double y;
    std::uint32_t ring;
    std::uint32_t index;
    bool operator<(const Vertex_at& o) const
    {
        return x != o.x ? x < o.x : y != o.y ? y < o.y : ring < o.ring;
    }
    bool same_point(const Vertex_at& o) const { return x == o.x && y == o.y; }
};

struct Union_find
{
    std::vector<std::uint32_t> parent;
    explicit Union_find(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0u); }
    std::uint32_t find(std::uint32_t i)
    {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    }
    // False when the two were joined already.
    bool join(std::uint32_t a, std::uint32_t b)
    {
        a = find(a);
        b = find(b);
        if (a == b)
            return false;
        parent[a] = b;
        return true;
    }
};

const Ring& ring_of(const Polygon& polygon, std::uint32_t ring)
{
    return ring == 0 ? polygon.outer() : polygon.inners()[ring - 1];
}

// The clockwise angle from direction (dx0, dy0) to (dx, dy), in (0, 2π]: the way back counts
// as a full turn, the last choice.
double clockwise_from(double dx0, double dy0, double dx, double dy)
{
    constexpr double full = 2.0 * std::numbers::pi;
    double a = std::atan2(dy0, dx0) - std::atan2(dy, dx);
    while (a <= 0.0)
        a += full;
    while (a > full)
        a -= full;
    return a;
}

} // namespace

bool separate_at_touches(const Polygon& polygon, MultiPolygon& pieces)
{
    if (polygon.inners().empty())
        return false;
    const auto rings = static_cast<std::uint32_t>(1 + polygon.inners().size());
    std::vector<Vertex_at> vertices;
    for (std::uint32_t r = 0; r < rings; ++r)
    {
        const Ring& ring = ring_of(polygon, r);
        // Closed rings of three vertices at least; anything else is not traced.
        if (ring.size() < 4)
            return false;
        for (std::uint32_t i = 0; i + 1 < ring.size(); ++i)
            vertices.push_back(Vertex_at{ring[i].x(), ring[i].y(), r, i});
    }
    std::sort(vertices.begin(), vertices.end());

    // Rings and touching points as a graph, each point joined to the rings through it: the
    // interior is in several parts exactly when that graph has a loop.
    Union_find joined(rings + vertices.size());
    bool loop = false;
    for (std::size_t i = 0; i < vertices.size() && !loop;)
    {
        std::size_t j = i + 1;
        while (j < vertices.size() && vertices[j].same_point(vertices[i]))
            ++j;
        std::uint32_t last_ring = rings;
        for (std::size_t k = i; k < j && !loop; ++k)
        {
            // A ring passing the point twice is a loop of its own, left to the split at repeats.
            if (vertices[k].ring == last_ring)
                continue;
            last_ring = vertices[k].ring;
            if (j - i > 1)
                loop = !joined.join(static_cast<std::uint32_t>(rings + i), vertices[k].ring);
        }
        i = j;
    }
    if (!loop)
        return false;

    // The edges leaving each point; an edge is (ring, index of its start).
    struct Edge
    {
        std::uint32_t ring;
        std::uint32_t index;
    };
    auto point_of = [&](const Edge& e) -> const Point& { return ring_of(polygon, e.ring)[e.index]; };
    auto next_of = [&](const Edge& e)
    {
        const Ring& ring = ring_of(polygon, e.ring);
        return Edge{e.ring, e.index + 2 == ring.size() ? 0 : e.index + 1};
    };
    std::vector<std::vector<std::uint32_t>> used(rings);
    for (std::uint32_t r = 0; r < rings; ++r)
        used[r].assign(ring_of(polygon, r).size() - 1, 0);
    // Edges leaving a point that several rings pass, found by the point.
    auto leaving = [&](const Point& p, std::vector<Edge>& out)
    {
        out.clear();
        const Vertex_at key{p.x(), p.y(), 0, 0};
        for (auto it = std::lower_bound(vertices.begin(), vertices.end(), key);
             it != vertices.end() && it->x == p.x() && it->y == p.y(); ++it)
            out.push_back(Edge{it->ring, it->index});
    };

    std::vector<Ring> loops;
    std::vector<Edge> choices;
    for (std::uint32_t r = 0; r < rings; ++r)
    {
        for (std::uint32_t i = 0; i < used[r].size(); ++i)
        {
            if (used[r][i])
                continue;
            Ring walk;
            Edge e{r, i};
            // Every edge is taken once, so a walk ends within the edge count.
            for (std::size_t steps = 0; !used[e.ring][e.index] && steps < vertices.size();
                 ++steps)
            {
                used[e.ring][e.index] = 1;
                const Point& from = point_of(e);
                walk.push_back(from);
                Edge next = next_of(e);
                const Point& at = point_of(next);
                leaving(at, choices);
                if (choices.size() > 1)
                {
                    double best = 0.0;
                    for (const Edge& c : choices)
                    {
                        if (used[c.ring][c.index])
                            continue;
                        const Point& to = point_of(next_of(c));
                        const double turn = clockwise_from(from.x() - at.x(), from.y() - at.y(),
                                                           to.x() - at.x(), to.y() - at.y());
                        if (best == 0.0 || turn < best)
                        {
                            best = turn;
                            next = c;
                        }
                    }
                }
                e = next;
            }
            if (walk.size() < 3)
                continue;
            walk.push_back(walk.front());
            split_loops(walk, loops);
        }
    }
    MultiPolygon traced;
    if (!regroup_loops(loops, traced) || traced.size() < 2)
        return false;
    pieces = std::move(traced);
    return true;
}

} // namespace Geometry::detail
