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
//
// The class is implemented over several files; each section below names its own.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/box.h"
#include "framework/geometry/path.h"
#include "framework/geometry/path_point.h"
#include "framework/geometry/point.h"
#include "framework/geometry/segment.h"

namespace Geometry
{
struct Polygon2DData;
}

namespace Archi_frame
{

class Archi_line_equation;
class Archi_matrix;
class Archi_poly_collection;

class Archi_polygon
{
  public:
    // ---- Construction and assignment (polygon.cpp, polygon_host.cpp) ----------------------------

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

    // ---- Holes (polygon.cpp) -------------------------------------------------------------------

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

    // ---- Vertices, edges and counts (polygon.cpp, polygon_clean.cpp) ---------------------------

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

    // ---- Measures (polygon_measure.cpp) --------------------------------------------------------

    // -1: the outer area less the holes' areas; any other k: the outer area alone. Arcs add or
    // take away the area of their bulge according to the side they bulge to, whichever way the
    // contour runs.
    double area(std::int32_t contour_number) const;
    // The length of contour k (arcs by arc length); -1 the sum over all contours; 0 for a hole
    // number above the hole count.
    double perimeter(std::int32_t contour_number) const;
    // The box around the contour (arcs included) and all holes; the zero box below 2 vertices.
    Archi_box get_bounds() const;

    // ---- Orientation (polygon_orientation.cpp) -------------------------------------------------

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

    // ---- Transformations (polygon.cpp) ---------------------------------------------------------

    Archi_polygon& operator+=(const Archi_point& offset);
    Archi_polygon& operator-=(const Archi_point& offset);
    // Transforms the holes and the contour; the orientation of all of them becomes unknown.
    Archi_polygon& operator*=(const Archi_matrix& matrix);
    Archi_polygon operator+(const Archi_point& offset) const;
    Archi_polygon operator-(const Archi_point& offset) const;
    Archi_polygon operator*(const Archi_matrix& matrix) const;
    // A copy turned counterclockwise by the angle about the centre.
    Archi_polygon rotated(const Archi_point& centre, double angle) const;

    // ---- Geometry queries (polygon_queries.cpp) ------------------------------------------------
    // The outer contour only, unless holes are named. Codes and sides: 1 inside (or the
    // interior angle), any other code outside, whichever way the contour runs.

    // The angle at vertex i between its two chords, from 0 to a full turn; 0 below 2 edges.
    double vertex_angle(std::int32_t index, std::uint32_t code) const;
    // The unit normal of edge i (its chord's, or the arc's at the point when one is given);
    // zero without edges, or for an arc and a point outside its sweep. Answers out.
    Archi_point& edge_normal(Archi_point& out, std::int32_t index, std::uint32_t code,
                             const Archi_point* point) const;
    // The vector from vertex i along its bisector to the point at the distance from both
    // adjacent chords' lines, inside for side 1. (1, 0, 0) below 3 vertices. Answers out.
    Archi_point& bisector_offset(Archi_point& out, std::int32_t index, std::uint32_t side,
                                 double distance) const;
    // Appends each outer chord that equals an outer chord of the other polygon, once per equal
    // chord of the other. The list is not emptied.
    void get_shared_edges(const Archi_polygon& other, std::vector<Archi_segment>& out) const;
    // Appends the chords parallel to the direction (and, with with_holes, the holes' chords).
    void get_parallel_edges(const Archi_point& direction, std::vector<Archi_segment>& out,
                            bool with_holes) const;
    // Appends the points where the contours meet the edge, segment or line that the list does
    // not hold yet (6 decimals).
    void crossing_points(const Archi_arc_edge& edge, bool with_holes,
                         std::vector<Archi_point>& out) const;
    void crossing_points(const Archi_segment& segment, bool with_holes,
                         std::vector<Archi_point>& out) const;
    void crossing_points(const Archi_line_equation& line, bool with_holes,
                         std::vector<Archi_point>& out) const;
    bool on_outline(const Archi_point& point) const;
    // The first of the nearest vertices in plan (0 on an empty contour) / in space (-1).
    std::int32_t nearest_vertex_2d(const Archi_point& point) const;
    std::int32_t nearest_vertex(const Archi_point& point) const;
    // The first vertex of greatest y; 0 on an empty contour.
    std::int32_t top_vertex() const;
    // The first outer vertex equal to the point (3D, 6 decimals), to the path point (angle
    // too), the first edge equal to the edge, the first chord equal to the segment; -1 when none.
    std::int32_t find_point(const Archi_point& point) const;
    std::int32_t find_vertex(const Archi_path_point& vertex) const;
    std::int32_t find_edge(const Archi_arc_edge& edge) const;
    std::int32_t find_segment(const Archi_segment& segment) const;
    // The open path of vertices i ... j, both taken cyclically.
    Archi_path sub_path(std::int32_t first, std::int32_t last) const;
    // The contour of a running edge index (see get_edge with holes): 0 outer, k hole k; 0 past
    // the end.
    std::int32_t contour_of_edge(std::int32_t index) const;
    // The position of edge i's start in the host's coordinate table (entry 0 unused, each
    // contour closed by a repeat of its first point).
    std::int32_t host_vertex_index(std::int32_t index) const;
    // The outer edge of greatest length, arcs by arc length.
    Archi_arc_edge longest_edge() const;

    // ---- Containment (polygon_containment.cpp) -------------------------------------------------
    // In plan. Each point test is one walk over the contour: linear in its vertex count.

    // Inside the outer contour or on one of its vertices (3D, 6 decimals); a point on an edge
    // counts as inside. Holes are not looked at.
    bool contains(const Archi_point& point) const;
    // Inside the outer contour with every edge taken as its chord, or on a chord between its
    // ends. A vertex itself does not count.
    bool contains_straight(const Archi_point& point) const;
    // contains; with holes set, false inside a hole or on a hole's vertex.
    bool is_inside(const Archi_point& point, bool holes) const;
    bool is_inside_nested(const Archi_point& point, bool inverted) const;
    // 0 on an outer edge, 1 inside, 2 outside.
    std::int32_t classify_point(const Archi_point& point, bool holes) const;
    // Some / every outer vertex of the other polygon is contained (an empty one: false / true).
    bool contains_any_vertex(const Archi_polygon& other) const;
    bool contains_polygon(const Archi_polygon& other) const;
    // The edge starts inside and never leaves the outer contour; it may run along it and end
    // on it.
    bool contains_edge(const Archi_arc_edge& edge) const;
    // The vertex at the index (taken cyclically) becomes vertex 0 of the outer contour.
    void set_first_vertex(std::int32_t index);

    // ---- The host's polygon records (polygon.cpp, polygon_host.cpp) ----------------------------

    // A polygon with its holes from the record: z = 0, vertex ids 0. A repeat of the vertex
    // just read is dropped (its arc passes to the vertex kept); a contour may pass through one
    // point several times. Throws Archi_except_geo for a record whose counts and handles do
    // not agree, or with a coordinate outside the working range (working_range.h).
    explicit Archi_polygon(const Geometry::Polygon2DData& data);
    // The polygon of the record with its outer contour's collinear vertices removed, as
    // remove_collinear_vertices leaves it, read in one pass (no vertex that goes is made).
    static Archi_polygon without_collinear(const Geometry::Polygon2DData& data);
    // A new, oriented record of the contours; the caller owns its three handles and releases
    // them with Geometry::FreePolygon2DData. z is dropped. An empty polygon gives an empty
    // record, and empty holes are left out. Throws std::bad_alloc, holding no handle, when a
    // handle cannot be allocated.
    Geometry::Polygon2DData to_gs_poly() const;

    // ---- Overlap (polygon_overlap.cpp) ---------------------------------------------------------
    // In plan (z plays no part). Two polygons overlap when their union is one piece: an area
    // or a stretch of boundary in common; touching at single points does not count. A polygon
    // lying in a hole of the other, touching the hole's outline at most at points, does not
    // overlap it.

    bool overlaps(const Archi_polygon& other) const;
    // The other polygon's outer outline shows an overlap with this one's outer outline.
    bool overlaps_one_way(const Archi_polygon& other) const;
    // The result: this polygon's outer contour with every point where the other's outer edges
    // meet it inserted as a vertex. Answers result.
    Archi_polygon& with_crossings(const Archi_polygon& other, Archi_polygon& result) const;
    // The same outer vertices in the same cyclic order once both run the same way.
    bool same_outline(const Archi_polygon& other) const;

    // ---- Boolean operations (polygon_boolean.cpp, polygon_clean.cpp, polygon_queries.cpp) ------
    // Through the host's polygon library: both operands become host records, the library
    // computes, and its result records come back as polygons (contour 1 outer, further contours
    // holes) without arcs, which the library flattens to chords, and with z = 0. Every record
    // taken on the way is released, also when a conversion throws. The second operand is taken
    // by value: the operation works on a copy of its own. The result may be this polygon.
    // When the library answers an error (an operand it refuses), unify, intersect and subtract
    // throw Archi_except_geo and leave the result as it was: an error is never an empty result.

    // The union as one polygon into result, collinear vertices removed. False, with result left
    // as it was, when the union is empty or falls apart into several pieces (operands that are
    // disjoint or touch at points only): unify into a collection takes every piece.
    bool unify(const Archi_polygon& other, Archi_polygon& result) const;
    // Every piece of the union, in the library's order, into the emptied collection; false when
    // there is none.
    bool unify(const Archi_polygon& other, Archi_poly_collection& results) const;
    // The pieces common to both (the library drops pieces thinner than 1e-5), or the pieces of
    // this polygon outside the other, in the library's order, into the emptied collection;
    // false when there is none.
    bool intersect(const Archi_polygon& other, Archi_poly_collection& results) const;
    bool subtract(const Archi_polygon& other, Archi_poly_collection& results) const;
    // The outer contour moved outwards by the distance (inwards when it is negative) with mitred
    // corners; the holes stay and cut the result. The library's first (largest) piece goes into
    // result with its collinear vertices removed; when nothing remains, result becomes an empty
    // polygon and the answer is false.
    bool resize_contour(double distance, Archi_polygon& result) const;
    // Shrinks the outline by the distance and grows it back: parts narrower than twice the
    // distance go, the rest keeps its shape.
    bool double_resize(double distance, Archi_polygon& result) const;
    // Outer edge index (taken cyclically) moved outwards by the distance (inwards when it is
    // negative), its neighbours following along their lines. False when the library refuses
    // (an arc edge, a move that folds the outline) and when the edge is not found in the host
    // record, which is the case for a polygon whose z is not 0; an empty polygon in result when
    // nothing remains.
    bool offset_edge(std::int32_t index, double distance, Archi_polygon& result) const;
    // Without check: is_valid. With it: on every contour only neighbouring edges meet, and only
    // at their shared vertex (no crossing, no vertex on another edge, no edges running along
    // each other), no outer edge meets a hole and no two holes overlap.
    bool is_simple(bool check) const;

  private:
    void forget_orientation() { orientation = 0; }
    void remove_collinear_vertices_open();
    // A vertex of a closed contour in plan with the (reduced) angle of the edge it starts.
    struct Plain_vertex
    {
        double x;
        double y;
        double angle;
    };
    // The positions of the vertices remove_collinear_vertices keeps on a closed contour of at
    // least two vertices, from the contour's new first vertex on (all of them in order when none
    // goes).
    static std::vector<std::int32_t> collinear_kept(const std::vector<Plain_vertex>& vertices);
    // Reads the record; with `drop_collinear` the outer contour's collinear vertices are left out.
    void read_record(const Geometry::Polygon2DData& data, bool drop_collinear);
    // The cached orientation of the contour, computed and cached first when unknown.
    std::uint32_t known_orientation() const;

    bool hole = false;
    // A cache: const queries fill it too.
    mutable std::uint32_t orientation = 0;
    Archi_path contour;
    std::vector<std::unique_ptr<Archi_polygon>> holes;
};

} // namespace Archi_frame
