#pragma once

// The dialog of Place Building Envelope (dialog 32505): the rolling height the envelope is
// raised by above the terrain. The value is read when the dialog closes, on OK and Cancel alike,
// and a negative one becomes 0.

#include "framework/ui/dialog.h"

#include <cstdint>
#include <string>

class daylight_dialog : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t dialog_resource = 32505;
    static constexpr std::int16_t item_height = 2;
    static constexpr std::int16_t item_ok = 3;
    static constexpr std::int16_t item_cancel = 4;
    static constexpr std::int16_t width = 230;
    static constexpr std::int16_t height = 115;
    static constexpr double default_height = 8.0;

    // On its resource, closed; the rolling height 8.0.
    daylight_dialog();
    ~daylight_dialog() override;

    // "Daylight Dialog".
    std::string name() const override;
    // OK and Cancel end the dialog with their item number.
    std::int16_t item_clicked(std::int16_t item, std::int64_t data) override;
    void closing(std::int16_t item) override;
    void initialising(std::int64_t data) override;

    double get_rolling_height() const { return rolling_height; }

  private:
    double rolling_height = default_height;
};
