#include "tools/mass/floor_space_ratio.h"

#include "tools/tool_menu.h"

floor_space_ratio::floor_space_ratio() = default;

floor_space_ratio::~floor_space_ratio() = default;

std::string floor_space_ratio::name() const
{
    return "Floor Space Ratio";
}

bool floor_space_ratio::menu_command(Archi_frame::Archi_menu_event& event)
{
    return run_menu_command(event, tool_menu_id, tool_item::floor_space_ratio, [this] { run(); });
}

void floor_space_ratio::run()
{
    // The site's areas and the mass come with the floor-space-ratio tool; until it is in place
    // a run changes nothing, so its step stays empty.
}
