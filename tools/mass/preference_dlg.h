#pragma once

// Tool Preferences (menu item 12, dialog 32514): assigns the project's zone categories to the
// roles site, building, impermeable and floor space ratio. The tool and its dialog are one
// object.

#include "framework/ui/dialog.h"

#include <cstdint>
#include <string>

class preference_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t dialog_resource = 32514;

    // On its resource, closed.
    preference_dlg();
    ~preference_dlg() override;

    // "Preference Dialog".
    std::string name() const override;
    // Only menu 32500, item 12.
    bool menu_command(Archi_frame::Archi_menu_event& event) override;

  private:
    // One run of the tool, inside its undoable step.
    void run();
};
