#pragma once

// The polar form of a plan vector: its plan length, its direction as a clockwise angle from +x
// in [0, 2*pi), and the height carried along unchanged.

#include <cstdint>

#include "framework/geometry/point.h"

namespace Archi_frame
{

class Archi_segment;

class Archi_polar
{
  public:
    Archi_polar() = default;
    Archi_polar(double distance, double angle, double z) : distance(distance), angle(angle), z(z) {}
    explicit Archi_polar(const Archi_point& point);
    // The polar form of the segment's end minus its start.
    explicit Archi_polar(const Archi_segment& segment);
    Archi_polar(const Archi_polar& other) = default;

    Archi_polar& operator=(const Archi_polar& other) = default;
    Archi_polar& operator=(const Archi_point& point);

    void set_from_point(const Archi_point& point);

    double get_distance() const { return distance; }
    double get_angle() const { return angle; }
    double get_z() const { return z; }

    // distance for index 0, angle for 1, z for any other index.
    double& operator[](std::uint32_t index);
    double get(std::uint32_t index) const;

    // Exact comparison of the three components.
    bool operator==(const Archi_polar& other) const;
    // Scales the distance and z; the angle stays.
    Archi_polar& operator*=(double factor);
    Archi_polar operator*(double factor) const;

    // Whether this angle lies on the clockwise sweep from a's angle to b's, both ends included,
    // compared at 5 decimals; the sweep wraps through 0 when a's angle exceeds b's.
    bool is_between(const Archi_polar& a, const Archi_polar& b) const;
    // Distance and z within 1e-5 of zero and the angle within 1e-10.
    bool is_zero() const;

    double distance = 0.0;
    double angle = 0.0;
    double z = 0.0;
};

} // namespace Archi_frame
