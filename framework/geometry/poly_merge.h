#pragma once

// Unites a list of polygons into one outline without the host's polygon library: the points
// where two contours cross are inserted into both, the walk follows one contour and switches to
// the other at every crossing, and the stretches it bypasses that enclose a pocket outside both
// polygons become holes. Polygons are merged pairwise until one remains. The collection's union
// pass uses the host library instead; this is a self-contained alternative.
//
// All edges are taken as straight: the merged outline carries no arcs. Every vertex of a traced
// outline, crossing points included, lies on a grid of 10^-5.

#include <cstdint>
#include <vector>

#include "framework/geometry/path.h"
#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"

namespace Archi_frame
{

// Orders points by their plan distance from the reference point, nearest first.
class poly_merge_sort
{
  public:
    explicit poly_merge_sort(const Archi_point& reference) : reference(reference) {}
    poly_merge_sort(const poly_merge_sort& other) = default;
    virtual ~poly_merge_sort() = default;

    bool operator()(const Archi_point& a, const Archi_point& b) const;

  private:
    Archi_point reference;
};

class Archi_poly_merge
{
  public:
    Archi_poly_merge() = default;
    virtual ~Archi_poly_merge() = default;

    // Merges pairs of the list until no pair merges; true, with the union in result, when one
    // polygon remains. Otherwise false, and result holds the last union made or what it held.
    bool merge(std::vector<Archi_polygon> polygons, Archi_polygon& result);
    // Unites A and B into result. A polygon lying wholly within the other (its outline inside
    // or on the other's) gives the other unchanged. False, with result left as it was, for an
    // empty polygon, for polygons whose contours do not cross (apart, or touching only), and
    // for a pair the walk cannot trace or whose traced outline does not take in both polygons
    // (contours running along each other can mislead it).
    bool merge_pair(Archi_polygon a, Archi_polygon b, Archi_polygon& result);
    // A's outer contour with every point where its edges meet B's outer edges inserted, every
    // vertex rounded to 5 decimals and edges shorter than 10^-6 removed; A's holes are dropped.
    void insert_crossings(Archi_polygon& a, const Archi_polygon& b) const;
    // Traces the union's outline (and its holes) from a vertex of either polygon outside the
    // other; false when there is none or the walk cannot be completed.
    bool trace_union(Archi_polygon a, Archi_polygon b);
    // Makes P's first vertex one that is neither a vertex of Q nor inside it; false when none is.
    bool start_outside(Archi_polygon& p, Archi_polygon q) const;
    // Walks from the primary path's first vertex. In outline mode the walk and the rest of the
    // primary path become the outline; in hole mode a closed walk becomes a hole. False when
    // the walk was cut off.
    bool trace(const Archi_path& primary, Archi_path other, bool hole_mode);
    // The walk along the primary path, switching to the other path at each crossing and back
    // at the next one. Each switch must bring it further along the primary path (or back to its
    // first vertex, which closes the trace); a switch that would take it back to where it has
    // been cuts the walk off with false, as the contours are then too degenerate to trace. end
    // is the primary vertex the walk stopped at.
    bool walk(const Archi_path& primary, const Archi_path& other, Archi_path& trace,
              std::int32_t& end);
    // A stretch of the primary path that a switch bypasses: after stripping the part that runs
    // back along the other path, what is left is traced in hole mode. False when that trace was
    // cut off.
    bool trace_hole(Archi_path piece, const Archi_path& other);
    // result := the outline with short edges and collinear vertices removed, and a copy of each
    // hole (collinear vertices removed). True when the outline keeps at least 3 vertices.
    bool get_result(Archi_polygon& result);

    const Archi_polygon& get_outline() const { return outline; }
    const std::vector<Archi_polygon>& get_holes() const { return holes; }

  private:
    Archi_polygon outline{false, 5};
    std::vector<Archi_polygon> holes;
};

} // namespace Archi_frame
