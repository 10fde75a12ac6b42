#pragma once

// Hands one field of the project's data tree to a caller as plain host handles: the entry
// codes, the numbers and the text block of the answer (see Archi_data_request).

#include "platform/gsroot/memory.h"

#include <cstdint>
#include <string>

namespace Archi_frame
{

class Archi_application;

// A host memory handle of n bytes.
GSHandle new_handle(std::int32_t n);

// The key path is the base, the folder and the name joined by "\" (empty parts left out); a
// name ending in "[keyword]" asks for that field of the node. 0 with the count and three new
// handles (codes as i32, numbers as doubles, the text block), which the caller kills; 0 and
// nothing touched when an out pointer is null; -1 (0xFFFF) without a data loader or before the
// project's tree was got, with the handles null.
std::int16_t read_project_data(const std::string& base, std::int32_t unused, const char* folder,
                               const char* name, std::uint32_t limit, std::int32_t* count,
                               GSHandle* codes, GSHandle* reals, GSHandle* texts);
// The same through a given application object.
std::int16_t read_project_data(Archi_application& application, const std::string& base,
                               const char* folder, const char* name, std::uint32_t limit,
                               std::int32_t* count, GSHandle* codes, GSHandle* reals,
                               GSHandle* texts);

} // namespace Archi_frame
