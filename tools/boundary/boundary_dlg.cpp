#include "tools/boundary/boundary_dlg.h"

#include "tools/tool_menu.h"

boundary_dlg::boundary_dlg()
    : Archi_dialog(palette_resource, false), current_point(0.0, 0.0, 0.0),
      start_point(0.0, 0.0, 0.0)
{
}

boundary_dlg::~boundary_dlg() = default;

std::string boundary_dlg::name() const
{
    return "Boundary Dialog";
}

bool boundary_dlg::menu_command(Archi_frame::Archi_menu_event& event)
{
    // One tool for two items: the item chooses the survey's mode.
    return run_menu_command(event, tool_menu_id, tool_item::survey_boundary_objects,
                            [this] { run(mode_objects); }) ||
           run_menu_command(event, tool_menu_id, tool_item::survey_boundary_lines,
                            [this] { run(mode_lines); });
}

void boundary_dlg::run(std::uint32_t survey_mode)
{
    // A survey is made in one mode from start to finish. The palette and the edges it places
    // come with the survey tool; until then a run only takes up its mode.
    mode = survey_mode;
}
