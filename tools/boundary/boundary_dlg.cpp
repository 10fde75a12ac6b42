#include "tools/boundary/boundary_dlg.h"

#include "framework/base/undo_scope.h"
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
    std::uint32_t survey_mode = mode_objects;
    if (is_tool_command(event, tool_item::survey_boundary_objects))
        survey_mode = mode_objects;
    else if (is_tool_command(event, tool_item::survey_boundary_lines))
        survey_mode = mode_lines;
    else
        return false;
    Archi_frame::Archi_undo_scope step(name());
    run(survey_mode);
    step.close();
    return true;
}

void boundary_dlg::run(std::uint32_t survey_mode)
{
    // A survey is made in one mode from start to finish. The palette and the edges it places
    // come with the survey tool; until then a run only takes up its mode.
    mode = survey_mode;
}
