/*
 * Makes a dialog into a page of its parent's tab control by filling in the page fields inherited
 * from Archi_dialog.
 */
#include "framework/ui/tabpage.h"

namespace Archi_frame
{

Archi_tabpage::Archi_tabpage(std::int16_t resource_id, std::int16_t tab_control_item,
                             std::int16_t tab_index)
    : Archi_dialog(resource_id, false)
{
    is_tab_page = true;
    this->tab_control_item = tab_control_item;
    this->tab_index = tab_index;
    this->resource_id = resource_id;
    dialog_id = -1;
}

Archi_tabpage::~Archi_tabpage() = default;

} // namespace Archi_frame
