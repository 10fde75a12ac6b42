// The terrain's level lines carried into the envelope mesh, clipped to the envelope's outline.
//
// A level line is cut where it crosses the outline. A cut point takes the height of the
// outline's vertex at its plan position: where a plot side crosses a level line (a terrain
// edge), the draping put a vertex there with the terrain's height. Where the outline has no
// vertex there, the cut point lies on the level-line segment it splits and takes the height
// along that segment, never the reference plane's.

#include "tools/boundary/envelope_builder.h"

#include "tools/boundary/envelope_contour.h"

using Archi_frame::Archi_mesh;
using Archi_frame::Archi_path;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

namespace
{

void add_piece(Archi_path& piece, Archi_mesh& envelope)
{
    if (piece.vertex_count() > 1)
        envelope.add_level_line(piece);
    piece = Archi_path(5);
}

// The height at the cut point x on the level line's segment ending at its vertex `next`
// (the segment from the vertex before it).
double height_on_line(const Archi_path& line, std::int32_t next, const Archi_point& x)
{
    const std::int32_t n = line.vertex_count();
    if (next <= 0 || n < 2)
        return line.get_vertex(0).get_z();
    const Archi_point& a = line.get_vertex(next - 1);
    const Archi_point& b = line.get_vertex(next < n ? next : 0);
    const double length = a.distance_2d(b);
    if (length == 0.0)
        return a.get_z();
    return a.get_z() + (b.get_z() - a.get_z()) * a.distance_2d(x) / length;
}

void clip_line(const envelope_contour& outline, const Archi_path& line, Archi_mesh& envelope)
{
    if (line.vertex_count() == 0)
        return;
    if (line.vertex_count() == 1)
    {
        if (outline.holds(line.get_vertex(0)))
            envelope.add_level_line(line);
        return;
    }
    const Archi_polygon& polygon = outline.get_polygon();
    const Archi_path cut = line.get_intersections(polygon.get_path());
    Archi_path piece(5);
    std::int32_t j = 0;
    const std::int32_t own = line.vertex_count();
    for (std::int32_t i = 0; i < cut.vertex_count(); ++i)
    {
        Archi_frame::Archi_path_point x = cut.get_vertex(i);
        const bool own_vertex = j < own && x.equal_2d(line.get_vertex(j), 6);
        if (outline.holds(x))
        {
            if (!own_vertex)
            {
                const std::int32_t at = outline.vertex_at(x);
                x.set_z(at >= 0 ? polygon.get_vertex(at).get_z() : height_on_line(line, j, x));
            }
            piece.add_vertex(x);
        }
        else
        {
            add_piece(piece, envelope);
        }
        if (own_vertex)
            ++j;
    }
    add_piece(piece, envelope);
}

} // namespace

void envelope_builder::clip_level_line(const Archi_polygon& envelope_outline,
                                       const Archi_path& line, Archi_mesh& envelope) const
{
    const envelope_contour outline(envelope_outline);
    clip_line(outline, line, envelope);
}

void envelope_builder::carry_level_lines(const Archi_polygon& envelope_outline,
                                         Archi_mesh& envelope)
{
    const envelope_contour outline(envelope_outline);
    if (!terrain.ensure_loaded())
        return;
    // The terrain's level points stay a flat block and those inside go into the envelope's as
    // points: the lines of one point that a walk over the paths would carry, in their order,
    // without a path made for each.
    for (const Archi_point& point : terrain.get_flat_level_points())
        if (outline.holds(point))
            envelope.add_level_point(point);
    for (const auto& line : terrain.get_other_level_lines())
        clip_line(outline, *line, envelope);
}
