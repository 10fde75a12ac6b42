// The host's triangulation of a mesh: a constrained Delaunay triangulation (CGAL) of the outline
// and the level points, kept per element.

#include "host/mesh_triangulation.h"

#include "host/element_store.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <boost/iterator/counting_iterator.hpp>
#include <boost/iterator/transform_iterator.hpp>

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
#include <utility>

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
using Triangulation =
    CGAL::Constrained_Delaunay_triangulation_2<Kernel, Data_structure, CGAL::Exact_predicates_tag>;
using Vertex_handle = Triangulation::Vertex_handle;
using Face_handle = Triangulation::Face_handle;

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

// Range-inserts the points (CGAL sorts them spatially), each plan position once: the first of
// several at one position keeps its height. Answers the vertex of every point in input order.
std::vector<Vertex_handle> insert_points(Triangulation& triangulation,
                                         const std::vector<Input_point>& points)
{
    // The (point, info) pairs made as the insert reads them rather than held all at once.
    const auto item = [&points](std::size_t i)
    {
        return std::make_pair(Plan_point(points[i].x, points[i].y),
                              Vertex_info{points[i].z, std::uint64_t(i)});
    };
    triangulation.insert(
        boost::make_transform_iterator(boost::counting_iterator<std::size_t>(0), item),
        boost::make_transform_iterator(boost::counting_iterator<std::size_t>(points.size()), item));
    std::vector<Vertex_handle> vertices(points.size());
    for (auto vertex = triangulation.finite_vertices_begin();
         vertex != triangulation.finite_vertices_end(); ++vertex)
        if (vertex->info().order < points.size())
            vertices[std::size_t(vertex->info().order)] = vertex;
    // Of several points at one position the range insert leaves one's height, not necessarily
    // the first's; the others find their vertex again and the first among them wins.
    Face_handle hint;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        if (vertices[i] != Vertex_handle())
            continue;
        const Vertex_handle vertex = triangulation.insert(Plan_point(points[i].x, points[i].y), hint);
        if (i < vertex->info().order)
            vertex->info() = Vertex_info{points[i].z, std::uint64_t(i)};
        vertices[i] = vertex;
        hint = vertex->face();
    }
    return vertices;
}

bool constrained(const Triangulation& triangulation, Vertex_handle a, Vertex_handle b)
{
    Face_handle face;
    int i = 0;
    return triangulation.is_edge(a, b, face, i) && face->is_constrained(i);
}

// The constrained neighbours of a vertex.
std::vector<Vertex_handle> constrained_neighbours(const Triangulation& triangulation,
                                                  Vertex_handle vertex)
{
    std::vector<Vertex_handle> out;
    auto edges = triangulation.incident_edges(vertex);
    const auto done = edges;
    do
    {
        if (triangulation.is_infinite(edges) || !triangulation.is_constrained(*edges))
            continue;
        const Face_handle face = edges->first;
        const int i = edges->second;
        const Vertex_handle a = face->vertex(Triangulation::cw(i));
        out.push_back(a == vertex ? face->vertex(Triangulation::ccw(i)) : a);
    } while (++edges != done);
    return out;
}

// From a vertex made where constraints cross, along the constrained edges running on most
// straight ahead from `from` to `next`, to the first input vertex.
Vertex_handle input_along(const Triangulation& triangulation, Vertex_handle from,
                          Vertex_handle next)
{
    for (std::size_t steps = 0;
         next->info().order == not_an_input && steps < triangulation.number_of_vertices();
         ++steps)
    {
        const double dx = next->point().x() - from->point().x();
        const double dy = next->point().y() - from->point().y();
        Vertex_handle ahead;
        double best = -std::numeric_limits<double>::infinity();
        for (const Vertex_handle candidate : constrained_neighbours(triangulation, next))
        {
            if (candidate == from)
                continue;
            const double ux = candidate->point().x() - next->point().x();
            const double uy = candidate->point().y() - next->point().y();
            const double length = std::hypot(ux, uy);
            const double straight = length > 0.0 ? (ux * dx + uy * dy) / length : -1.0;
            if (straight > best)
            {
                best = straight;
                ahead = candidate;
            }
        }
        if (ahead == Vertex_handle())
            break;
        from = next;
        next = ahead;
    }
    return next;
}

// A vertex made where constraints cross takes the height interpolated along one of the
// constraints through it, between the nearest input vertices before and after it.
void interpolate_crossings(Triangulation& triangulation)
{
    for (auto vertex = triangulation.finite_vertices_begin();
         vertex != triangulation.finite_vertices_end(); ++vertex)
    {
        if (vertex->info().order != not_an_input)
            continue;
        const Vertex_handle here = vertex;
        const auto neighbours = constrained_neighbours(triangulation, here);
        if (neighbours.size() < 2)
        {
            here->info().z = 0.0;
            continue;
        }
        // The neighbour most opposite the first lies on the same constraint.
        const Vertex_handle one = neighbours.front();
        const double dx = one->point().x() - here->point().x();
        const double dy = one->point().y() - here->point().y();
        Vertex_handle other = neighbours[1];
        double least = std::numeric_limits<double>::infinity();
        for (std::size_t k = 1; k < neighbours.size(); ++k)
        {
            const double ux = neighbours[k]->point().x() - here->point().x();
            const double uy = neighbours[k]->point().y() - here->point().y();
            const double length = std::hypot(ux, uy);
            const double straight = length > 0.0 ? (ux * dx + uy * dy) / length : 1.0;
            if (straight < least)
            {
                least = straight;
                other = neighbours[k];
            }
        }
        const Vertex_handle before = input_along(triangulation, here, one);
        const Vertex_handle after = input_along(triangulation, here, other);
        const Plan_point& p = here->point();
        const double to_before = std::sqrt(CGAL::squared_distance(p, before->point()));
        const double to_after = std::sqrt(CGAL::squared_distance(p, after->point()));
        const double whole = to_before + to_after;
        const double t = whole > 0.0 ? to_before / whole : 0.0;
        const double z_before = before->info().order != not_an_input ? before->info().z : 0.0;
        const double z_after = after->info().order != not_an_input ? after->info().z : 0.0;
        here->info().z = z_before + t * (z_after - z_before);
    }
}

// Nesting levels of the faces: 0 outside, counting the constrained edges crossed from there.
void mark_nesting(Triangulation& triangulation)
{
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
                if (face->is_constrained(i))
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

// The next vertex along an outline side from `at` towards `to`: of the constrained neighbours,
// the one heading most straight at `to` (the side's own pieces head at it exactly, or nearly so
// after a crossing).
Vertex_handle side_step(const Triangulation& triangulation, Vertex_handle previous,
                        Vertex_handle at, Vertex_handle to)
{
    const double dx = to->point().x() - at->point().x();
    const double dy = to->point().y() - at->point().y();
    Vertex_handle best;
    double straightest = 0.0;
    for (const Vertex_handle candidate : constrained_neighbours(triangulation, at))
    {
        if (candidate == previous)
            continue;
        const double ux = candidate->point().x() - at->point().x();
        const double uy = candidate->point().y() - at->point().y();
        const double length = std::hypot(ux, uy);
        const double straight = length > 0.0 ? (ux * dx + uy * dy) / length : 0.0;
        if (straight > straightest)
        {
            straightest = straight;
            best = candidate;
        }
    }
    return best;
}

// The outline alone, its contours as constraints, its faces marked with their nesting; the
// reason it is refused, if it is.
std::string triangulate_outline(Triangulation& shape,
                                const std::vector<std::vector<Input_point>>& contours)
{
    std::vector<Input_point> points;
    for (const auto& contour : contours)
        points.insert(points.end(), contour.begin(), contour.end());
    const auto vertices = insert_points(shape, points);
    if (shape.number_of_vertices() != points.size())
        return "the outline touches itself";
    std::vector<std::pair<Vertex_handle, Vertex_handle>> sides;
    std::size_t first = 0;
    for (const auto& contour : contours)
    {
        for (std::size_t k = 0; k < contour.size(); ++k)
        {
            const Vertex_handle a = vertices[first + k];
            const Vertex_handle b = vertices[first + (k + 1) % contour.size()];
            shape.insert_constraint(a, b);
            sides.emplace_back(std::min(a, b), std::max(a, b));
        }
        first += contour.size();
    }
    if (shape.number_of_vertices() != points.size())
        return "the outline crosses itself";
    // A side that is no edge has an outline vertex on it.
    for (const auto& [a, b] : sides)
        if (!constrained(shape, a, b))
            return "the outline touches itself";
    std::sort(sides.begin(), sides.end());
    if (std::adjacent_find(sides.begin(), sides.end()) != sides.end())
        return "the outline overlaps itself";
    mark_nesting(shape);
    return {};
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
    std::vector<Input_point> points;
    std::vector<std::uint32_t> line_ends;
    if (!read_level_lines(record, memo, points, line_ends, why))
        return refusal(why);

    // The outline first, alone, so that a crossing or touching of its own edges shows as a
    // vertex or a missing edge, and so that its inside is known apart from the level lines.
    Triangulation shape;
    why = triangulate_outline(shape, contours);
    if (!why.empty())
        return refusal(why);

    // Every point at once, the outline's before the level points, then the outline's contours
    // and the level lines of more than one point as constraints.
    std::size_t outline_count = 0;
    for (const auto& contour : contours)
        outline_count += contour.size();
    std::vector<Input_point> level_points = std::move(points);
    points.clear();
    points.reserve(outline_count + level_points.size());
    for (const auto& contour : contours)
        points.insert(points.end(), contour.begin(), contour.end());
    points.insert(points.end(), level_points.begin(), level_points.end());
    std::vector<Input_point>().swap(level_points);
    Triangulation triangulation;
    const auto vertices = insert_points(triangulation, points);
    std::vector<Input_point>().swap(points);
    std::size_t first = 0;
    for (const auto& contour : contours)
    {
        for (std::size_t k = 0; k < contour.size(); ++k)
            triangulation.insert_constraint(vertices[first + k],
                                            vertices[first + (k + 1) % contour.size()]);
        first += contour.size();
    }
    bool level_lines = false;
    std::uint32_t line_begin = 0;
    for (const std::uint32_t end : line_ends)
    {
        for (std::uint32_t k = line_begin + 1; k < end; ++k)
        {
            const Vertex_handle a = vertices[outline_count + k - 1];
            const Vertex_handle b = vertices[outline_count + k];
            if (a == b)
                continue;
            triangulation.insert_constraint(a, b);
            level_lines = true;
        }
        line_begin = end;
    }
    interpolate_crossings(triangulation);

    // With the outline the only constraints, its edges bound the inside; otherwise each face
    // takes the nesting of the outline's face holding its centre.
    if (!level_lines)
        mark_nesting(triangulation);
    else
    {
        Face_handle hint;
        for (auto face = triangulation.finite_faces_begin();
             face != triangulation.finite_faces_end(); ++face)
        {
            const Plan_point centre = CGAL::centroid(face->vertex(0)->point(),
                                                     face->vertex(1)->point(),
                                                     face->vertex(2)->point());
            hint = shape.locate(centre, hint);
            face->info().nesting = shape.is_infinite(hint) ? 0 : hint->info().nesting;
        }
    }

    Mesh_surface surface;
    first = 0;
    for (const auto& contour : contours)
    {
        auto& ring = surface.outline.emplace_back();
        for (std::size_t k = 0; k < contour.size(); ++k)
        {
            // The side from its vertex to the next, through the vertices level points and
            // crossings put on it, in order.
            const Vertex_handle from = vertices[first + k];
            const Vertex_handle to = vertices[first + (k + 1) % contour.size()];
            ring.push_back(index_of(surface, from));
            Vertex_handle previous = from;
            Vertex_handle at = from;
            while (!constrained(triangulation, at, to) &&
                   ring.size() <= triangulation.number_of_vertices())
            {
                const Vertex_handle next = side_step(triangulation, previous, at, to);
                if (next == Vertex_handle())
                    break;
                ring.push_back(index_of(surface, next));
                previous = at;
                at = next;
            }
        }
        first += contour.size();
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
