#pragma once

// The mesh an XYZ import makes of its points: each point a level point of its own, the outline
// at the height of the lowest point (or 0 when every point lies above 0), and the mesh's
// reference plane at the project's zero level.

#include "framework/database/mesh.h"
#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"

#include <cstdint>
#include <vector>

// Where the new mesh goes: the current story (its index and level) and the chosen layer.
struct import_placement
{
    std::int16_t story = 0;
    double story_level = 0.0;
    std::int16_t layer = 1;
};

// Moves every point by the offset in x and y (z stays) and answers the smallest z; the points
// must not be empty.
double shift_points(std::vector<Archi_frame::Archi_point>& points,
                    const Archi_frame::Archi_point& offset);

// Fills a new mesh for the import: the points (moved in) as level points in their order, the
// outline with every vertex at min(zmin, 0), story and layer in its header, and the record's fields
// @130 (1), @136 (minus the story's level) and @144 (the depth of zmin below 0). Nothing is sent to
// the host.
void fill_import_mesh(Archi_frame::Archi_mesh& mesh, std::vector<Archi_frame::Archi_point> points,
                      double zmin, Archi_frame::Archi_polygon outline,
                      const import_placement& placement);
