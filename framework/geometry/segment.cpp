// Construction, transformation and measures of segments.

#include <algorithm>

#include "framework/geometry/line_equation.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/segment.h"

namespace Archi_frame
{

// Turns direction() and normal_vector() round as well, since both follow from the order of the
// ends.
void Archi_segment::reverse()
{
    std::swap(start_point, end_point);
}

// Each end is rounded by itself, so the direction can shift slightly. Ends closer together than
// the last kept decimal may become one point, which leaves direction() a zero length to divide by.
void Archi_segment::round(std::int32_t places)
{
    start_point.round(places);
    end_point.round(places);
}

Archi_segment& Archi_segment::operator+=(const Archi_point& offset)
{
    start_point += offset;
    end_point += offset;
    return *this;
}

Archi_segment Archi_segment::operator+(const Archi_point& offset) const
{
    Archi_segment result = *this;
    result += offset;
    return result;
}

Archi_segment& Archi_segment::operator-=(const Archi_point& offset)
{
    start_point -= offset;
    end_point -= offset;
    return *this;
}

Archi_segment Archi_segment::operator-(const Archi_point& offset) const
{
    Archi_segment result = *this;
    result -= offset;
    return result;
}

Archi_segment& Archi_segment::operator*=(const Archi_matrix& matrix)
{
    start_point *= matrix;
    end_point *= matrix;
    return *this;
}

Archi_segment Archi_segment::operator*(const Archi_matrix& matrix) const
{
    Archi_segment result = *this;
    result *= matrix;
    return result;
}

// As direction() is scaled to plan length 1, the distance counts in plan and z follows the slope:
// (0,0,0)-(4,0,2) extended by 2 ends at (6,0,3). A negative distance shortens the segment.
void Archi_segment::extend(double distance)
{
    end_point = end_point + direction() * distance;
}

double Archi_segment::length() const
{
    return Archi_polar(end_point - start_point).distance;
}

Archi_point Archi_segment::direction() const
{
    return (end_point - start_point) / length();
}

Archi_point Archi_segment::direction_2d() const
{
    return (end_point - start_point).unit_vector_2d();
}

// (dx, dy) becomes (dy, -dx), so a segment towards +x has the normal (0, -1). The slope is
// dropped.
Archi_point Archi_segment::normal_vector() const
{
    const Archi_point d = direction();
    return Archi_point(d.get_y(), -d.get_x(), 0.0);
}

Archi_point Archi_segment::mid_point() const
{
    return start_point + (end_point - start_point) / 2.0;
}

double Archi_segment::get_min(std::uint32_t axis) const
{
    return axis < 3 ? std::min(start_point[axis], end_point[axis]) : 0.0;
}

double Archi_segment::get_max(std::uint32_t axis) const
{
    return axis < 3 ? std::max(start_point[axis], end_point[axis]) : 0.0;
}

// Two perpendiculars, one through each end, tell where the point lies. For (0,0)-(10,0) the point
// (4,3) falls between them and gets 3, while (13,4) lies beyond both and gets 5, its distance to
// (10,0).
double Archi_segment::distance_to(const Archi_point& point) const
{
    const Archi_line_equation line(start_point, end_point);
    const Archi_line_equation across_start = line.perpendicular_through(start_point);
    const Archi_line_equation across_end = line.perpendicular_through(end_point);
    const int side_start = across_start.side_of(point);
    const int side_end = across_end.side_of(point);
    if (side_start != side_end)
    {
        // Within the strip between the two perpendiculars: the distance to the foot on the line.
        const Archi_point foot = line.intersect(line.perpendicular_through(point));
        return point.distance_2d(foot);
    }
    // Beyond one end: the start when the end lies on the other side of the start's
    // perpendicular than the point.
    const bool start_is_nearer = across_start.side_of(end_point) != side_start;
    // In the (13,4) case the end and the point share a side of the start's perpendicular, so the
    // end is taken.
    return point.distance(start_is_nearer ? start_point : end_point);
}

} // namespace Archi_frame
