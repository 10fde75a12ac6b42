#include "tools/boundary/north_updater.h"

#include "tools/tool_menu.h"

north_updater::north_updater() = default;

north_updater::~north_updater() = default;

std::string north_updater::name() const
{
    return "North Update";
}

bool north_updater::menu_command(Archi_frame::Archi_menu_event& event)
{
    return run_menu_command(event, tool_menu_id, tool_item::north_arrow, [this] { run(); });
}

void north_updater::run()
{
    // The arrow is placed by the north-arrow tool; until it is in place a run changes
    // nothing, so its step stays empty.
}
