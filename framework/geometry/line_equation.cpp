/*
 * Keeps directed plan lines as three coefficients and derives angles, sides, offsets and crossings
 * from them. set_through encodes the direction of travel in the signs of a and b, and angle()
 * reads it back from those signs, so scaling a line by a negative factor reverses it. intersect
 * relies on is_parallel to rule out a zero divisor first. intersect_segment and in_sector build
 * temporary lines from points and so depend on set_through rejecting coincident ones.
 */
#include "framework/geometry/line_equation.h"

#include <cmath>
#include <numbers>

#include "framework/geometry/box.h"
#include "framework/geometry/err.h"
#include "framework/geometry/rounding.h"
#include "framework/geometry/segment.h"

namespace Archi_frame
{

Archi_line_equation::Archi_line_equation(const Archi_point& p1, const Archi_point& p2)
{
    set_through(p1, p2);
}

Archi_line_equation::Archi_line_equation(const Archi_segment& segment)
{
    set_through(segment.get_start(), segment.get_end());
}

// From (1, 1) to (3, 2), dx = 2 and dy = -1 give a = 0.5, b = -1, c = 0.5, and (3, 2) satisfies
// the equation. dy is taken as start minus end, which gives b the sign that angle() expects.
void Archi_line_equation::set_through(const Archi_point& p1, const Archi_point& p2)
{
    const double dx = round_to_places(p2.get_x() - p1.get_x(), 8);
    const double dy = round_to_places(p1.get_y() - p2.get_y(), 8);
    if (dx == 0.0 && dy == 0.0)
    {
        throw Bad_line();
    }
    if (dx != 0.0)
    {
        a = dy != 0.0 ? 1.0 / dx : 0.0;
    }
    else
    {
        // A vertical line keeps only its sense: a is 1 going up and -1 going down.
        a = -dy / std::fabs(dy);
    }
    if (dy != 0.0)
    {
        b = dx != 0.0 ? 1.0 / dy : 0.0;
    }
    else
    {
        // A horizontal line likewise has b = -1 going right and 1 going left.
        b = -dx / std::fabs(dx);
    }
    c = -p1.get_x() * a - p1.get_y() * b;
}

double Archi_line_equation::angle() const
{
    // atan covers only the half plane to the right, so the signs of a and b must choose the half
    // turn; b = 0 has no finite slope and starts from a quarter turn.
    const double t = b != 0.0 ? std::atan(a / -b) : std::numbers::pi / 2.0;
    // These signs mark a line running left or straight down. From (0, 0) to (-1, -1), a = -1 and b
    // = 1 give t = pi/4, and the result is 5/4 pi.
    if (a < 0.0 || (a == 0.0 && b > 0.0))
    {
        return t + std::numbers::pi;
    }
    if (t < 0.0)
    {
        return t + 2.0 * std::numbers::pi;
    }
    return t;
}

Archi_point Archi_line_equation::get_point() const
{
    if (b == 0.0)
    {
        return Archi_point(-c / a, 0.0, 0.0);
    }
    return Archi_point(0.0, -c / b, 0.0);
}

Archi_line_equation Archi_line_equation::perpendicular_through(const Archi_point& p) const
{
    // (b, -a) is at a right angle to the normal (a, b); c is then solved so that p satisfies the
    // equation.
    return Archi_line_equation(b, -a, -b * p.get_x() + a * p.get_y());
}

Archi_line_equation Archi_line_equation::parallel_through(const Archi_point& p) const
{
    // Unchanged a and b keep the direction angle as well as the slope.
    return Archi_line_equation(a, b, -a * p.get_x() - b * p.get_y());
}

Archi_point Archi_line_equation::point_before(const Archi_point& p, double distance) const
{
    const double phi = angle();
    return Archi_point(p.get_x() - distance * std::cos(phi), p.get_y() - distance * std::sin(phi),
                       0.0);
}

// Compares p with the line's point at the same height: 1 means p has the smaller x, 2 the larger.
// For a horizontal line y is compared instead, so 1 is below and 2 above. For x = 3 and p = (1,
// 0), w = 3 exceeds v = 1 and the answer is 1.
int Archi_line_equation::side_of(const Archi_point& p) const
{
    double v = 0.0;
    double w = 0.0;
    if (a != 0.0)
    {
        v = p.get_x();
        w = (-b * p.get_y() - c) / a;
    }
    else
    {
        if (b == 0.0)
        {
            throw Bad_line();
        }
        v = p.get_y();
        w = -c / b;
    }
    if (equal_to_places(v, w, 8))
    {
        return 0;
    }
    return w > v ? 1 : 2;
}

bool Archi_line_equation::contains(const Archi_point& p) const
{
    // Both coordinates must agree, which makes flat and steep lines strict. A point 0.000001 above
    // a line of slope 0.001 agrees in y but is 0.001 off in x, and fails.
    const double x = a != 0.0 ? (-b * p.get_y() - c) / a : p.get_x();
    const double y = b != 0.0 ? (-a * p.get_x() - c) / b : p.get_y();
    return equal_to_places(p.get_x(), x, 5) && equal_to_places(p.get_y(), y, 5);
}

bool Archi_line_equation::is_parallel(const Archi_line_equation& other) const
{
    // k brings this line's coefficients to the other's scale, since they depend on the spacing of
    // the points used.
    const double k = a != 0.0 && other.a != 0.0 ? std::fabs(other.a / a) : 1.0;
    if (!equal_to_places(std::fabs(k * a), std::fabs(other.a), 5))
    {
        return false;
    }
    if (!equal_to_places(std::fabs(k * b), std::fabs(other.b), 5))
    {
        return false;
    }
    if (a == 0.0)
    {
        return true;
    }
    // The magnitudes alone would also accept mirrored slopes: (0.5, -1) and (1, 2) pass both tests
    // above, but the ratios -2 and 2 differ.
    return equal_to_places(b / a, other.b / other.a, 5);
}

bool Archi_line_equation::is_perpendicular(const Archi_line_equation& other) const
{
    // Compare unit normals: the coefficients of a line through two points scale with the
    // points' spacing, and equal magnitudes alone would call a 45-degree line perpendicular to
    // itself.
    const double n1 = std::hypot(a, b);
    const double n2 = std::hypot(other.a, other.b);
    // A zero normal has no direction, and dividing by its length would give no usable number.
    if (n1 == 0.0 || n2 == 0.0)
    {
        return false;
    }
    return equal_to_places((a * other.a + b * other.b) / (n1 * n2), 0.0, 5);
}

Archi_point Archi_line_equation::intersect(const Archi_line_equation& other) const
{
    if (is_parallel(other))
    {
        throw No_intersect_err();
    }
    // Eliminating x from both equations leaves y. For y = 1 as (0, -1, 1) and x = 2 as (1, 0, -2),
    // y = -1 / -1 = 1, and x then comes from the second line because a is 0 in the first.
    const double y = (a * other.c - c * other.a) / (b * other.a - a * other.b);
    const double x = a != 0.0 ? (-b * y - c) / a : (-other.b * y - other.c) / other.a;
    return Archi_point(x, y, 0.0);
}

Archi_point Archi_line_equation::intersect_segment(const Archi_point& p, const Archi_point& q) const
{
    const Archi_line_equation line(p, q);
    const Archi_point crossing = intersect(line);
    // The crossing already lies on the line through p and q, so the box test is enough to place it
    // between them.
    if (!Archi_box(p, q).contains_2d(crossing))
    {
        throw No_intersect_err();
    }
    return crossing;
}

bool in_sector(const Archi_point& point, const Archi_point& first, const Archi_point& vertex,
               const Archi_point& second)
{
    try
    {
        const double a1 = Archi_line_equation(vertex, first).angle();
        const double a2 = Archi_line_equation(vertex, second).angle();
        const double a3 = Archi_line_equation(vertex, point).angle();
        if (a1 > a2)
        {
            // The sweep passes over +x, so only the gap between a2 and a1 is outside. With bounds
            // at 350 and 10 degrees, 5 is inside and 180 is not.
            return !(a2 < a3 && a3 < a1);
        }
        return a1 <= a3 && a3 <= a2;
    }
    catch (const Geometry_err&)
    {
        return false;
    }
}

} // namespace Archi_frame
