/*
 * Turns a plan vector into length, clockwise angle and height, and tests whether a direction lies
 * on a clockwise sweep. Conversions from points and segments share set_from_point, which brings
 * the angle into a single turn. Angles given to the three-value constructor or written to the open
 * fields are kept as they are.
 */
#include "framework/geometry/polar.h"

#include <cmath>
#include <numbers>

#include "framework/geometry/rounding.h"
#include "framework/geometry/segment.h"

namespace Archi_frame
{

Archi_polar::Archi_polar(const Archi_point& point)
{
    set_from_point(point);
}

Archi_polar::Archi_polar(const Archi_segment& segment)
{
    set_from_point(segment.get_end() - segment.get_start());
}

Archi_polar& Archi_polar::operator=(const Archi_point& point)
{
    set_from_point(point);
    return *this;
}

void Archi_polar::set_from_point(const Archi_point& point)
{
    const double px = point.get_x();
    const double py = point.get_y();
    distance = std::sqrt(px * px + py * py);
    z = point.get_z();
    // A vector this short has no usable direction, so its angle is 0, but the distance keeps its
    // small value.
    if (round_to_places(px, 5) == 0.0 && round_to_places(py, 5) == 0.0)
    {
        angle = 0.0;
        return;
    }
    // Near the y axis the quotient would grow without bound. Clockwise, -y is a quarter turn and
    // +y three quarters.
    if (std::fabs(px) < 1e-5)
    {
        angle = py <= 0.0 ? std::numbers::pi / 2.0 : 3.0 * std::numbers::pi / 2.0;
        return;
    }
    // For (-1, 1) this gives pi/4, and the half turn for the left side makes it 5*pi/4; for (1, 1)
    // it gives -pi/4, which the full turn makes 7*pi/4.
    angle = std::atan(-py / px);
    if (px < 0.0)
    {
        angle += std::numbers::pi;
    }
    if (angle < 0.0)
    {
        angle += 2.0 * std::numbers::pi;
    }
}

double& Archi_polar::operator[](std::uint32_t index)
{
    if (index == 0)
    {
        return distance;
    }
    return index == 1 ? angle : z;
}

double Archi_polar::get(std::uint32_t index) const
{
    if (index == 0)
    {
        return distance;
    }
    return index == 1 ? angle : z;
}

bool Archi_polar::operator==(const Archi_polar& other) const
{
    return distance == other.distance && angle == other.angle && z == other.z;
}

Archi_polar& Archi_polar::operator*=(double factor)
{
    distance *= factor;
    z *= factor;
    return *this;
}

Archi_polar Archi_polar::operator*(double factor) const
{
    Archi_polar result = *this;
    result *= factor;
    return result;
}

bool Archi_polar::is_between(const Archi_polar& a, const Archi_polar& b) const
{
    // An angle that rounds to a full turn is the direction +x, angle 0: a hair below 2*pi
    // (+x seen with a tiny negative y) must not fall outside a sweep that starts at 0.
    const double full_turn = 2.0 * std::numbers::pi;
    const double rounded_turn = round_to_places(full_turn, 5);
    const auto unwrapped = [&](double value)
    { return round_to_places(value, 5) >= rounded_turn ? value - full_turn : value; };
    const double ua = unwrapped(a.angle);
    const double ub = unwrapped(b.angle);
    const double ra = round_to_places(ua, 5);
    const double rb = round_to_places(ub, 5);
    const double rt = round_to_places(unwrapped(angle), 5);
    // A sweep from 3*pi/2 to pi/2 passes through 0, so an angle belongs to it when it lies before
    // the end or after the start: 0 is in, pi is out. Identical end angles leave just that one
    // direction, not a full turn.
    if (ua > ub)
    {
        return rt <= rb || rt >= ra;
    }
    return ra <= rt && rt <= rb;
}

bool Archi_polar::is_zero() const
{
    // The angle counts too: a zero distance with angle pi is not zero.
    return std::fabs(distance) <= 1e-5 && std::fabs(angle) <= 1e-10 && std::fabs(z) <= 1e-5;
}

} // namespace Archi_frame
