#include "tools/boundary/mesh_import_dlg.h"

#include "framework/base/event.h"
#include "framework/base/undo_scope.h"
#include "platform/io/file.h"

mesh_import_dlg::mesh_import_dlg() : Archi_dialog(wizard_resource, false) {}

mesh_import_dlg::~mesh_import_dlg() = default;

std::string mesh_import_dlg::name() const
{
    return "Mesh Import Dialog";
}

bool mesh_import_dlg::import_file(Archi_frame::Archi_import_event& event)
{
    const platform::api::Import_record* record = event.get_record();
    if (event.get_file_type() != xyz_file_type || record == nullptr || record->location == nullptr)
        return false;
    Archi_frame::Archi_undo_scope step(name());
    run(event);
    step.close();
    return false;
}

void mesh_import_dlg::run(Archi_frame::Archi_import_event& event)
{
    // A new import replaces the file of the one before.
    file = std::make_unique<IO::File>(*event.get_record()->location, IO::File::Fail);
    // The wizard's pages and the mesh it builds come with the import tool; until then an
    // import only takes up its file and changes nothing in the project.
}
