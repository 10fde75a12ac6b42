// Point queries of arc edges: sweep, containment, bulge, tangents, normals, pieces and ordering.

#include <cmath>
#include <numbers>
#include <utility>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame
{

// Compares directions from the centre only, so the distance of the point plays no part; contains
// checks separately that the point is on the circle.
bool Archi_arc_edge::in_sweep(const Archi_point& point) const
{
    const Archi_point centre = get_centre();
    double a = Archi_polar(start_point - centre).angle;
    double b = Archi_polar(end_point - centre).angle;
    const double p = Archi_polar(point - centre).angle;
    // Polar angles run clockwise: a counterclockwise arc covers the range from its end to its
    // start.
    if (angle > 0.0)
    {
        std::swap(a, b);
    }
    return Archi_polar(0.0, p, 0.0).is_between(Archi_polar(0.0, a, 0.0), Archi_polar(0.0, b, 0.0));
}

bool Archi_arc_edge::contains(const Archi_point& point, bool include_ends,
                              std::int32_t precision) const
{
    if (is_straight())
    {
        // The precision argument serves arcs only; a straight edge passes a fixed 5.
        return Archi_segment::contains(point, include_ends, 5);
    }
    if (point == start_point || point == end_point)
    {
        return include_ends;
    }
    // Signed gap to the circle in plan. With radius 5 and precision 6, a distance of 5.0000004
    // rounds to a gap of 0 and goes on to the sweep test, while 5.00001 fails.
    const double off_circle = get_centre().distance_2d(point) - radius(true);
    return round_to_places(off_circle, precision) == 0.0 && in_sweep(point);
}

// Tests the area between chord and arc, both included, as the part of the disc on the arc's side
// of the chord. The chord's line leaves the disc at the two ends, so no check along it is needed.
bool Archi_arc_edge::bulge_contains(const Archi_point& point, bool include_ends) const
{
    if (point.equal_2d(start_point, 6) || point.equal_2d(end_point, 6))
    {
        return include_ends;
    }
    if (is_straight())
    {
        return Archi_segment::contains(point, true, 5);
    }
    if (round_to_places(radius(true) - get_centre().distance_2d(point), 6) < 0.0)
    {
        return false;
    }
    // The unit normal of the chord towards the side where the arc lies.
    const double s = angle < 0.0 ? -1.0 : 1.0;
    const Archi_point towards_arc = Archi_segment::normal_vector() * s;
    // The part of the offset across the chord, at unit length, equals towards_arc on the arc's
    // side; the comparison with the default point admits points on the chord itself.
    const Archi_point side = (point - start_point).project_onto(towards_arc).unit_vector();
    return side == towards_arc || side == Archi_point();
}

Archi_point Archi_arc_edge::tangent_vector(bool at_start) const
{
    return tangent_vector(at_start ? start_point : end_point);
}

Archi_point Archi_arc_edge::tangent_vector(const Archi_point& point) const
{
    if (is_straight())
    {
        return (end_point - start_point).unit_vector_2d();
    }
    // The normal of the outward radius is the clockwise tangent, so a counterclockwise arc flips
    // it: about centre (0, 0) at (5, 0) it becomes (0, 1).
    Archi_point tangent = Archi_segment(get_centre(), point).normal_vector();
    if (angle > 0.0)
    {
        tangent *= -1.0;
    }
    return tangent.unit_vector_2d();
}

Archi_point Archi_arc_edge::normal_vector(bool at_start) const
{
    return normal_vector(at_start ? start_point : end_point);
}

Archi_point Archi_arc_edge::normal_vector(const Archi_point& point) const
{
    if (is_straight())
    {
        return Archi_segment::normal_vector();
    }
    // Outward is to the right of travel on a counterclockwise arc; a clockwise one flips it to
    // stay on that side.
    Archi_point normal = Archi_segment(get_centre(), point).direction();
    if (angle < 0.0)
    {
        normal *= -1.0;
    }
    return normal;
}

double Archi_arc_edge::piece_angle(const Archi_point& p1, const Archi_point& p2) const
{
    if (!bulge_contains(p1, true) || !bulge_contains(p2, true))
    {
        return 0.0;
    }
    if (is_straight())
    {
        return 0.0;
    }
    Archi_point first = p1;
    Archi_point second = p2;
    // Along the arc the mean tangent of a piece points from its first point to its second.
    const Archi_point mean = (tangent_vector(first) + tangent_vector(second)).unit_vector();
    if (mean != Archi_segment(first, second).direction())
    {
        std::swap(first, second);
    }
    double sweep = counterclockwise_sweep(get_centre(), first, second);
    // A clockwise quarter measures 3/2 pi counterclockwise; taking off a full turn gives -pi/2,
    // signed like the edge's own angle.
    if (angle < 0.0)
    {
        sweep -= 2.0 * std::numbers::pi;
    }
    return sweep;
}

Archi_arc_edge::point_order::point_order(const Archi_arc_edge& edge)
    : centre(edge.get_centre()), start(edge.get_start()), straight(edge.is_straight()),
      negative(edge.is_negative())
{
}

// The strict comparison makes points equally far along equivalent, as std::stable_sort requires;
// split relies on this order to chain its pieces from start to end.
bool Archi_arc_edge::point_order::operator()(const Archi_point& p1, const Archi_point& p2) const
{
    if (straight)
    {
        return start.distance_2d(p2) > start.distance_2d(p1);
    }
    if (negative)
    {
        return clockwise_sweep(centre, start, p2) > clockwise_sweep(centre, start, p1);
    }
    return counterclockwise_sweep(centre, start, p2) > counterclockwise_sweep(centre, start, p1);
}

} // namespace Archi_frame
