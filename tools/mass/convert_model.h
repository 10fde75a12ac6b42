#pragma once

// Zuzi vo Vedev (menu item 8): mass-model slabs or zones turned into walls and slabs. The tool
// keeps its dialog for its whole life; its command runs inside one undoable step named by its
// title.

#include "framework/base/task.h"
#include "tools/mass/convert_model_dlg.h"

#include <string>

class convert_model : public Archi_frame::Archi_task
{
  public:
    convert_model();
    // Destroys the dialog, then the task.
    ~convert_model() override;

    // "Zuzi vo Vedev": the name of its undoable step.
    std::string name() const override;
    // Only menu 32500, item 8.
    bool menu_command(Archi_frame::Archi_menu_event& event) override;

    const convert_model_dlg& get_dialog() const { return dlg; }

  private:
    // One run of the tool, inside its undoable step.
    void run();

    convert_model_dlg dlg;
};
