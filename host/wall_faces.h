#pragma once

// One face of a wall's body, turned the way its outward normal says: the first loop comes out
// counter-clockwise seen from outside (against the normal) and the others, its holes, the other
// way round, whatever order their vertices came in.

#include "host/model3d.h"

#include <cstdint>
#include <vector>

namespace host
{

void add_wall_face(Body_builder& builder, std::vector<std::vector<std::int32_t>> loops, double nx,
                   double ny, double nz, std::int16_t material);

} // namespace host
