#pragma once

// The system's planar region: one closed outer contour with straight or arc edges and any number
// of holes, each hole itself a polygon (one level deep: holes have no holes). Slab, mesh, roof and
// zone outlines, plots, envelopes and masses are polygons.
//
// Contour numbers: 0 the outer contour, 1 ... hole count the holes, -1 all contours.
// Orientation codes: 1 clockwise, 2 counterclockwise, 0 not yet known.
//
// The orientation of the outer contour is cached. Every change of the contour (adding, removing,
// rounding or replacing vertices, handing a vertex out for change, flattening, setting heights,
// transforming by a matrix) clears the cache, so get_orientation never answers from a stale
// value; moving the polygon by a vector keeps it, as a translation cannot turn a contour round.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/box.h"
#include "framework/geometry/path.h"
#include "framework/geometry/path_point.h"
#include "framework/geometry/point.h"
#include "framework/geometry/segment.h"

namespace Archi_frame
{

class Archi_matrix;

class Archi_polygon
{
  public:
    // ---- Construction and assignment -------------------------------------------------------

    // An empty polygon whose contour has room for the given number of vertices.
    explicit Archi_polygon(bool is_hole = false, std::uint32_t capacity = 5);
    // The contour is a copy of the path, marked closed.
    explicit Archi_polygon(const Archi_path& path, bool is_hole = false);
    // The rectangle of the box: first corner, (x2, y1), second corner, (x1, y2), duplicates
    // refused. A box whose first corner is its minimum gives a counterclockwise rectangle.
    explicit Archi_polygon(const Archi_box& box, bool is_hole = false);
    Archi_polygon(const Archi_polygon& other);
    Archi_polygon(Archi_polygon&& other) noexcept = default;
    virtual ~Archi_polygon();

    Archi_polygon& operator=(const Archi_polygon& other);
    Archi_polygon& operator=(Archi_polygon&& other) noexcept = default;
    // Clears the polygon and takes a closed copy of the path as its contour.
    Archi_polygon& operator=(const Archi_path& path);

    // Deletes the holes and the contour's vertices; the contour stays closed, is_hole stays.
    void clear();
    // Replaces this polygon's holes by copies of the other's.
    void copy_holes(const Archi_polygon& other);

    bool is_hole() const { return hole; }

    // ---- Holes -----------------------------------------------------------------------------

    std::int32_t hole_count() const { return static_cast<std::int32_t>(holes.size()); }
    // Hole k, 1 <= k <= hole count; throws Archi_except_badindex ("Polygon") otherwise.
    Archi_polygon& get_hole(std::int32_t number);
    const Archi_polygon& get_hole(std::int32_t number) const;
    // Takes ownership of the heap polygon and makes it a hole (orientation unknown) and answers
    // true. A polygon that is itself a hole takes nothing and answers false: the caller keeps
    // the other polygon.
    bool add_hole(Archi_polygon* polygon);
    // Deletes hole k; nothing for a number out of range.
    void remove_hole(std::int32_t number);

    // ---- Vertices, edges and counts --------------------------------------------------------

    // The contour has at least one vertex.
    bool is_valid() const { return contour.vertex_count() > 0; }
    // k = 0 the contour, 1 ... hole count that hole, -1 all contours, larger k 0. A hole
    // polygon treats every k as 0.
    std::int32_t vertex_count(std::int32_t contour_number) const;
    std::int32_t edge_count(bool with_holes) const;
    std::int32_t arc_count() const;
    // The contour's vertex at the index taken cyclically. The changeable form may be used to
    // change the vertex, so it forgets the cached orientation.
    Archi_path_point& get_vertex(std::int32_t index);
    const Archi_path_point& get_vertex(std::int32_t index) const;
    std::int32_t wrap_index(std::int32_t index) const { return contour.wrap_index(index); }
    // The edge by running index: the contour's edges first, then (with_holes) each hole's in
    // turn; the zero edge past the last hole.
    Archi_arc_edge get_edge(std::int32_t index, bool with_holes) const;
    Archi_segment get_segment(std::int32_t index) const { return contour.get_segment(index); }
    // A copy of the contour.
    Archi_path get_path() const { return contour; }

    bool add_vertex(const Archi_point& point, std::int32_t index = -1, bool unique = false);
    void add_point(const Archi_point& point, std::int32_t index = -1, bool unique = false);
    bool add_path_point(const Archi_path_point& vertex, std::int32_t index = -1,
                        bool unique = false);
    // Point i at index + i, or at the end for -1.
    bool add_points(const std::vector<Archi_point>& points, std::int32_t index = -1,
                    bool unique = false);
    void remove_vertex(std::int32_t index);
    // Removes the start vertex of every contour edge shorter than 10^-places (arcs by arc
    // length). Holes are not touched.
    void remove_short_edges(std::int32_t places);
    // Removes every contour vertex between two straight edges with parallel chords. Holes are
    // not touched.
    void remove_collinear_vertices();
    void flatten();
    void set_z(double z);
    void round(std::int32_t places);

    // ---- Measures --------------------------------------------------------------------------

    // -1: the outer area less the holes' areas; any other k: the outer area alone. Arcs add or
    // take away the area of their bulge according to the side they bulge to, whichever way the
    // contour runs.
    double area(std::int32_t contour_number) const;
    // The length of contour k (arcs by arc length); -1 the sum over all contours; 0 for a hole
    // number above the hole count.
    double perimeter(std::int32_t contour_number) const;
    // The box around the contour (arcs included) and all holes; the zero box below 2 vertices.
    Archi_box get_bounds() const;

    // ---- Orientation -----------------------------------------------------------------------

    // The highest point of the contour: a vertex (at_vertex true, index of the vertex) or the top
    // of an arc (at_vertex false, index of the edge). False when the contour has no edges.
    bool find_top_point(Archi_point& point, bool& at_vertex, std::uint32_t& index) const;
    // 1 clockwise, 2 counterclockwise, 0 without edges; computed every time.
    std::uint32_t compute_orientation() const;
    // For 1 <= k <= hole count that hole's orientation; otherwise the cached orientation of the
    // contour, computed first when unknown.
    std::uint32_t get_orientation(std::int32_t contour_number = 0);
    // Makes the contour run in the given direction (reversing it when needed) and caches the
    // code. Holes are not touched.
    void set_orientation(std::uint32_t code);
    // The orientation judged from the straight neighbours of the highest vertex alone.
    std::uint32_t orientation_by_top_vertex() const;

    // ---- Transformations -------------------------------------------------------------------

    Archi_polygon& operator+=(const Archi_point& offset);
    Archi_polygon& operator-=(const Archi_point& offset);
    // Transforms the holes and the contour; the orientation of all of them becomes unknown.
    Archi_polygon& operator*=(const Archi_matrix& matrix);
    Archi_polygon operator+(const Archi_point& offset) const;
    Archi_polygon operator-(const Archi_point& offset) const;
    Archi_polygon operator*(const Archi_matrix& matrix) const;
    // A copy turned counterclockwise by the angle about the centre.
    Archi_polygon rotated(const Archi_point& centre, double angle) const;

  private:
    void forget_orientation() { orientation = 0; }

    bool hole = false;
    std::uint32_t orientation = 0;
    Archi_path contour;
    std::vector<std::unique_ptr<Archi_polygon>> holes;
};

} // namespace Archi_frame
