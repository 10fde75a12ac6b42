#include "tools/boundary/daylight_indicator.h"

#include "tools/tool_menu.h"

daylight_indicator::daylight_indicator() = default;

daylight_indicator::~daylight_indicator() = default;

std::string daylight_indicator::name() const
{
    return "Daylight Indicator";
}

bool daylight_indicator::menu_command(Archi_frame::Archi_menu_event& event)
{
    return run_menu_command(event, tool_menu_id, tool_item::building_envelope, [this] { run(); });
}

void daylight_indicator::run()
{
    // The envelope is built over the selected meshes by the envelope tool; until it is in
    // place a run changes nothing, so its step stays empty.
}
