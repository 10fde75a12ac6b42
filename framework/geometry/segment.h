#pragma once

// A straight piece of line between two points: the chord of every contour edge, element sides,
// boundary edges and the answer of the interactive line input. Directions are the clockwise
// polar angles of Archi_polar; tests are made in plan unless said otherwise.

#include <cstdint>

#include "framework/geometry/point.h"

namespace Archi_frame
{

class Archi_line_equation;
class Archi_matrix;

class Archi_segment
{
  public:
    // Orders points on the segment's line by their position along the segment's direction,
    // measured from a reference point (the dot product with the direction).
    struct along_order
    {
        along_order(const Archi_point& reference, const Archi_point& direction)
            : reference(reference), direction(direction)
        {
        }
        bool operator()(const Archi_point& a, const Archi_point& b) const;

        Archi_point reference;
        Archi_point direction;
    };

    Archi_segment() = default;
    Archi_segment(const Archi_point& start, const Archi_point& end)
        : start_point(start), end_point(end)
    {
    }
    Archi_segment(const Archi_segment& other) = default;
    Archi_segment& operator=(const Archi_segment& other) = default;

    Archi_point& start() { return start_point; }
    Archi_point& end() { return end_point; }
    const Archi_point& start() const { return start_point; }
    const Archi_point& end() const { return end_point; }
    Archi_point get_start() const { return start_point; }
    Archi_point get_end() const { return end_point; }
    void set_start(const Archi_point& point) { start_point = point; }
    void set_end(const Archi_point& point) { end_point = point; }

    void reverse();
    void round(std::int32_t places);
    Archi_segment& operator+=(const Archi_point& offset);
    Archi_segment operator+(const Archi_point& offset) const;
    Archi_segment& operator-=(const Archi_point& offset);
    Archi_segment operator-(const Archi_point& offset) const;
    Archi_segment& operator*=(const Archi_matrix& matrix);
    Archi_segment operator*(const Archi_matrix& matrix) const;
    // Moves the end by the distance along the direction.
    void extend(double distance);

    // Plan length.
    double length() const;
    // (end - start) divided by the plan length, z included; no test for length 0.
    Archi_point direction() const;
    // The plan unit direction; (0, 0, 0) for a plan length that rounds to 0 at 6 decimals.
    Archi_point direction_2d() const;
    // The direction turned 90 degrees clockwise in plan (the right-hand normal).
    Archi_point normal_vector() const;
    Archi_point mid_point() const;
    // The smaller / larger end coordinate on axis 0, 1 or 2; 0 for other codes.
    double get_min(std::uint32_t axis) const;
    double get_max(std::uint32_t axis) const;
    // Distance from the point: across the segment in plan, or in 3D to the nearer end. Throws
    // Bad_line for a segment whose ends coincide.
    double distance_to(const Archi_point& point) const;

    // The same two ends in either order, compared in 3D at 6 decimals.
    bool operator==(const Archi_segment& other) const;
    bool operator!=(const Archi_segment& other) const { return !(*this == other); }
    // The same two ends in either order, compared in plan at 6 decimals.
    bool equal_2d(const Archi_segment& other) const;
    bool is_horizontal() const;
    bool is_vertical() const;
    bool is_oblique() const;
    // Directions equal modulo a half turn at 3 decimals (reversed directions are parallel).
    bool is_parallel(const Archi_segment& other) const;
    // Directions a quarter turn apart modulo a half turn at 3 decimals.
    bool is_perpendicular(const Archi_segment& other) const;
    // Parallel and on the same line.
    bool is_collinear(const Archi_segment& other) const;
    // The point lies on the segment: across the line within the given decimals, along it between
    // the ends at 6 decimals. The ends themselves answer include_ends.
    bool contains(const Archi_point& point, bool include_ends, std::int32_t places) const;
    // Both ends of the other segment on this one, ends included, at 5 decimals.
    bool contains(const Archi_segment& other) const;
    // The point lies on the segment judged by direction (3 decimals, modulo a full turn) and
    // distance from the start.
    bool contains_by_angle(const Archi_point& point, bool include_ends) const;
    // The two segments share a piece of line; touching ends do not count.
    bool overlaps(const Archi_segment& other, std::int32_t places) const;
    // The shared piece; false when there is none (out may be partly written then).
    bool overlap(const Archi_segment& other, Archi_segment& out) const;
    // The segment covering both; false (out untouched) unless they meet on one line.
    bool unite(const Archi_segment& other, Archi_segment& out) const;

    // The crossing of the two segments (z = 0); throws No_intersect_err when they do not cross.
    Archi_point intersect(const Archi_segment& other) const;
    // The crossing of the line with this segment (z = 0).
    Archi_point intersect_line(const Archi_line_equation& line) const;
    // Whether the segments cross; never throws.
    bool intersects(const Archi_segment& other) const;

  protected:
    Archi_point start_point;
    Archi_point end_point;
};

} // namespace Archi_frame
