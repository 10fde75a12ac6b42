#pragma once

// The host's 3D model of a played scenario as a Wavefront OBJ file: one object per element
// (named by its kind and GUID) in a group of its layer, metres, z up, each triangle facing out.

#include "host/model_triangles.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace host
{

std::string model_obj(const nlohmann::ordered_json& result,
                      const std::vector<Model_triangle>* model);

} // namespace host
