// Construction, access, edges and measures of paths.

#include "framework/geometry/path.h"

#include <memory>

#include "framework/base/exception.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame
{

Archi_path::Archi_path(std::uint32_t capacity)
{
    vertices.reserve(capacity);
}

Archi_path::Archi_path(std::uint32_t capacity, bool closed) : closed(closed)
{
    vertices.reserve(capacity);
}

// The vertices are held by unique_ptr, so each one is copied into a new allocation and the two
// paths can be edited independently.
Archi_path::Archi_path(const Archi_path& other) : closed(other.closed)
{
    vertices.reserve(other.vertices.size());
    for (const auto& vertex : other.vertices)
    {
        vertices.push_back(std::make_unique<Archi_path_point>(*vertex));
    }
}

Archi_path::Archi_path(const std::vector<Archi_point>& points, bool closed) : closed(closed)
{
    vertices.reserve(points.size());
    for (const Archi_point& point : points)
    {
        vertices.push_back(std::make_unique<Archi_path_point>(point, 0.0, 0));
    }
}

// The pointers are dereferenced without a test and must not be null; the points are copied and
// stay the caller's.
Archi_path::Archi_path(const std::vector<Archi_point*>& points, bool closed) : closed(closed)
{
    vertices.reserve(points.size());
    for (const Archi_point* point : points)
    {
        vertices.push_back(std::make_unique<Archi_path_point>(*point, 0.0, 0));
    }
}

Archi_path::Archi_path(const std::vector<Archi_path_point*>& points, bool closed) : closed(closed)
{
    vertices.reserve(points.size());
    for (const Archi_path_point* point : points)
    {
        vertices.push_back(std::make_unique<Archi_path_point>(*point));
    }
}

Archi_path::~Archi_path() = default;

Archi_path& Archi_path::operator=(const Archi_path& other)
{
    // Without this test, clear() would delete the very vertices that are about to be copied.
    if (this == &other)
    {
        return *this;
    }
    clear();
    // Must follow clear(), which opens the path and would otherwise lose the copied flag.
    closed = other.closed;
    vertices.reserve(other.vertices.size());
    for (const auto& vertex : other.vertices)
    {
        vertices.push_back(std::make_unique<Archi_path_point>(*vertex));
    }
    return *this;
}

// A closed path of 2 vertices has 2 edges, one out and one back.
std::int32_t Archi_path::edge_count() const
{
    const std::int32_t count = vertex_count();
    if (count < 2)
    {
        return 0;
    }
    return closed ? count : count - 1;
}

std::int32_t Archi_path::arc_count() const
{
    std::int32_t arcs = 0;
    for (const auto& vertex : vertices)
    {
        // Rounding keeps an angle that is only numerical noise from counting as an arc.
        if (round_to_places(vertex->get_angle(), 6) != 0.0)
        {
            ++arcs;
        }
    }
    return arcs;
}

std::int32_t Archi_path::wrap_index(std::int32_t index) const
{
    const std::int32_t count = vertex_count();
    // Most look-ups name a vertex that exists; they need no division.
    if (index >= 0 && index < count)
    {
        return index;
    }
    // Caught before the division, since a remainder by zero is undefined.
    if (count == 0)
    {
        return 0;
    }
    const std::int32_t reduced = index % count;
    // The remainder takes the sign of the index: with 5 vertices, -7 leaves -2, which becomes 3.
    return reduced < 0 ? reduced + count : reduced;
}

// The reference is to a separately allocated vertex, so it survives growth of the list but not
// deletion of that vertex.
Archi_path_point& Archi_path::get_vertex(std::int32_t index)
{
    if (vertices.empty())
    {
        throw Archi_except_badindex("Archi_path::get_vertex");
    }
    return *vertices[static_cast<std::size_t>(wrap_index(index))];
}

const Archi_path_point& Archi_path::get_vertex(std::int32_t index) const
{
    if (vertices.empty())
    {
        throw Archi_except_badindex("Archi_path::get_vertex");
    }
    return *vertices[static_cast<std::size_t>(wrap_index(index))];
}

// Each edge takes its angle from its start vertex; the angle stored at its end vertex belongs to
// the edge after it.
Archi_arc_edge Archi_path::get_edge(std::int32_t index) const
{
    if (vertex_count() < 2)
    {
        return Archi_arc_edge();
    }
    if (!closed)
    {
        // An open path has no closing edge: reduce into its own edges, negative indices
        // counting back from the last edge.
        const std::int32_t edges = edge_count();
        // With 4 vertices there are 3 edges, so index 3 means edge 0 and -1 means edge 2. Without
        // this step, index 3 would join the last vertex to vertex 0.
        index %= edges;
        if (index < 0)
        {
            index += edges;
        }
    }
    const Archi_path_point& from = get_vertex(index);
    // On a closed path, index + 1 wraps to vertex 0 for the last edge.
    const Archi_path_point& to = get_vertex(index + 1);
    return Archi_arc_edge(from, to, from.get_angle());
}

Archi_segment Archi_path::get_segment(std::int32_t index) const
{
    if (vertex_count() < 2)
    {
        return Archi_segment();
    }
    return get_edge(index).chord();
}

Archi_box Archi_path::get_bounds() const
{
    if (vertex_count() < 2)
    {
        return Archi_box();
    }
    // Starting from the first edge's box, not a default one, keeps the zero box at the origin out
    // of the result.
    Archi_box bounds = get_edge(0).get_bounds();
    const std::int32_t edges = edge_count();
    for (std::int32_t i = 1; i < edges; ++i)
    {
        bounds += get_edge(i).get_bounds();
    }
    return bounds;
}

double Archi_path::length() const
{
    double total = 0.0;
    const std::int32_t edges = edge_count();
    for (std::int32_t i = 0; i < edges; ++i)
    {
        total += get_edge(i).length();
    }
    return total;
}

std::int32_t Archi_path::find_point(const Archi_point& point) const
{
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        if (vertices[i]->equal_2d(point, 6))
        {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::int32_t Archi_path::find_vertex(const Archi_point& point) const
{
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        // The cast selects the comparison of points, so angle and id play no part.
        if (static_cast<const Archi_point&>(*vertices[i]) == point)
        {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

Archi_segment Archi_path::longest_segment() const
{
    std::int32_t best = 0;
    double best_length = 0.0;
    const std::int32_t edges = edge_count();
    for (std::int32_t i = 0; i < edges; ++i)
    {
        const double len = get_segment(i).length();
        if (i == 0 || len > best_length)
        {
            best = i;
            best_length = len;
        }
    }
    // Without edges best is still 0, and get_segment answers with its default segment.
    return get_segment(best);
}

// The two measures can pick different edges. A half circle over a chord of 2 is about 3.14 long
// and beats a straight edge of 3 under measure 1, but loses to it by chord. By chord, an arc that
// wins is returned without its angle.
Archi_arc_edge Archi_path::longest_edge(std::uint32_t measure) const
{
    if (measure != 1)
    {
        return Archi_arc_edge(longest_segment());
    }
    std::int32_t best = 0;
    double best_length = 0.0;
    const std::int32_t edges = edge_count();
    for (std::int32_t i = 0; i < edges; ++i)
    {
        const double len = get_edge(i).length();
        if (i == 0 || len > best_length)
        {
            best = i;
            best_length = len;
        }
    }
    return get_edge(best);
}

// Edges are tried in path order, so at a point held by several edges the lowest index decides; at
// a corner the result is the normal of one edge, not a blend of both. A path without edges throws
// as well.
Archi_point Archi_path::normal_vector(const Archi_point& point) const
{
    const std::int32_t edges = edge_count();
    for (std::int32_t i = 0; i < edges; ++i)
    {
        const Archi_arc_edge edge = get_edge(i);
        if (edge.bulge_contains(point, true))
        {
            return edge.normal_vector(point);
        }
    }
    throw Archi_except_geo("Archi_path::normal_vector");
}

// Uses the same search as normal_vector, so both describe the same edge for a given point.
Archi_point Archi_path::tangent_vector(const Archi_point& point) const
{
    const std::int32_t edges = edge_count();
    for (std::int32_t i = 0; i < edges; ++i)
    {
        const Archi_arc_edge edge = get_edge(i);
        if (edge.bulge_contains(point, true))
        {
            return edge.tangent_vector(point);
        }
    }
    throw Archi_except_geo("Archi_path::tangent_vector");
}

// The closed flag is not consulted, so an open path wraps too. Equal indices give a single vertex.
Archi_path Archi_path::sub_path(std::int32_t first, std::int32_t last) const
{
    Archi_path result(5);
    const std::int32_t count = vertex_count();
    if (first < 0 || first >= count || last < 0 || last >= count)
    {
        return result;
    }
    if (last < first)
    {
        // Lets one rising loop cross the end, with get_vertex wrapping the index. With 5 vertices,
        // 3 to 1 becomes 3 to 6 and copies vertices 3, 4, 0 and 1.
        last += count;
    }
    for (std::int32_t k = first; k <= last; ++k)
    {
        // The angle is copied too, so the last vertex of the result may carry the angle of an edge
        // that was left behind. It forms no edge while the result is open, but would shape the
        // closing edge if the path were closed.
        result.vertices.push_back(std::make_unique<Archi_path_point>(get_vertex(k)));
    }
    return result;
}

// Stops at the last vertex without wrapping, the same as sub_path with count - 1 as its end.
Archi_path Archi_path::sub_path_from(std::int32_t first) const
{
    Archi_path result(5);
    const std::int32_t count = vertex_count();
    if (first < 0 || first >= count)
    {
        return result;
    }
    for (std::int32_t k = first; k < count; ++k)
    {
        result.vertices.push_back(std::make_unique<Archi_path_point>(get_vertex(k)));
    }
    return result;
}

} // namespace Archi_frame
