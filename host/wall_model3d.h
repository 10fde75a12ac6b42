#pragma once

// The stand-in's 3D model of a wall: one body over the band of its plan outline, from its
// story's level plus its base elevation up by its height. The long face at lo carries material
// @118, the one at hi material @120, the two ends, the top and the bottom material @122; a
// curved wall's long faces are one face per chord.

#include "host/model3d.h"

#include <optional>
#include <vector>

namespace host
{

// None for a wall the stand-in refuses or whose outline is not its fields' (a polygonal wall).
std::optional<std::vector<Model_body>> wall_model(const Stored_element& element,
                                                  double story_level);

} // namespace host
