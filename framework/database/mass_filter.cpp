/*
 * Passes elements by their story number, or everything when the all-stories flag is set.
 */
#include "framework/database/mass_filter.h"

#include "framework/database/element.h"

namespace Archi_frame
{

bool Archi_mass_filter::test(Archi_element* element)
{
    if (all_stories != 0)
        return true;
    return element != nullptr && element->get_story() == story;
}

} // namespace Archi_frame
