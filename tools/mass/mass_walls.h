#pragma once

// The walls along the outline of a mass, worked out apart from the host: the outer contour is
// turned clockwise (orientation code 1) and each of its edges, in contour order, gives one
// wall. A straight edge or an arc sweeping with a positive angle runs from the edge's start to
// its end on reference-line code 2; an arc with a negative angle runs from the end back to the
// start on code 0. Either way the wall's arc angle is the edge's angle without its sign and its
// base is the height of the points. Holes get no walls.

#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"

#include <cstdint>
#include <vector>

struct mass_wall_edge
{
    Archi_frame::Archi_point begin;
    Archi_frame::Archi_point end;
    std::int32_t reference_code = 2;
    double arc_angle = 0.0;

    // The wall of one edge of a contour, from its start and end points and central angle.
    static mass_wall_edge of_edge(const Archi_frame::Archi_point& start,
                                  const Archi_frame::Archi_point& finish, double angle);
    // The walls along the outer contour of the polygon (turned clockwise on a copy).
    static std::vector<mass_wall_edge> along(Archi_frame::Archi_polygon polygon);
};
