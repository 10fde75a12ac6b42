#pragma once

// Parameter lists in the host's form: a handle of consecutive 1080-byte parameter records, each
// array's cells in a handle of its own (numbers: rows x columns doubles; texts: each cell's units
// and a 0 unit, the handle exactly that long). The host hands out a fresh handle for every list
// ('GPAR', the parameters of a memo) and takes the lists the add-on sends back as values after
// checking every record against its shape.

#include "host/environment_store.h"

#include "platform/gsroot/memory.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host
{

// The type code of a name ("integer", "length", "angle", "real", "switch", "colour",
// "intensity", "line_type", "material", "pattern", "pen", "string", "boolean", "separator",
// "title"), and the name of a code (empty for a code without one).
std::optional<std::uint32_t> parameter_type_by_name(const std::string& name);
std::string parameter_type_name(std::uint32_t type);
inline bool parameter_type_known(std::uint32_t type)
{
    return type >= 1 && type <= 15;
}
inline bool parameter_type_text(std::uint32_t type)
{
    return type == 12;
}
inline bool parameter_type_valued(std::uint32_t type)
{
    return type != 14 && type != 15;
}

// A fresh handle of records for the list, each array in a new handle; null, with nothing left
// allocated, when memory runs out or a parameter's cells do not match its shape.
GSHandle make_parameter_handle(const std::vector<Host_parameter>& list);

// The parameters a handle of records holds. False, with the reason naming the record, and
// `out` untouched, when the handle is not a whole number of records or a record does not fit:
// an unknown type code, a modifier other than 0 and 2, a name or text without its 0 within its
// field, negative dimensions, or an array handle that is missing or not exactly as long as the
// shape asks. Nothing is read beyond a handle; the handles stay the sender's. A null `out`
// only checks.
bool read_parameter_handle(GSConstHandle handle, std::vector<Host_parameter>* out,
                           std::string* why);

// Kills the array handle of every record whose modifier is 2, then the list (slot 309).
void dispose_parameter_handle(GSHandle* handle);

} // namespace host
