#pragma once

// The system's polyline and contour: an ordered list of owned vertices (Archi_path_point), open
// or closed. Edge i runs from vertex i to vertex i + 1 and is an arc when vertex i's angle is not
// 0; a closed path's last edge runs from the last vertex back to vertex 0. Copies are deep.
//
// Indices are 32-bit; -1 names the place after the last vertex where an index names an insertion
// place. Vertex look-ups take their index cyclically.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/box.h"
#include "framework/geometry/path_point.h"
#include "framework/geometry/point.h"
#include "framework/geometry/segment.h"

namespace Archi_frame
{

class Archi_corner;
class Archi_line_equation;
class Archi_matrix;

class Archi_path
{
  public:
    // ---- Construction ----------------------------------------------------------------------

    // An empty open path with room for the given number of vertices.
    explicit Archi_path(std::uint32_t capacity = 5);
    Archi_path(std::uint32_t capacity, bool closed);
    Archi_path(const Archi_path& other);
    Archi_path(Archi_path&& other) noexcept = default;
    // One straight vertex (angle 0, id 0) per point.
    Archi_path(const std::vector<Archi_point>& points, bool closed);
    Archi_path(const std::vector<Archi_point*>& points, bool closed);
    // Copies of the path points, angles and ids kept.
    Archi_path(const std::vector<Archi_path_point*>& points, bool closed);
    virtual ~Archi_path();

    Archi_path& operator=(const Archi_path& other);
    Archi_path& operator=(Archi_path&& other) noexcept = default;

    // ---- Access ----------------------------------------------------------------------------

    std::int32_t vertex_count() const { return static_cast<std::int32_t>(vertices.size()); }
    // 0 below 2 vertices; otherwise the vertex count when closed, one less when open.
    std::int32_t edge_count() const;
    // Vertices whose angle is not 0 at 6 decimals (an open path's last vertex counts too).
    std::int32_t arc_count() const;
    bool is_closed() const { return closed; }
    void set_closed(bool value) { closed = value; }

    // The index reduced into 0 ... count - 1 (negative indices count back from the end); 0 on an
    // empty path.
    std::int32_t wrap_index(std::int32_t index) const;
    // The stored vertex at the wrapped index; the caller may change it in place. Throws
    // Archi_except_badindex on an empty path.
    Archi_path_point& get_vertex(std::int32_t index);
    const Archi_path_point& get_vertex(std::int32_t index) const;
    Archi_path_point& get_point(std::int32_t index) { return get_vertex(index); }
    const Archi_path_point& get_point(std::int32_t index) const { return get_vertex(index); }
    // Calls f on every vertex in order: a walk over a long path without an index look-up each.
    template <typename F> void for_each_vertex(F&& f) const
    {
        for (const auto& vertex : vertices)
        {
            f(static_cast<const Archi_path_point&>(*vertex));
        }
    }

    // Edge i with vertex i's angle. On an open path the index is taken modulo the edge count; on
    // a closed path -1 is the closing edge. The zero edge below 2 vertices.
    Archi_arc_edge get_edge(std::int32_t index) const;
    // The chord of edge i, with the index rule of get_edge.
    Archi_segment get_segment(std::int32_t index) const;
    // The box around all edges, arcs included; the zero box below 2 vertices.
    Archi_box get_bounds() const;
    // The sum of the edge lengths, arcs by arc length.
    double length() const;
    // The first vertex equal to the point in plan (6 decimals), -1 when none.
    std::int32_t find_point(const Archi_point& point) const;
    // The first vertex equal to the point in 3D (6 decimals), -1 when none.
    std::int32_t find_vertex(const Archi_point& point) const;
    // The longest chord; the first of equal lengths wins.
    Archi_segment longest_segment() const;
    // measure 1: the edge of greatest length (arcs by arc length); otherwise the longest chord as
    // a straight edge.
    Archi_arc_edge longest_edge(std::uint32_t measure) const;
    // The unit normal / tangent at the point of the first edge that holds it (on the edge or in
    // its bulge); throws Archi_except_geo when no edge does.
    Archi_point normal_vector(const Archi_point& point) const;
    Archi_point tangent_vector(const Archi_point& point) const;

    // A new open path of copies of vertices i ... j (wrapping past the end when j < i); empty
    // when either index is out of range.
    Archi_path sub_path(std::int32_t first, std::int32_t last) const;
    // A new open path of copies of vertices i ... count - 1; empty when i is out of range.
    Archi_path sub_path_from(std::int32_t first) const;

    // ---- Editing ---------------------------------------------------------------------------

    // Inserts a copy of the vertex before the index, or at the end for -1. With unique set,
    // adds nothing and answers false when a vertex with an equal point exists (3D, 6 decimals;
    // angles not compared). Throws Archi_except_badindex for an index outside -1 ... count.
    bool add_vertex(const Archi_path_point& vertex, std::int32_t index = -1, bool unique = false);
    // add_vertex of a straight vertex made from the point.
    bool add_point(const Archi_point& point, std::int32_t index = -1, bool unique = false);
    // Up to count consecutive vertices from the index; out-of-range indices do nothing.
    void remove_vertices(std::int32_t index, std::int32_t count);
    // Deletes every vertex and opens the path.
    void clear();
    void flatten();
    void round(std::int32_t places);
    // Reverses the vertex order; the angles move and change sign so that every arc stays on its
    // edge, swept the other way.
    void reverse();
    // Rotates the cyclic order so that the vertex at the wrapped index comes first.
    void set_first_vertex(std::int32_t index);

    // ---- Operators -------------------------------------------------------------------------

    // The same vertex sequence (points and angles at 6 decimals); a closed path may start at
    // any of its vertices.
    bool operator==(const Archi_path& other) const;
    bool operator!=(const Archi_path& other) const { return !(*this == other); }
    Archi_path& operator+=(const Archi_point& offset);
    Archi_path& operator-=(const Archi_point& offset);
    Archi_path& operator*=(const Archi_matrix& matrix);
    Archi_path operator+(const Archi_point& offset) const;
    Archi_path operator-(const Archi_point& offset) const;
    Archi_path operator*(const Archi_matrix& matrix) const;
    // Appends the other path; a joint vertex shared by both occurs once and carries the other
    // path's angle. The closed flag stays.
    Archi_path& operator+=(const Archi_path& other);
    Archi_path operator+(const Archi_path& other) const;
    // A copy turned counterclockwise by the angle about the centre; z unchanged.
    Archi_path rotated(const Archi_point& centre, double angle) const;

    // ---- Sectors, sides and crossings at vertices ------------------------------------------
    // Angles are the clockwise polar angles of Archi_polar. At vertex i the two edge directions
    // (out along edge i, back along edge i - 1) divide the plan into two sectors.

    // The angle of the sector at vertex i that holds the direction to p: 0 when p lies on one of
    // the two rays (or below 3 vertices), a half turn at the ends of an open path.
    double sector_angle(const Archi_point& point, std::int32_t index) const;
    // p lies strictly on the side of edge i's chord that its clockwise normal points to.
    bool on_right_side(const Archi_point& point, std::int32_t index) const;
    // p lies in the sector of less / more than a half turn at vertex i; a sector of exactly a
    // half turn is settled by on_right_side. A point on a ray is in neither.
    bool in_convex_sector(const Archi_point& point, std::int32_t index) const;
    bool in_reflex_sector(const Archi_point& point, std::int32_t index) const;
    // The other path meets this one at a shared vertex (vertex j of the other, vertex i of this
    // path) without crossing it: both of the other's neighbours of j lie in the same sector.
    bool touches_at(const Archi_path& other, std::int32_t other_index, std::int32_t index) const;
    // The first vertex of this path, scanned cyclically from the offset, that is also a vertex of
    // the other (3D, 6 decimals); with skip_touching, one where the other path does not merely
    // touch. -1 when none. Linear in the two vertex counts.
    std::int32_t find_crossing_vertex(const Archi_path& other, std::uint32_t offset,
                                      bool skip_touching) const;
    // 1 left turn, 2 right turn, 0 straight on or an end vertex (0 and the last, closed or not).
    std::int32_t turn_direction(std::int32_t index) const;

    // ---- Intersections with edges, lines and paths -----------------------------------------

    // This path with every point where the other path's edges meet it inserted as a vertex;
    // arcs are split into their pieces. Every vertex of the result has vertex id 0.
    Archi_path get_intersections(const Archi_path& other) const;
    bool intersects(const Archi_arc_edge& edge) const;
    // The points where the edges meet the edge or line, edge by edge in path order; the list is
    // emptied first and no point is dropped as a duplicate.
    void intersect(const Archi_arc_edge& edge, std::vector<Archi_point>& points) const;
    void intersect(const Archi_line_equation& line, std::vector<Archi_point>& points) const;
    // On some edge / on edge i (ends included, precision 6).
    bool on_path(const Archi_point& point) const;
    bool on_edge(const Archi_point& point, std::int32_t index) const;
    // On a straight edge or in the area between an arc edge and its chord.
    bool in_arc_segment(const Archi_point& point) const;

    // The corner at vertex i: edge i - 1 arriving, edge i leaving. Throws Archi_except_badindex
    // below 2 vertices and at the ends of an open path.
    Archi_corner get_corner(std::int32_t index) const;

  private:
    std::vector<std::unique_ptr<Archi_path_point>> vertices;
    bool closed = false;
};

} // namespace Archi_frame
