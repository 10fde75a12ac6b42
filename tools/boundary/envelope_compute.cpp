// Draping a boundary polygon over the terrain: corners at the ground height, the terrain points
// on each side added in order, the terrain's level lines carried over.

#include "tools/boundary/envelope_builder.h"

#include "framework/geometry/point_key.h"
#include "tools/boundary/envelope_index.h"

#include <algorithm>
#include <unordered_set>

using Archi_frame::Archi_arc_edge;
using Archi_frame::Archi_mesh;
using Archi_frame::Archi_path;
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_point_key;
using Archi_frame::Archi_polygon;
using Archi_frame::Archi_segment;

namespace
{

// The outer contour being built, refusing a point equal (3D, 6 decimals) to one it holds, as
// the contour's own duplicate test does, through a hash of the rounded points instead of a walk
// over every vertex.
class unique_contour
{
  public:
    explicit unique_contour(Archi_polygon& polygon) : polygon(polygon) {}

    void add(const Archi_path_point& vertex)
    {
        Archi_point_key key;
        if (Archi_point_key::make(vertex, key) && !seen.insert(key).second)
            return;
        polygon.add_path_point(vertex, -1, false);
    }
    void add(const Archi_point& point) { add(Archi_path_point(point, 0.0, 0)); }

  private:
    Archi_polygon& polygon;
    std::unordered_set<Archi_point_key, Archi_frame::Archi_point_key_hash> seen;
};

} // namespace

bool envelope_builder::compute(Archi_polygon boundary, Archi_mesh& envelope)
{
    const std::int32_t corners = boundary.vertex_count(0);
    for (std::int32_t k = 0; k < corners; ++k)
    {
        Archi_frame::Archi_path_point& corner = boundary.get_vertex(k);
        corner.set_z(ground_height(corner));
    }

    Archi_polygon outline(false, 5);
    unique_contour contour(outline);
    std::vector<Archi_point> crossings;
    const std::int32_t edges = boundary.edge_count(false);
    for (std::int32_t k = 0; k < edges; ++k)
    {
        contour.add(boundary.get_vertex(k));
        edge_crossings(boundary.get_edge(k, false), crossings);
        for (const Archi_point& point : crossings)
            contour.add(point);
    }
    // Loaded first, so that a later first use does not read the old level lines back in.
    envelope.ensure_loaded();
    envelope.clear_level_lines();
    outline.remove_short_edges(3);
    envelope.set_polygon(outline);

    carry_level_lines(outline, envelope);
    return true;
}

void envelope_builder::edge_crossings(const Archi_arc_edge& edge,
                                      std::vector<Archi_point>& points) const
{
    points.clear();
    const Archi_segment side = edge.chord();
    std::vector<std::uint32_t> near;
    index->edges_near(side, near);
    std::vector<Archi_point> met;
    for (std::uint32_t i : near)
    {
        const Archi_arc_edge& t = terrain_edges[i];
        const Archi_point& a = t.start();
        const Archi_point& b = t.end();
        if (side.contains(a, true, 5))
            points.push_back(a);
        else if (side.contains(b, true, 5))
            points.push_back(b);
        else if (t.intersects(Archi_arc_edge(side), false))
        {
            t.intersect(edge, met, false);
            const double length = t.length();
            for (Archi_point x : met)
            {
                const double along = length == 0.0 ? 0.0 : a.distance_2d(x) / length;
                x.set_z(a.get_z() + (b.get_z() - a.get_z()) * along);
                points.push_back(x);
            }
        }
    }
    const Archi_point& start = edge.start();
    std::stable_sort(points.begin(), points.end(),
                     [&](const Archi_point& p, const Archi_point& q)
                     { return start.distance_2d(p) < start.distance_2d(q); });
}
