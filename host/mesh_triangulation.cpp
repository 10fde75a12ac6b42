// The host's triangulation of a mesh: a constrained Delaunay triangulation (CGAL) of the outline
// and the level points, kept per element.

#include "host/mesh_triangulation.h"

#include "host/element_store.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Constrained_triangulation_plus_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/spatial_sort.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>

namespace host
{

namespace el = platform::api::element;

namespace
{

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Plan_point = Kernel::Point_2;

constexpr std::uint64_t not_an_input = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint32_t no_index = std::numeric_limits<std::uint32_t>::max();

struct Vertex_info
{
    double z = std::numeric_limits<double>::quiet_NaN();
    std::uint64_t order = not_an_input; // position among the input points; first one wins
    std::uint32_t index = no_index;     // position in the surface's vertices
};

struct Face_info
{
    int nesting = -1;
};

using Vertex_base = CGAL::Triangulation_vertex_base_with_info_2<Vertex_info, Kernel>;
using Face_base_info = CGAL::Triangulation_face_base_with_info_2<Face_info, Kernel>;
using Face_base = CGAL::Constrained_triangulation_face_base_2<Kernel, Face_base_info>;
using Data_structure = CGAL::Triangulation_data_structure_2<Vertex_base, Face_base>;
using Delaunay =
    CGAL::Constrained_Delaunay_triangulation_2<Kernel, Data_structure, CGAL::Exact_predicates_tag>;
using Triangulation = CGAL::Constrained_triangulation_plus_2<Delaunay>;
using Vertex_handle = Triangulation::Vertex_handle;
using Face_handle = Triangulation::Face_handle;
using Constraint_id = Triangulation::Constraint_id;

struct Input_point
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The bytes of a memo field as an array of T (the count asked for, or none when shorter).
template <class T>
bool items(const Stored_memo& memo, std::size_t field, std::size_t count, std::vector<T>& out)
{
    out.clear();
    if (count == 0)
        return true;
    const auto& bytes = memo.fields[field];
    if (!bytes || bytes->size() / sizeof(T) < count)
        return false;
    out.resize(count);
    std::memcpy(out.data(), bytes->data(), count * sizeof(T));
    return true;
}

template <class T> T at(const el::Element_record& record, std::size_t offset)
{
    T value{};
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof value);
    return value;
}

// Beyond this size the crossings of constraints can no longer be worked out in doubles; no
// survey comes near it.
constexpr double coordinate_limit = 1e15;

bool within(double value)
{
    return std::isfinite(value) && std::abs(value) <= coordinate_limit;
}

bool finite(const Input_point& point)
{
    return within(point.x) && within(point.y) && within(point.z);
}

bool same_plan_position(const Input_point& a, const Input_point& b)
{
    return a.x == b.x && a.y == b.y;
}

Mesh_surface refusal(std::string why)
{
    Mesh_surface surface;
    surface.refused = true;
    surface.why = std::move(why);
    return surface;
}

// The outline's contours from the memo: each without its closing point and without a vertex
// repeating the one before it.
bool read_outline(const el::Element_record& record, const Stored_memo& memo,
                  std::vector<std::vector<Input_point>>& contours, std::string& why)
{
    const auto counts = at<el::Polygon_counts>(record, offsetof(el::Mesh_record, counts));
    if (counts.points < 0 || counts.contours < 0)
    {
        why = "negative outline counts";
        return false;
    }
    std::vector<platform::api::Coord_2d> coordinates;
    std::vector<std::int32_t> ends;
    std::vector<double> heights;
    const auto points = std::size_t(counts.points);
    if (points == 0 || counts.contours == 0)
    {
        why = "the outline has fewer than 3 vertices";
        return false;
    }
    if (!items(memo, 0, points + 1, coordinates) ||
        !items(memo, 1, std::size_t(counts.contours) + 1, ends))
    {
        why = "the memo cannot hold the outline counts";
        return false;
    }
    const bool has_heights = memo.fields[7].has_value();
    if (has_heights && !items(memo, 7, points + 1, heights))
    {
        why = "the memo cannot hold the outline heights";
        return false;
    }
    std::int32_t begin = 1;
    for (std::int32_t c = 1; c <= counts.contours; ++c)
    {
        const std::int32_t end = ends[std::size_t(c)];
        if (end < begin || end > counts.points)
        {
            why = "the contour ends do not match the outline points";
            return false;
        }
        std::vector<Input_point> contour;
        for (std::int32_t k = begin; k <= end; ++k)
        {
            const auto& xy = coordinates[std::size_t(k)];
            const Input_point point{xy.x, xy.y, has_heights ? heights[std::size_t(k)] : 0.0};
            if (!finite(point))
            {
                why = "an outline coordinate or height is not finite (or beyond 10^15)";
                return false;
            }
            if (contour.empty() || !same_plan_position(contour.back(), point))
                contour.push_back(point);
        }
        while (contour.size() > 1 && same_plan_position(contour.front(), contour.back()))
            contour.pop_back();
        if (contour.size() < 3)
        {
            why = c == 1 ? "the outline has fewer than 3 vertices"
                         : "a hole of the outline has fewer than 3 vertices";
            return false;
        }
        contours.push_back(std::move(contour));
        begin = end + 1;
    }
    return true;
}

// The level lines from the memo, in memo order, as the ends of each line (every point after
// the last end making a line of its own).
bool read_level_lines(const el::Element_record& record, const Stored_memo& memo,
                      std::vector<Input_point>& points, std::vector<std::uint32_t>& line_ends,
                      std::string& why)
{
    const auto point_count = at<std::int32_t>(record, offsetof(el::Mesh_record, level_points));
    const auto line_count = at<std::int32_t>(record, offsetof(el::Mesh_record, level_lines));
    if (point_count < 0 || line_count < 0)
    {
        why = "negative level counts";
        return false;
    }
    if (point_count == 0)
        return true;
    std::vector<el::Mesh_level_point> records;
    if (!items(memo, 8, std::size_t(point_count), records) ||
        !items(memo, 9, std::size_t(line_count), line_ends))
    {
        why = "the memo cannot hold the level counts";
        return false;
    }
    std::uint32_t previous = 0;
    for (const std::uint32_t end : line_ends)
    {
        if (end <= previous || end > std::uint32_t(point_count))
        {
            why = "the level line ends do not match the level points";
            return false;
        }
        previous = end;
    }
    // The points after the last line's end are level points of their own.
    for (std::uint32_t end = previous + 1; end <= std::uint32_t(point_count); ++end)
        line_ends.push_back(end);
    points.reserve(records.size());
    for (const auto& level : records)
    {
        const Input_point point{level.x, level.y, level.z};
        if (!finite(point))
        {
            why = "a level point is not finite (or beyond 10^15)";
            return false;
        }
        points.push_back(point);
    }
    return true;
}

// Inserts the points in spatial order (each near the one before), the first of several at
// one plan position keeping its height; answers their vertices in input order.
std::vector<Vertex_handle> insert_points(Triangulation& triangulation,
                                         const std::vector<Input_point>& points,
                                         std::uint64_t first_order)
{
    std::vector<Plan_point> plan;
    plan.reserve(points.size());
    for (const auto& point : points)
        plan.emplace_back(point.x, point.y);
    std::vector<std::size_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    using Map = CGAL::Pointer_property_map<Plan_point>::const_type;
    using Traits = CGAL::Spatial_sort_traits_adapter_2<Kernel, Map>;
    CGAL::spatial_sort(order.begin(), order.end(), Traits(Map(plan.data())));
    std::vector<Vertex_handle> vertices(points.size());
    Face_handle hint;
    for (const std::size_t i : order)
    {
        const Vertex_handle vertex = triangulation.insert(plan[i], hint);
        const std::uint64_t position = first_order + i;
        if (vertex->info().order == not_an_input || position < vertex->info().order)
        {
            vertex->info().order = position;
            vertex->info().z = points[i].z;
        }
        vertices[i] = vertex;
        hint = vertex->face();
    }
    return vertices;
}

// The iterator one back (the constraint's iterators step back, but say they only go forward,
// so std::prev would not).
template <class Iterator> Iterator before_of(Iterator at)
{
    --at;
    return at;
}

// A vertex made where constraints cross takes the height interpolated along the constraint
// it lies on, between the nearest input vertices before and after it.
void interpolate_crossings(Triangulation& triangulation)
{
    for (auto vertex = triangulation.finite_vertices_begin();
         vertex != triangulation.finite_vertices_end(); ++vertex)
    {
        if (vertex->info().order != not_an_input)
            continue;
        const Vertex_handle here = vertex;
        auto edges = triangulation.incident_edges(here);
        const auto done = edges;
        bool set = false;
        do
        {
            if (triangulation.is_infinite(edges) || !triangulation.is_constrained(*edges))
                continue;
            const Face_handle face = edges->first;
            const int i = edges->second;
            const Vertex_handle a = face->vertex(Triangulation::cw(i));
            const Vertex_handle b = face->vertex(Triangulation::ccw(i));
            const auto contexts = triangulation.contexts(a, b);
            if (contexts.begin() == contexts.end())
                continue;
            auto context = *contexts.begin();
            auto position = context.current();
            if (*position != here)
            {
                if (std::next(position) != context.vertices_end() && *std::next(position) == here)
                    ++position;
                else if (position != context.vertices_begin() && *before_of(position) == here)
                    --position;
                else
                    position = std::find(context.vertices_begin(), context.vertices_end(), here);
                if (position == context.vertices_end())
                    continue;
            }
            auto before = position;
            while (before != context.vertices_begin() && (*before)->info().order == not_an_input)
                --before;
            auto after = position;
            while (std::next(after) != context.vertices_end() &&
                   (*after)->info().order == not_an_input)
                ++after;
            const Plan_point& p = here->point();
            const Plan_point& from = (*before)->point();
            const Plan_point& to = (*after)->point();
            const double whole = std::sqrt(CGAL::to_double(CGAL::squared_distance(from, to)));
            const double part = std::sqrt(CGAL::to_double(CGAL::squared_distance(from, p)));
            const double t = whole > 0.0 ? part / whole : 0.0;
            here->info().z = (*before)->info().z + t * ((*after)->info().z - (*before)->info().z);
            set = true;
        } while (!set && ++edges != done);
        if (!set)
            here->info().z = 0.0;
    }
}

// Nesting levels of the faces: 0 outside, counting the outline edges crossed from there;
// level lines are crossed without counting.
void mark_nesting(Triangulation& triangulation, const std::set<Constraint_id>& outline_ids)
{
    const auto is_outline = [&](Face_handle face, int i)
    {
        if (!face->is_constrained(i))
            return false;
        const Vertex_handle a = face->vertex(Triangulation::cw(i));
        const Vertex_handle b = face->vertex(Triangulation::ccw(i));
        for (auto context : triangulation.contexts(a, b))
            if (outline_ids.count(context.id()) != 0)
                return true;
        return false;
    };
    std::list<std::pair<Face_handle, int>> borders;
    borders.emplace_back(triangulation.infinite_face(), 0);
    while (!borders.empty())
    {
        const auto [start, level] = borders.front();
        borders.pop_front();
        if (start->info().nesting != -1)
            continue;
        std::vector<Face_handle> queue{start};
        start->info().nesting = level;
        while (!queue.empty())
        {
            const Face_handle face = queue.back();
            queue.pop_back();
            for (int i = 0; i < 3; ++i)
            {
                const Face_handle next = face->neighbor(i);
                if (next->info().nesting != -1)
                    continue;
                if (is_outline(face, i))
                    borders.emplace_back(next, level + 1);
                else
                {
                    next->info().nesting = level;
                    queue.push_back(next);
                }
            }
        }
    }
}

std::uint32_t index_of(Mesh_surface& surface, Vertex_handle vertex)
{
    if (vertex->info().index == no_index)
    {
        vertex->info().index = std::uint32_t(surface.vertices.size());
        surface.vertices.push_back({vertex->point().x(), vertex->point().y(), vertex->info().z});
    }
    return vertex->info().index;
}

std::uint64_t fingerprint(const Stored_element& element)
{
    std::uint64_t hash = std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(&element.record), sizeof(el::Mesh_record)));
    for (const std::size_t field : {0u, 1u, 2u, 7u, 8u, 9u})
    {
        const auto& bytes = element.memo.fields[field];
        const std::uint64_t part = bytes ? std::hash<std::string_view>()(*bytes) + 1 : 0;
        hash = (hash ^ part) * 0x100000001B3ull + field;
    }
    return hash;
}

struct Kept_surface
{
    std::uint64_t fingerprint = 0;
    Mesh_surface surface;
};

using Kept_surfaces = std::unordered_map<platform::api::Host_guid, Kept_surface, Guid_hash>;

// The host's kept surfaces (a type of its own to be the host's store).
struct Kept_mesh_surfaces
{
    Kept_surfaces by_mesh;
};

} // namespace

Mesh_surface triangulate_mesh(const el::Element_record& record, const Stored_memo& memo)
{
    std::string why;
    std::vector<std::vector<Input_point>> contours;
    if (!read_outline(record, memo, contours, why))
        return refusal(why);
    std::vector<Input_point> level_points;
    std::vector<std::uint32_t> line_ends;
    if (!read_level_lines(record, memo, level_points, line_ends, why))
        return refusal(why);

    // The outline first, alone, so that a crossing or touching of its own edges shows as a
    // vertex or a shared edge more than its input gives.
    Triangulation triangulation;
    std::vector<Input_point> outline_points;
    for (const auto& contour : contours)
        outline_points.insert(outline_points.end(), contour.begin(), contour.end());
    const auto outline_vertices = insert_points(triangulation, outline_points, 0);
    if (triangulation.number_of_vertices() != outline_points.size())
        return refusal("the outline touches itself");
    std::set<Constraint_id> outline_ids;
    std::vector<std::vector<Constraint_id>> contour_ids;
    std::size_t first = 0;
    for (const auto& contour : contours)
    {
        auto& ids = contour_ids.emplace_back();
        for (std::size_t k = 0; k < contour.size(); ++k)
        {
            const Vertex_handle a = outline_vertices[first + k];
            const Vertex_handle b = outline_vertices[first + (k + 1) % contour.size()];
            ids.push_back(triangulation.insert_constraint(a, b));
            outline_ids.insert(ids.back());
        }
        first += contour.size();
    }
    if (triangulation.number_of_vertices() != outline_points.size())
        return refusal("the outline crosses itself");
    for (const Constraint_id id : outline_ids)
        if (triangulation.vertices_in_constraint(id).size() != 2)
            return refusal("the outline touches itself");
    for (auto edge = triangulation.finite_edges_begin(); edge != triangulation.finite_edges_end();
         ++edge)
    {
        if (!triangulation.is_constrained(*edge))
            continue;
        const Vertex_handle a = edge->first->vertex(Triangulation::cw(edge->second));
        const Vertex_handle b = edge->first->vertex(Triangulation::ccw(edge->second));
        const auto contexts = triangulation.contexts(a, b);
        if (std::distance(contexts.begin(), contexts.end()) > 1)
            return refusal("the outline overlaps itself");
    }

    // The level points, then the level lines of more than one point as constraints.
    const auto level_vertices = insert_points(triangulation, level_points, outline_points.size());
    std::uint32_t line_begin = 0;
    for (const std::uint32_t end : line_ends)
    {
        for (std::uint32_t k = line_begin + 1; k < end; ++k)
            if (level_vertices[k - 1] != level_vertices[k])
                triangulation.insert_constraint(level_vertices[k - 1], level_vertices[k]);
        line_begin = end;
    }
    interpolate_crossings(triangulation);
    mark_nesting(triangulation, outline_ids);

    Mesh_surface surface;
    for (const auto& ids : contour_ids)
    {
        auto& ring = surface.outline.emplace_back();
        for (const Constraint_id id : ids)
        {
            const auto in_constraint = triangulation.vertices_in_constraint(id);
            for (auto vertex = in_constraint.begin(); std::next(vertex) != in_constraint.end();
                 ++vertex)
                ring.push_back(index_of(surface, *vertex));
        }
    }
    for (auto face = triangulation.finite_faces_begin(); face != triangulation.finite_faces_end();
         ++face)
    {
        if (face->info().nesting % 2 != 1)
            continue;
        surface.triangles.push_back({index_of(surface, face->vertex(0)),
                                     index_of(surface, face->vertex(1)),
                                     index_of(surface, face->vertex(2))});
    }
    return surface;
}

const Mesh_surface* mesh_surface(Host& host, const Stored_element& element)
{
    if (element.record.header.type != 10)
        return nullptr;
    auto& surfaces = host.stores().get<Kept_mesh_surfaces>().by_mesh;
    const std::uint64_t print = fingerprint(element);
    auto found = surfaces.find(element.record.header.guid);
    if (found != surfaces.end() && found->second.fingerprint == print)
        return &found->second.surface;
    Kept_surface made{print, triangulate_mesh(element.record, element.memo)};
    auto& slot = surfaces[element.record.header.guid];
    slot = std::move(made);
    return &slot.surface;
}

bool mesh_accepted(Host& host, const Stored_element& element)
{
    const Mesh_surface* surface = mesh_surface(host, element);
    return surface == nullptr || !surface->refused;
}

void forget_mesh_surfaces(Host& host)
{
    host.stores().drop<Kept_mesh_surfaces>();
}

} // namespace host
