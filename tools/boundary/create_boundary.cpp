#include "tools/boundary/create_boundary.h"

#include "tools/tool_menu.h"

create_boundary::create_boundary() = default;

create_boundary::~create_boundary() = default;

std::string create_boundary::name() const
{
    return "Create Boundary from Mesh";
}

bool create_boundary::menu_command(Archi_frame::Archi_menu_event& event)
{
    return run_menu_command(event, tool_menu_id, tool_item::create_boundary, [this] { run(); });
}

void create_boundary::run()
{
    // The outline of the selected meshes is traced by the terrain tools; until they are in
    // place a run changes nothing, so its step stays empty.
}
