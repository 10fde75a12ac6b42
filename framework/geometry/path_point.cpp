#include "framework/geometry/path_point.h"

#include <cmath>
#include <numbers>

#include "framework/geometry/matrix.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame
{

namespace
{

Archi_path_point plain(const Archi_point& point)
{
    return Archi_path_point(point, 0.0, 0);
}

} // namespace

Archi_path_point::Archi_path_point(const Archi_point& point, double angle, std::uint32_t vertex_id)
    : Archi_point(point), vertex_id(vertex_id)
{
    set_angle(angle);
}

Archi_path_point::Archi_path_point(double x, double y, double z, double angle)
    : Archi_point(x, y, z)
{
    set_angle(angle);
}

Archi_path_point& Archi_path_point::operator=(const Archi_point& point)
{
    Archi_point::operator=(point);
    angle = 0.0;
    vertex_id = 0;
    return *this;
}

Archi_path_point& Archi_path_point::operator=(const Archi_polar& polar)
{
    Archi_point::operator=(polar);
    angle = 0.0;
    vertex_id = 0;
    return *this;
}

void Archi_path_point::set_angle(double value)
{
    // fmod answers an angle under a full turn unchanged; most are 0.
    constexpr double full_turn = 2.0 * std::numbers::pi;
    angle = std::fabs(value) < full_turn ? value : std::fmod(value, full_turn);
}

bool Archi_path_point::operator==(const Archi_path_point& other) const
{
    return round_to_places(angle, 6) == round_to_places(other.angle, 6) &&
           Archi_point::operator==(other);
}

Archi_path_point Archi_path_point::operator+(const Archi_point& offset) const
{
    return plain(Archi_point::operator+(offset));
}

Archi_path_point Archi_path_point::operator+(const Archi_polar& offset) const
{
    return plain(Archi_point::operator+(offset));
}

Archi_path_point Archi_path_point::operator-(const Archi_point& offset) const
{
    return plain(Archi_point::operator-(offset));
}

Archi_path_point Archi_path_point::operator*(const Archi_matrix& matrix) const
{
    return plain(Archi_point::operator*(matrix));
}

Archi_path_point Archi_path_point::operator*(double factor) const
{
    return plain(Archi_point::operator*(factor));
}

Archi_path_point Archi_path_point::operator/(double divisor) const
{
    return plain(Archi_point::operator/(divisor));
}

Archi_path_point& Archi_path_point::operator+=(const Archi_point& offset)
{
    Archi_point::operator+=(offset);
    return *this;
}

Archi_path_point& Archi_path_point::operator-=(const Archi_point& offset)
{
    Archi_point::operator-=(offset);
    return *this;
}

Archi_path_point& Archi_path_point::operator*=(const Archi_matrix& matrix)
{
    Archi_point::operator*=(matrix);
    return *this;
}

Archi_path_point& Archi_path_point::operator*=(double factor)
{
    Archi_point::operator*=(factor);
    return *this;
}

Archi_path_point& Archi_path_point::operator/=(double divisor)
{
    Archi_point::operator/=(divisor);
    return *this;
}

} // namespace Archi_frame
