#pragma once

// Place North Arrow (menu item 6): places the north-arrow object; turning a placed arrow later
// turns the project's north. Its command runs inside one undoable step named by its title.

#include "framework/base/task.h"

#include <string>

class north_updater : public Archi_frame::Archi_task
{
  public:
    north_updater();
    ~north_updater() override;

    // "North Update".
    std::string name() const override;
    // Only menu 32500, item 6.
    bool menu_command(Archi_frame::Archi_menu_event& event) override;

    // Set while the tool itself is turning the project north, so that the notifications its
    // own change raises are not taken for a user's turn of the arrow.
    bool is_turning() const { return turning; }

  private:
    // One run of the tool, inside its undoable step.
    void run();

    bool turning = false;
};
