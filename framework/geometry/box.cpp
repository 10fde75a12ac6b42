/*
 * Measures, tests, merges and moves boxes held as two opposite corners, which may come in either
 * order. The size and bound queries sort the two coordinates as they read them, and the plan test
 * for a point sorts a copy, so none of them changes the box. Widening by a point sorts the box
 * itself first, and the box forms of extend and + build on the simpler operations.
 */
#include "framework/geometry/box.h"

#include <algorithm>
#include <cmath>

#include "framework/geometry/axis.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/rounding.h"
#include "framework/geometry/segment.h"

namespace Archi_frame
{

void Archi_box::normalise()
{
    // Starts one past z: the test reads the old code and then steps down, so the body runs for 2,
    // 1 and 0. The final step wraps to 2, after the loop has ended.
    Archi_axis axis = 3;
    while (axis-- != 0)
    {
        if (first[axis] > second[axis])
        {
            std::swap(first[axis], second[axis]);
        }
    }
}

bool Archi_box::meets_2d(const Archi_box& other, double margin) const
{
    for (std::uint32_t axis = 0; axis < 2; ++axis)
    {
        // A gap equal to the margin still counts as meeting: with margin 0.5, a box ending at 2
        // meets one starting at 2.5.
        if (get_max(axis) + margin < other.get_min(axis) ||
            other.get_max(axis) + margin < get_min(axis))
        {
            return false;
        }
    }
    return true;
}

double Archi_box::get_min(std::uint32_t axis) const
{
    return axis < 3 ? std::min(first[axis], second[axis]) : 0.0;
}

double Archi_box::get_max(std::uint32_t axis) const
{
    return axis < 3 ? std::max(first[axis], second[axis]) : 0.0;
}

double Archi_box::get_size(std::uint32_t axis) const
{
    return axis < 3 ? std::fabs(first[axis] - second[axis]) : 0.0;
}

double Archi_box::get_area() const
{
    return get_size(0) * get_size(1);
}

double Archi_box::get_volume() const
{
    return get_size(0) * get_size(1) * get_size(2);
}

Archi_point Archi_box::get_centre() const
{
    // Half the diagonal from either corner ends at the same point, so the corner order is
    // irrelevant.
    return first + (second - first) / 2.0;
}

bool Archi_box::contains_2d(const Archi_point& point) const
{
    Archi_box normal = *this;
    normal.normalise();
    // Point and bounds are rounded alike, so a point at 1.0000004 is still inside a box that ends
    // at 1.
    const double px = round_to_places(point.get_x(), 6);
    const double py = round_to_places(point.get_y(), 6);
    return round_to_places(normal.first.get_x(), 6) <= px &&
           px <= round_to_places(normal.second.get_x(), 6) &&
           round_to_places(normal.first.get_y(), 6) <= py &&
           py <= round_to_places(normal.second.get_y(), 6);
}

bool Archi_box::contains_2d(const Archi_segment& segment) const
{
    // A box is convex, so two ends inside keep the whole segment inside.
    return contains_2d(segment.get_start()) && contains_2d(segment.get_end());
}

void Archi_box::extend(const Archi_point& point)
{
    // The comparisons below need the first corner to be the smaller; only then can a point lie
    // beyond at most one of the two on an axis.
    normalise();
    Archi_axis axis = 3;
    while (axis-- != 0)
    {
        if (point[axis] < first[axis])
        {
            first[axis] = point[axis];
        }
        else if (point[axis] > second[axis])
        {
            second[axis] = point[axis];
        }
    }
}

void Archi_box::extend(const Archi_box& other)
{
    extend(other.first);
    extend(other.second);
}

Archi_box& Archi_box::operator+=(const Archi_box& other)
{
    for (std::uint32_t axis = 0; axis < 3; ++axis)
    {
        // Both results are worked out before either corner is written, so adding a box to itself
        // works too.
        const double low =
            std::min({first[axis], second[axis], other.first[axis], other.second[axis]});
        const double high =
            std::max({first[axis], second[axis], other.first[axis], other.second[axis]});
        first[axis] = low;
        second[axis] = high;
    }
    return *this;
}

Archi_box Archi_box::operator+(const Archi_box& other) const
{
    Archi_box result = *this;
    result += other;
    return result;
}

Archi_box& Archi_box::operator+=(const Archi_point& offset)
{
    first += offset;
    second += offset;
    return *this;
}

Archi_box Archi_box::operator+(const Archi_point& offset) const
{
    Archi_box result = *this;
    result += offset;
    return result;
}

Archi_box& Archi_box::operator*=(const Archi_matrix& matrix)
{
    first *= matrix;
    second *= matrix;
    return *this;
}

void Archi_box::expand_for_rotation(double angle)
{
    const double w = std::fabs(second.get_x() - first.get_x());
    const double h = std::fabs(second.get_y() - first.get_y());
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Growth of the whole width and height; each side of the box takes half of it.
    const double half_dw = (std::fabs(w * c) + std::fabs(h * s) - w) / 2.0;
    // For a box 4 wide and 2 high turned a quarter, half_dw is (0 + 2 - 4) / 2 = -1 and half_dh is
    // (4 + 0 - 2) / 2 = 1, giving 2 by 4 about the same centre.
    const double half_dh = (std::fabs(w * s) + std::fabs(h * c) - h) / 2.0;
    const double growth[2] = {half_dw, half_dh};
    for (std::uint32_t axis = 0; axis < 2; ++axis)
    {
        // The corner holding the smaller coordinate moves down, the other up, whatever the
        // corner order.
        if (first[axis] <= second[axis])
        {
            first[axis] -= growth[axis];
            second[axis] += growth[axis];
        }
        else
        {
            first[axis] += growth[axis];
            second[axis] -= growth[axis];
        }
    }
}

} // namespace Archi_frame
