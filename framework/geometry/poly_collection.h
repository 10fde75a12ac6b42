#pragma once

// An ordered list of polygons that the collection owns: element outlines, plane cuts of 3D
// bodies and the results of the boolean operations travel in one. Polygons enter as new copies
// and leave by being deleted, by becoming a hole of another polygon of the collection
// (make_holes) or by being merged into another (unify).
//
// Besides list handling the collection reshapes itself in three passes: unify unites the
// polygons that overlap until no two of them do, make_holes nests polygons by containment into
// polygons with holes, remove_contained drops every polygon that lies inside another.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/geometry/box.h"
#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/segment.h"

namespace Archi_frame
{

class Archi_matrix;

class Archi_poly_collection
{
  public:
    Archi_poly_collection() = default;
    explicit Archi_poly_collection(const Archi_polygon& polygon);
    explicit Archi_poly_collection(const std::vector<Archi_polygon>& polygons);
    Archi_poly_collection(const Archi_poly_collection& other);
    Archi_poly_collection(Archi_poly_collection&& other) noexcept = default;
    virtual ~Archi_poly_collection();

    Archi_poly_collection& operator=(const Archi_poly_collection& other);
    Archi_poly_collection& operator=(Archi_poly_collection&& other) noexcept = default;

    // Empties the collection, then appends a copy of each of the other's polygons in order.
    void copy_from(const Archi_poly_collection& other);
    // Deletes every polygon.
    void clear();

    std::int32_t size() const { return static_cast<std::int32_t>(polygons.size()); }

    // A copy inserted before position index, or appended for -1. Any other index outside
    // 0 ... size throws Archi_except_badindex and leaves the collection as it was.
    void add_polygon(const Archi_polygon& polygon, std::int32_t index = -1);
    // The same, moving the polygon in instead of copying it.
    void add_polygon(Archi_polygon&& polygon, std::int32_t index = -1);
    // Polygon i inserted at index + i, or appended for -1. The index is checked before anything
    // is inserted.
    void add_polygons(const std::vector<Archi_polygon>& list, std::int32_t index = -1);
    // Count times: deletes the polygon at the index when 0 <= index < size (the same index each
    // time, so consecutive polygons go).
    void remove_polygons(std::int32_t index, std::int32_t count);
    // The polygon at the index taken cyclically (negative indices count back from the end).
    // Throws Archi_except_badindex on an empty collection.
    Archi_polygon* get_polygon(std::int32_t index);
    const Archi_polygon* get_polygon(std::int32_t index) const;

    // The box around every polygon; the zero box when empty.
    Archi_box get_bounds() const;
    // The highest outer vertex over all polygons; the first of equally high ones wins;
    // (0, 0, 0) when empty.
    Archi_point top_point() const;

    void round(std::int32_t places);
    void set_orientation(std::uint32_t code);
    // Deletes every hole of every polygon.
    void remove_holes();
    // The crossing points of every polygon with the segment, in order, into the same list.
    void crossing_points(const Archi_segment& segment, bool with_holes,
                         std::vector<Archi_point>& points) const;

    Archi_poly_collection& operator+=(const Archi_point& offset);
    Archi_poly_collection& operator-=(const Archi_point& offset);
    Archi_poly_collection& operator*=(const Archi_matrix& matrix);
    Archi_poly_collection operator+(const Archi_point& offset) const;
    Archi_poly_collection operator-(const Archi_point& offset) const;
    Archi_poly_collection operator*(const Archi_matrix& matrix) const;
    // Appends copies of the other collection's polygons (a collection may be added to itself).
    Archi_poly_collection& operator+=(const Archi_poly_collection& other);
    Archi_poly_collection operator+(const Archi_poly_collection& other) const;

    // Unites overlapping polygons until no two polygons of the collection overlap. Each pass
    // takes the first polygon, merges into it every later one that overlaps the union so far,
    // and moves it to the end; the passes go on until a whole round of passes, one from every
    // polygon, merges nothing. Two polygons whose union the polygon library does not give as
    // one piece stay apart. When the library fails on a union (Archi_except_geo), the
    // collection is left as it was and the exception passes on.
    void unify();
    // Nests the polygons by containment: a polygon inside no other is an outer polygon; one
    // whose direct container is an outer polygon becomes that polygon's hole; one inside a
    // hole is an island, an outer polygon of its own again, and so on by depth. Holes that the
    // polygons bring along take part in the nesting like any other contour, so holes stay one
    // level deep; overlapping holes of one polygon are united. Outer polygons keep their order
    // in the collection, holes the order of their contours. Of two polygons with the same
    // outline the earlier one counts as the container.
    void make_holes();
    // Deletes every polygon that lies inside another (of two with the same outline the later
    // one stays).
    void remove_contained();

  private:
    using owned_list = std::vector<std::unique_ptr<Archi_polygon>>;

    // A valid insertion place for add_polygon: 0 ... size, or the end for -1.
    std::size_t insertion_place(std::int32_t index, std::size_t count) const;
    // The passes of unify.
    void merge_overlapping();

    owned_list polygons;
};

} // namespace Archi_frame
