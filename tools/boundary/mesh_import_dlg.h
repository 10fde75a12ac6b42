#pragma once

// The XYZ import wizard (dialog 32500): it answers the host's import of a file of the type the
// add-on registered with reference number 1 ("xyz") and turns the file's survey points into a
// terrain mesh. The tool and its dialog are one object.

#include "framework/ui/dialog.h"

#include <cstdint>
#include <memory>
#include <string>

namespace IO
{
class File;
}

class mesh_import_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t wizard_resource = 32500;
    // The reference number the add-on registers the "xyz" file type with.
    static constexpr std::int32_t xyz_file_type = 1;

    // The wizard on its resource, closed, without a file.
    mesh_import_dlg();
    ~mesh_import_dlg() override;

    // "Mesh Import Dialog": the name of its undoable step.
    std::string name() const override;
    // Imports of the xyz file type that name a file. The event is left to the other listeners
    // afterwards (answers false).
    bool import_file(Archi_frame::Archi_import_event& event) override;

    // The file of the current import; none before the first one.
    const IO::File* get_file() const { return file.get(); }

  private:
    // One import, inside its undoable step.
    void run(Archi_frame::Archi_import_event& event);

    std::unique_ptr<IO::File> file;
};
