#include "tools/mass/convert_model.h"

#include "framework/base/undo_scope.h"
#include "tools/tool_menu.h"

convert_model::convert_model() = default;

convert_model::~convert_model() = default;

std::string convert_model::name() const
{
    return "Zuzi vo Vedev";
}

bool convert_model::menu_command(Archi_frame::Archi_menu_event& event)
{
    if (!is_tool_command(event, tool_item::convert_model))
        return false;
    Archi_frame::Archi_undo_scope step(name());
    run();
    step.close();
    return true;
}

void convert_model::run()
{
    // The conversion of the mass model comes with the mass-model tool; until it is in place a
    // run changes nothing, so its step stays empty.
}
