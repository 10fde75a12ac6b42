#pragma once

// A plane given by a point on it and a normal. Besides cutting 3D bodies it serves as a local
// frame: a point q enters the frame as to_local_rotation() * (q + origin_offset()), which puts the
// normal along -y and horizontal_direction() along +x.

#include <cstdint>

#include "framework/geometry/matrix.h"
#include "framework/geometry/point.h"

namespace Archi_frame
{

class Archi_segment;

class Archi_plane
{
  public:
    // The normal is kept as passed, not normalised.
    Archi_plane(const Archi_point& point, const Archi_point& normal);
    // The plane through both points parallel to the axis, with a unit normal (set_through).
    Archi_plane(const Archi_point& p1, const Archi_point& p2, std::uint32_t axis);
    Archi_plane(const Archi_segment& segment, std::uint32_t axis);
    Archi_plane(const Archi_plane& other) = default;
    Archi_plane& operator=(const Archi_plane& other) = default;
    virtual ~Archi_plane() = default;

    const Archi_point& get_point() const { return point; }
    const Archi_point& get_normal() const { return normal; }

    // The plane through p1 and p2 parallel to the axis. For axis 2 (z) and two points at the same
    // height the plane is vertical and its normal is the plan direction p1 -> p2 turned 90 degrees
    // clockwise. Coincident points, or an axis code other than 0, 1, 2, give a normal that is not
    // a number.
    void set_through(const Archi_point& p1, const Archi_point& p2, std::uint32_t axis);

    // The vector that moves the plane's point to the origin.
    Archi_point origin_offset() const;
    // The rotation that brings the normal onto -y, and its inverse.
    Archi_matrix to_local_rotation() const;
    Archi_matrix from_local_rotation() const;
    // The normal turned 90 degrees counterclockwise in plan, flattened, of plan length 1.
    Archi_point horizontal_direction() const;

  private:
    Archi_point point;
    Archi_point normal;
};

} // namespace Archi_frame
