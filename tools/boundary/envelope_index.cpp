#include "tools/boundary/envelope_index.h"

#include "tools/boundary/envelope_grid.h"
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
// The faces and edges are asked about only along the boundary polygon (its corners and sides),
// so their grids are built coarse: a box then covers one cell or two instead of about four.
constexpr std::size_t entries_per_cell = 4;
// Two values equal at 3 decimals lie less than this apart.
constexpr double vertex_reach = 1.1e-3;

bool finite_2d(const Archi_point& p)
{
    return std::isfinite(p.get_x()) && std::isfinite(p.get_y());
}

} // namespace

// Each grid holds the boxes of the finite entries, and beside it their positions in the
// engine's sequence (slot order is position order).
struct envelope_index::trees
{
    envelope_grid vertices;
    std::vector<std::uint32_t> vertex_positions;
    envelope_grid faces;
    std::vector<std::uint32_t> face_positions;
    envelope_grid edges;
    std::vector<std::uint32_t> edge_positions;
};

namespace
{

envelope_grid::box grown_box(double x1, double y1, double x2, double y2, double margin)
{
    return {std::min(x1, x2) - margin, std::min(y1, y2) - margin, std::max(x1, x2) + margin,
            std::max(y1, y2) + margin};
}

bool box_holds(const envelope_grid::box& b, double x, double y)
{
    return b.x1 <= x && x <= b.x2 && b.y1 <= y && y <= b.y2;
}

} // namespace

envelope_index::envelope_index(const std::vector<Archi_point>& vertices,
                               const std::vector<Archi_point>& face_points,
                               const std::vector<std::uint32_t>& face_starts,
                               const std::vector<Archi_arc_edge>& edges,
                               const Archi_polygon& search_outline,
                               const Archi_polygon& terrain_outline)
    : vertices(vertices), index(std::make_unique<trees>()), search_contour(search_outline),
      outline_contour(terrain_outline)
{
    std::vector<envelope_grid::box> boxes;
    boxes.reserve(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (finite_2d(vertices[i]))
        {
            const double x = vertices[i].get_x(), y = vertices[i].get_y();
            boxes.push_back({x, y, x, y});
            index->vertex_positions.push_back(std::uint32_t(i));
        }
    index->vertices = envelope_grid(std::move(boxes));

    boxes.clear();
    const std::size_t faces = face_starts.empty() ? 0 : face_starts.size() - 1;
    boxes.reserve(faces);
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
        {
            boxes.push_back(grown_box(x1, y1, x2, y2, face_reach));
            index->face_positions.push_back(std::uint32_t(i));
        }
    }
    index->faces = envelope_grid(std::move(boxes), entries_per_cell);

    boxes.clear();
    boxes.reserve(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i)
    {
        const Archi_point& a = edges[i].start();
        const Archi_point& b = edges[i].end();
        if (finite_2d(a) && finite_2d(b))
        {
            boxes.push_back(grown_box(a.get_x(), a.get_y(), b.get_x(), b.get_y(), edge_reach));
            index->edge_positions.push_back(std::uint32_t(i));
        }
    }
    index->edges = envelope_grid(std::move(boxes), entries_per_cell);
}

envelope_index::~envelope_index() = default;

std::int64_t envelope_index::first_vertex_at(const Archi_point& point) const
{
    if (!finite_2d(point))
        return -1;
    const envelope_grid::box reach =
        grown_box(point.get_x(), point.get_y(), point.get_x(), point.get_y(), vertex_reach);
    std::vector<std::uint32_t> slots;
    index->vertices.near_box(reach, slots);
    // Slots ascend with the positions: the first match is the first vertex.
    for (const std::uint32_t slot : slots)
    {
        const envelope_grid::box& at = index->vertices.get_box(slot);
        const std::uint32_t i = index->vertex_positions[slot];
        if (reach.x1 <= at.x1 && at.x1 <= reach.x2 && reach.y1 <= at.y1 && at.y1 <= reach.y2 &&
            vertices[i].equal_2d(point, 3))
            return i;
    }
    return -1;
}

void envelope_index::faces_near(const Archi_point& point, std::vector<std::uint32_t>& out) const
{
    out.clear();
    if (!finite_2d(point))
        return;
    std::vector<std::uint32_t> slots;
    index->faces.near_point(point.get_x(), point.get_y(), slots);
    for (const std::uint32_t slot : slots)
        if (box_holds(index->faces.get_box(slot), point.get_x(), point.get_y()))
            out.push_back(index->face_positions[slot]);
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
    std::vector<std::uint32_t> slots;
    index->edges.near_segment(a.get_x(), a.get_y(), b.get_x(), b.get_y(), slots);
    for (const std::uint32_t slot : slots)
    {
        const envelope_grid::box& box = index->edges.get_box(slot);
        if (bg::intersects(side, plan_box(plan_point(box.x1, box.y1), plan_point(box.x2, box.y2))))
            out.push_back(index->edge_positions[slot]);
    }
}
