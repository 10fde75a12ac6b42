/*
 * Converts floating-point colour components to bytes, limiting them to the range 0 to 255.
 */
#include "framework/database/material_colour.h"

#include <cstddef>

namespace Archi_frame
{

namespace picker
{

std::uint8_t colour_to_byte(double component)
{
    // Written as a negation because not-a-number fails every ordered comparison.
    if (!(component > 0.0))
        return 0;
    if (component >= 1.0)
        return 255;
    // The cast truncates: 0.5 gives 127.5 and so 127.
    return static_cast<std::uint8_t>(component * 255.0);
}

void colour_to_bytes(const double (&components)[3], std::uint8_t (&bytes)[3])
{
    for (std::size_t i = 0; i < 3; ++i)
        bytes[i] = colour_to_byte(components[i]);
}

} // namespace picker

} // namespace Archi_frame
