#pragma once

// Create Mesh from Boundary (menu item 3): a terrain mesh from a chain of selected boundary
// objects. A listener without data of its own; its command runs inside one undoable step named
// by its title.

#include "framework/base/task.h"

#include <string>

class create_mesh : public Archi_frame::Archi_task
{
  public:
    create_mesh();
    ~create_mesh() override;

    // "Create Mesh": the name of its undoable step.
    std::string name() const override;
    // Only menu 32500, item 3.
    bool menu_command(Archi_frame::Archi_menu_event& event) override;

  private:
    // One run of the tool, inside its undoable step.
    void run();
};
