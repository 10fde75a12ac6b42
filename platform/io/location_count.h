#pragma once

// The stand-in's count of its locations: those made (in any way) and not yet destroyed. A test
// compares it before and after a call to see that a location the host made for a receiver was
// deleted by it.

#include <cstdint>

namespace IO
{

std::int64_t LiveLocationCount();

} // namespace IO
