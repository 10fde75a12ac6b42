/*
 * Steps axis codes in a cycle and trades y for z; the postfix forms save the old code and call the
 * prefix ones, which alone hold the wrap rule.
 */
#include "framework/geometry/axis.h"

namespace Archi_frame
{

Archi_axis& Archi_axis::operator++()
{
    code = code == 2 ? 0 : code + 1;
    return *this;
}

Archi_axis Archi_axis::operator++(int)
{
    Archi_axis old = *this;
    ++*this;
    return old;
}

Archi_axis& Archi_axis::operator--()
{
    code = code == 0 ? 2 : code - 1;
    return *this;
}

Archi_axis Archi_axis::operator--(int)
{
    Archi_axis old = *this;
    --*this;
    return old;
}

std::uint32_t swap_yz_axis(std::uint32_t code)
{
    if (code == 0)
    {
        return 0;
    }
    return code == 2 ? 1 : 2;
}

} // namespace Archi_frame
