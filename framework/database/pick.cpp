/*
 * Asks the host to add or remove a pick's element, sending it as a list of one through the same
 * call that Archi_select uses for many.
 */
#include "framework/database/pick.h"

#include "framework/base/host_api.h"
#include "framework/database/element.h"
#include "framework/database/selection_handle.h"

namespace Archi_frame
{

bool Archi_pick::select()
{
    return change_host_selection(1);
}

bool Archi_pick::deselect()
{
    return change_host_selection(0);
}

bool Archi_pick::change_host_selection(std::uint32_t add) const
{
    if (element == nullptr)
        return false;
    Archi_element* const one[] = {element};
    return change_host_selection_of(one, add);
}

} // namespace Archi_frame
