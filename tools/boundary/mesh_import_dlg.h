#pragma once

// The XYZ import wizard (dialog 32500): it answers the host's import of a file of the type the
// add-on registered with reference number 1 ("xyz") and turns the file's survey points into a
// terrain mesh. The tool and its dialog are one object.

#include "framework/files/file.h"
#include "framework/ui/dialog.h"

#include <cstdint>
#include <memory>
#include <string>

class mesh_import_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t wizard_resource = 32500;

    // The wizard on its resource, closed, without a file.
    mesh_import_dlg();
    ~mesh_import_dlg() override;

    // "Mesh Import Dialog": the name of its undoable step.
    std::string name() const override;
    // Imports of the xyz file type (xyz_file_type_reference, tools/tool_menu.h) that name a
    // file. The event is left to the other listeners afterwards (answers false).
    bool import_file(Archi_frame::Archi_import_event& event) override;

    // The file of the current import; none before the first one.
    const Archi_frame::Archi_file* get_file() const { return file.get(); }

  private:
    // One import, inside its undoable step.
    void run(const Archi_frame::Archi_file& import);

    std::unique_ptr<Archi_frame::Archi_file> file;
};
