/*
 * Turns united outlines into walls, one for each polygon edge. make_walls hands each polygon to
 * along, which fixes its orientation and passes the edges to of_edge; that settles the wall's
 * ends, reference code and arc angle. make_walls then writes these with the common height into a
 * single wall object and creates it in the plan.
 */
#include "tools/mass/mass_walls.h"

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/database/plan.h"
#include "framework/elements/wall.h"
#include "framework/geometry/arc_edge.h"
#include "framework/geometry/rounding.h"
#include "tools/mass/convert_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr std::uint32_t clockwise = 1;
constexpr std::int32_t code_from_start = 2;
constexpr std::int32_t code_from_end = 0;
} // namespace

mass_wall_edge mass_wall_edge::of_edge(const Archi_frame::Archi_point& start,
                                       const Archi_frame::Archi_point& finish, double angle)
{
    // Whole turns and angles that round to zero at six decimals count as straight, so a tiny
    // negative remainder does not swap the ends.
    const bool straight =
        Archi_frame::round_to_places(std::fmod(angle, 2.0 * std::numbers::pi), 6) == 0.0;
    mass_wall_edge wall;
    if (straight || angle > 0.0)
    {
        wall.begin = start;
        wall.end = finish;
        wall.reference_code = code_from_start;
    }
    else
    {
        // An arc run backwards has the opposite sign, so swapping the ends lets the angle be
        // stored as positive: A to B at -1.5 becomes B to A at 1.5, with the other reference code
        // to match the swap.
        wall.begin = finish;
        wall.end = start;
        wall.reference_code = code_from_end;
    }
    wall.arc_angle = std::fabs(angle);
    return wall;
}

std::vector<mass_wall_edge> mass_wall_edge::along(Archi_frame::Archi_polygon polygon)
{
    std::vector<mass_wall_edge> walls;
    if (!polygon.is_valid())
        return walls;
    // Must come before the edges are read, since direction decides their start, end and angle
    // sign. The polygon is taken by value, so the caller's keeps its orientation.
    polygon.set_orientation(clockwise);
    const std::int32_t edges = polygon.edge_count(false);
    // A negative count would turn into a huge size when cast; it reserves nothing instead, and the
    // loop does not run.
    walls.reserve(static_cast<std::size_t>(std::max(edges, 0)));
    for (std::int32_t i = 0; i < edges; ++i)
    {
        const Archi_frame::Archi_arc_edge edge = polygon.get_edge(i, false);
        walls.push_back(of_edge(edge.get_start(), edge.get_end(), edge.get_angle()));
    }
    return walls;
}

void convert_model::make_walls(Archi_frame::Archi_poly_collection collection, double height)
{
    Archi_frame::Archi_plan* plan =
        Archi_frame::Archi_application::instance().get_context()->get_plan();
    // One wall of the host's defaults (taken now, on the story being made) for every edge; its
    // placement is cleared after each creation so that the next one makes a further wall. A
    // wall the host refuses is simply missing.
    Archi_frame::Archi_wall wall;
    for (std::int32_t p = 0; p < collection.size(); ++p)
    {
        for (const mass_wall_edge& edge : mass_wall_edge::along(*collection.get_polygon(p)))
        {
            // Every value that differs between edges is written on each pass, because the same
            // object still holds the previous edge's.
            wall.set_begin(edge.begin);
            wall.set_end(edge.end);
            wall.set_reference_code(edge.reference_code);
            wall.set_height(height);
            wall.set_arc_angle(edge.arc_angle);
            wall.create(plan);
            wall.clear_guid();
        }
    }
}
