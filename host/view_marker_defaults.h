#pragma once

// The stand-in's default settings of detail and worksheet markers (types 32 and 35): a pen and
// a line type of their own, so that a new marker's defaults show.

#include "host/host.h"

namespace host
{

void install_view_marker_defaults(Host& host);

} // namespace host
