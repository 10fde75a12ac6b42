#include "tools/boundary/envelope_index.h"

#include "tools/boundary/envelope_rtree.h"

#include <algorithm>
#include <cmath>

using Archi_frame::Archi_arc_edge;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using Archi_frame::Archi_segment;

namespace
{

using namespace envelope_rtree;

// A face holds a point on its outline within 6 decimals; this reaches well past that.
constexpr double face_reach = 1e-5;
// A terrain edge touches a boundary edge within 5 decimals across it; its crossing points are
// found at 6. The boxes are compared with this margin.
constexpr double edge_reach = 1e-4;
// Two values equal at 3 decimals lie less than this apart.
constexpr double vertex_reach = 1.1e-3;

bool finite_2d(const Archi_point& p)
{
    return std::isfinite(p.get_x()) && std::isfinite(p.get_y());
}

} // namespace

struct envelope_index::trees
{
    point_tree vertices;
    box_tree faces;
    box_tree edges;
};

envelope_index::envelope_index(const std::vector<Archi_point>& vertices,
                               const std::vector<Archi_point>& face_points,
                               const std::vector<std::uint32_t>& face_starts,
                               const std::vector<Archi_arc_edge>& edges,
                               const Archi_polygon& search_outline,
                               const Archi_polygon& terrain_outline)
    : vertices(vertices), index(std::make_unique<trees>()), search_contour(search_outline),
      outline_contour(terrain_outline)
{
    std::vector<point_entry> vertex_entries;
    vertex_entries.reserve(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (finite_2d(vertices[i]))
            vertex_entries.emplace_back(plan_point(vertices[i].get_x(), vertices[i].get_y()),
                                        std::uint32_t(i));
    index->vertices = point_tree(vertex_entries);

    std::vector<box_entry> face_entries;
    const std::size_t faces = face_starts.empty() ? 0 : face_starts.size() - 1;
    face_entries.reserve(faces);
    for (std::size_t i = 0; i < faces; ++i)
    {
        const std::uint32_t first = face_starts[i];
        const std::uint32_t end = face_starts[i + 1];
        if (first == end)
            continue;
        double x1 = face_points[first].get_x(), x2 = x1;
        double y1 = face_points[first].get_y(), y2 = y1;
        bool finite = true;
        for (std::uint32_t k = first; k < end; ++k)
        {
            const Archi_point& v = face_points[k];
            finite = finite && finite_2d(v);
            x1 = std::min(x1, v.get_x());
            x2 = std::max(x2, v.get_x());
            y1 = std::min(y1, v.get_y());
            y2 = std::max(y2, v.get_y());
        }
        if (finite)
            face_entries.emplace_back(box_around(x1, y1, x2, y2, face_reach), std::uint32_t(i));
    }
    index->faces = box_tree(face_entries);

    std::vector<box_entry> edge_entries;
    edge_entries.reserve(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i)
    {
        const Archi_point& a = edges[i].start();
        const Archi_point& b = edges[i].end();
        if (finite_2d(a) && finite_2d(b))
            edge_entries.emplace_back(
                box_around(a.get_x(), a.get_y(), b.get_x(), b.get_y(), edge_reach),
                std::uint32_t(i));
    }
    index->edges = box_tree(edge_entries);
}

envelope_index::~envelope_index() = default;

std::int64_t envelope_index::first_vertex_at(const Archi_point& point) const
{
    if (!finite_2d(point))
        return -1;
    const plan_box reach =
        box_around(point.get_x(), point.get_y(), point.get_x(), point.get_y(), vertex_reach);
    std::int64_t first = -1;
    for (auto it = index->vertices.qbegin(bgi::intersects(reach)); it != index->vertices.qend();
         ++it)
    {
        const std::uint32_t i = it->second;
        if ((first < 0 || i < first) && vertices[i].equal_2d(point, 3))
            first = i;
    }
    return first;
}

void envelope_index::faces_near(const Archi_point& point, std::vector<std::uint32_t>& out) const
{
    out.clear();
    if (!finite_2d(point))
        return;
    const plan_point at(point.get_x(), point.get_y());
    for (auto it = index->faces.qbegin(bgi::intersects(at)); it != index->faces.qend(); ++it)
        out.push_back(it->second);
    std::sort(out.begin(), out.end());
}

void envelope_index::edges_near(const Archi_segment& segment, std::vector<std::uint32_t>& out) const
{
    out.clear();
    const Archi_point& a = segment.start();
    const Archi_point& b = segment.end();
    if (!finite_2d(a) || !finite_2d(b))
        return;
    // The edges' boxes are held grown by the reach, so the segment itself is the query: a long
    // side across the terrain meets the edges along it, not every edge in its box.
    const bg::model::segment<plan_point> side(plan_point(a.get_x(), a.get_y()),
                                              plan_point(b.get_x(), b.get_y()));
    for (auto it = index->edges.qbegin(bgi::intersects(side)); it != index->edges.qend(); ++it)
        out.push_back(it->second);
    std::sort(out.begin(), out.end());
}
