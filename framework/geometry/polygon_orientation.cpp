// Orientation of polygons: the highest point, the computed and cached codes, and reorienting.

#include <cmath>
#include <numbers>

#include "framework/geometry/contour_area.h"
#include "framework/geometry/line_equation.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame
{

namespace
{

// Directions closer than this (radians) at the top vertex count as one.
constexpr double cusp_tolerance = 1e-9;

// The direction angle of a vector, in (0, 2 pi]: a turn of exactly 0 counts as a full turn.
// Components within 10^-8 of 0 count as 0, as for a line through two points. Taken from the
// vector itself, not from a line through the top vertex and a point a unit away, which far
// from the origin (10^16 and more) is the vertex again and has no direction.
double direction_of(const Archi_point& v)
{
    const double dx = round_to_places(v.get_x(), 8);
    const double dy = round_to_places(v.get_y(), 8);
    double angle = std::atan2(dy, dx);
    if (angle <= 0.0)
    {
        angle += 2.0 * std::numbers::pi;
    }
    return angle;
}

} // namespace

bool Archi_polygon::find_top_point(Archi_point& point, bool& at_vertex, std::uint32_t& index) const
{
    std::int32_t top_edge = -1;
    at_vertex = false;
    double top = 0.0;
    const std::int32_t edges = contour.edge_count();
    for (std::int32_t i = 0; i < edges; ++i)
    {
        const double t = contour.get_edge(i).get_bounds().get_max(1);
        if (top_edge == -1 || t > top)
        {
            top = t;
            top_edge = i;
        }
    }
    if (top_edge == -1)
    {
        return false;
    }
    const Archi_arc_edge edge = contour.get_edge(top_edge);
    if (edge.start().get_y() == top)
    {
        point = contour.get_vertex(top_edge);
        at_vertex = true;
    }
    else if (edge.end().get_y() == top)
    {
        top_edge = contour.wrap_index(top_edge + 1);
        point = contour.get_vertex(top_edge);
        at_vertex = true;
    }
    else
    {
        point = edge.get_centre() + Archi_point(0.0, edge.radius(true), 0.0);
    }
    index = static_cast<std::uint32_t>(top_edge);
    return true;
}

std::uint32_t Archi_polygon::compute_orientation() const
{
    Archi_point top;
    bool at_vertex = false;
    std::uint32_t index = 0;
    if (!find_top_point(top, at_vertex, index))
    {
        return 0;
    }
    const std::int32_t k = static_cast<std::int32_t>(index);
    if (!at_vertex)
    {
        const Archi_point t = contour.get_edge(k).tangent_vector(top);
        const Archi_point u = t.project_onto(Archi_point(1.0, 0.0, 0.0)).unit_vector();
        return u == Archi_point(1.0, 0.0, 0.0) ? 1 : 2;
    }
    // The directions in and out of the top vertex. Edges of length 0 (repeated vertices) have no
    // direction and are passed over.
    const std::int32_t edges = contour.edge_count();
    Archi_point t_in;
    for (std::int32_t step = 1; step <= edges && t_in == Archi_point(); ++step)
    {
        t_in = contour.get_edge(k - step).tangent_vector(false);
    }
    Archi_point t_out;
    for (std::int32_t step = 0; step < edges && t_out == Archi_point(); ++step)
    {
        t_out = contour.get_edge(k + step).tangent_vector(true);
    }
    if (t_in == Archi_point() || t_out == Archi_point())
    {
        return 0;
    }
    const double a1 = direction_of(Archi_point() - t_in);
    const double a2 = direction_of(t_out);
    // At a cusp (an arc tangent to its neighbour at the top vertex) both edges leave the vertex
    // the same way and the tangents cannot tell the sides apart; the signed area, arcs
    // included, can.
    if (std::fabs(a2 - a1) <= cusp_tolerance)
    {
        const double area = signed_contour_area(contour);
        if (area != 0.0)
        {
            return area > 0.0 ? 2 : 1;
        }
    }
    return a2 > a1 ? 1 : 2;
}

std::uint32_t Archi_polygon::get_orientation(std::int32_t contour_number)
{
    if (contour_number >= 1 && contour_number <= hole_count())
    {
        return holes[static_cast<std::size_t>(contour_number - 1)]->get_orientation(0);
    }
    if (orientation == 0)
    {
        orientation = compute_orientation();
    }
    return orientation;
}

void Archi_polygon::set_orientation(std::uint32_t code)
{
    if ((code != 1 && code != 2) || orientation == code)
    {
        return;
    }
    const bool clockwise = compute_orientation() == 1;
    orientation = code;
    if ((clockwise && code == 1) || (!clockwise && code == 2))
    {
        return;
    }
    contour.reverse();
}

std::uint32_t Archi_polygon::orientation_by_top_vertex() const
{
    const std::int32_t count = contour.vertex_count();
    if (count == 0)
    {
        return 0;
    }
    std::int32_t k = 0;
    for (std::int32_t i = 1; i < count; ++i)
    {
        if (contour.get_vertex(i).get_y() > contour.get_vertex(k).get_y())
        {
            k = i;
        }
    }
    const Archi_point& p = contour.get_vertex(k);
    const Archi_point& a = contour.get_vertex(k - 1);
    const Archi_point& b = contour.get_vertex(k + 1);
    if (equal_to_places(b.get_y(), p.get_y(), 6))
    {
        return b.get_x() > p.get_x() ? 1 : 2;
    }
    if (equal_to_places(a.get_y(), p.get_y(), 6))
    {
        return p.get_x() > a.get_x() ? 1 : 2;
    }
    return Archi_line_equation(p, b).angle() > Archi_line_equation(p, a).angle() ? 1 : 2;
}

} // namespace Archi_frame
