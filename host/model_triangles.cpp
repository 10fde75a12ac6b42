// The project's model as triangles. Faces come as loops of signed edges; each loop is walked
// back to its vertices, and the face is cut by ear clipping in its own plane, holes first joined
// to the outer loop by a bridge to a vertex they can see.

#include "host/model_triangles.h"

#include "host/element_store.h"
#include "host/model3d.h"
#include "host/scenario_elements.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace host
{

namespace
{

using Point3 = std::array<double, 3>;

// A corner in the face's plane. The index travels with it, so reversing a loop or repeating a
// corner for a bridge keeps the link to its point.
struct Flat
{
    double u = 0.0;
    double v = 0.0;
    std::size_t index = 0; // into the face's points
};

// Twice the signed area of o, a, b: positive when they turn counter-clockwise, zero when they lie
// on one line. (0,0), (1,0), (0,1) gives 1.
double cross(const Flat& o, const Flat& a, const Flat& b)
{
    return (a.u - o.u) * (b.v - o.v) - (a.v - o.v) * (b.u - o.u);
}

// The shoelace sum, positive for a counter-clockwise loop; the modulo closes it from the last
// point to the first.
double signed_area(const std::vector<Flat>& loop)
{
    double area = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i)
    {
        const Flat& a = loop[i];
        const Flat& b = loop[(i + 1) % loop.size()];
        area += a.u * b.v - b.u * a.v;
    }
    return area / 2.0;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so a corner touching an
// ear's edge stops that ear.
bool inside(const Flat& p, const Flat& a, const Flat& b, const Flat& c)
{
    return cross(a, b, p) >= 0.0 && cross(b, c, p) >= 0.0 && cross(c, a, p) >= 0.0;
}

// Only a crossing strictly within both segments counts. A bridge shares its ends with edges of the
// loops it joins, and those would block it if touching counted.
bool segments_cross(const Flat& a, const Flat& b, const Flat& c, const Flat& d)
{
    const double d1 = cross(c, d, a), d2 = cross(c, d, b);
    const double d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Joins a hole (clockwise) into the outer loop (counter-clockwise) through its right-most
// vertex and the nearest outer vertex whose bridge crosses no edge.
void bridge(std::vector<Flat>& outer, const std::vector<Flat>& hole,
            const std::vector<std::vector<Flat>>& all)
{
    std::size_t h = 0;
    for (std::size_t i = 1; i < hole.size(); ++i)
        if (hole[i].u > hole[h].u)
            h = i;
    std::size_t best = outer.size();
    double best_distance = std::numeric_limits<double>::infinity();
    for (std::size_t o = 0; o < outer.size(); ++o)
    {
        const double distance = std::hypot(outer[o].u - hole[h].u, outer[o].v - hole[h].v);
        if (distance >= best_distance)
            continue;
        bool clear = true;
        auto check = [&](const std::vector<Flat>& loop)
        {
            for (std::size_t i = 0; i < loop.size() && clear; ++i)
                if (segments_cross(outer[o], hole[h], loop[i], loop[(i + 1) % loop.size()]))
                    clear = false;
        };
        check(outer);
        for (const auto& loop : all)
            check(loop);
        if (clear)
        {
            best = o;
            best_distance = distance;
        }
    }
    if (best == outer.size())
        return; // no clear bridge: the hole is left out
    // The outer loop runs to the bridge vertex, then once round the hole and back to its start,
    // then on from the same bridge vertex. With outer A B C D, hole p q r s, best at B and h at r
    // this gives A B r s p q r B C D: both bridge ends stand twice, 4 + 4 + 2 = 10 corners.
    std::vector<Flat> joined(outer.begin(), outer.begin() + std::ptrdiff_t(best) + 1);
    for (std::size_t k = 0; k <= hole.size(); ++k)
        joined.push_back(hole[(h + k) % hole.size()]);
    joined.insert(joined.end(), outer.begin() + std::ptrdiff_t(best), outer.end());
    outer = std::move(joined);
}

} // namespace

std::vector<std::array<std::size_t, 3>>
face_triangles(const std::vector<std::vector<Point3>>& loops)
{
    std::vector<std::array<std::size_t, 3>> out;
    if (loops.empty() || loops[0].size() < 3)
        return out;
    // The face's normal by Newell's method picks the plane to flatten it into.
    double n[3] = {0, 0, 0};
    // Summing over the whole loop gives a normal even where some corners lie on one line; its
    // length is twice the area. The counter-clockwise unit square in z = 0 gives (0, 0, 2).
    const auto& first = loops[0];
    for (std::size_t i = 0; i < first.size(); ++i)
    {
        const Point3& a = first[i];
        const Point3& b = first[(i + 1) % first.size()];
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    // Dropping the axis with the largest component keeps the flattened face from collapsing to a
    // line, as an upright wall would if z were dropped.
    int drop = 2;
    if (std::fabs(n[0]) >= std::fabs(n[1]) && std::fabs(n[0]) >= std::fabs(n[2]))
        drop = 0;
    else if (std::fabs(n[1]) >= std::fabs(n[2]))
        drop = 1;
    // The negated test stops a NaN here as well as a zero.
    if (!(std::fabs(n[drop]) > 0.0))
        return out;
    const int iu = drop == 0 ? 1 : 0;
    const int iv = drop == 2 ? 1 : 2;
    std::vector<std::vector<Flat>> flat;
    // Counts on through all loops, even those too short to serve as holes, so an index fits the
    // points of all loops laid end to end.
    std::size_t index = 0;
    for (const auto& loop : loops)
    {
        std::vector<Flat> f;
        for (const Point3& p : loop)
            f.push_back({p[iu], p[iv], index++});
        flat.push_back(std::move(f));
    }
    std::vector<Flat> polygon = flat[0];
    if (signed_area(polygon) < 0.0)
        std::reverse(polygon.begin(), polygon.end());
    // flat[0] still has the given order, since only the copy in `polygon` was turned. The sign
    // tells whether the triangles must be turned back at the end.
    const bool reversed = signed_area(flat[0]) < 0.0;
    std::vector<std::vector<Flat>> holes;
    for (std::size_t i = 1; i < flat.size(); ++i)
        if (flat[i].size() >= 3)
        {
            // Holes turn against the outer loop, so that once joined the face's area still lies to
            // the left of their edges.
            if (signed_area(flat[i]) > 0.0)
                std::reverse(flat[i].begin(), flat[i].end());
            holes.push_back(flat[i]);
        }
    std::sort(holes.begin(), holes.end(),
              [](const std::vector<Flat>& a, const std::vector<Flat>& b)
              {
                  auto right = [](const std::vector<Flat>& l)
                  {
                      double m = -std::numeric_limits<double>::infinity();
                      for (const Flat& p : l)
                          m = std::max(m, p.u);
                      return m;
                  };
                  return right(a) > right(b);
              });
    for (std::size_t i = 0; i < holes.size(); ++i)
    {
        std::vector<std::vector<Flat>> rest(holes.begin() + std::ptrdiff_t(i) + 1, holes.end());
        bridge(polygon, holes[i], rest);
    }
    // Ear clipping; a loop that has no ear left (a degenerate face) stops.
    std::vector<Flat> ring = polygon;
    std::size_t guard = 0;
    while (ring.size() > 3 && guard < ring.size() * ring.size() + 16)
    {
        bool cut = false;
        // An ear is a convex corner whose triangle holds no other corner. For a square ring 0 1 2
        // 3 the first ear is 3, 0, 1; without 0 the ring is 1 2 3, the last triangle.
        for (std::size_t i = 0; i < ring.size(); ++i)
        {
            const Flat& a = ring[(i + ring.size() - 1) % ring.size()];
            const Flat& b = ring[i];
            const Flat& c = ring[(i + 1) % ring.size()];
            if (cross(a, b, c) <= 0.0)
                continue;
            bool empty = true;
            // Compared by index, since a bridge puts the same point in the ring twice, and the
            // twin of an ear's own corner would otherwise block it.
            for (const Flat& p : ring)
                if (p.index != a.index && p.index != b.index && p.index != c.index &&
                    inside(p, a, b, c))
                {
                    empty = false;
                    break;
                }
            if (!empty)
                continue;
            // Recorded before the erase, because a, b and c refer into `ring`.
            out.push_back({a.index, b.index, c.index});
            ring.erase(ring.begin() + std::ptrdiff_t(i));
            cut = true;
            break;
        }
        ++guard;
        if (!cut)
            break;
    }
    if (ring.size() == 3 && cross(ring[0], ring[1], ring[2]) > 0.0)
        out.push_back({ring[0].index, ring[1].index, ring[2].index});
    // Back to the face's own turning, so a triangle's side out is the face's.
    if (reversed)
        for (auto& t : out)
            std::swap(t[1], t[2]);
    return out;
}

std::vector<Model_triangle> model_triangles(Host& host)
{
    std::vector<Model_triangle> out;
    for (const Stored_element* element : element_store(host).all())
    {
        const auto model = element_model(host, *element);
        if (!model)
            continue;
        const std::string guid = guid_text(element->record.header.guid);
        for (const Model_body& body : *model)
            for (const Model_polygon& polygon : body.polygons)
            {
                std::vector<std::vector<Point3>> loops(1);
                for (std::int32_t k = polygon.first_edge; k <= polygon.last_edge; ++k)
                {
                    if (k < 1 || std::size_t(k) > body.polygon_edges.size())
                        break;
                    const std::int32_t signed_edge = body.polygon_edges[std::size_t(k) - 1];
                    if (signed_edge == 0)
                    {
                        loops.emplace_back();
                        continue;
                    }
                    const std::size_t e = std::size_t(std::abs(signed_edge));
                    if (e > body.edges.size())
                        continue;
                    const Model_edge& edge = body.edges[e - 1];
                    // Only the vertex where the edge begins is taken, as its end is the next
                    // edge's beginning. For edge 5 from vertex 2 to 3, the entry 5 gives vertex 2,
                    // and -5, walked backwards, gives 3.
                    const std::int32_t v = signed_edge > 0 ? edge.first : edge.second;
                    if (v < 1 || std::size_t(v) > body.vertices.size())
                        continue;
                    const auto& p = body.vertices[std::size_t(v) - 1];
                    loops.back().push_back({p.x, p.y, p.z});
                }
                // Laid end to end in the order in which face_triangles counts them, so its indexes
                // can be used here directly.
                std::vector<Point3> points;
                for (const auto& loop : loops)
                    points.insert(points.end(), loop.begin(), loop.end());
                for (const auto& t : face_triangles(loops))
                    out.push_back({guid, {points[t[0]], points[t[1]], points[t[2]]}});
            }
    }
    return out;
}

} // namespace host
