#pragma once

// Update Area Stamps (menu item 9): area-stamp objects updated from the zones' areas. A listener
// without data of its own; its command runs inside one undoable step named by its title.

#include "framework/base/task.h"

#include <string>

class update_area_stamps : public Archi_frame::Archi_task
{
  public:
    update_area_stamps();
    ~update_area_stamps() override;

    // "Update Area Stamps": the name of its undoable step.
    std::string name() const override;
    // Only menu 32500, item 9.
    bool menu_command(Archi_frame::Archi_menu_event& event) override;

  private:
    // One run of the tool, inside its undoable step.
    void run();
};
