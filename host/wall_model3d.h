#pragma once

// The stand-in's 3D model of a wall: one body over the band of its plan outline, from its
// story's level plus its base elevation up by its height. The long face at lo carries material
// @118, the one at hi material @120, the two ends, the top and the bottom material @122; a
// curved wall's long faces are one face per chord. A polygonal wall (kind 2) is the polygon of
// its memo raised the same way, its sides of material @118.
//
// Each door and window standing in a straight wall cuts a hole through it: along the reference
// line from its position - width / 2 to its position + width / 2, in height from the base +
// its bottom level up by its height (chosen). A hole that would reach an edge of the face is
// cut short 1 mm inside it, so that the body stays one closed shell; one that overlaps an
// earlier opening's, or has nothing left, is not cut. Curved and polygonal walls get no holes.

#include "host/model3d.h"

#include <optional>
#include <string>
#include <vector>

namespace host
{

// None for a wall the stand-in refuses.
std::optional<std::vector<Model_body>> wall_model(Host& host, const Stored_element& element,
                                                  double story_level);

// What the wall's model depends on beyond its record and memo: the records of the openings it
// holds, in order.
std::string wall_model_key(Host& host, const Stored_element& element);

} // namespace host
