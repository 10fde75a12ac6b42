// Boolean operations and buffers on Boost.Geometry regions, with exact vertices.
//
// Boost 1.74 runs its overlay on operands mapped onto an integer grid, which keeps the traced
// outlines right in degenerate cases (shared vertices, coinciding edges) but moves every
// computed vertex by up to a grid step: the corner of x = 150.5 and y = 230.9 comes out as
// (150.4999994, 230.9). Each result vertex is therefore refined against the operands: a vertex
// within a hair of an operand vertex becomes that vertex, one within a hair of two operand
// edges becomes their exact crossing. The refined result is kept when it is still valid.
//
// The grid costs about a third of the overlay. Where the operands only cross each other
// properly, every edge well away from the crossing's ends and every side test beyond rounding
// (as with most real outlines), the overlay on the coordinates as they are decides exactly as
// exact arithmetic would; Boost's turns are looked at as soon as they are found, and the
// overlay stops at the first that is not such a crossing, for the grid to compute. Off the grid
// operand vertices are copied and crossings computed once from the coordinates, so the result
// needs no refinement.

#include "platform/geometry/polygon2d_detail.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Geometry::detail
{
namespace
{

using Segment = bg::model::segment<Point>;

// How far, relative to the operands' extent, a computed vertex may stand from the point it
// stands for: well above the overlay's grid step (about 1e-8 of the extent), well below any
// feature a drawing holds.
constexpr double refine_distance = 1e-6;

// The points and edges a computed vertex may stand for. Crossings of edges with different
// owners are preferred: that is where an overlay puts its vertices. The edges of the operand
// regions are visited where they lie, not copied.
struct Refinement_set
{
    struct Edge
    {
        Segment segment;
        std::size_t owner;
    };
    std::vector<Edge> edges;
    std::vector<std::pair<const MultiPolygon*, std::size_t>> regions;

    void add_region(const MultiPolygon& region, std::size_t owner)
    {
        regions.emplace_back(&region, owner);
    }

    template <typename F> void for_each_ring(F&& f) const
    {
        for (const auto& [region, owner] : regions)
        {
            for (const Polygon& polygon : *region)
            {
                f(polygon.outer(), owner);
                for (const Ring& ring : polygon.inners())
                    f(ring, owner);
            }
        }
    }

    template <typename F> void for_each_vertex(F&& f) const
    {
        for (const Edge& edge : edges)
            f(edge.segment.first);
        for_each_ring(
            [&f](const Ring& ring, std::size_t)
            {
                for (std::size_t i = 0; i + 1 < ring.size(); ++i)
                    f(ring[i]);
            });
    }
};

using Key = std::pair<std::uint64_t, std::uint64_t>;

Key key(const Point& p)
{
    // +0.0 and -0.0 are the same coordinate.
    const double x = p.x() == 0.0 ? 0.0 : p.x();
    const double y = p.y() == 0.0 ? 0.0 : p.y();
    Key k;
    std::memcpy(&k.first, &x, sizeof x);
    std::memcpy(&k.second, &y, sizeof y);
    return k;
}

// Where operand vertices lie, for finding a result vertex among them: every `stride`-th vertex
// of the operands' rings (and every vertex of loose edges) in an open-addressing table of at
// least twice as many slots as entries, each slot naming the ring and the position. Vertices
// between the sampled ones are found by walking the rings: the overlay copies operand
// vertices in runs along their rings.
class Vertex_index
{
  public:
    // A vertex as the ring it lies on and its position there; a loose edge's vertex is a ring
    // of one.
    struct Place
    {
        const Point* ring = nullptr; // the ring's first point; null for no place
        std::uint32_t size = 0;      // the ring's vertex count (its closing repeat left out)
        std::uint32_t at = 0;
        const Point& point() const { return ring[at]; }
    };

    Vertex_index(const Refinement_set& set, std::size_t stride)
    {
        std::size_t entries = set.edges.size();
        set.for_each_ring([&](const Ring& ring, std::size_t)
                          { entries += (ring.size() + stride - 1) / stride; });
        std::size_t size = 16;
        while (size < 2 * entries)
            size *= 2;
        mask = size - 1;
        slots.resize(size);
        for (const Refinement_set::Edge& edge : set.edges)
            insert(Place{&edge.segment.first, 1, 0});
        set.for_each_ring(
            [&](const Ring& ring, std::size_t)
            {
                if (ring.size() < 2)
                    return;
                const auto n = static_cast<std::uint32_t>(ring.size() - 1);
                for (std::uint32_t i = 0; i < n; i += static_cast<std::uint32_t>(stride))
                    insert(Place{ring.data(), n, i});
            });
    }

    // The place of an operand vertex equal to the point, when it is one of the sampled ones.
    bool find(const Point& p, Place& place) const
    {
        const Key k = key(p);
        for (std::size_t i = slot(k); slots[i].ring != nullptr; i = (i + 1) & mask)
        {
            if (key(slots[i].point()) == k)
            {
                place = slots[i];
                return true;
            }
        }
        return false;
    }

  private:
    void insert(const Place& place)
    {
        const Key k = key(place.point());
        std::size_t i = slot(k);
        while (slots[i].ring != nullptr && key(slots[i].point()) != k)
            i = (i + 1) & mask;
        if (slots[i].ring == nullptr)
            slots[i] = place;
    }

    std::size_t slot(const Key& k) const
    {
        std::uint64_t h = k.first * 0x9E3779B97F4A7C15ULL ^ (k.second + 0x632BE59BD9B4E019ULL);
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 32;
        return static_cast<std::size_t>(h) & mask;
    }

    std::vector<Place> slots;
    std::size_t mask = 0;
};

bool same_point(const Point& a, const Point& b)
{
    return a.x() == b.x() && a.y() == b.y();
}

bool line_crossing(const Segment& s, const Segment& t, Point& crossing)
{
    const double ax = s.first.x();
    const double ay = s.first.y();
    const double ux = s.second.x() - ax;
    const double uy = s.second.y() - ay;
    const double vx = t.second.x() - t.first.x();
    const double vy = t.second.y() - t.first.y();
    const double denominator = ux * vy - uy * vx;
    const double scale = std::hypot(ux, uy) * std::hypot(vx, vy);
    if (!(std::fabs(denominator) > 1e-12 * scale))
        return false;
    const double along = ((t.first.x() - ax) * vy - (t.first.y() - ay) * vx) / denominator;
    crossing = Point(ax + along * ux, ay + along * uy);
    return true;
}

// What is near one computed vertex that is not an operand vertex.
struct Loose
{
    Point* point;
    Point vertex; // the nearest operand vertex within the hair, if any
    bool has_vertex = false;
    double vertex_distance = 0.0;
    std::vector<Refinement_set::Edge> edges; // the operand edges within the hair
};

// Finds, for every loose vertex, the operand vertices and edges within the hair: the loose
// vertices go into square cells, and every edge visits the cells its box (grown by the hair)
// covers. There are few loose vertices (one per crossing), so this stays near linear.
void gather(std::vector<Loose>& loose, const Refinement_set& set, double hair)
{
    double x0 = loose.front().point->x();
    double y0 = loose.front().point->y();
    double x1 = x0;
    double y1 = y0;
    for (const Loose& l : loose)
    {
        x0 = std::min(x0, l.point->x());
        y0 = std::min(y0, l.point->y());
        x1 = std::max(x1, l.point->x());
        y1 = std::max(y1, l.point->y());
    }
    const double extent = std::max(x1 - x0, y1 - y0);
    const double cell =
        std::max(4.0 * hair, extent / std::sqrt(static_cast<double>(loose.size())) + hair);
    auto index = [&](double v, double origin)
    { return static_cast<std::int64_t>(std::floor((v - origin) / cell)); };
    // The cells in one table, the loose vertices sorted by cell (a counting sort).
    const std::int64_t span_x = index(x1, x0) + 1;
    const std::int64_t span_y = index(y1, y0) + 1;
    std::vector<std::size_t> start(static_cast<std::size_t>(span_x * span_y) + 1, 0);
    std::vector<std::size_t> order(loose.size());
    auto cell_of = [&](const Loose& l) {
        return static_cast<std::size_t>(index(l.point->x(), x0) * span_y + index(l.point->y(), y0));
    };
    for (const Loose& l : loose)
        ++start[cell_of(l) + 1];
    for (std::size_t c = 1; c < start.size(); ++c)
        start[c] += start[c - 1];
    {
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < loose.size(); ++i)
            order[next[cell_of(loose[i])]++] = i;
    }

    auto visit = [&](const Refinement_set::Edge& edge, std::size_t i)
    {
        Loose& l = loose[i];
        if (bg::distance(*l.point, edge.segment) > hair)
            return;
        l.edges.push_back(edge);
        for (const Point& end : {edge.segment.first, edge.segment.second})
        {
            const double d = bg::distance(*l.point, end);
            if (d <= hair && (!l.has_vertex || d < l.vertex_distance))
            {
                l.vertex = end;
                l.has_vertex = true;
                l.vertex_distance = d;
            }
        }
    };
    // The edges go in groups of consecutive ones: a group whose box (grown by the hair) holds
    // no loose vertex, as most do, is passed over whole; in the others each edge visits the
    // loose vertices in the group's box. A ring's groups take their boxes from its points where
    // they lie.
    constexpr std::size_t group_size = 32;
    std::vector<std::size_t> candidates;
    // The loose vertices in the box grown by the hair, into `candidates`; false when none.
    auto find_candidates = [&](double ex0, double ey0, double ex1, double ey1)
    {
        ex0 -= hair;
        ey0 -= hair;
        ex1 += hair;
        ey1 += hair;
        candidates.clear();
        if (ex1 < x0 || ex0 > x1 || ey1 < y0 || ey0 > y1)
            return false;
        auto in_box = [&](const Loose& l)
        {
            const Point& p = *l.point;
            return p.x() >= ex0 && p.x() <= ex1 && p.y() >= ey0 && p.y() <= ey1;
        };
        const std::int64_t ix0 = std::max<std::int64_t>(index(ex0, x0), 0);
        const std::int64_t ix1 = std::min<std::int64_t>(index(ex1, x0), span_x - 1);
        const std::int64_t iy0 = std::max<std::int64_t>(index(ey0, y0), 0);
        const std::int64_t iy1 = std::min<std::int64_t>(index(ey1, y0), span_y - 1);
        // A group spanning many cells: looking at every loose vertex costs less.
        if ((ix1 - ix0 + 1) * (iy1 - iy0 + 1) > static_cast<std::int64_t>(loose.size()))
        {
            for (std::size_t i = 0; i < loose.size(); ++i)
            {
                if (in_box(loose[i]))
                    candidates.push_back(i);
            }
        }
        else
        {
            for (std::int64_t ix = ix0; ix <= ix1; ++ix)
                for (std::int64_t iy = iy0; iy <= iy1; ++iy)
                {
                    const std::size_t c = static_cast<std::size_t>(ix * span_y + iy);
                    for (std::size_t j = start[c]; j < start[c + 1]; ++j)
                    {
                        if (in_box(loose[order[j]]))
                            candidates.push_back(order[j]);
                    }
                }
        }
        return !candidates.empty();
    };
    auto grow = [](double& bx0, double& by0, double& bx1, double& by1, const Point& p)
    {
        bx0 = std::min(bx0, p.x());
        by0 = std::min(by0, p.y());
        bx1 = std::max(bx1, p.x());
        by1 = std::max(by1, p.y());
    };
    for (std::size_t s = 0; s < set.edges.size(); s += group_size)
    {
        const std::size_t e = std::min(set.edges.size(), s + group_size);
        const Point& p = set.edges[s].segment.first;
        double bx0 = p.x(), by0 = p.y(), bx1 = p.x(), by1 = p.y();
        for (std::size_t k = s; k < e; ++k)
        {
            grow(bx0, by0, bx1, by1, set.edges[k].segment.first);
            grow(bx0, by0, bx1, by1, set.edges[k].segment.second);
        }
        if (!find_candidates(bx0, by0, bx1, by1))
            continue;
        for (std::size_t k = s; k < e; ++k)
            for (const std::size_t i : candidates)
                visit(set.edges[k], i);
    }
    set.for_each_ring(
        [&](const Ring& ring, std::size_t owner)
        {
            if (ring.size() < 2)
                return;
            const std::size_t edges = ring.size() - 1;
            for (std::size_t s = 0; s < edges; s += group_size)
            {
                const std::size_t e = std::min(edges, s + group_size);
                double bx0 = ring[s].x(), by0 = ring[s].y(), bx1 = ring[s].x(), by1 = ring[s].y();
                for (std::size_t k = s + 1; k <= e; ++k)
                    grow(bx0, by0, bx1, by1, ring[k]);
                if (!find_candidates(bx0, by0, bx1, by1))
                    continue;
                for (std::size_t k = s; k < e; ++k)
                {
                    const Refinement_set::Edge edge{Segment(ring[k], ring[k + 1]), owner};
                    for (const std::size_t i : candidates)
                        visit(edge, i);
                }
            }
        });
}

// The point a loose vertex stands for: the nearest operand vertex, else the crossing of two
// close edges nearest to it (edges of different owners first), else the vertex itself.
Point settle(const Loose& l, double hair)
{
    if (l.has_vertex)
        return l.vertex;
    const Point& p = *l.point;
    Point best = p;
    double best_distance = std::numeric_limits<double>::infinity();
    bool best_mixed = false;
    for (std::size_t i = 0; i < l.edges.size(); ++i)
    {
        for (std::size_t j = i + 1; j < l.edges.size(); ++j)
        {
            Point crossing;
            if (!line_crossing(l.edges[i].segment, l.edges[j].segment, crossing))
                continue;
            const double d = bg::distance(p, crossing);
            const bool mixed = l.edges[i].owner != l.edges[j].owner;
            if (d > hair || (best_mixed && !mixed))
                continue;
            if ((mixed && !best_mixed) || d < best_distance)
            {
                best = crossing;
                best_distance = d;
                best_mixed = mixed;
            }
        }
    }
    return best;
}

bool valid(const MultiPolygon& region)
{
    bg::validity_failure_type failure = bg::no_failure;
    return bg::is_valid(region, failure);
}

// Refines, in place, every vertex of the result that is no operand vertex (most are copied
// unchanged), and drops what falls together. The caller checks the result.
void refine(MultiPolygon& out, const Refinement_set& set)
{
    if (out.empty())
        return;
    // A result vertex that is an operand vertex stays as it is. Along a run the next operand
    // vertex (either way round its ring) is tried first, else the sampled ones; a vertex found
    // neither way is refined like a computed one, which leaves an operand vertex where it is
    // (it is its own nearest operand vertex).
    constexpr std::size_t stride = 8;
    const Vertex_index index(set, stride);
    std::vector<Loose> loose;
    auto classify = [&](Ring& ring)
    {
        Vertex_index::Place run;
        for (std::size_t i = 0; i < ring.size(); ++i)
        {
            Point& p = ring[i];
            if (run.ring != nullptr)
            {
                const std::uint32_t ahead = run.at + 1 == run.size ? 0 : run.at + 1;
                const std::uint32_t behind = run.at == 0 ? run.size - 1 : run.at - 1;
                if (same_point(run.ring[ahead], p))
                {
                    run.at = ahead;
                    continue;
                }
                if (same_point(run.ring[behind], p))
                {
                    run.at = behind;
                    continue;
                }
                if (same_point(run.ring[run.at], p))
                    continue;
            }
            Vertex_index::Place found;
            if (index.find(p, found))
            {
                run = found;
                continue;
            }
            run = Vertex_index::Place{};
            loose.push_back(Loose{&p, Point(), false, 0.0, {}});
        }
    };
    for (Polygon& polygon : out)
    {
        classify(polygon.outer());
        for (Ring& hole : polygon.inners())
            classify(hole);
    }
    if (loose.empty())
        return;

    double x0 = std::numeric_limits<double>::infinity();
    double y0 = x0;
    double x1 = -x0;
    double y1 = -x0;
    set.for_each_vertex(
        [&](const Point& p)
        {
            x0 = std::min(x0, p.x());
            y0 = std::min(y0, p.y());
            x1 = std::max(x1, p.x());
            y1 = std::max(y1, p.y());
        });
    for (const Refinement_set::Edge& edge : set.edges)
    {
        x0 = std::min(x0, edge.segment.second.x());
        y0 = std::min(y0, edge.segment.second.y());
        x1 = std::max(x1, edge.segment.second.x());
        y1 = std::max(y1, edge.segment.second.y());
    }
    const double hair = refine_distance * std::max(x1 - x0, y1 - y0);
    if (!(hair > 0.0))
        return;
    gather(loose, set, hair);
    std::vector<Point> settled;
    settled.reserve(loose.size());
    for (const Loose& l : loose)
        settled.push_back(settle(l, hair));
    for (std::size_t i = 0; i < loose.size(); ++i)
        *loose[i].point = settled[i];

    bg::unique(out);
    for (Polygon& polygon : out)
    {
        auto& holes = polygon.inners();
        holes.erase(std::remove_if(holes.begin(), holes.end(),
                                   [](const Ring& ring) { return ring.size() < 4; }),
                    holes.end());
    }
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const Polygon& polygon) { return polygon.outer().size() < 4; }),
              out.end());
}

// The refined result where that is valid, else the result as computed where that is; false
// when neither is.
bool refine_checked(MultiPolygon& out, const Refinement_set& set)
{
    MultiPolygon refined = out;
    refine(refined, set);
    if (valid(refined))
    {
        out.swap(refined);
        return true;
    }
    return valid(out);
}

// What a buffered vertex may stand for: the crossing of two edge lines moved outwards by the
// distance, each reaching past its ends as far as a mitre may.
Refinement_set offset_lines(const Polygon& polygon, double distance)
{
    Refinement_set set;
    const double reach = ResizeMiterLimit * std::fabs(distance);
    auto add_ring = [&](const Ring& ring)
    {
        for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        {
            const Point& p = ring[i];
            const Point& q = ring[i + 1];
            const double length = std::hypot(q.x() - p.x(), q.y() - p.y());
            if (!(length > 0.0))
                continue;
            const double ux = (q.x() - p.x()) / length;
            const double uy = (q.y() - p.y()) / length;
            // Outwards is right of the counter-clockwise outer ring and of the clockwise holes.
            const double nx = uy * distance;
            const double ny = -ux * distance;
            set.edges.push_back(Refinement_set::Edge{
                Segment(Point(p.x() + nx - reach * ux, p.y() + ny - reach * uy),
                        Point(q.x() + nx + reach * ux, q.y() + ny + reach * uy)),
                set.edges.size()});
        }
    };
    add_ring(polygon.outer());
    for (const Ring& ring : polygon.inners())
        add_ring(ring);
    return set;
}

// The exact mitred offset of a counter-clockwise ring: every edge line moved outwards by the
// distance, neighbouring lines meeting at the new corners. False when that is not the offset
// (an edge turned round, a mitre beyond the limit, the ring crossing itself); the caller then
// asks the buffer.
bool mitred_offset(const Ring& ring, double distance, Ring& out)
{
    const std::size_t n = ring.size() - 1;
    if (n < 3)
        return false;
    std::vector<double> ux(n), uy(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const double dx = ring[i + 1].x() - ring[i].x();
        const double dy = ring[i + 1].y() - ring[i].y();
        const double length = std::hypot(dx, dy);
        if (!(length > 0.0))
            return false;
        ux[i] = dx / length;
        uy[i] = dy / length;
    }
    std::vector<Point> corners(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const std::size_t before = (i + n - 1) % n;
        // Outward normals of a counter-clockwise ring point right of the edge.
        const double ax = ring[i].x() + distance * uy[before];
        const double ay = ring[i].y() - distance * ux[before];
        const double bx = ring[i].x() + distance * uy[i];
        const double by = ring[i].y() - distance * ux[i];
        const double denominator = ux[before] * uy[i] - uy[before] * ux[i];
        if (std::fabs(denominator) <= 1e-12)
        {
            if (ux[before] * ux[i] + uy[before] * uy[i] < 0.0)
                return false; // a spike
            corners[i] = Point(bx, by);
        }
        else
        {
            const double along = ((bx - ax) * uy[i] - (by - ay) * ux[i]) / denominator;
            corners[i] = Point(ax + along * ux[before], ay + along * uy[before]);
        }
        const double mitre = std::hypot(corners[i].x() - ring[i].x(), corners[i].y() - ring[i].y());
        if (mitre > ResizeMiterLimit * std::fabs(distance))
            return false;
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        const Point& p = corners[i];
        const Point& q = corners[(i + 1) % n];
        if ((q.x() - p.x()) * ux[i] + (q.y() - p.y()) * uy[i] <= 0.0)
            return false;
    }
    out.assign(corners.begin(), corners.end());
    out.push_back(corners.front());
    Polygon check;
    check.outer() = out;
    bg::validity_failure_type failure = bg::no_failure;
    return bg::is_valid(check, failure) && bg::area(check) > 0.0;
}

// Boost's overlay stopped at the first turn that is not certain.
struct Uncertain_turn
{
};

// The overlay's turns, let through only while every one is a proper crossing of an edge of
// each operand whose four side tests are beyond rounding and beyond Boost's own tolerance:
// there Boost's floating-point decisions are the exact ones. Boost's turn positions count the
// edges of a reversed operand (`Reverse`) from its ring's far end.
template <typename G1, typename G2, bool Reverse1, bool Reverse2>
struct Certain_crossings : bg::detail::overlay::overlay_null_visitor
{
    const G1& a;
    const G2& b;
    std::size_t checked = 0;

    Certain_crossings(const G1& first, const G2& second) : a(first), b(second) {}

    template <typename G> static const Ring* ring_of(const G& g, const bg::segment_identifier& id)
    {
        const Polygon* polygon = nullptr;
        if constexpr (std::is_same_v<G, Polygon>)
            polygon = &g;
        else
        {
            if (id.multi_index < 0 || static_cast<std::size_t>(id.multi_index) >= g.size())
                return nullptr;
            polygon = &g[static_cast<std::size_t>(id.multi_index)];
        }
        if (id.ring_index < 0)
            return &polygon->outer();
        if (static_cast<std::size_t>(id.ring_index) >= polygon->inners().size())
            return nullptr;
        return &polygon->inners()[static_cast<std::size_t>(id.ring_index)];
    }

    template <typename G>
    static bool edge(const G& g, bool reversed, const bg::segment_identifier& id, Point& p,
                     Point& q)
    {
        const Ring* ring = ring_of(g, id);
        if (ring == nullptr || ring->size() < 2 || id.segment_index < 0 ||
            static_cast<std::size_t>(id.segment_index) + 1 >= ring->size())
            return false;
        const auto k = static_cast<std::size_t>(id.segment_index);
        const std::size_t i = reversed ? ring->size() - 2 - k : k;
        p = (*ring)[i];
        q = (*ring)[i + 1];
        return true;
    }

    template <typename Turn> bool certain(const Turn& turn) const
    {
        if (turn.method != bg::detail::overlay::method_crosses)
            return false;
        const auto& first = turn.operations[0].seg_id;
        const auto& second = turn.operations[1].seg_id;
        if (first.source_index != 0 || second.source_index != 1)
            return false;
        Point p0, p1, q0, q1;
        if (!edge(a, Reverse1, first, p0, p1) || !edge(b, Reverse2, second, q0, q1))
            return false;
        // Away from both edges' ends, so that no two turns fall together (where Boost's
        // grouping of turns decides by tolerances): by a part of the edge and by much more than
        // the rounding of the coordinates.
        const double size = std::max({1.0, std::fabs(turn.point.x()), std::fabs(turn.point.y())});
        auto inside = [size](const auto& fraction, const Point& from, const Point& to)
        {
            if (!(fraction.denominator() > 0.0))
                return false;
            const double f = fraction.numerator() / fraction.denominator();
            const double part = std::min(f, 1.0 - f);
            const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
            return part > 1e-9 && part * length > 1e-10 * size;
        };
        if (!inside(turn.operations[0].fraction, p0, p1) ||
            !inside(turn.operations[1].fraction, q0, q1))
            return false;
        return certain_side(p0, p1, q0) * certain_side(p0, p1, q1) == -1 &&
               certain_side(q0, q1, p0) * certain_side(q0, q1, p1) == -1;
    }

    // Phase 1 has the turns between the operands, phase 2 adds each operand's own (where an
    // operand has holes or pieces); each turn is looked at once.
    template <typename Turns> void visit_turns(int phase, const Turns& turns)
    {
        if (phase != 1 && phase != 2)
            return;
        for (std::size_t i = checked; i < turns.size(); ++i)
        {
            if (!certain(turns[i]))
                throw Uncertain_turn{};
        }
        checked = turns.size();
    }
};

template <bg::overlay_type Type, bool Reverse1, bool Reverse2, typename G1, typename G2>
void overlay_on_doubles(const G1& a, const G2& b, MultiPolygon& out)
{
    using Strategy = typename bg::strategy::relate::services::default_strategy<G1, G2>::type;
    const Strategy strategy;
    const bg::detail::no_rescale_policy policy;
    Certain_crossings<G1, G2, Reverse1, Reverse2> visitor(a, b);
    bg::detail::overlay::overlay<G1, G2, Reverse1, Reverse2, true, Polygon, Type>::apply(
        a, b, policy, bg::range::back_inserter(out), strategy, visitor);
}

// Boost's overlay on the coordinates as they are, without its integer grid: false, with
// nothing computed, where some turn is not certain.
template <typename G1, typename G2>
bool certain_overlay(Overlay operation, const G1& a, const G2& b, MultiPolygon& out)
{
    try
    {
        switch (operation)
        {
        case Overlay::unite:
            overlay_on_doubles<bg::overlay_union, true, true>(a, b, out);
            break;
        case Overlay::intersect:
            overlay_on_doubles<bg::overlay_intersection, true, true>(a, b, out);
            break;
        case Overlay::subtract:
            // The difference runs the second operand the other way round.
            overlay_on_doubles<bg::overlay_difference, true, false>(a, b, out);
            break;
        }
    }
    catch (const Uncertain_turn&)
    {
        out.clear();
        return false;
    }
    return true;
}

} // namespace

GeomErr overlay(Overlay operation, const MultiPolygon& a, const MultiPolygon& b, MultiPolygon& out,
                bool on_grid)
{
    out.clear();
    // The empty region needs no overlay.
    if (a.empty() || b.empty())
    {
        if (operation == Overlay::unite)
            out = a.empty() ? b : a;
        else if (operation == Overlay::subtract)
            out = a;
        return NoError;
    }
    const bool single = a.size() == 1 && b.size() == 1;
    // Off the grid Boost copies the operand vertices and computes each crossing once from the
    // coordinates as they are: nothing to refine.
    if (!on_grid)
    {
        const bool computed = single ? certain_overlay(operation, a[0], b[0], out)
                                     : certain_overlay(operation, a, b, out);
        return computed ? NoError : ErrOperationFailed;
    }
    switch (operation)
    {
    case Overlay::unite:
        if (single)
            bg::union_(a[0], b[0], out);
        else
            bg::union_(a, b, out);
        break;
    case Overlay::intersect:
        if (single)
            bg::intersection(a[0], b[0], out);
        else
            bg::intersection(a, b, out);
        break;
    case Overlay::subtract:
        bg::difference(a, b, out);
        break;
    }
    Refinement_set set;
    set.add_region(a, 0);
    set.add_region(b, 1);
    refine(out, set);
    return NoError;
}

GeomErr buffer(const Polygon& polygon, double distance, MultiPolygon& out)
{
    out.clear();
    if (distance == 0.0)
    {
        out.push_back(polygon);
        return NoError;
    }
    Polygon exact;
    if (polygon.inners().empty() && mitred_offset(polygon.outer(), distance, exact.outer()))
    {
        out.push_back(std::move(exact));
        return NoError;
    }
    namespace buf = bg::strategy::buffer;
    bg::buffer(polygon, out, buf::distance_symmetric<double>(distance), buf::side_straight(),
               buf::join_miter(ResizeMiterLimit), buf::end_flat(), buf::point_square());
    if (!refine_checked(out, offset_lines(polygon, distance)))
    {
        out.clear();
        return ErrOperationFailed;
    }
    return NoError;
}

} // namespace Geometry::detail
