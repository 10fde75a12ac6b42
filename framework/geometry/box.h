#pragma once

// An axis-aligned box given by two corner points: the bounds of edges, paths, polygons and
// element outlines, and the rectangle of dialog items. The corners are kept as passed; the box
// is normalised (first corner smallest on every axis) only by normalise(), extend() and the box
// union.

#include <cstdint>

#include "framework/geometry/point.h"

namespace Archi_frame
{

class Archi_matrix;
class Archi_segment;

class Archi_box
{
  public:
    Archi_box() = default;
    Archi_box(const Archi_point& first, const Archi_point& second) : first(first), second(second) {}
    Archi_box(const Archi_box& other) = default;
    Archi_box& operator=(const Archi_box& other) = default;

    const Archi_point& get_first() const { return first; }
    const Archi_point& get_second() const { return second; }
    void set_first(const Archi_point& point) { first = point; }
    void set_second(const Archi_point& point) { second = point; }

    // On each axis the smaller coordinate goes to the first corner, the larger to the second.
    void normalise();

    // The smaller / larger corner coordinate and the extent on axis 0, 1 or 2; 0 for other codes.
    double get_min(std::uint32_t axis) const;
    double get_max(std::uint32_t axis) const;
    double get_size(std::uint32_t axis) const;
    double get_area() const;
    double get_volume() const;
    Archi_point get_centre() const;

    // In the box in plan, bounds included, compared at 6 decimals; the box's corner order does
    // not matter.
    bool contains_2d(const Archi_point& point) const;
    bool contains_2d(const Archi_segment& segment) const;

    // The boxes come within the margin of each other in plan (bounds included).
    bool meets_2d(const Archi_box& other, double margin) const;

    // Normalises the box, then widens it to take in the point.
    void extend(const Archi_point& point);
    void extend(const Archi_box& other);

    // The union: normalised, smallest and largest of both boxes' corners on each axis.
    Archi_box& operator+=(const Archi_box& other);
    Archi_box operator+(const Archi_box& other) const;
    // Both corners moved by the vector.
    Archi_box& operator+=(const Archi_point& offset);
    Archi_box operator+(const Archi_point& offset) const;
    // Both corners transformed; the box is not normalised afterwards.
    Archi_box& operator*=(const Archi_matrix& matrix);

    // Grows (or shrinks) the box in plan about its centre to the bounds of the box turned by the
    // angle: the width becomes |w cos a| + |h sin a| and the height |w sin a| + |h cos a|. z and
    // the corner order stay.
    void expand_for_rotation(double angle);

  private:
    Archi_point first;
    Archi_point second;
};

} // namespace Archi_frame
