#pragma once

// The box Place Building Envelope shows, modeless, while it works out the envelopes (dialog
// 32517: "Calculating envelope, please wait..."). It has no behaviour of its own.

#include "framework/ui/dialog.h"

#include <cstdint>
#include <string>

class daylight_wait_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t dialog_resource = 32517;

    // On its resource, closed.
    daylight_wait_dlg();
    // Closes the box when it is still open (the dialog base does).
    ~daylight_wait_dlg() override;

    // "Daylight Wait Dialog".
    std::string name() const override;
};
