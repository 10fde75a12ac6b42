#pragma once

// Element cutters: an element's polygonal outline split along a cutting path into the pieces
// that lie on either side of it, and a new element made for a piece.
//
// The cutting path belongs to the caller. It says on which side of it a point lies, finds where
// it crosses the cutter's contours and supplies its own course between two crossings; the cutter
// walks from crossing to crossing, alternately along the path and along the contours.
//
// Sides: 1 and 2 are the two sides of the path, 0 is on it. Side 2 lies to the left of the
// path's direction of travel (the direction in which its positions grow), side 1 to the right;
// the cutter runs every outer contour counterclockwise and every hole clockwise, so that walking
// the path forward and then a contour forward keeps the piece on the left.

#include "framework/database/element.h"
#include "framework/geometry/point.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Archi_frame
{

class Archi_path_point;
class Archi_polygon;

// A place on a contour or on the path. On a contour: the index into the cutter's contour list,
// the edge (the vertex it starts at), a sub-index, and the offset along the edge (greater further
// along it). On the path: an index, a second index, the piece of the path and the offset along
// that piece; the piece and the offset order the crossings along the path.
struct Archi_cut_position
{
    std::int32_t index = 0;
    std::int32_t edge = 0;
    std::int32_t sub = 0;
    double offset = 0.0;
};

// One crossing of the path with a contour: made by the path, owned by the cutter. The side code
// is 0 where the contour passes from one side to the other; a code of 1 or 2 marks a crossing
// that belongs to that side alone (a touch from that side), which the other side passes over.
struct Archi_cut_node
{
    Archi_cut_position contour;
    Archi_cut_position path;
    Archi_point point;
    std::int32_t side = 0;
    bool visited = false;
};

using Archi_cut_contours = std::vector<std::unique_ptr<Archi_polygon>>;
using Archi_cut_nodes = std::vector<std::unique_ptr<Archi_cut_node>>;

class Archi_cutting_path
{
  public:
    Archi_cutting_path() = default;
    Archi_cutting_path(const Archi_cutting_path&) = default;
    Archi_cutting_path& operator=(const Archi_cutting_path&) = default;
    virtual ~Archi_cutting_path() = default;

    // 0 on the path, otherwise 1 or 2.
    virtual std::int32_t side_of(const Archi_path_point& point) = 0;
    // Appends one node for every crossing of the path with a contour of the list.
    virtual void find_crossings(const Archi_cut_contours& contours, Archi_cut_nodes& nodes) = 0;
    // Appends to the piece's outer contour the points of the path strictly between the two
    // positions, in the order in which a walk from `from` to `to` meets them (forward along the
    // path for side 2, backward for side 1).
    virtual void append_course(Archi_polygon& piece, const Archi_cut_position& from,
                               const Archi_cut_position& to, std::int32_t side) = 0;
};

class Archi_elem_cutter
{
  public:
    Archi_elem_cutter() = default;
    Archi_elem_cutter(const Archi_elem_cutter&) = delete;
    Archi_elem_cutter& operator=(const Archi_elem_cutter&) = delete;
    virtual ~Archi_elem_cutter() = default;

    // Keeps the path (not owned).
    virtual void set_cutting_path(Archi_cutting_path* path) { cutting_path = path; }
    // Takes the element's outline; false when the element is not of the cutter's kind or its
    // outline cannot be had.
    virtual bool attach(Archi_element* element) = 0;
    // A new element for piece `index` of side `side`, owned by the caller; null when there is
    // no such piece.
    virtual std::unique_ptr<Archi_element> cut(std::int32_t side, std::int32_t index) = 0;
    // The number of pieces on the side; 0 for a side other than 1 and 2.
    virtual std::int32_t piece_count(std::int32_t side) = 0;
    // Forgets the outline, the crossings and the pieces; the path stays.
    virtual void reset() = 0;

    Archi_cutting_path* get_cutting_path() const { return cutting_path; }
    // The crossings of the current path with the held contours are known.
    bool is_computed() const { return computed; }

  protected:
    void set_computed(bool value) { computed = value; }

  private:
    Archi_cutting_path* cutting_path = nullptr;
    bool computed = false;
};

} // namespace Archi_frame
