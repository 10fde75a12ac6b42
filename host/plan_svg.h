#pragma once

// The plan of a played scenario as an SVG picture a person reads at a glance: in metres (the
// plan's y up is the picture's up), one group per layer holding one group per element under its
// GUID, each kind of element in its own style and labelled, with the scenario's title, a legend
// of layers and kinds, a scale bar and a sign pointing at project north.
//
// Meshes are filled by height: from the host's model triangles when they are given, with
// contour lines at a round step and labelled, else by the heights the result lists. Coordinates
// beyond plan_coordinate_limit (in metres) are not drawn, so the picture's numbers stay finite;
// the picture says how many points it left out.

#include "host/model_triangles.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace host
{

constexpr double plan_coordinate_limit = 1e15;

// The plan of a result document ("title", "project" with its "elements", "attributes",
// "links" and "site"); `model` may be null.
std::string plan_picture(const nlohmann::ordered_json& result,
                         const std::vector<Model_triangle>* model);

} // namespace host
