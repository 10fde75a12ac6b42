#pragma once

// The host's default settings of section and elevation markers (types 25 and 33) and of section
// elements (type 29): pens, line type and fill of their own, so that a new element's defaults
// show; the markers' cut line is left to the add-on.

#include "host/host.h"

namespace host
{

void install_marker_defaults(Host& host);

} // namespace host
