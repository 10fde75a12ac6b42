// Directions, angles and relations of contour corners.

#include "framework/geometry/corner.h"

#include <cmath>
#include <numbers>

#include "framework/geometry/matrix.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/rounding.h"

namespace Archi_frame
{

namespace
{

constexpr double pi = std::numbers::pi;

// Turned a quarter to the side: clockwise (right) for any code but 2, counterclockwise for 2.
Archi_point turned_to(const Archi_point& vector, std::uint32_t side)
{
    return vector * Archi_matrix::rotation(side == 2 ? -pi / 2.0 : pi / 2.0);
}

bool is_zero_vector(const Archi_point& vector)
{
    return vector == Archi_point();
}

} // namespace

Archi_corner::Archi_corner(const Archi_arc_edge& entry, const Archi_arc_edge& exit)
    : entry(entry), exit(exit)
{
}

Archi_corner::Archi_corner(const Archi_point& a, const Archi_point& b, const Archi_point& c)
    : entry(a, b, 0.0), exit(b, c, 0.0)
{
}

bool Archi_corner::operator==(const Archi_corner& other) const
{
    return entry == other.entry && exit == other.exit;
}

Archi_point Archi_corner::tangent() const
{
    // Both directions have unit length, so their sum halves the angle between them. For a contour
    // that turns straight back the two cancel and there is no bisector.
    return (t_in() + t_out()).unit_vector_2d();
}

Archi_point Archi_corner::normal(std::uint32_t side) const
{
    return turned_to(tangent(), side);
}

Archi_point Archi_corner::mitre(std::uint32_t side) const
{
    const Archi_point m = (t_out() - t_in()).unit_vector();
    return side == 1 ? m * -1.0 : m;
}

bool Archi_corner::is_convex() const
{
    // For unit directions, out - in is perpendicular to out + in, so the mitre is either the
    // right-hand normal or its opposite. Travelling in along (1, 0) and out along (0, -1), both
    // come to about (-0.707, -0.707), a right turn; going out along (0, 1) they are opposite.
    return normal(1) == mitre(0);
}

std::uint32_t Archi_corner::select_side(std::uint32_t selector) const
{
    if (selector == 0)
    {
        // A straight corner is not convex, so selector 0 gives 2 there and selector 1 gives 1.
        return is_convex() ? 1 : 2;
    }
    if (selector == 1)
    {
        return is_convex() ? 2 : 1;
    }
    return 1;
}

std::uint32_t Archi_corner::is_reflex_side(std::uint32_t side) const
{
    if (side == 1)
    {
        return is_convex() ? 0 : 1;
    }
    if (side == 2)
    {
        return is_convex() ? 1 : 0;
    }
    return 0;
}

Archi_point Archi_corner::entry_normal_on(std::uint32_t side) const
{
    return turned_to(t_in(), side);
}

Archi_point Archi_corner::exit_normal_on(std::uint32_t side) const
{
    return turned_to(t_out(), side);
}

Archi_point Archi_corner::entry_normal(std::uint32_t selector) const
{
    return entry_normal_on(select_side(selector));
}

Archi_point Archi_corner::exit_normal(std::uint32_t selector) const
{
    return exit_normal_on(select_side(selector));
}

double Archi_corner::angle_by_mode(std::uint32_t mode) const
{
    // The entry direction is reversed so that both directions leave the vertex. In along (1, 0)
    // and out along (0, -1), the difference is pi/2 or 3 pi/2, depending on where polar angles
    // wrap; mode 0 makes it pi/2 and mode 1 makes it 3 pi/2.
    double a = std::fabs(Archi_polar(t_out()).angle - Archi_polar(t_in() * -1.0).angle);
    if (mode == 0 && a > pi)
    {
        a = 2.0 * pi - a;
    }
    else if (mode == 1 && a < pi)
    {
        a = 2.0 * pi - a;
    }
    return a;
}

double Archi_corner::angle(std::uint32_t side) const
{
    // The 0 or 1 from is_reflex_side serves directly as the mode, so sides 1 and 2 get the two
    // angles that add up to a full turn.
    return angle_by_mode(is_reflex_side(side));
}

bool Archi_corner::on_edge(const Archi_arc_edge& edge, bool include_ends) const
{
    return edge.contains(get_vertex(), include_ends, 6);
}

bool Archi_corner::same_vertex(const Archi_corner& other) const
{
    return get_vertex() == other.get_vertex();
}

Archi_point Archi_corner::resolve_tangent(Archi_point component, Archi_arc_edge own,
                                          Archi_arc_edge other) const
{
    if (!is_zero_vector(component))
    {
        return component;
    }
    const Archi_point& v = get_vertex();
    if (own.is_straight() && other.is_arc())
    {
        // A straight edge stays on the tangent while the arc bends towards its centre, so the
        // other edge leaves on that side.
        return (other.get_centre() - v).unit_vector();
    }
    if (own.is_arc() && other.is_straight())
    {
        // Here the own edge bends away towards its centre, which leaves the straight one on the
        // opposite side.
        return (own.get_centre() - v).unit_vector() * -1.0;
    }
    if (own.is_arc() && other.is_arc())
    {
        const Archi_point to_own = (own.get_centre() - v).unit_vector();
        const Archi_point to_other = (other.get_centre() - v).unit_vector();
        if (to_own != to_other)
        {
            return to_other;
        }
        // Circles touching from the same side: the smaller one lies inside the larger. Radii
        // come from chords and angles, so they are compared at 6 decimals.
        const double r_own = own.radius(true);
        const double r_other = other.radius(true);
        if (equal_to_places(r_own, r_other, 6))
        {
            return Archi_point();
        }
        // With both centres above the vertex, r_own 2 and r_other 5, the larger circle runs below
        // the smaller one, so the answer points down, away from the centres.
        return r_other > r_own ? to_other * -1.0 : to_other;
    }
    return Archi_point();
}

bool Archi_corner::touches_edge(const Archi_arc_edge& edge) const
{
    const Archi_point& v = get_vertex();
    if (!edge.contains(v, false, 6))
    {
        return false;
    }
    if (entry.overlaps(edge) || exit.overlaps(edge))
    {
        return false;
    }
    const Archi_point across = edge.tangent_vector(v) * Archi_matrix::rotation(pi / 2.0);
    const Archi_point in_side =
        resolve_tangent((t_in() * -1.0).project_onto(across).unit_vector(), entry, edge);
    const Archi_point out_side =
        resolve_tangent(t_out().project_onto(across).unit_vector(), exit, edge);
    return in_side == out_side;
}

bool Archi_corner::leads_inside(const Archi_arc_edge& edge, bool invert) const
{
    const Archi_point& v = get_vertex();
    Archi_point trajectory;
    if (edge.get_start() == v)
    {
        trajectory = edge.tangent_vector(true);
    }
    else if (edge.get_end() == v)
    {
        // Reversed because the edge arrives here: the trajectory has to point away from the vertex
        // whichever end touches it.
        trajectory = edge.tangent_vector(false) * -1.0;
    }
    else
    {
        return false;
    }
    const Archi_point entry_n = entry_normal(0);
    const Archi_point exit_n = exit_normal(0);
    // Each projection keeps only the part of the trajectory along one normal, so after scaling it
    // is that normal, its opposite or zero. In along (1, 0) and out along (0, -1), the normals are
    // (0, -1) and (-1, 0): a trajectory towards (-1, -1) matches both and is inside, while (1, -1)
    // fails the second.
    const Archi_point along_entry =
        resolve_tangent(trajectory.project_onto(entry_n).unit_vector(), entry, edge);
    const Archi_point along_exit =
        resolve_tangent(trajectory.project_onto(exit_n).unit_vector(), exit, edge);
    // Along one of the corner's rays the edge is neither inside nor outside.
    if (is_zero_vector(along_entry) || is_zero_vector(along_exit))
    {
        return false;
    }
    const bool inside = along_entry == entry_n && along_exit == exit_n;
    return invert ? !inside : inside;
}

bool Archi_corner::leads_to_side(const Archi_arc_edge& edge, std::uint32_t side) const
{
    // leads_inside knows only the smaller wedge; the region on a reflex side is everything outside
    // it, hence the inversion.
    return leads_inside(edge, is_reflex_side(side) != 0);
}

bool Archi_corner::touches_corner(const Archi_corner& other) const
{
    if (!same_vertex(other))
    {
        return false;
    }
    if (other.entry.overlaps(entry) || other.entry.overlaps(exit) || other.exit.overlaps(entry) ||
        other.exit.overlaps(exit))
    {
        return false;
    }
    // Equal answers mean that the other contour comes and goes within the wedge, or stays outside
    // it both times; one of each would be a crossing.
    return leads_inside(other.entry, false) == leads_inside(other.exit, false);
}

} // namespace Archi_frame
