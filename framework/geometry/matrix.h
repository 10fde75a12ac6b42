#pragma once

// A 3x3 matrix m0 ... m8 in row order; points are transformed as column vectors (M * p). In
// practice mostly a rotation about the z axis.

#include <cstdint>

namespace Archi_frame
{

class Archi_matrix
{
  public:
    // Nine zeros.
    Archi_matrix() = default;
    Archi_matrix(double m0, double m1, double m2, double m3, double m4, double m5, double m6,
                 double m7, double m8);
    // The rotation by the angle (see rotation()).
    explicit Archi_matrix(double angle);
    Archi_matrix(const Archi_matrix& other) = default;
    Archi_matrix& operator=(const Archi_matrix& other) = default;

    // Rows (cos a, sin a, 0), (-sin a, cos a, 0), (0, 0, 1): turns a plan vector clockwise by a,
    // adding a to its polar angle, and keeps z. The rotation by -a turns counterclockwise.
    static Archi_matrix rotation(double angle);

    // m_i for i in 0 ... 8, 0 for any other index.
    double get(std::uint32_t index) const;

    Archi_matrix operator*(double factor) const;
    // The product this * other.
    Archi_matrix operator*(const Archi_matrix& other) const;

  private:
    double m[9] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};

} // namespace Archi_frame
