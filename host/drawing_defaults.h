#pragma once

// The host's default settings of the drawing elements a project starts with: linear dimensions,
// polylines, arcs and circles (types 11, 20, 21 and 22). The circle's default has a centre and a
// radius of its own, as a host's last-used circle would, so that a new circle's reset of them
// shows.

#include "host/host.h"

namespace host
{

void install_drawing_defaults(Host& host);

} // namespace host
