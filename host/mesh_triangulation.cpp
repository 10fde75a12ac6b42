// The host's triangulation of a mesh: a constrained Delaunay triangulation (CGAL) of the outline
// and the level points, kept per element.

#include "host/mesh_triangulation.h"

#include "host/element_store.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/spatial_sort.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/property_map.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <numeric>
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

constexpr std::uint32_t no_index = std::numeric_limits<std::uint32_t>::max();

struct Vertex_info
{
    // Position among the input points (the first of several at one plan position); no_index for
    // a vertex made where constraints cross. The counts of a memo keep it below no_index.
    std::uint32_t order = no_index;
    std::uint32_t index = no_index; // position in the surface's vertices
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

// The bytes of a memo field holding at least `count` items of `size` bytes; null when it is
// shorter or missing (and there is something to hold).
const char* field_holding(const Stored_memo& memo, std::size_t field, std::size_t count,
                          std::size_t size)
{
    static const char nothing = 0;
    if (count == 0)
        return &nothing;
    const auto& bytes = memo.fields[field];
    if (!bytes || bytes->size() / size < count)
        return nullptr;
    return bytes->data();
}

// The bytes of a memo field as an array of T (the count asked for, or none when shorter).
template <class T>
bool items(const Stored_memo& memo, std::size_t field, std::size_t count, std::vector<T>& out)
{
    out.clear();
    const char* bytes = field_holding(memo, field, count, sizeof(T));
    if (bytes == nullptr)
        return false;
    out.resize(count);
    if (count != 0)
        std::memcpy(out.data(), bytes, count * sizeof(T));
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

// The level points and the ends of the lines they make, read where the memo holds them: a
// survey's millions of points are not copied before the triangulation takes them.
class Level_memo
{
  public:
    std::size_t size() const { return count; }
    Input_point point(std::size_t i) const
    {
        Input_point point;
        std::memcpy(&point, points + i * sizeof(el::Mesh_level_point), sizeof point);
        return point;
    }
    // The lines, each as its end (one past its last point): those the memo gives, then a line
    // of its own for every point after the last of them.
    std::size_t line_count() const { return given_lines + (count - given_end); }
    std::uint32_t end(std::size_t line) const
    {
        if (line >= given_lines)
            return std::uint32_t(given_end + (line - given_lines) + 1);
        std::uint32_t value = 0;
        std::memcpy(&value, ends + line * sizeof value, sizeof value);
        return value;
    }
    // Some line has more than one point (and is a constraint).
    bool has_long_lines() const { return long_lines; }

    bool read(const el::Element_record& record, const Stored_memo& memo, std::string& why);

  private:
    static_assert(offsetof(el::Mesh_level_point, z) == 2 * sizeof(double));
    const char* points = nullptr;
    const char* ends = nullptr;
    std::size_t count = 0;
    std::size_t given_lines = 0;
    std::size_t given_end = 0;
    bool long_lines = false;
};

// The outline's contours from the memo: each without its closing point and without a vertex
// repeating the one before it.
bool read_outline(const el::Element_record& record, const Stored_memo& memo,
                  std::vector<std::vector<Input_point>>& contours, std::string& why,
                  std::size_t counts_at = offsetof(el::Mesh_record, counts))
{
    const auto counts = at<el::Polygon_counts>(record, counts_at);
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

// The level lines from the memo, checked: counts the memo holds, ends rising within the points,
// every point finite.
bool Level_memo::read(const el::Element_record& record, const Stored_memo& memo, std::string& why)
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
    points = field_holding(memo, 8, std::size_t(point_count), sizeof(el::Mesh_level_point));
    ends = field_holding(memo, 9, std::size_t(line_count), sizeof(std::uint32_t));
    if (points == nullptr || ends == nullptr)
    {
        why = "the memo cannot hold the level counts";
        return false;
    }
    count = std::size_t(point_count);
    given_lines = std::size_t(line_count);
    std::uint32_t previous = 0;
    for (std::size_t line = 0; line < given_lines; ++line)
    {
        const std::uint32_t next = end(line);
        if (next <= previous || next > std::uint32_t(point_count))
        {
            why = "the level line ends do not match the level points";
            return false;
        }
        long_lines = long_lines || next - previous > 1;
        previous = next;
    }
    given_end = previous;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!finite(point(i)))
        {
            why = "a level point is not finite (or beyond 10^15)";
            return false;
        }
    }
    return true;
}

// The points to triangulate by position: the outline's vertices, contour after contour, then
// the level points.
class Input_points
{
  public:
    Input_points(const std::vector<Input_point>& outline, const Level_memo* levels)
        : outline(outline), levels(levels)
    {
    }
    std::size_t size() const { return outline.size() + (levels ? levels->size() : 0); }
    std::size_t outline_size() const { return outline.size(); }
    Input_point operator[](std::size_t i) const
    {
        return i < outline.size() ? outline[i] : levels->point(i - outline.size());
    }

  private:
    const std::vector<Input_point>& outline;
    const Level_memo* levels;
};

// The plan positions by the points' positions, for the spatial sort.
struct Plan_map
{
    using key_type = std::uint32_t;
    using value_type = Plan_point;
    using reference = const Plan_point&;
    using category = boost::lvalue_property_map_tag;
    const Plan_point* plan;

    friend const Plan_point& get(const Plan_map& map, std::uint32_t i) { return map.plan[i]; }
};

// Inserts the points in the spatial order CGAL's range insert takes them in (its sort of their
// plan positions, held together for it while it runs), each plan position once: the first of
// several at one position keeps it. The handles (as many as they are long) take the vertex of
// each point by its position. Answers the number of vertices made.
std::size_t insert_points(Triangulation& triangulation, const Input_points& points,
                          std::vector<Vertex_handle>& handles)
{
    std::vector<Plan_point> plan;
    plan.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const Input_point point = points[i];
        plan.emplace_back(point.x, point.y);
    }
    std::vector<std::uint32_t> sorted(points.size());
    std::iota(sorted.begin(), sorted.end(), std::uint32_t(0));
    using Sort_traits = CGAL::Spatial_sort_traits_adapter_2<Kernel, Plan_map>;
    CGAL::spatial_sort(sorted.begin(), sorted.end(),
                       Sort_traits(Plan_map{plan.data()}, triangulation.geom_traits()));
    const std::size_t before = triangulation.number_of_vertices();
    Face_handle hint;
    for (const std::uint32_t i : sorted)
    {
        const Vertex_handle vertex = triangulation.insert(plan[i], hint);
        if (vertex == Vertex_handle())
            continue;
        // A vertex made now has no order yet, which is above every position.
        if (i < vertex->info().order)
            vertex->info().order = i;
        if (i < handles.size())
            handles[i] = vertex;
        hint = vertex->face();
    }
    return triangulation.number_of_vertices() - before;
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

bool is_input(Vertex_handle vertex)
{
    return vertex->info().order != no_index;
}

// From a vertex made where constraints cross, along the constrained edges running on most
// straight ahead from `from` to `next`, to the first input vertex.
Vertex_handle input_along(const Triangulation& triangulation, Vertex_handle from,
                          Vertex_handle next)
{
    for (std::size_t steps = 0;
         !is_input(next) && steps < triangulation.number_of_vertices(); ++steps)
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

// The heights of the vertices made where constraints cross.
using Crossing_heights = std::map<Vertex_handle, double>;

// A vertex made where constraints cross takes the height interpolated along one of the
// constraints through it, between the nearest input vertices before and after it.
Crossing_heights interpolate_crossings(const Triangulation& triangulation,
                                       const Input_points& points)
{
    Crossing_heights heights;
    const auto input_height = [&points](Vertex_handle vertex)
    { return is_input(vertex) ? points[vertex->info().order].z : 0.0; };
    for (auto vertex = triangulation.finite_vertices_begin();
         vertex != triangulation.finite_vertices_end(); ++vertex)
    {
        if (is_input(vertex))
            continue;
        const Vertex_handle here = vertex;
        const auto neighbours = constrained_neighbours(triangulation, here);
        if (neighbours.size() < 2)
        {
            heights[here] = 0.0;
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
        const double z_before = input_height(before);
        const double z_after = input_height(after);
        heights[here] = z_before + t * (z_after - z_before);
    }
    return heights;
}

using Borders = std::list<std::pair<Face_handle, int>>;

// Gives the level to the faces reached from `start` without crossing a constrained edge; the
// faces across one go to the borders, when kept, with the next level.
void flood(Face_handle start, int level, Borders* borders)
{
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
            if (!face->is_constrained(i))
            {
                next->info().nesting = level;
                queue.push_back(next);
            }
            else if (borders != nullptr)
                borders->emplace_back(next, level + 1);
        }
    }
}

// Nesting levels of the faces: 0 outside, counting the constrained edges crossed from there.
void mark_nesting(Triangulation& triangulation)
{
    Borders borders;
    borders.emplace_back(triangulation.infinite_face(), 0);
    while (!borders.empty())
    {
        const auto [start, level] = borders.front();
        borders.pop_front();
        if (start->info().nesting == -1)
            flood(start, level, &borders);
    }
}

// The nesting levels where the only constraints are the sides of one contour: 0 for the faces
// reached from outside without crossing one, 1 for the rest (the inside of a contour is
// connected). The same as mark_nesting without flooding the inside face by face.
void mark_inside_one_contour(Triangulation& triangulation)
{
    flood(triangulation.infinite_face(), 0, nullptr);
    for (auto face = triangulation.finite_faces_begin(); face != triangulation.finite_faces_end();
         ++face)
        if (face->info().nesting == -1)
            face->info().nesting = 1;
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

// What a mesh is triangulated from: the outline's contours, their vertices one after another,
// and the level lines as the memo holds them.
struct Mesh_input
{
    std::vector<std::vector<Input_point>> contours;
    std::vector<Input_point> outline;
    Level_memo levels;
};

// The contours one after another, as the outline's points.
void join_contours(Mesh_input& input)
{
    for (const auto& contour : input.contours)
        input.outline.insert(input.outline.end(), contour.begin(), contour.end());
}

// The mesh's outline and level lines from its record and memo; the reason it is refused, if
// it is.
std::string read_mesh(const el::Element_record& record, const Stored_memo& memo, Mesh_input& input)
{
    std::string why;
    if (!read_outline(record, memo, input.contours, why) || !input.levels.read(record, memo, why))
        return why;
    join_contours(input);
    return {};
}

// The outline alone, its contours as constraints, its faces marked with their nesting; the
// reason it is refused, if it is.
std::string triangulate_outline(Triangulation& shape, const Mesh_input& input)
{
    const Input_points points(input.outline, nullptr);
    std::vector<Vertex_handle> vertices(points.size());
    insert_points(shape, points, vertices);
    if (shape.number_of_vertices() != points.size())
        return "the outline touches itself";
    std::vector<std::pair<Vertex_handle, Vertex_handle>> sides;
    std::size_t first = 0;
    for (const auto& contour : input.contours)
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

// The surface's vertices in the order the walks first meet them. While the triangulation lives
// each is held by what it comes from (an input point by its position, a vertex made where
// constraints cross by its place and height); they are made once it is gone, so that the
// triangulation and a survey's vertices are not held at once.
class Surface_vertices
{
  public:
    Surface_vertices(const Input_points& points, const Crossing_heights& heights)
        : points(points), heights(heights)
    {
    }
    std::uint32_t index_of(Vertex_handle vertex)
    {
        if (vertex->info().index == no_index)
        {
            vertex->info().index = std::uint32_t(sources.size());
            if (is_input(vertex))
                sources.push_back(vertex->info().order);
            else
            {
                const auto height = heights.find(vertex);
                sources.push_back(points.size() + crossings.size());
                crossings.push_back({vertex->point().x(), vertex->point().y(),
                                     height == heights.end() ? 0.0 : height->second});
            }
        }
        return vertex->info().index;
    }
    std::vector<platform::api::Coord_3d> make() const
    {
        std::vector<platform::api::Coord_3d> vertices;
        vertices.reserve(sources.size());
        for (const std::uint64_t source : sources)
        {
            if (source >= points.size())
            {
                vertices.push_back(crossings[source - points.size()]);
                continue;
            }
            const Input_point point = points[source];
            vertices.push_back({point.x, point.y, point.z});
        }
        return vertices;
    }

  private:
    const Input_points& points;
    const Crossing_heights& heights;
    std::vector<std::uint64_t> sources;
    std::vector<platform::api::Coord_3d> crossings;
};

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

std::string mesh_refusal(const el::Element_record& record, const Stored_memo& memo)
{
    Mesh_input input;
    std::string why = read_mesh(record, memo, input);
    if (!why.empty())
        return why;
    Triangulation shape;
    return triangulate_outline(shape, input);
}

std::string polygon_refusal(const el::Element_record& record, const Stored_memo& memo,
                            std::size_t counts_at)
{
    Mesh_input input;
    std::string why;
    if (!read_outline(record, memo, input.contours, why, counts_at))
        return why;
    join_contours(input);
    Triangulation shape;
    return triangulate_outline(shape, input);
}

Mesh_surface triangulate_mesh(const el::Element_record& record, const Stored_memo& memo)
{
    Mesh_input input;
    const std::string why = read_mesh(record, memo, input);
    if (!why.empty())
        return refusal(why);
    const Input_points points(input.outline, &input.levels);
    const std::size_t outline_count = input.outline.size();
    Crossing_heights heights;
    Surface_vertices vertices(points, heights);
    Mesh_surface surface;
    {
        // The outline first, alone, so that a crossing or touching of its own edges shows as a
        // vertex or a missing edge, and so that its inside is known apart from the level lines.
        Triangulation shape;
        const std::string refused = triangulate_outline(shape, input);
        if (!refused.empty())
            return refusal(refused);

        // Every point at once, the outline's before the level points, then the outline's
        // contours and the level lines of more than one point as constraints; only their points'
        // vertices are looked up again.
        Triangulation triangulation;
        std::vector<Vertex_handle> handles(input.levels.has_long_lines() ? points.size()
                                                                         : outline_count);
        const std::size_t made = insert_points(triangulation, points, handles);
        std::size_t first = 0;
        for (const auto& contour : input.contours)
        {
            for (std::size_t k = 0; k < contour.size(); ++k)
                triangulation.insert_constraint(handles[first + k],
                                                handles[first + (k + 1) % contour.size()]);
            first += contour.size();
        }
        bool level_lines = false;
        std::uint32_t line_begin = 0;
        for (std::size_t line = 0; line < input.levels.line_count(); ++line)
        {
            const std::uint32_t end = input.levels.end(line);
            for (std::uint32_t k = line_begin + 1; k < end; ++k)
            {
                const Vertex_handle a = handles[outline_count + k - 1];
                const Vertex_handle b = handles[outline_count + k];
                if (a == b)
                    continue;
                triangulation.insert_constraint(a, b);
                level_lines = true;
            }
            line_begin = end;
        }
        // Only crossing constraints make vertices of their own.
        if (triangulation.number_of_vertices() != made)
            heights = interpolate_crossings(triangulation, points);

        // With the outline the only constraints, its sides bound the inside; otherwise each face
        // takes the nesting of the outline's face holding its centre.
        if (!level_lines && input.contours.size() == 1)
            mark_inside_one_contour(triangulation);
        else if (!level_lines)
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

        first = 0;
        for (const auto& contour : input.contours)
        {
            auto& ring = surface.outline.emplace_back();
            for (std::size_t k = 0; k < contour.size(); ++k)
            {
                // The side from its vertex to the next, through the vertices level points and
                // crossings put on it, in order.
                const Vertex_handle from = handles[first + k];
                const Vertex_handle to = handles[first + (k + 1) % contour.size()];
                ring.push_back(vertices.index_of(from));
                Vertex_handle previous = from;
                Vertex_handle at = from;
                while (!constrained(triangulation, at, to) &&
                       ring.size() <= triangulation.number_of_vertices())
                {
                    const Vertex_handle next = side_step(triangulation, previous, at, to);
                    if (next == Vertex_handle())
                        break;
                    ring.push_back(vertices.index_of(next));
                    previous = at;
                    at = next;
                }
            }
            first += contour.size();
        }
        // Room for every face: only those outside the outline or in its holes stay unused.
        surface.triangles.reserve(triangulation.number_of_faces());
        for (auto face = triangulation.finite_faces_begin();
             face != triangulation.finite_faces_end(); ++face)
        {
            if (face->info().nesting % 2 != 1)
                continue;
            surface.triangles.push_back({vertices.index_of(face->vertex(0)),
                                         vertices.index_of(face->vertex(1)),
                                         vertices.index_of(face->vertex(2))});
        }
    }
    surface.vertices = vertices.make();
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
