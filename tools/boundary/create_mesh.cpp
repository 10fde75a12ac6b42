#include "tools/boundary/create_mesh.h"

#include "tools/tool_menu.h"

create_mesh::create_mesh() = default;

create_mesh::~create_mesh() = default;

std::string create_mesh::name() const
{
    return "Create Mesh";
}

bool create_mesh::menu_command(Archi_frame::Archi_menu_event& event)
{
    return run_menu_command(event, tool_menu_id, tool_item::create_mesh, [this] { run(); });
}

void create_mesh::run()
{
    // The mesh is built from the selected boundary chain by the terrain tools; until they
    // are in place a run changes nothing, so its step stays empty.
}
