#pragma once

// The text order of sorted insertions (tree views and lists): unsigned byte order, a proper
// prefix before the longer text.

#include <string>

namespace Archi_frame
{

bool string_less(const std::string& first, const std::string& second);

} // namespace Archi_frame
