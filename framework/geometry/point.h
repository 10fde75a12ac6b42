#pragma once

// The one point and vector type of the system: positions in the plan and in space, differences
// of positions, directions and offsets. Metres; x and y are the plan, z the height. "2d"
// operations look at x and y only.
//
// Points are compared after rounding (6 decimals for operator==), never within an epsilon.

#include <cstdint>

namespace platform::api
{
struct Coord_2d;
struct Coord_3d;
} // namespace platform::api

namespace Archi_frame
{

class Archi_matrix;
class Archi_polar;

class Archi_point
{
  public:
    Archi_point() = default;
    Archi_point(double x, double y, double z) : x(x), y(y), z(z) {}
    // x = distance * cos(angle), y = distance * sin(-angle): the polar angle runs clockwise.
    explicit Archi_point(const Archi_polar& polar);
    // From a host plan coordinate (x, y) and a height, and from a host 3D coordinate.
    Archi_point(const platform::api::Coord_2d& coord, double z);
    explicit Archi_point(const platform::api::Coord_3d& coord);
    Archi_point(const Archi_point& other) = default;
    virtual ~Archi_point() = default;

    Archi_point& operator=(const Archi_point& other) = default;
    Archi_point& operator=(const Archi_polar& polar);
    void set_polar(const Archi_polar& polar);

    double get_x() const { return x; }
    double get_y() const { return y; }
    double get_z() const { return z; }
    void set_x(double value) { x = value; }
    void set_y(double value) { y = value; }
    void set_z(double value) { z = value; }

    // x for axis 0, y for 1, z for any other code.
    double& operator[](std::uint32_t axis);
    double operator[](std::uint32_t axis) const;
    double get_axis(std::uint32_t axis) const;

    Archi_point copy() const { return *this; }

    // Written back into host coordinate records (the plan one takes x and y).
    void to_coord_2d(platform::api::Coord_2d& coord) const;
    platform::api::Coord_2d to_coord_2d() const;
    void to_coord_3d(platform::api::Coord_3d& coord) const;
    platform::api::Coord_3d to_coord_3d() const;
    // first + (second - first) / 2.
    static Archi_point mid_point(const Archi_point& first, const Archi_point& second);

    // Component-wise arithmetic.
    Archi_point operator+(const Archi_point& other) const;
    Archi_point operator+(const Archi_polar& offset) const;
    Archi_point& operator+=(const Archi_point& other);
    Archi_point operator-(const Archi_point& other) const;
    Archi_point& operator-=(const Archi_point& other);
    // M * p, the point taken as a column vector.
    Archi_point operator*(const Archi_matrix& matrix) const;
    Archi_point& operator*=(const Archi_matrix& matrix);
    Archi_point operator*(double factor) const;
    Archi_point& operator*=(double factor);
    // No test for 0: dividing by 0 gives infinite or not-a-number coordinates.
    Archi_point operator/(double divisor) const;
    Archi_point& operator/=(double divisor);

    // x, y and z each equal after rounding to 6 decimals.
    bool operator==(const Archi_point& other) const;
    bool operator!=(const Archi_point& other) const { return !(*this == other); }
    // x and y each equal after rounding to the given decimals; z is ignored.
    bool equal_2d(const Archi_point& other, std::int32_t places) const;

    double distance(const Archi_point& other) const;
    double distance_2d(const Archi_point& other) const;
    double length() const;
    double length_2d() const;
    // Strictly closer than the tolerance.
    bool is_near(const Archi_point& other, double tolerance) const;
    bool is_near_2d(const Archi_point& other, double tolerance) const;

    // The direction from this point to the other in plan, counterclockwise from +x in
    // [0, 2*pi); 0 for equal points.
    double angle_to(const Archi_point& other) const;
    // The height at this plan position on the line from a to b, linear in plan distance.
    double height_between(const Archi_point& a, const Archi_point& b) const;
    // Every coordinate within 1e-5 of zero.
    bool is_zero() const;

    // (0, 0, 0) when the length rounds to 0 at 6 decimals, else the vector of length 1.
    Archi_point unit_vector() const;
    Archi_point unit_vector_2d() const;
    // The unit vector turned 90 degrees clockwise in plan, z = 0.
    Archi_point perpendicular() const;
    Archi_point perpendicular_2d() const;
    // The projection of this vector onto the plan direction of d (d's z is carried along).
    Archi_point project_onto(const Archi_point& direction) const;
    // The vector along d that reaches the line through this vector's tip perpendicular to this
    // vector. Directions at a right angle give infinite coordinates.
    Archi_point extend_onto(const Archi_point& direction) const;
    // The two plan directions differ by a multiple of a half turn (the segment parallel test).
    bool is_parallel(const Archi_point& other) const;

    // Every coordinate rounded to the given decimals.
    void round(std::int32_t places);

    // The coordinates carry no invariant: they are open to read and write, like the accessors.
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

} // namespace Archi_frame
