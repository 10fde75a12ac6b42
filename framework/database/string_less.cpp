/*
 * Orders two texts by their first differing byte, or by length when there is none; equal texts
 * give false, as a strict ordering needs.
 */
#include "framework/database/string_less.h"

#include <algorithm>

namespace Archi_frame
{

bool string_less(const std::string& first, const std::string& second)
{
    const std::size_t n = std::min(first.size(), second.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        // As signed char, byte 0xC3 would be negative and sort before 'A'.
        const unsigned char a = static_cast<unsigned char>(first[i]);
        const unsigned char b = static_cast<unsigned char>(second[i]);
        if (a != b)
            return a < b;
    }
    return first.size() < second.size();
}

} // namespace Archi_frame
