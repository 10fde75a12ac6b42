/*
 * Describes a plane by a point and a normal, given directly or derived from two points and a
 * coordinate axis the plane runs along. The rotations and the horizontal direction are computed
 * from the normal on each call, using its angle in plan, so nothing has to be kept in step with
 * it.
 */
#include "framework/geometry/plane.h"

#include <cmath>
#include <numbers>

#include "framework/geometry/polar.h"
#include "framework/geometry/segment.h"

namespace Archi_frame
{

Archi_plane::Archi_plane(const Archi_point& point, const Archi_point& normal)
    : point(point), normal(normal)
{
}

Archi_plane::Archi_plane(const Archi_point& p1, const Archi_point& p2, std::uint32_t axis)
{
    set_through(p1, p2, axis);
}

Archi_plane::Archi_plane(const Archi_segment& segment, std::uint32_t axis)
{
    set_through(segment.get_start(), segment.get_end(), axis);
}

// The turn is a quarter turn about the axis and keeps the component along it, so the normal is
// square to the line between the points only if they are level along that axis. The points must
// also differ, or there is no length to scale by.
void Archi_plane::set_through(const Archi_point& p1, const Archi_point& p2, std::uint32_t axis)
{
    // P projects the point onto the plane through the origin across the axis; N turns the
    // difference of the two points into the normal.
    Archi_matrix project;
    Archi_matrix turn;
    switch (axis)
    {
    case 0:
        project = Archi_matrix(0, 0, 0, 0, 1, 0, 0, 0, 1);
        turn = Archi_matrix(1, 0, 0, 0, 0, 1, 0, -1, 0);
        break;
    case 1:
        project = Archi_matrix(1, 0, 0, 0, 0, 0, 0, 0, 1);
        turn = Archi_matrix(0, 0, 1, 0, 1, 0, -1, 0, 0);
        break;
    case 2:
        project = Archi_matrix(1, 0, 0, 0, 1, 0, 0, 0, 0);
        turn = Archi_matrix(0, 1, 0, -1, 0, 0, 0, 0, 1);
        break;
    default:
        break;
    }
    point = p1 * project;
    normal = (p2 - p1) * turn;
    const double nx = normal.get_x();
    const double ny = normal.get_y();
    const double nz = normal.get_z();
    // One over the length: a difference of (3, 4, 0) has length 5, so the scale is 0.2.
    const double scale = std::sqrt(1.0 / (nx * nx + ny * ny + nz * nz));
    normal *= Archi_matrix(scale, 0, 0, 0, scale, 0, 0, 0, scale);
}

Archi_point Archi_plane::origin_offset() const
{
    return point * Archi_matrix(-1, 0, 0, 0, -1, 0, 0, 0, -1);
}

Archi_matrix Archi_plane::to_local_rotation() const
{
    // Turns the normal's plan direction onto +y; a normal along +x has theta 0 and is turned by
    // pi/2.
    const double theta = Archi_polar(normal).angle;
    return Archi_matrix::rotation(-(theta - std::numbers::pi / 2.0));
}

Archi_matrix Archi_plane::from_local_rotation() const
{
    const double theta = Archi_polar(normal).angle;
    return Archi_matrix::rotation(theta - std::numbers::pi / 2.0);
}

Archi_point Archi_plane::horizontal_direction() const
{
    Archi_point direction = normal * Archi_matrix::rotation(-std::numbers::pi / 2.0);
    // Height is dropped before measuring, so the result has length 1 in plan. The normal must not
    // be vertical.
    direction.set_z(0.0);
    return direction / direction.length_2d();
}

} // namespace Archi_frame
