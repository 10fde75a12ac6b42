/*
 * Matches an event by menu id and item, since item numbers restart in each menu.
 */
#include "tools/tool_menu.h"

bool is_tool_command(const Archi_frame::Archi_menu_event& event, std::int16_t item)
{
    return event.get_menu_id() == tool_menu_id && event.get_menu_item() == item;
}
