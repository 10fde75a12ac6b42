#pragma once

// The stand-in's hatches (type 18): the default fill settings a new hatch takes (pens, a solid
// fill, a line type, the default direction) and 'NTOC' kind 37, the plan coordinate of an
// outline vertex of a placed hatch by its 1-based index in the hatch's memo coordinates. An
// index outside the hatch's points, a hatch without coordinates or another element type is
// refused.

#include "host/host.h"

namespace host
{

void install_hatch_defaults(Host& host);

} // namespace host
