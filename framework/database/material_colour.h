#pragma once

// A material's surface colour as the host's pickers and the material attribute hand it on: one
// byte per component.

#include <cstdint>

namespace Archi_frame
{

namespace picker
{

// A surface colour component (0 to 1) as a byte: times 255, cut to an integer; components
// below 0 (and not-a-number) give 0, above 1 give 255.
std::uint8_t colour_to_byte(double component);
void colour_to_bytes(const double (&components)[3], std::uint8_t (&bytes)[3]);

} // namespace picker

} // namespace Archi_frame
