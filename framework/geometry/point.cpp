/*
 * Does the arithmetic, comparison and plan geometry of one coordinate triple, and converts it to
 * and from polar form and the host's coordinate records. Polar input goes through set_polar,
 * matrix products through the compound product, and the distance tests through length and
 * length_2d, so a change there reaches their callers. Two angle senses meet here: angle_to counts
 * counterclockwise, while Archi_polar counts clockwise, and project_onto and extend_onto work with
 * the latter. Tolerances differ too: equality rounds to 6 decimals, is_zero compares absolute
 * values with a fixed limit.
 */
#include "framework/geometry/point.h"

#include <cmath>
#include <numbers>

#include "framework/geometry/matrix.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/rounding.h"
#include "framework/geometry/segment.h"
#include "platform/api/element_records.h"

namespace Archi_frame
{

namespace
{

constexpr double zero_limit = 1e-5;

} // namespace

Archi_point::Archi_point(const Archi_polar& polar)
{
    set_polar(polar);
}

Archi_point& Archi_point::operator=(const Archi_polar& polar)
{
    set_polar(polar);
    return *this;
}

void Archi_point::set_polar(const Archi_polar& polar)
{
    x = polar.distance * std::cos(polar.angle);
    // The minus inside the sine makes the angle run clockwise: distance 2 at angle pi/2 gives y =
    // -2. Archi_polar::set_from_point negates y as well, so the two conversions undo each other.
    y = polar.distance * std::sin(-polar.angle);
    z = polar.z;
}

double& Archi_point::operator[](std::uint32_t axis)
{
    if (axis == 0)
    {
        return x;
    }
    return axis == 1 ? y : z;
}

double Archi_point::operator[](std::uint32_t axis) const
{
    return get_axis(axis);
}

double Archi_point::get_axis(std::uint32_t axis) const
{
    if (axis == 0)
    {
        return x;
    }
    return axis == 1 ? y : z;
}

Archi_point Archi_point::operator+(const Archi_point& other) const
{
    return Archi_point(x + other.x, y + other.y, z + other.z);
}

Archi_point Archi_point::operator+(const Archi_polar& offset) const
{
    return *this + Archi_point(offset);
}

Archi_point& Archi_point::operator+=(const Archi_point& other)
{
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

Archi_point Archi_point::operator-(const Archi_point& other) const
{
    return Archi_point(x - other.x, y - other.y, z - other.z);
}

Archi_point& Archi_point::operator-=(const Archi_point& other)
{
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

Archi_point Archi_point::operator*(const Archi_matrix& m) const
{
    Archi_point result = *this;
    result *= m;
    return result;
}

Archi_point& Archi_point::operator*=(const Archi_matrix& m)
{
    // The old coordinates are saved because every row of the product needs all three, and x is
    // overwritten before y and z are computed.
    const double ox = x;
    const double oy = y;
    const double oz = z;
    x = m.get(0) * ox + m.get(1) * oy + m.get(2) * oz;
    y = m.get(3) * ox + m.get(4) * oy + m.get(5) * oz;
    z = m.get(6) * ox + m.get(7) * oy + m.get(8) * oz;
    return *this;
}

Archi_point Archi_point::operator*(double factor) const
{
    return Archi_point(x * factor, y * factor, z * factor);
}

Archi_point& Archi_point::operator*=(double factor)
{
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
}

Archi_point Archi_point::operator/(double divisor) const
{
    return Archi_point(x / divisor, y / divisor, z / divisor);
}

Archi_point& Archi_point::operator/=(double divisor)
{
    x /= divisor;
    y /= divisor;
    z /= divisor;
    return *this;
}

bool Archi_point::operator==(const Archi_point& other) const
{
    // Rounding puts a boundary between neighbours: 0.0000004 and 0.0000006 differ, while 0.0000006
    // and 0.0000014 are equal.
    return equal_to_places(x, other.x, 6) && equal_to_places(y, other.y, 6) &&
           equal_to_places(z, other.z, 6);
}

bool Archi_point::equal_2d(const Archi_point& other, std::int32_t places) const
{
    return equal_to_places(x, other.x, places) && equal_to_places(y, other.y, places);
}

double Archi_point::distance(const Archi_point& other) const
{
    return (other - *this).length();
}

double Archi_point::distance_2d(const Archi_point& other) const
{
    return (other - *this).length_2d();
}

double Archi_point::length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

double Archi_point::length_2d() const
{
    return std::sqrt(x * x + y * y);
}

bool Archi_point::is_near(const Archi_point& other, double tolerance) const
{
    // With a tolerance of 0 even the point itself is not near.
    return distance(other) < tolerance;
}

bool Archi_point::is_near_2d(const Archi_point& other, double tolerance) const
{
    return distance_2d(other) < tolerance;
}

double Archi_point::angle_to(const Archi_point& other) const
{
    if (*this == other)
    {
        return 0.0;
    }
    const double dx = other.x - x;
    const double dy = other.y - y;
    double angle = 0.0;
    if (dx == 0.0)
    {
        // A vertical direction is settled apart, since the quotient below would divide by zero.
        angle = dy > 0.0 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0;
    }
    else
    {
        angle = std::atan(dy / dx);
    }
    // The arc tangent covers only the right half plane, so the quadrant is restored here. From the
    // origin to (-1, 1) it gives -pi/4, and the half turn makes that 3*pi/4; to (1, -1) it also
    // gives -pi/4, and the full turn makes that 7*pi/4.
    if (dx < 0.0)
    {
        angle += std::numbers::pi;
    }
    else if (angle < 0.0)
    {
        angle += 2.0 * std::numbers::pi;
    }
    return angle;
}

// This point's own z plays no part. With a at (0, 0, 2), b at (10, 0, 4) and this point at plan
// (5, 0), the result is 2 + 2 * 5 / 10 = 3.
double Archi_point::height_between(const Archi_point& a, const Archi_point& b) const
{
    if (a == b)
    {
        return a.z;
    }
    return a.z + (b.z - a.z) * distance_2d(a) / a.distance_2d(b);
}

bool Archi_point::is_zero() const
{
    // Absolute values: a vector with large negative coordinates is not zero.
    return std::fabs(x) <= zero_limit && std::fabs(y) <= zero_limit && std::fabs(z) <= zero_limit;
}

Archi_point Archi_point::unit_vector() const
{
    const double len = length();
    // A length below half of the sixth decimal would only scale up rounding noise, so it yields
    // the zero vector.
    if (round_to_places(len, 6) == 0.0)
    {
        return Archi_point();
    }
    return *this / len;
}

Archi_point Archi_point::unit_vector_2d() const
{
    // Dropping z before scaling gives plan length 1: (3, 4, 12) becomes (0.6, 0.8, 0), where
    // unit_vector would divide by 13.
    return Archi_point(x, y, 0.0).unit_vector();
}

Archi_point Archi_point::perpendicular() const
{
    const Archi_point u = unit_vector();
    // The length includes z, so a sloping vector gives a result shorter than 1: (3, 4, 12) gives
    // (4/13, -3/13, 0).
    return Archi_point(u.y, -u.x, 0.0);
}

Archi_point Archi_point::perpendicular_2d() const
{
    const Archi_point u = unit_vector_2d();
    return Archi_point(u.y, -u.x, 0.0);
}

Archi_point Archi_point::project_onto(const Archi_point& direction) const
{
    const Archi_polar polar(direction);
    // After the turn the direction lies along +x, so turned.x is the signed plan component along
    // it. For (2, 3, 0) onto (4, 0, 0) that is 2, and the factor 2/4 gives (2, 0, 0). The
    // direction needs a plan length other than 0, as it is the divisor.
    const Archi_point turned = *this * Archi_matrix::rotation(-polar.angle);
    return direction * (turned.x / direction.length_2d());
}

Archi_point Archi_point::extend_onto(const Archi_point& direction) const
{
    const double len = length_2d();
    if (len == 0.0)
    {
        return Archi_point();
    }
    // The cosine is even, so neither the order of the two angles nor their clockwise sense
    // matters. For (2, 0, 0) and direction (1, 1, 0) the cosine is about 0.707, the length about
    // 2.83 and the result (2, 2, 0). Beyond a right angle the cosine is negative and the result
    // points against the direction.
    const double phi = Archi_polar(*this).angle - Archi_polar(direction).angle;
    return direction.unit_vector() * (len / std::cos(phi));
}

bool Archi_point::is_parallel(const Archi_point& other) const
{
    const Archi_point origin;
    return Archi_segment(origin, *this).is_parallel(Archi_segment(origin, other));
}

void Archi_point::round(std::int32_t places)
{
    x = round_to_places(x, places);
    y = round_to_places(y, places);
    z = round_to_places(z, places);
}

// ---- Host coordinate records.

Archi_point::Archi_point(const platform::api::Coord_2d& coord, double height)
    : x(coord.x), y(coord.y), z(height)
{
}

Archi_point::Archi_point(const platform::api::Coord_3d& coord) : x(coord.x), y(coord.y), z(coord.z)
{
}

void Archi_point::to_coord_2d(platform::api::Coord_2d& coord) const
{
    coord.x = x;
    coord.y = y;
}

platform::api::Coord_2d Archi_point::to_coord_2d() const
{
    return {x, y};
}

void Archi_point::to_coord_3d(platform::api::Coord_3d& coord) const
{
    coord.x = x;
    coord.y = y;
    coord.z = z;
}

platform::api::Coord_3d Archi_point::to_coord_3d() const
{
    return {x, y, z};
}

Archi_point Archi_point::mid_point(const Archi_point& first, const Archi_point& second)
{
    return first + (second - first) / 2.0;
}

} // namespace Archi_frame
