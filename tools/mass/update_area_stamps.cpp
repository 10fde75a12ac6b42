#include "tools/mass/update_area_stamps.h"

#include "tools/tool_menu.h"

update_area_stamps::update_area_stamps() = default;

update_area_stamps::~update_area_stamps() = default;

std::string update_area_stamps::name() const
{
    return "Update Area Stamps";
}

bool update_area_stamps::menu_command(Archi_frame::Archi_menu_event& event)
{
    return run_menu_command(event, tool_menu_id, tool_item::update_area_stamps, [this] { run(); });
}

void update_area_stamps::run()
{
    // The stamps are updated by the area tool; until it is in place a run changes nothing, so
    // its step stays empty.
}
