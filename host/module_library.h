#pragma once

// The add-on's own library folder: a module may carry library parts in a resource block
// `library <id>` whose lines are a library file's text (host/library_file.h). When the host
// starts the add-on it loads the folder of id 128 into the project library, after the parts
// the project had already loaded, so those keep their indices.

#include "host/host.h"
#include "platform/gsroot/resources.h"

#include <cstdint>
#include <string>

namespace host
{

inline constexpr std::int32_t module_library_folder = 128;

// Loads the parts of the module's library folder into the project. A module without the
// folder loads nothing and succeeds. A folder that does not read as a library file, or whose
// parts clash with the loaded ones (an own id given twice, a parent chain that loops), is
// refused with the message in `error`, and the project's library is left as it was. Answers
// how many parts were added through `added` (may be null).
bool load_module_library(Host& host, GSResModule module, std::string& error,
                         std::size_t* added = nullptr);

} // namespace host
