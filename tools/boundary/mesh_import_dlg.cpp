#include "tools/boundary/mesh_import_dlg.h"

#include "framework/base/event.h"
#include "framework/base/undo_scope.h"
#include "tools/tool_menu.h"

mesh_import_dlg::mesh_import_dlg() : Archi_dialog(wizard_resource, false) {}

mesh_import_dlg::~mesh_import_dlg() = default;

std::string mesh_import_dlg::name() const
{
    return "Mesh Import Dialog";
}

bool mesh_import_dlg::import_file(Archi_frame::Archi_import_event& event)
{
    if (event.get_file_type() != std::int32_t(xyz_file_type_reference))
        return false;
    // Empty without a record or a location.
    const Archi_frame::Archi_file import = event.get_file();
    if (!import.has_location())
        return false;
    Archi_frame::Archi_undo_scope step(name());
    run(import);
    step.close();
    return false;
}

void mesh_import_dlg::run(const Archi_frame::Archi_file& import)
{
    // A new import replaces the file of the one before.
    file = std::make_unique<Archi_frame::Archi_file>(import);
    // The wizard's pages and the mesh it builds come with the import tool; until then an
    // import only takes up its file and changes nothing in the project.
}
