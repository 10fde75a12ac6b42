#pragma once

// Floor Space Ratio (menu item 10): works out a site's floor space ratio and places the
// resulting mass. The tool keeps its dialog for its whole life; its command runs inside one
// undoable step named by its title.

#include "framework/base/task.h"
#include "tools/mass/floor_space_ratio_dlg.h"

#include <string>

class floor_space_ratio : public Archi_frame::Archi_task
{
  public:
    floor_space_ratio();
    // Destroys the dialog, then the task.
    ~floor_space_ratio() override;

    // "Floor Space Ratio": the name of its undoable step.
    std::string name() const override;
    // Only menu 32500, item 10.
    bool menu_command(Archi_frame::Archi_menu_event& event) override;

    const floor_space_ratio_dlg& get_dialog() const { return dlg; }

  private:
    // One run of the tool, inside its undoable step.
    void run();

    floor_space_ratio_dlg dlg;
};
