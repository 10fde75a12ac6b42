// Construction, measures, setters and transforms of arc edges.

#include <cmath>
#include <numbers>
#include <utility>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame
{

namespace
{

constexpr double pi = std::numbers::pi;
constexpr double full_turn = 2.0 * std::numbers::pi;

} // namespace

double counterclockwise_sweep(const Archi_point& centre, const Archi_point& a, const Archi_point& b)
{
    const Archi_point to_a = a - centre;
    const Archi_point to_b = b - centre;
    // Tested before subtracting: for nearly equal directions the difference could fall on either
    // side of 0, and the sweep would jump between about nothing and about a full turn.
    if (to_a.unit_vector_2d() == to_b.unit_vector_2d())
    {
        return full_turn;
    }
    // Polar angles run clockwise, so turning counterclockwise from a to b lowers the angle.
    double sweep = Archi_polar(to_a).angle - Archi_polar(to_b).angle;
    // With a at polar angle 0.5 and b at 1.5 the difference is -1, which becomes about 5.28.
    if (sweep < 0.0)
    {
        sweep += full_turn;
    }
    return sweep;
}

double clockwise_sweep(const Archi_point& centre, const Archi_point& a, const Archi_point& b)
{
    const Archi_point to_a = a - centre;
    const Archi_point to_b = b - centre;
    if (to_a.unit_vector_2d() == to_b.unit_vector_2d())
    {
        // Counterclockwise gives a full turn here, so the two sweeps add up to a full turn in this
        // case too.
        return 0.0;
    }
    double sweep = Archi_polar(to_b).angle - Archi_polar(to_a).angle;
    if (sweep < 0.0)
    {
        sweep += full_turn;
    }
    return sweep;
}

Archi_arc_edge& Archi_arc_edge::operator=(const Archi_segment& segment)
{
    // Compares the address of the base part: assigning an edge's own segment to itself must not
    // clear its angle.
    if (static_cast<const Archi_segment*>(this) != &segment)
    {
        Archi_segment::operator=(segment);
        angle = 0.0;
    }
    return *this;
}

bool Archi_arc_edge::is_straight() const
{
    return is_straight_angle(angle);
}

bool Archi_arc_edge::is_straight_angle(double angle)
{
    // An angle of exactly 0 (the common case) needs no rounding.
    if (angle == 0.0)
    {
        return true;
    }
    // fmod keeps the sign of the angle; that does no harm, as -0.0 also equals 0.0.
    return round_to_places(std::fmod(angle, full_turn), 6) == 0.0;
}

double Archi_arc_edge::radius(bool absolute) const
{
    if (is_straight())
    {
        return 0.0;
    }
    const double beta = absolute ? std::fabs(angle) : angle;
    // Half the chord is the radius times the sine of half the angle: chord 2 and a quarter turn
    // give 1 / sin(pi/4), about 1.414. Straight edges have left already, since their sine would be
    // about 0.
    return (Archi_segment::length() / 2.0) / std::sin(beta / 2.0);
}

double Archi_arc_edge::length() const
{
    if (is_straight())
    {
        return Archi_segment::length();
    }
    return radius(true) * std::fabs(angle);
}

Archi_point Archi_arc_edge::get_centre() const
{
    const Archi_point middle = mid_point();
    if (is_straight())
    {
        return middle;
    }
    double h = 0.0;
    // At a half turn the centre is the chord midpoint, so h stays 0 and the tangent is not taken
    // near its pole.
    if (!equal_to_places(std::fabs(angle), pi, 4))
    {
        // Signed distance from the chord to the centre. For chord 2 a quarter turn gives 1 and
        // three quarters of a turn gives -1, which puts the centre on the other side of the chord.
        h = (Archi_segment::length() / 2.0) / std::tan(angle / 2.0);
    }
    return middle - Archi_segment::normal_vector() * h;
}

Archi_box Archi_arc_edge::get_bounds() const
{
    Archi_box bounds(start_point, end_point);
    if (is_straight())
    {
        return bounds;
    }
    const Archi_point centre = get_centre();
    const double r = radius(true);
    const Archi_point extremes[4] = {Archi_point(1, 0, 0), Archi_point(-1, 0, 0),
                                     Archi_point(0, 1, 0), Archi_point(0, -1, 0)};
    for (const Archi_point& u : extremes)
    {
        // Only the direction from the centre counts for this test, so a unit offset is enough; the
        // radius is applied to the point that is added.
        if (in_sweep(centre + u))
        {
            bounds.extend(centre + u * r);
        }
    }
    return bounds;
}

double Archi_arc_edge::bulge_area() const
{
    if (is_straight())
    {
        return 0.0;
    }
    const double r = radius(true);
    const double sector = r * r * std::fabs(angle) / 2.0;
    // Straight edges are gone, so this catches half turns: the chord runs through the centre and
    // there is no triangle to add or take away.
    if (round_to_places(std::fmod(angle, pi), 6) == 0.0)
    {
        return sector;
    }
    const double half_chord = Archi_segment::length() / 2.0;
    const double h = half_chord / std::fabs(std::tan(angle / 2.0));
    // Below a half turn the triangle between centre and chord is taken from the sector, above it
    // is added. With radius 1 a quarter turn gives 0.785 - 0.5 = 0.285, three quarters give 2.356
    // + 0.5 = 2.856.
    const double k = std::fabs(angle) > pi ? 1.0 : -1.0;
    return sector + half_chord * h * k;
}

void Archi_arc_edge::set_angle(double value)
{
    // Two and a half half-turns, 5*pi/2, become pi/2, and -5*pi/2 becomes -pi/2; exactly one full
    // turn becomes 0, a straight edge.
    angle = std::fmod(value, full_turn);
}

void Archi_arc_edge::set_radius(double value)
{
    if (value == 0.0)
    {
        angle = 0.0;
        return;
    }
    const double ratio = (Archi_segment::length() / 2.0) / value;
    // No circle of that radius passes through both ends: keep the edge as it is.
    if (!std::isfinite(ratio) || std::fabs(ratio) > 1.0)
    {
        return;
    }
    // asin stays within a quarter turn either way, so the angle never exceeds a half turn. Chord 2
    // with radius 2 gives 2 * asin(0.5) = pi/3, with radius -2 it gives -pi/3.
    angle = 2.0 * std::asin(ratio);
}

void Archi_arc_edge::set_angle_about(const Archi_point& point, std::uint32_t mode)
{
    if (mode == 0)
    {
        if (is_straight())
        {
            return;
        }
        mode = angle < 0.0 ? 1 : 2;
    }
    if (mode == 1)
    {
        angle = -clockwise_sweep(point, start_point, end_point);
    }
    else
    {
        // When both ends lie in the same direction from the point this is a full turn, stored
        // unreduced; is_straight still takes it as straight.
        angle = counterclockwise_sweep(point, start_point, end_point);
    }
}

double Archi_arc_edge::angle_about(const Archi_point& point, std::uint32_t side) const
{
    double sweep = side == 2 ? counterclockwise_sweep(point, start_point, end_point)
                             : clockwise_sweep(point, start_point, end_point);
    if (angle < 0.0)
    {
        // For a clockwise quarter arc about its own centre, side 2 measures 3*pi/2, and less a
        // full turn that is -pi/2, the edge's own angle.
        sweep -= full_turn;
    }
    return sweep;
}

bool Archi_arc_edge::operator==(const Archi_arc_edge& other) const
{
    // The ends may match in either order but the signs of the angles must agree, so an arc differs
    // from its own reverse().
    return round_to_places(angle - other.angle, 6) == 0.0 && Archi_segment::operator==(other);
}

bool Archi_arc_edge::is_parallel(const Archi_arc_edge& other) const
{
    if (is_straight() != other.is_straight())
    {
        return false;
    }
    if (is_straight())
    {
        return Archi_segment::is_parallel(other);
    }
    // Radii play no part: concentric arcs of different size count as parallel.
    return get_centre() == other.get_centre();
}

Archi_arc_edge& Archi_arc_edge::operator+=(const Archi_point& offset)
{
    // A shift changes neither the length nor the direction of the chord, so the angle stays valid
    // and the computed centre moves along.
    Archi_segment::operator+=(offset);
    return *this;
}

Archi_arc_edge& Archi_arc_edge::operator-=(const Archi_point& offset)
{
    Archi_segment::operator-=(offset);
    return *this;
}

Archi_arc_edge Archi_arc_edge::operator+(const Archi_point& offset) const
{
    Archi_arc_edge result = *this;
    result += offset;
    return result;
}

Archi_arc_edge Archi_arc_edge::operator-(const Archi_point& offset) const
{
    Archi_arc_edge result = *this;
    result -= offset;
    return result;
}

Archi_arc_edge& Archi_arc_edge::operator*=(const Archi_matrix& matrix)
{
    Archi_segment::operator*=(matrix);
    return *this;
}

Archi_arc_edge Archi_arc_edge::operator*(const Archi_matrix& matrix) const
{
    Archi_arc_edge result = *this;
    result *= matrix;
    return result;
}

void Archi_arc_edge::round(std::int32_t places)
{
    Archi_segment::round(places);
    // The places apply to radians, so a small angle can vanish: 0.004 at two places becomes 0 and
    // the edge turns straight.
    angle = round_to_places(angle, places);
}

void Archi_arc_edge::reverse()
{
    Archi_segment::reverse();
    // Swapping the ends flips the chord's normal and negating the angle flips the offset along it,
    // so get_centre still finds the same centre. Doing only one of the two would give the mirrored
    // arc.
    angle = -angle;
}

} // namespace Archi_frame
