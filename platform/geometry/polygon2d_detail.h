#pragma once

// Inner workings of the polygon library shared by its source files: reading and checking
// records, arcs, the conversion to Boost.Geometry regions and the writing of result records.

#include "platform/geometry/polygon2d.h"

// Every source file of the library includes Boost.Geometry through this header, and its
// instantiations stay hidden inside the library, so that no other binary's Boost.Geometry
// (configured otherwise) can stand in for them.
// Boost 1.74's math constants still include a header it has deprecated itself.
#ifndef BOOST_ALLOW_DEPRECATED_HEADERS
#define BOOST_ALLOW_DEPRECATED_HEADERS
#endif
// The C and C++ library declarations come first, so that they keep their own visibility.
#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <limits>
#include <list>
#include <locale>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>
// Boost declares its exception classes visible on purpose (they must be caught across
// binaries); clang refuses to see them declared again inside the hidden block, so they come
// first too.
#include <boost/function/function_base.hpp>
// At higher optimisation GCC takes Boost's box accumulators for uninitialised (they are
// assigned on the first point).
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC visibility push(hidden)
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/index/rtree.hpp>
#pragma GCC visibility pop
#pragma GCC diagnostic pop

#include <cstddef>
#include <initializer_list>
#include <new>
#include <vector>

namespace Geometry::detail
{

namespace bg = boost::geometry;

// Counter-clockwise, closed: the orientation the library hands out.
using Point = bg::model::d2::point_xy<double>;
using Ring = bg::model::ring<Point, false, true>;
using Polygon = bg::model::polygon<Point, false, true>;
using MultiPolygon = bg::model::multi_polygon<Polygon>;

// One contour of a record: its vertices without the closing repeat, the arc angle of the edge
// that starts at each vertex (0 for a straight edge) and the coordinate index of vertex 0.
struct Contour
{
    std::vector<Coord2D> points;
    std::vector<double> angles;
    std::uint32_t first_index = 0;
};

// A record checked against its handles, read where it lies: contour c (1 ... n_contours) runs
// from coordinate ends[c - 1] + 1 to its closing repeat at ends[c]; arc records 1 ... n_arcs lie
// on the edges their begin index names, in order.
struct Record_view
{
    const std::uint32_t* ends = nullptr;
    const Coord2D* coords = nullptr;
    const PolyArcRec* arcs = nullptr;
    std::int64_t n_contours = 0;
    std::int64_t n_arcs = 0;
};
// Checks the record against its handles and itself (every rule read_record keeps).
GeomErr view_record(const Polygon2DData& poly, Record_view& view);
// Checks the record against its handles and reads its contours. An empty record (no contour)
// gives no contour and succeeds.
GeomErr read_record(const Polygon2DData& poly, std::vector<Contour>& contours);

// The circle of the arc from p to q with the signed central angle (q != p, angle != 0).
struct Arc_circle
{
    double cx;
    double cy;
    double radius;
    double start_angle; // direction of p seen from the centre
};
Arc_circle arc_circle(const Coord2D& p, const Coord2D& q, double angle);
// Whether the edge from p to q with this angle is drawn as an arc (an angle of at most 1e-12
// is taken for straight).
bool is_arc(const Coord2D& p, const Coord2D& q, double angle);

// Signed area (counter-clockwise positive), the circular segments of arcs included.
double contour_area(const Contour& contour);
// Runs the contour the other way round from the same first vertex.
void reverse_contour(Contour& contour);
// Box of the contour with the bulges of its arcs.
void extend_box(const Contour& contour, Box2DData& box, bool& empty);

// The contour with its arcs replaced by chords within `sagitta` (at most `MaxChordsPerArc` of
// them per arc), as an open list of points without consecutive repeats (the last point differs
// from the first). `vertex_position`, when given, receives for every vertex of the contour its
// index in the list.
GeomErr flatten_contour(const Contour& contour, std::vector<Point>& points,
                        std::vector<std::size_t>* vertex_position = nullptr,
                        double sagitta = ArcSagitta);
// Closes an open point list into a ring.
Ring close_ring(const std::vector<Point>& points);

// Where the library computes: the operands moved next to the origin and scaled by a power of
// two, so that Boost.Geometry, which maps its operands onto an integer grid of 10^7 steps and
// multiplies grid coordinates, sees a small extent whatever the coordinates (survey coordinates
// lie near 10^7 m). The origin is a multiple of the coordinates' last bit and the scale a power
// of two, so an operand vertex goes into the frame and back without changing a bit.
struct Frame
{
    double ox = 0.0;
    double oy = 0.0;
    double scale = 1.0;

    Point local(double x, double y) const
    {
        return Point(x * scale - ox * scale, y * scale - oy * scale);
    }
    Point local(const Point& p) const { return local(p.x(), p.y()); }
    Point world(const Point& p) const { return Point(p.x() / scale + ox, p.y() / scale + oy); }
    // Whether local and world coordinates are the same.
    bool identity() const { return ox == 0.0 && oy == 0.0 && scale == 1.0; }
};
// The frame for everything within the box (which must be finite).
Frame frame_for(const Box2DData& box);
// Moves the contours into the frame (arc angles do not change).
void contours_to_frame(std::vector<Contour>& contours, const Frame& frame);
// Every point of the region mapped with `map`.
template <typename F> void map_points(MultiPolygon& region, F&& map)
{
    bg::for_each_point(region, [&](Point& p) { p = map(p); });
}

// The pitch of the lattice the robust overlay snaps to: coordinates with six decimals. Pieces
// and holes narrower than half a step, which snapping would flatten, are not part of any
// result.
constexpr double Lattice = 1e-6;
constexpr double LatticeWidth = Lattice / 2;

// The region of the contours: no polygon for no contour, else one valid polygon whose outer
// ring is contour 1 (counter-clockwise) and whose inner rings are the holes in their order
// (clockwise). Degenerate contours and invalid polygons are refused. Arcs are flattened within
// `sagitta` (the contours' own length unit). With a `lattice` pitch (same unit), the region is
// cleaned first (`clean_region`): holes and outlines that were only sub-lattice detail vanish.
// `boost_valid`, when given, receives whether Boost.Geometry takes the region for valid too (a
// region only the exact test accepts must go to the exact overlay).
GeomErr contours_to_region(const std::vector<Contour>& contours, MultiPolygon& region,
                           double sagitta = ArcSagitta, double lattice = 0.0,
                           bool* boost_valid = nullptr);
// Whether the region (or the one polygon) is valid by Boost.Geometry's rules.
bool region_valid(const MultiPolygon& region);
bool polygon_valid(const Polygon& polygon);
// The same by Boost's test alone (polygon_valid asks the quick test first).
bool boost_valid(const Polygon& polygon);
// Whether Boost.Geometry's validity test certainly accepts the polygon, decided without it:
// its rings keep apart on Boost's grid, with no spike, properly oriented, the holes inside the
// outline and outside each other, every verdict beyond rounding. False says nothing: Boost's
// test decides then (polygon2d_valid.cpp).
bool surely_valid(const Polygon& polygon);
// The side of the line ab that c lies on: +1 left, -1 right, 0 where rounding (or the
// tolerance of Boost's own side test) could decide it either way.
int certain_side(const Point& a, const Point& b, const Point& c);
// Whether the region is valid, decided exactly (CGAL's predicates): simple rings, holes inside
// their outline and apart from each other but for single points.
bool exact_valid(const MultiPolygon& region);
// Vertices within `merge` of their neighbour (both coordinates) merged, and tips of needles
// (the outline turning back with its far side within `min_width` of the longer edge's line)
// removed, until none is left; a ring left with fewer than three vertices is emptied. Whether
// anything changed.
bool clean_ring(Ring& ring, double merge, double min_width);
// Splits every ring that passes a vertex twice into its loops: counter-clockwise loops become
// pieces, clockwise ones holes of the smallest piece holding them. False when a hole loop lies
// in no piece.
bool split_at_repeats(MultiPolygon& region);
// Splits a closed ring at every vertex it passes twice into simple loops (closed rings), each
// in the ring's own direction, added to `loops`.
void split_loops(const Ring& ring, std::vector<Ring>& loops);
// The loops as a region: counter-clockwise ones pieces, clockwise ones holes of the smallest
// piece holding them (loops of no area dropped). False when a hole lies in no piece.
bool regroup_loops(std::vector<Ring>& loops, MultiPolygon& region);
// A polygon whose holes touch its outline or each other at two or more points around a loop
// (an interior in several parts, which Boost's validity test refuses) as the pieces and holes
// that bound each part; false, with `pieces` untouched, when the interior is in one part.
bool separate_at_touches(const Polygon& polygon, MultiPolygon& pieces);
// Every ring cleaned, then pieces and holes narrower than `min_width` (or emptied) dropped.
bool clean_region(MultiPolygon& region, double merge, double min_width);
// Reads the records (nothing is computed unless all are sound), chooses the frame for their box
// grown by `margin` (world units) and gives each record's region, cleaned below the lattice,
// and contours in that frame. `boost_valid` receives for each region whether Boost.Geometry
// takes it for valid.
GeomErr read_regions(std::initializer_list<const Polygon2DData*> records, double margin,
                     Frame& frame, std::vector<MultiPolygon>& regions,
                     std::vector<std::vector<Contour>>* contours = nullptr,
                     std::vector<char>* boost_valid = nullptr);
// Hands the regions' ring buffers to the next read on this thread and empties the list.
void give_back_rings(std::vector<MultiPolygon>& regions);

// The boolean operations. Vertices that stand for an operand vertex or for the crossing of two
// operand edges are given exactly (see polygon2d_overlay.cpp). `overlay` does not check its
// result: the robust overlay checks every piece once, as the caller will read it back. Without
// `on_grid` Boost computes on the coordinates as they are, and the overlay answers
// ErrOperationFailed, with nothing computed, unless every turn is a certain crossing.
enum class Overlay
{
    unite,
    intersect,
    subtract
};
GeomErr overlay(Overlay operation, const MultiPolygon& a, const MultiPolygon& b, MultiPolygon& out,
                bool on_grid = true);
// The overlay that does not fail on valid operands (both in `frame`): the plain overlay (on the
// coordinates where that is certain, else on Boost's grid), checked;
// when it fails or its result cannot be right, the operands snapped to the lattice and repaired;
// at last the exact overlay. The result is valid in world coordinates, without pieces or holes
// narrower than the lattice. ErrOperationFailed only when even the exact overlay gives nothing
// valid.
// `exact_only`: an operand Boost.Geometry does not take for valid; the exact overlay computes.
GeomErr robust_overlay(Overlay operation, const MultiPolygon& a, const MultiPolygon& b,
                       const Frame& frame, MultiPolygon& out, bool exact_only = false);
// The exact overlay (CGAL, exact constructions), rounded to the nearest doubles.
GeomErr exact_overlay(Overlay operation, const MultiPolygon& a, const MultiPolygon& b,
                      MultiPolygon& out);
// Snap-noding: vertices within `reach` of each other become one, and every vertex within
// `reach` of an edge it is not an end of goes into that edge, so that moving vertices by less
// than `reach` (the lattice snap) cannot make the edge cross the part of the outline the vertex
// belongs to.
void node_vertices(MultiPolygon& region, double reach);
// The polygon grown (distance > 0) or shrunk with mitred corners: exact where every edge line
// simply moves (no edge turns round, no mitre beyond `ResizeMiterLimit`), else Boost's buffer.
GeomErr buffer(const Polygon& polygon, double distance, MultiPolygon& out);

// Appends the pieces, given in `frame`, as result records in world coordinates (see the header
// for order and orientation). Pieces and holes thinner than `min_width` (twice the area over the
// perimeter, in world units) are dropped. All or nothing: on failure nothing is appended.
GeomErr store_results(MultiPolygon pieces, GS::VAArray<Polygon2DData>& results,
                      double min_width = 0.0, const Frame& frame = Frame{});
// What one walk over a closed ring sums: twice its signed area (from its first point), the sum
// of its edges' |dx| + |dy| (at least its perimeter, at most 1.42 times it) and its box.
struct Ring_sums
{
    double twice = 0.0;
    double outline = 0.0;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};
// The sums of a ring of at least two points.
Ring_sums ring_sums(const Ring& ring);
// Drops pieces and holes narrower (twice the area over the perimeter) than `min_width`.
void drop_thin(MultiPolygon& pieces, double min_width);

void set_last_tolerance(double tolerance);

// Runs an operation and turns escaping exceptions into result codes: the library never lets an
// exception out to its caller.
template <typename F> GeomErr guarded(F&& operation) noexcept
{
    try
    {
        return operation();
    }
    catch (const std::bad_alloc&)
    {
        return ErrOutOfMemory;
    }
    catch (...)
    {
        return ErrOperationFailed;
    }
}

} // namespace Geometry::detail
