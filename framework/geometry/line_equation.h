#pragma once

// An infinite plan line a*x + b*y + c = 0; z plays no part. The coefficients are not normalised;
// a line made from two points is directed from the first to the second, and its direction angle
// runs counterclockwise from +x.

#include "framework/geometry/point.h"

namespace Archi_frame
{

class Archi_segment;

class Archi_line_equation
{
  public:
    Archi_line_equation(double a, double b, double c) : a(a), b(b), c(c) {}
    // The line through both points (set_through); throws Bad_line when they coincide at 8
    // decimals.
    Archi_line_equation(const Archi_point& p1, const Archi_point& p2);
    explicit Archi_line_equation(const Archi_segment& segment);
    Archi_line_equation(const Archi_line_equation& other) = default;
    Archi_line_equation& operator=(const Archi_line_equation& other) = default;

    double get_a() const { return a; }
    double get_b() const { return b; }
    double get_c() const { return c; }

    void set_through(const Archi_point& p1, const Archi_point& p2);

    // Direction angle in [0, 2*pi), counterclockwise from +x.
    double angle() const;
    bool operator<(const Archi_line_equation& other) const { return angle() < other.angle(); }
    Archi_line_equation operator-() const { return Archi_line_equation(-a, -b, -c); }

    // A point of the line: on the y axis, or on the x axis for a vertical line.
    Archi_point get_point() const;
    Archi_line_equation perpendicular_through(const Archi_point& point) const;
    Archi_line_equation parallel_through(const Archi_point& point) const;
    // The point at the distance before p against the line's direction, z = 0.
    Archi_point point_before(const Archi_point& point, double distance) const;

    // 0 on the line (8 decimals), otherwise 1 or 2; the same for a line and its negation.
    // Throws Bad_line for a line with a = b = 0.
    int side_of(const Archi_point& point) const;
    // On the line at 5 decimals.
    bool contains(const Archi_point& point) const;
    // The normals are parallel at 5 decimals; equal lines are parallel too.
    bool is_parallel(const Archi_line_equation& other) const;
    // The normals are at a right angle at 5 decimals.
    bool is_perpendicular(const Archi_line_equation& other) const;

    // The crossing point (z = 0); throws No_intersect_err for parallel lines.
    Archi_point intersect(const Archi_line_equation& other) const;
    // The crossing with the segment from p to q; throws No_intersect_err when the line misses it
    // and Bad_line when p and q coincide.
    Archi_point intersect_segment(const Archi_point& p, const Archi_point& q) const;

  private:
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};

// Whether the direction vertex -> point lies in the counterclockwise sweep from the direction
// vertex -> first to the direction vertex -> second, both bounds included. False when a
// direction cannot be made (a point equal to the vertex).
bool in_sector(const Archi_point& point, const Archi_point& first, const Archi_point& vertex,
               const Archi_point& second);

} // namespace Archi_frame
