#pragma once

// Create Boundary from Mesh (menu item 4): boundary objects traced along the outline of
// selected meshes. A listener without data of its own; its command runs inside one undoable
// step named by its title.

#include "framework/base/task.h"

#include <string>

class create_boundary : public Archi_frame::Archi_task
{
  public:
    create_boundary();
    ~create_boundary() override;

    // "Create Boundary from Mesh": the name of its undoable step.
    std::string name() const override;
    // Only menu 32500, item 4.
    bool menu_command(Archi_frame::Archi_menu_event& event) override;

  private:
    // One run of the tool, inside its undoable step.
    void run();
};
