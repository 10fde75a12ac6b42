// Overlap and containment between edges, and splitting an edge where another meets it.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/path.h"
#include "framework/geometry/path_point.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame
{

namespace
{

constexpr double full_turn = 2.0 * std::numbers::pi;

// Removes the first point of the list that lies on the given one in plan. Meeting points carry
// the height of the frame they were found in (0, or an edge's start), so only x and y count.
void remove_first_at(std::vector<Archi_point>& points, const Archi_point& point)
{
    const auto found = std::find_if(points.begin(), points.end(),
                                    [&](const Archi_point& p) { return p.equal_2d(point, 6); });
    if (found != points.end())
    {
        points.erase(found);
    }
}

} // namespace

bool Archi_arc_edge::overlaps(const Archi_arc_edge& other) const
{
    if (is_straight() && other.is_straight())
    {
        return Archi_segment::overlaps(other, 5);
    }
    if (is_straight() || other.is_straight())
    {
        return false;
    }
    // Radii are worked out from chords and angles, so two arcs of one circle rarely agree to the
    // last bit: they are compared at 6 decimals, as everywhere else.
    if (get_centre() != other.get_centre() || !equal_to_places(radius(true), other.radius(true), 6))
    {
        return false;
    }
    if (lies_within(other) || other.lies_within(*this))
    {
        return true;
    }
    return contains(other.start_point, false, 6) || contains(other.end_point, false, 6);
}

bool Archi_arc_edge::lies_within(const Archi_arc_edge& other) const
{
    if (is_straight() && other.is_straight())
    {
        return Archi_segment::contains(static_cast<const Archi_segment&>(other));
    }
    if (!is_arc() || !other.is_arc())
    {
        return false;
    }
    const Archi_point centre = get_centre();
    const double r = radius(true);
    if (centre != other.get_centre() || !equal_to_places(r, other.radius(true), 6))
    {
        return false;
    }
    if (!contains(other.start_point, true, 6) || !contains(other.end_point, true, 6))
    {
        return false;
    }
    // With both ends on this arc the other one either stays on it or runs the long way round
    // through the gap; the gap's middle, across the circle from this arc's middle, decides.
    const Archi_point sum =
        ((centre - start_point).unit_vector_2d() + (end_point - centre).unit_vector_2d())
            .unit_vector_2d();
    const Archi_point across(-sum.get_y(), sum.get_x(), 0.0);
    const double s = angle < 0.0 ? -1.0 : 1.0;
    const Archi_point gap_middle = centre + across * (s * r);
    return !other.contains(gap_middle, true, 6);
}

Archi_path Archi_arc_edge::split(const Archi_arc_edge& other) const
{
    std::vector<Archi_point> points;
    intersect(other, points, false);
    // An edge whose ends are not numbers meets nothing: points that are not numbers would split
    // it again on every cut, doubling the path each time.
    std::erase_if(points, [](const Archi_point& p)
                  { return !std::isfinite(p.get_x()) || !std::isfinite(p.get_y()); });
    remove_first_at(points, start_point);
    remove_first_at(points, end_point);
    std::stable_sort(points.begin(), points.end(), point_order(*this));
    return split_at(points);
}

Archi_path Archi_arc_edge::split(const Archi_point& point) const
{
    std::vector<Archi_point> points;
    // A point over one of the ends, at whatever height, would only make a piece of no length.
    if (bulge_contains(point, true) && !point.equal_2d(start_point, 6) &&
        !point.equal_2d(end_point, 6))
    {
        points.push_back(point);
    }
    return split_at(points);
}

Archi_path Archi_arc_edge::split_at(const std::vector<Archi_point>& points) const
{
    Archi_path result(5);
    const bool straight = is_straight();
    const Archi_point centre = straight ? Archi_point() : get_centre();
    const auto piece_from = [&](const Archi_point& p, const Archi_point& q)
    {
        if (straight)
        {
            return 0.0;
        }
        const double sweep = counterclockwise_sweep(centre, p, q);
        return angle < 0.0 ? sweep - full_turn : sweep;
    };
    const Archi_point* from = &start_point;
    for (const Archi_point& p : points)
    {
        result.add_vertex(Archi_path_point(*from, piece_from(*from, p), 0));
        from = &p;
    }
    result.add_vertex(Archi_path_point(*from, piece_from(*from, end_point), 0));
    result.add_vertex(Archi_path_point(end_point, 0.0, 0));
    return result;
}

} // namespace Archi_frame
