#pragma once

// The "library" of a scenario's project: the parts its project has loaded, in order (indices
// from 1). An entry is the name of a file of the stand-in's library folder, whose parts it
// adds in their order (host/library_file.h), or a part given inline:
//
//   "library": [
//     "vellacor.libpart",
//     { "name": "Site Tree", "file": "Site Tree.gsm", "type": 4,
//       "id": "{...}-{...}", "parent": "{...}-{...}",
//       "size": [1.0, 0.5], "absolute": true,
//       "parameters": [ { "name": "A", "type": "length", "value": 1.5 } ] }
//   ]
//
// A file that cannot be read, a part that does not fit, two parts with one id or a parent
// chain that loops is refused with its place (the file and line for parts of files).

#include "host/scenario.h"

namespace host
{

bool read_scenario_library(const nlohmann::json& library, const std::string& place,
                           Scenario_reading& reading);

} // namespace host
