#include "tools/mass/preference_dlg.h"

#include "tools/tool_menu.h"

preference_dlg::preference_dlg() : Archi_dialog(dialog_resource, false) {}

preference_dlg::~preference_dlg() = default;

std::string preference_dlg::name() const
{
    return "Preference Dialog";
}

bool preference_dlg::menu_command(Archi_frame::Archi_menu_event& event)
{
    return run_menu_command(event, tool_menu_id, tool_item::preferences, [this] { run(); });
}

void preference_dlg::run()
{
    // The roles are read and saved by the preferences tool; until it is in place a run
    // changes nothing, so its step stays empty.
}
