#pragma once

// The stand-in's 3D model of a wall: one body over the band of its plan outline, from its
// story's level plus its base elevation up by its height. The long face at lo carries material
// @118, the one at hi material @120, the two ends, the top, the bottom and the holes' sides
// material @122. A polygonal wall (kind 2) is the polygon of its memo raised the same way, its
// sides of material @118, its top and bottom of @122.
//
// Each door and window standing in a straight or curved wall cuts a hole through the whole
// band: along the reference line (the arc of a curved wall) from its position - width / 2 to
// its position + width / 2, in height from the base + its bottom level up by its height
// (chosen). A hole is clipped at the wall's ends, bottom and top, where it leaves a notch, and
// overlapping holes make one (host/wall_elevation.h); the body stays one closed shell. The top
// and the bottom are one face each between the notches that reach them; a curved wall's long
// faces are one per chord and side. A polygonal wall's openings are placed along its reference
// line in the same way, and each cuts the polygon's whole depth across the line
// (host/wall_polygon_body.h); a polygonal wall whose begin and end coincide gets no holes.

#include "host/model3d.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace host
{

// None for a wall the stand-in refuses.
std::optional<std::vector<Model_body>> wall_model(Host& host, const Stored_element& element,
                                                  double story_level);

// The wall's body for the result document: its faces, whether it is closed, its volume and the
// holes its openings cut ([x0, x1, z0, z1] along the reference line and above the base, clipped
// to the wall); null for a wall the stand-in makes no body of.
nlohmann::ordered_json wall_model_json(Host& host, const Stored_element& element);

// What the wall's model depends on beyond its record and memo: the records of the openings it
// holds, in order.
std::string wall_model_key(Host& host, const Stored_element& element);

} // namespace host
