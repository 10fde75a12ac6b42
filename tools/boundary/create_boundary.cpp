#include "tools/boundary/create_boundary.h"

#include "framework/base/undo_scope.h"
#include "tools/tool_menu.h"

create_boundary::create_boundary() = default;

create_boundary::~create_boundary() = default;

std::string create_boundary::name() const
{
    return "Create Boundary from Mesh";
}

bool create_boundary::menu_command(Archi_frame::Archi_menu_event& event)
{
    if (!is_tool_command(event, tool_item::create_boundary))
        return false;
    Archi_frame::Archi_undo_scope step(name());
    run();
    step.close();
    return true;
}

void create_boundary::run()
{
    // The outline of the selected meshes is traced by the terrain tools; until they are in
    // place a run changes nothing, so its step stays empty.
}
