// Boolean operations and buffers on Boost.Geometry regions, with exact vertices.
//
// Boost 1.74 runs its overlay on operands mapped onto an integer grid, which keeps the traced
// outlines right in degenerate cases (shared vertices, coinciding edges) but moves every
// computed vertex by up to a grid step: the corner of x = 150.5 and y = 230.9 comes out as
// (150.4999994, 230.9). Each result vertex is therefore refined against the operands: a vertex
// within a hair of an operand vertex becomes that vertex, one within a hair of two operand
// edges becomes their exact crossing. The refined result is kept when it is still valid.

#include "platform/geometry/polygon2d_detail.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Geometry::detail
{
namespace
{

namespace bgi = bg::index;
using Box = bg::model::box<Point>;
using Segment = bg::model::segment<Point>;

// How far, relative to the operands' extent, a computed vertex may stand from the point it
// stands for: well above the overlay's grid step (about 1e-8 of the extent), well below any
// feature a drawing holds.
constexpr double refine_distance = 1e-6;

double extent_of(const Box& box)
{
    return std::max(box.max_corner().x() - box.min_corner().x(),
                    box.max_corner().y() - box.min_corner().y());
}

// The points and edges a computed vertex may stand for. Crossings of edges with different
// owners are preferred: that is where an overlay puts its vertices.
struct Refinement_set
{
    struct Edge
    {
        Segment segment;
        std::size_t owner;
    };
    std::vector<Point> vertices;
    std::vector<Edge> edges;

    void add_region(const MultiPolygon& region, std::size_t owner)
    {
        auto add_ring = [&](const Ring& ring)
        {
            for (std::size_t i = 0; i + 1 < ring.size(); ++i)
            {
                vertices.push_back(ring[i]);
                edges.push_back(Edge{Segment(ring[i], ring[i + 1]), owner});
            }
        };
        for (const Polygon& polygon : region)
        {
            add_ring(polygon.outer());
            for (const Ring& ring : polygon.inners())
                add_ring(ring);
        }
    }
};

class Refiner
{
  public:
    explicit Refiner(Refinement_set set) : edges_(std::move(set.edges))
    {
        Box box;
        bg::assign_inverse(box);
        std::vector<std::pair<Point, std::size_t>> vertices;
        for (const Point& p : set.vertices)
        {
            vertices.emplace_back(p, vertices.size());
            bg::expand(box, p);
        }
        std::vector<std::pair<Box, std::size_t>> boxes;
        for (std::size_t i = 0; i < edges_.size(); ++i)
        {
            const Segment& s = edges_[i].segment;
            const Box edge_box(
                Point(std::min(s.first.x(), s.second.x()), std::min(s.first.y(), s.second.y())),
                Point(std::max(s.first.x(), s.second.x()), std::max(s.first.y(), s.second.y())));
            bg::expand(box, edge_box);
            boxes.emplace_back(edge_box, i);
        }
        if (vertices.empty() && boxes.empty())
            return;
        hair_ = refine_distance * extent_of(box);
        vertex_tree_ = Vertex_tree(vertices.begin(), vertices.end());
        segment_tree_ = Segment_tree(boxes.begin(), boxes.end());
    }

    // The point the computed vertex stands for, or the vertex itself.
    Point refine(const Point& p) const
    {
        if (hair_ <= 0.0)
            return p;
        for (auto it = vertex_tree_.qbegin(bgi::nearest(p, 1)); it != vertex_tree_.qend(); ++it)
        {
            if (bg::distance(p, it->first) <= hair_)
                return it->first;
        }
        const Box near_box(Point(p.x() - hair_, p.y() - hair_),
                           Point(p.x() + hair_, p.y() + hair_));
        std::vector<std::pair<Box, std::size_t>> found;
        segment_tree_.query(bgi::intersects(near_box), std::back_inserter(found));
        std::vector<const Edge*> close;
        for (const auto& entry : found)
        {
            const Edge& edge = edges_[entry.second];
            if (bg::distance(p, edge.segment) <= hair_)
                close.push_back(&edge);
        }
        // The crossing of two close edges nearest to the vertex; edges of different operands
        // first, since that is where an overlay computes vertices.
        Point best = p;
        double best_distance = std::numeric_limits<double>::infinity();
        bool best_mixed = false;
        for (std::size_t i = 0; i < close.size(); ++i)
        {
            for (std::size_t j = i + 1; j < close.size(); ++j)
            {
                Point crossing;
                if (!line_crossing(close[i]->segment, close[j]->segment, crossing))
                    continue;
                const double d = bg::distance(p, crossing);
                const bool mixed = close[i]->owner != close[j]->owner;
                if (d > hair_ || (best_mixed && !mixed))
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

  private:
    using Edge = Refinement_set::Edge;
    using Vertex_tree = bgi::rtree<std::pair<Point, std::size_t>, bgi::quadratic<16>>;
    using Segment_tree = bgi::rtree<std::pair<Box, std::size_t>, bgi::quadratic<16>>;

    static bool line_crossing(const Segment& s, const Segment& t, Point& crossing)
    {
        const double ax = s.first.x();
        const double ay = s.first.y();
        const double ux = s.second.x() - ax;
        const double uy = s.second.y() - ay;
        const double bx = t.first.x();
        const double by = t.first.y();
        const double vx = t.second.x() - bx;
        const double vy = t.second.y() - by;
        const double denominator = ux * vy - uy * vx;
        const double scale = std::hypot(ux, uy) * std::hypot(vx, vy);
        if (!(std::fabs(denominator) > 1e-12 * scale))
            return false;
        const double along = ((bx - ax) * vy - (by - ay) * vx) / denominator;
        crossing = Point(ax + along * ux, ay + along * uy);
        return true;
    }

    std::vector<Edge> edges_;
    double hair_ = 0.0;
    Vertex_tree vertex_tree_;
    Segment_tree segment_tree_;
};

bool valid(const MultiPolygon& region)
{
    bg::validity_failure_type failure = bg::no_failure;
    return bg::is_valid(region, failure);
}

// Refines every vertex of the result; keeps the result as computed when the refined one is not
// a valid region (two refined vertices falling together in a way the overlay did not foresee).
void refine(MultiPolygon& out, Refinement_set set)
{
    if (out.empty())
        return;
    const Refiner refiner(std::move(set));
    MultiPolygon refined = out;
    bg::for_each_point(refined, [&refiner](Point& p) { p = refiner.refine(p); });
    bg::unique(refined);
    for (Polygon& polygon : refined)
    {
        auto& holes = polygon.inners();
        holes.erase(std::remove_if(holes.begin(), holes.end(),
                                   [](const Ring& ring) { return ring.size() < 4; }),
                    holes.end());
    }
    refined.erase(std::remove_if(refined.begin(), refined.end(),
                                 [](const Polygon& polygon) { return polygon.outer().size() < 4; }),
                  refined.end());
    if (valid(refined))
        out.swap(refined);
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

} // namespace

GeomErr overlay(Overlay operation, const MultiPolygon& a, const MultiPolygon& b, MultiPolygon& out)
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
    switch (operation)
    {
    case Overlay::unite:
        bg::union_(a, b, out);
        break;
    case Overlay::intersect:
        bg::intersection(a, b, out);
        break;
    case Overlay::subtract:
        bg::difference(a, b, out);
        break;
    }
    Refinement_set set;
    set.add_region(a, 0);
    set.add_region(b, 1);
    refine(out, std::move(set));
    if (!valid(out))
    {
        out.clear();
        return ErrOperationFailed;
    }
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
    refine(out, offset_lines(polygon, distance));
    if (!valid(out))
    {
        out.clear();
        return ErrOperationFailed;
    }
    return NoError;
}

} // namespace Geometry::detail
