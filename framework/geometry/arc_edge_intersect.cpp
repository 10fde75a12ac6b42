// Meeting points of arc edges with other edges and with unbounded lines.
//
// Arcs are intersected in a local frame: an origin and a unit plan direction, so that the line
// (or the line of centres) becomes the frame's x axis and each circle's centre has plain
// coordinates there. The edges are copied into the frame; the caller's edges never change.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/err.h"
#include "framework/geometry/line_equation.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/plane.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame
{

namespace
{

constexpr double quarter_turn = std::numbers::pi / 2.0;

// A frame's coordinates are (distance along the direction from the origin, distance to the left
// of it). It is the frame of the plane through the origin whose normal is the direction turned a
// quarter clockwise; points brought back get the origin's height.
class Local_frame
{
  public:
    Local_frame(const Archi_point& origin, const Archi_point& direction)
        : plane(origin, direction * Archi_matrix::rotation(quarter_turn)),
          offset(plane.origin_offset()), to_local(plane.to_local_rotation()),
          from_local(plane.from_local_rotation())
    {
    }

    Archi_point enter(const Archi_point& point) const { return (point + offset) * to_local; }
    Archi_arc_edge enter(const Archi_arc_edge& edge) const { return (edge + offset) * to_local; }
    // A frame point on the frame's plane (z = 0 there) back in plan.
    Archi_point leave(double x, double y) const
    {
        return Archi_point(x, y, 0.0) * from_local - offset;
    }

  private:
    Archi_plane plane;
    Archi_point offset;
    Archi_matrix to_local;
    Archi_matrix from_local;
};

// The meeting points of an arc with the frame's x axis, given the arc already in the frame. With
// bounded set only offsets between x0 and x1 (relative to the centre, at 6 decimals) count.
void arc_meets_axis(const Local_frame& frame, const Archi_arc_edge& arc, bool bounded, double x0,
                    double x1, bool extend, std::vector<Archi_point>& points)
{
    const Archi_point centre = arc.get_centre();
    const double r = arc.radius(true);
    if (std::fabs(centre.get_y()) > r)
    {
        return;
    }
    // Move the centre onto the y axis, so that the crossings lie at +d and -d.
    const Archi_arc_edge shifted = arc - Archi_point(centre.get_x(), 0.0, 0.0);
    const double rest = r * r - centre.get_y() * centre.get_y();
    const double d = rest > 0.0 ? std::sqrt(rest) : 0.0;
    const auto consider = [&](double offset)
    {
        if (!extend)
        {
            const double rounded = round_to_places(offset, 6);
            if (bounded && (rounded < x0 || rounded > x1))
            {
                return;
            }
            if (!shifted.in_sweep(Archi_point(offset, 0.0, 0.0)))
            {
                return;
            }
        }
        points.push_back(frame.leave(offset + centre.get_x(), 0.0));
    };
    consider(d);
    if (round_to_places(d, 6) == 0.0)
    {
        // The line touches the circle: one point.
        return;
    }
    consider(-d);
}

// Meeting points are found at 6 decimals; farther apart than this, nothing can meet. The quick
// tests below spare the exact routines, which report a miss by throwing, in the loops that
// intersect every edge of a contour.
constexpr double miss_margin = 1e-5;

bool plan_boxes_apart(const Archi_point& a1, const Archi_point& a2, const Archi_point& b1,
                      const Archi_point& b2)
{
    return std::max(a1.get_x(), a2.get_x()) + miss_margin < std::min(b1.get_x(), b2.get_x()) ||
           std::max(b1.get_x(), b2.get_x()) + miss_margin < std::min(a1.get_x(), a2.get_x()) ||
           std::max(a1.get_y(), a2.get_y()) + miss_margin < std::min(b1.get_y(), b2.get_y()) ||
           std::max(b1.get_y(), b2.get_y()) + miss_margin < std::min(a1.get_y(), a2.get_y());
}

// Both points lie clearly on one side of the line: the segment between them cannot reach it.
bool one_side_of(const Archi_line_equation& line, const Archi_point& p, const Archi_point& q)
{
    const double norm = std::hypot(line.get_a(), line.get_b());
    if (!(norm > 0.0))
    {
        return false;
    }
    const double dp = (line.get_a() * p.get_x() + line.get_b() * p.get_y() + line.get_c()) / norm;
    const double dq = (line.get_a() * q.get_x() + line.get_b() * q.get_y() + line.get_c()) / norm;
    return (dp > miss_margin && dq > miss_margin) || (dp < -miss_margin && dq < -miss_margin);
}

} // namespace

void Archi_arc_edge::intersect(const Archi_arc_edge& other, std::vector<Archi_point>& points,
                               bool extend) const
{
    points.clear();
    if (is_straight() && other.is_straight())
    {
        intersect_straight(other, points, extend);
    }
    else if (is_straight())
    {
        intersect_straight_arc(other, points, extend);
    }
    else if (other.is_straight())
    {
        other.intersect_straight_arc(*this, points, extend);
    }
    else
    {
        intersect_arcs(other, points, extend);
    }
}

void Archi_arc_edge::intersect(const Archi_line_equation& line, std::vector<Archi_point>& points,
                               bool extend) const
{
    points.clear();
    if (is_straight())
    {
        intersect_straight_line(line, points, extend);
    }
    else
    {
        intersect_arc_line(line, points, extend);
    }
}

bool Archi_arc_edge::intersects(const Archi_arc_edge& other, bool extend) const
{
    std::vector<Archi_point> points;
    intersect(other, points, extend);
    return !points.empty();
}

void Archi_arc_edge::intersect_straight(const Archi_arc_edge& other,
                                        std::vector<Archi_point>& points, bool extend) const
{
    // Parallel lines, segments that miss each other and edges without length all end in a
    // geometry exception: no point.
    try
    {
        if (extend)
        {
            points.push_back(
                Archi_line_equation(chord()).intersect(Archi_line_equation(other.chord())));
        }
        else if (!plan_boxes_apart(start_point, end_point, other.start_point, other.end_point))
        {
            points.push_back(Archi_segment::intersect(other));
        }
    }
    catch (const Archi_err&)
    {
    }
}

void Archi_arc_edge::intersect_straight_line(const Archi_line_equation& line,
                                             std::vector<Archi_point>& points, bool extend) const
{
    try
    {
        if (extend)
        {
            points.push_back(Archi_line_equation(chord()).intersect(line));
        }
        else if (!one_side_of(line, start_point, end_point))
        {
            points.push_back(line.intersect_segment(start_point, end_point));
        }
    }
    catch (const Archi_err&)
    {
    }
}

void Archi_arc_edge::intersect_straight_arc(const Archi_arc_edge& arc,
                                            std::vector<Archi_point>& points, bool extend) const
{
    const Local_frame frame(start_point, (end_point - start_point).unit_vector_2d());
    const Archi_arc_edge local = frame.enter(arc);
    const double cx = local.get_centre().get_x();
    const double x0 = round_to_places(frame.enter(start_point).get_x() - cx, 6);
    const double x1 = round_to_places(frame.enter(end_point).get_x() - cx, 6);
    arc_meets_axis(frame, local, true, x0, x1, extend, points);
}

void Archi_arc_edge::intersect_arc_line(const Archi_line_equation& line,
                                        std::vector<Archi_point>& points, bool extend) const
{
    const double phi = line.angle();
    const Local_frame frame(line.get_point(), Archi_point(std::cos(phi), std::sin(phi), 0.0));
    arc_meets_axis(frame, frame.enter(*this), false, 0.0, 0.0, extend, points);
}

void Archi_arc_edge::intersect_arcs(const Archi_arc_edge& other, std::vector<Archi_point>& points,
                                    bool extend) const
{
    if (Archi_segment::operator==(other))
    {
        // The same two ends, in either order: those are the meeting points.
        points.push_back(start_point);
        points.push_back(end_point);
        return;
    }
    const Archi_point c1 = get_centre();
    const Archi_point c2 = other.get_centre();
    const Local_frame frame(c1, (c2 - c1).unit_vector_2d());
    const Archi_arc_edge a1 = frame.enter(*this);
    const Archi_arc_edge a2 = frame.enter(other);
    const double d = frame.enter(c2).get_x();
    // Concentric circles either miss each other or coincide; coinciding arcs with other ends
    // share stretches, not points.
    if (round_to_places(d, 6) == 0.0)
    {
        return;
    }
    const double r1 = radius(true);
    const double r2 = other.radius(true);
    if (std::fabs(r1 - r2) > d || d > r1 + r2)
    {
        return;
    }
    // The common chord lies across the line of centres at x, its ends at (x, +h) and (x, -h).
    const double x = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    const double rest = r1 * r1 - x * x;
    const double h = rest > 0.0 ? std::sqrt(rest) : 0.0;
    const auto consider = [&](double y)
    {
        const Archi_point candidate(x, y, 0.0);
        if (extend || (a1.in_sweep(candidate) && a2.in_sweep(candidate)))
        {
            points.push_back(frame.leave(x, y));
        }
    };
    consider(h);
    // Touching circles meet once, on the line of centres: beyond this centre (x = r1) or, when
    // the other circle holds this one, behind it (x = -r1).
    if (round_to_places(x - r1, 6) == 0.0 || round_to_places(x + r1, 6) == 0.0)
    {
        return;
    }
    consider(-h);
}

} // namespace Archi_frame
