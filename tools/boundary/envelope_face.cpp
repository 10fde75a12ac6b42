// The envelope engine's heights on one top face: the face's plane found from three of its
// vertices, measured across its level lines.

#include "tools/boundary/envelope_builder.h"

#include "framework/geometry/rounding.h"

#include <cmath>

using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

namespace
{

// Three plan positions on one line span no plane: their cross product vanishes against the
// lengths it is made of.
bool collinear_in_plan(const Archi_point& a, const Archi_point& b, const Archi_point& c)
{
    const double ux = b.get_x() - a.get_x(), uy = b.get_y() - a.get_y();
    const double vx = c.get_x() - a.get_x(), vy = c.get_y() - a.get_y();
    const double scale = std::hypot(ux, uy) * std::hypot(vx, vy);
    return scale == 0.0 || std::fabs(ux * vy - uy * vx) <= 1e-9 * scale;
}

bool same_height(const Archi_point& a, const Archi_point& b)
{
    return Archi_frame::equal_to_places(a.get_z(), b.get_z(), 6);
}

// The direction u across the face's level lines, pointing uphill, and the rise over the run
// along it, from the triple a, b, c (not collinear in plan, not all at one height). False when
// the run comes out 0 (the triple is too near a line to measure it).
bool slope_of(const Archi_point& a, const Archi_point& b, const Archi_point& c, Archi_point& u,
              double& slope)
{
    double run = 0.0;
    double rise = 0.0;
    if (same_height(a, b))
    {
        // The edge a-b is level: the slope runs across it, towards c.
        u = (b - a).perpendicular_2d();
        envelope_builder::orient_uphill(a, c, u);
        run = (c - a).project_onto(u).length_2d();
        rise = c.get_z() - a.get_z();
    }
    else
    {
        // The point q on the line a-b at c's height: q-c is a level line.
        const Archi_point d = b - a;
        const double t = (c.get_z() - a.get_z()) / (d.get_z() / d.length_2d());
        const Archi_point q = a + d.unit_vector_2d() * t;
        u = (c - q).perpendicular_2d();
        envelope_builder::orient_uphill(a, b, u);
        run = (b - a).project_onto(u).length_2d();
        rise = d.get_z();
    }
    if (!std::isfinite(run) || Archi_frame::round_to_places(run, 9) == 0.0 || u.is_zero())
        return false;
    slope = std::fabs(std::tan(std::atan(rise / run)));
    return std::isfinite(slope);
}

} // namespace

void envelope_builder::orient_uphill(const Archi_point& a, const Archi_point& b, Archi_point& u)
{
    Archi_point w = (b - a).project_onto(u);
    if (b.get_z() - a.get_z() < 0.0)
        w = w * -1.0;
    if (u.unit_vector() != w.unit_vector())
        u = u * -1.0;
}

double envelope_builder::face_height(const Archi_polygon& face, const Archi_point& point)
{
    const std::int32_t n = face.vertex_count(0);
    if (n < 3)
        return 0.0;
    // The first triple of consecutive vertices that spans a plane and is not level gives the
    // slope; a triple on one line in plan would give no run across its level line at all.
    for (std::int32_t i = 0; i < n; ++i)
    {
        const Archi_point& a = face.get_vertex(i);
        const Archi_point& b = face.get_vertex(i + 1);
        const Archi_point& c = face.get_vertex(i + 2);
        if (collinear_in_plan(a, b, c) || (same_height(a, b) && same_height(a, c)))
            continue;
        Archi_point u;
        double slope = 0.0;
        if (!slope_of(a, b, c, u, slope))
            continue;
        // The plan distance of the point from a, measured along u.
        const double across =
            (point.get_x() - a.get_x()) * u.get_x() + (point.get_y() - a.get_y()) * u.get_y();
        return a.get_z() + slope * across;
    }
    // Every triple level (or none spanning a plane): the face is level.
    return face.get_vertex(0).get_z();
}
