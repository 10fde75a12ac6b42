#pragma once

// The dialog of Zuzi vo Vedev (dialog 32510): whether slabs or zones are converted, and whether
// only the current story is. Both choices are written when the dialog closes and read by the
// tool once the dialog is confirmed.

#include "framework/ui/dialog.h"

#include <cstdint>
#include <string>

class convert_model_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t dialog_resource = 32510;

    // On its resource, closed; slabs on every story.
    convert_model_dlg();
    // Closes the dialog when it is open (the dialog base does).
    ~convert_model_dlg() override;

    // "Zuzi Vo Vedev Dialog".
    std::string name() const override;

    // 0 converts slabs, anything else zones.
    std::int32_t get_use_zones() const { return use_zones; }
    // 0 converts on every story, anything else only on the current one.
    std::int32_t get_current_story_only() const { return current_story_only; }

  private:
    std::int32_t use_zones = 0;
    std::int32_t current_story_only = 0;
};
