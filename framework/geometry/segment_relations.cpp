// Comparisons, containment, overlap, union and crossings of segments.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "framework/geometry/box.h"
#include "framework/geometry/err.h"
#include "framework/geometry/line_equation.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/rounding.h"
#include "framework/geometry/segment.h"

namespace Archi_frame
{

namespace
{

// The distance of an angle difference from the nearest multiple of the period. Polar angles lie
// in [0, 2*pi), so two directions either side of +x differ by almost a full turn; measuring to
// the nearest multiple gives them the same tolerance as any other pair.
double off_period(double difference, double period)
{
    // Angles 0.0001 and 6.2831 with a period of 2*pi differ by 6.2830; the remainder to the full
    // turn, about 0.0002, is the smaller and is returned.
    const double r = std::fmod(std::fabs(difference), period);
    return std::min(r, period - r);
}

} // namespace

// Compares the unrounded dot products in plan; z plays no part. The direction need not have unit
// length, since a positive factor does not change the order, but a zero direction makes all points
// equal.
bool Archi_segment::along_order::operator()(const Archi_point& a, const Archi_point& b) const
{
    const Archi_point da = a - reference;
    const Archi_point db = b - reference;
    const double ta = da.get_x() * direction.get_x() + da.get_y() * direction.get_y();
    const double tb = db.get_x() * direction.get_x() + db.get_y() * direction.get_y();
    return ta < tb;
}

bool Archi_segment::operator==(const Archi_segment& other) const
{
    return (start_point == other.start_point && end_point == other.end_point) ||
           (start_point == other.end_point && end_point == other.start_point);
}

bool Archi_segment::equal_2d(const Archi_segment& other) const
{
    return (start_point.equal_2d(other.start_point, 6) && end_point.equal_2d(other.end_point, 6)) ||
           (start_point.equal_2d(other.end_point, 6) && end_point.equal_2d(other.start_point, 6));
}

bool Archi_segment::is_horizontal() const
{
    // Differences from about -0.0005 up to just under 0.0005 round to 0 and count as level.
    return round_to_places(start_point.get_y() - end_point.get_y(), 3) == 0.0;
}

bool Archi_segment::is_vertical() const
{
    return round_to_places(start_point.get_x() - end_point.get_x(), 3) == 0.0;
}

bool Archi_segment::is_oblique() const
{
    // A segment too short to show a difference on either axis is both horizontal and vertical, and
    // therefore not oblique.
    return !is_horizontal() && !is_vertical();
}

bool Archi_segment::is_parallel(const Archi_segment& other) const
{
    const double theta1 = Archi_polar(*this).angle;
    const double theta2 = Archi_polar(other).angle;
    // The period of pi makes opposite directions agree: angles 0.2 and 0.2 + pi leave a remainder
    // of 0.
    return round_to_places(off_period(theta1 - theta2, std::numbers::pi), 3) == 0.0;
}

bool Archi_segment::is_perpendicular(const Archi_segment& other) const
{
    const double theta1 = Archi_polar(*this).angle;
    const double theta2 = Archi_polar(other).angle;
    // Both angles are first brought into [0, pi), where lines at right angles differ by pi/2
    // whichever way they run. For 0 and 3*pi/2 the second becomes pi/2, and the difference is
    // pi/2.
    const double difference =
        std::fabs(std::fmod(theta1, std::numbers::pi) - std::fmod(theta2, std::numbers::pi));
    return round_to_places(difference - std::numbers::pi / 2.0, 3) == 0.0;
}

bool Archi_segment::is_collinear(const Archi_segment& other) const
{
    // The joint links the two segments and must run the same way as both. When this end coincides
    // with the other's start, a link between them would have no direction, so it goes to the
    // other's far end instead.
    const Archi_segment joint = end_point == other.start_point
                                    ? Archi_segment(end_point, other.end_point)
                                    : Archi_segment(end_point, other.start_point);
    return is_parallel(other) && is_parallel(joint);
}

bool Archi_segment::contains(const Archi_point& point, bool include_ends, std::int32_t places) const
{
    // Ends are settled before the range test below, which would accept them regardless of
    // include_ends.
    if (point.equal_2d(start_point, 6) || point.equal_2d(end_point, 6))
    {
        return include_ends;
    }
    // Turn the segment onto +x about its start.
    const Archi_matrix turn = Archi_matrix::rotation(-Archi_polar(*this).angle);
    // In the turned frame x measures along the segment and y across it. For (0,0)-(0,10) and the
    // point (0,4), along becomes (10,0) and offset (4,0), so y passes and 0 <= 4 <= 10 holds.
    const Archi_point along = (end_point - start_point) * turn;
    const Archi_point offset = (point - start_point) * turn;
    if (round_to_places(offset.get_y(), places) != 0.0)
    {
        return false;
    }
    const double x = round_to_places(offset.get_x(), 6);
    return 0.0 <= x && x <= round_to_places(along.get_x(), 6);
}

bool Archi_segment::contains(const Archi_segment& other) const
{
    return contains(other.start_point, true, 5) && contains(other.end_point, true, 5);
}

bool Archi_segment::contains_by_angle(const Archi_point& point, bool include_ends) const
{
    // Has to come first: a point on the start would leave the second polar without a direction to
    // compare.
    if (point == start_point || point == end_point)
    {
        return include_ends;
    }
    const Archi_polar whole(end_point - start_point);
    const Archi_polar part(point - start_point);
    // The angle tolerance widens with distance: half a thousandth of a radian is about 0.005
    // sideways at 10 units from the start. The distances are compared without rounding.
    return round_to_places(off_period(whole.angle - part.angle, 2.0 * std::numbers::pi), 3) ==
               0.0 &&
           whole.distance >= part.distance;
}

bool Archi_segment::overlaps(const Archi_segment& other, std::int32_t places) const
{
    if (!is_parallel(other))
    {
        return false;
    }
    // Ends are excluded so that (0,0)-(4,0) and (4,0)-(6,0), which merely touch, do not overlap.
    // Two equal segments have no end strictly inside each other either, hence the separate
    // equal_2d test.
    return contains(other.start_point, false, places) || contains(other.end_point, false, places) ||
           other.contains(start_point, false, places) || other.contains(end_point, false, places) ||
           equal_2d(other);
}

bool Archi_segment::overlap(const Archi_segment& other, Archi_segment& out) const
{
    if (!is_parallel(other))
    {
        return false;
    }
    if (other.contains(*this))
    {
        out = *this;
        return true;
    }
    if (contains(other))
    {
        out = other;
        return true;
    }
    // With full containment dealt with, a shared piece has one end from each segment. For
    // (0,0)-(5,0) and (3,0)-(8,0) the start is (3,0) and the end (5,0). The piece begins at the
    // other's end, so it may run against this segment. Its start is written before the remaining
    // tests, so out must be a separate object from both segments.
    if (contains(other.start_point, false, 5))
    {
        out.set_start(other.start_point);
    }
    else if (contains(other.end_point, false, 5))
    {
        out.set_start(other.end_point);
    }
    else
    {
        return false;
    }
    if (other.contains(start_point, false, 5))
    {
        out.set_end(start_point);
    }
    else if (other.contains(end_point, false, 5))
    {
        out.set_end(end_point);
    }
    else
    {
        return false;
    }
    return true;
}

bool Archi_segment::unite(const Archi_segment& other, Archi_segment& out) const
{
    if (!is_parallel(other))
    {
        return false;
    }
    // Segments that meet score at least two: (0,0)-(4,0) and (4,0)-(6,0) each contain the touching
    // end of the other, and a segment lying inside another brings both of its ends. Parallel
    // segments that lie apart score nothing.
    const int count = static_cast<int>(contains(other.start_point, true, 5)) +
                      static_cast<int>(contains(other.end_point, true, 5)) +
                      static_cast<int>(other.contains(start_point, true, 5)) +
                      static_cast<int>(other.contains(end_point, true, 5));
    if (count < 2)
    {
        return false;
    }
    // Sort along this segment's direction, or the other's when this one has no length.
    Archi_point direction = direction_2d();
    if (direction == Archi_point())
    {
        direction = other.direction_2d();
    }
    // The outermost of the four ends make the union, (0,0)-(6,0) in the case above, running in
    // this segment's direction. The ends are copies and out is written last, so out may be one of
    // the inputs.
    std::array<Archi_point, 4> ends = {start_point, end_point, other.start_point, other.end_point};
    std::stable_sort(ends.begin(), ends.end(), along_order(start_point, direction));
    out = Archi_segment(ends.front(), ends.back());
    return true;
}

Archi_point Archi_segment::intersect(const Archi_segment& other) const
{
    const Archi_line_equation line(other.start_point, other.end_point);
    const Archi_point crossing = line.intersect_segment(start_point, end_point);
    // The crossing already lies on the line through the other segment, so being inside the box of
    // its two ends is enough to place it between them.
    if (!Archi_box(other.start_point, other.end_point).contains_2d(crossing))
    {
        throw No_intersect_err();
    }
    return crossing;
}

Archi_point Archi_segment::intersect_line(const Archi_line_equation& line) const
{
    return line.intersect_segment(start_point, end_point);
}

bool Archi_segment::intersects(const Archi_segment& other) const
{
    // Roles are swapped compared with intersect: the line runs through this segment and the box
    // test is made on it. Whatever is thrown while the line is built or the crossing is sought
    // becomes false.
    try
    {
        const Archi_line_equation line(start_point, end_point);
        const Archi_point crossing = line.intersect_segment(other.start_point, other.end_point);
        return Archi_box(start_point, end_point).contains_2d(crossing);
    }
    catch (...)
    {
        return false;
    }
}

} // namespace Archi_frame
