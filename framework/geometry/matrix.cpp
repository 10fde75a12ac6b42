/*
 * Builds, scales and multiplies 3x3 matrices held as nine values in row order; each operation
 * returns a new matrix and leaves its operands unchanged.
 */
#include "framework/geometry/matrix.h"

#include <cmath>

namespace Archi_frame
{

Archi_matrix::Archi_matrix(double m0, double m1, double m2, double m3, double m4, double m5,
                           double m6, double m7, double m8)
    : m{m0, m1, m2, m3, m4, m5, m6, m7, m8}
{
}

Archi_matrix::Archi_matrix(double angle) : Archi_matrix(rotation(angle)) {}

Archi_matrix Archi_matrix::rotation(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // A quarter turn takes the column vector (1, 0, 0) to (0, -1, 0), which is clockwise.
    return Archi_matrix(c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0);
}

double Archi_matrix::get(std::uint32_t index) const
{
    // The index is unsigned, so a negative argument becomes a large one and also yields 0.
    return index < 9 ? m[index] : 0.0;
}

Archi_matrix Archi_matrix::operator*(double factor) const
{
    Archi_matrix result = *this;
    for (double& value : result.m)
    {
        value *= factor;
    }
    return result;
}

Archi_matrix Archi_matrix::operator*(const Archi_matrix& other) const
{
    Archi_matrix result;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
            {
                // Row of this times column of other: the order matters, and in a product applied
                // to a point, other acts first.
                sum += m[row * 3 + k] * other.m[k * 3 + column];
            }
            result.m[row * 3 + column] = sum;
        }
    }
    return result;
}

} // namespace Archi_frame
