#pragma once

// The host's 3D model of a played scenario as an axonometric SVG picture, seen from the south
// west and 30 degrees above: each triangle of the model that faces the viewer, painted far to
// near, terrain coloured by height and shaded by its slope, slabs and zones in their layer's
// colour, walls grey and the building envelope translucent (its far side showing through), with
// the scenario's title and the legend of the plan.

#include "host/model_triangles.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace host
{

std::string view_svg(const nlohmann::ordered_json& result,
                     const std::vector<Model_triangle>* model);

} // namespace host
