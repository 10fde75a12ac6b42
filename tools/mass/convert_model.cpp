#include "tools/mass/convert_model.h"

#include "tools/tool_menu.h"

convert_model::convert_model() = default;

convert_model::~convert_model() = default;

std::string convert_model::name() const
{
    return "Zuzi vo Vedev";
}

bool convert_model::menu_command(Archi_frame::Archi_menu_event& event)
{
    return run_menu_command(event, tool_menu_id, tool_item::convert_model, [this] { run(); });
}

void convert_model::run()
{
    // The conversion of the mass model comes with the mass-model tool; until it is in place a
    // run changes nothing, so its step stays empty.
}
