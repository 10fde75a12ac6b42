#include "tools/boundary/daylight_indicator.h"

#include "framework/base/undo_scope.h"
#include "tools/tool_menu.h"

daylight_indicator::daylight_indicator() = default;

daylight_indicator::~daylight_indicator() = default;

std::string daylight_indicator::name() const
{
    return "Daylight Indicator";
}

bool daylight_indicator::menu_command(Archi_frame::Archi_menu_event& event)
{
    if (!is_tool_command(event, tool_item::building_envelope))
        return false;
    Archi_frame::Archi_undo_scope step(name());
    run();
    step.close();
    return true;
}

void daylight_indicator::run()
{
    // The envelope is built over the selected meshes by the envelope tool; until it is in
    // place a run changes nothing, so its step stays empty.
}
