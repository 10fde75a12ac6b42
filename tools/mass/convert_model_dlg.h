#pragma once

// The dialog of Zuzi vo Vedev (dialog 32510): whether slabs or zones are converted, and whether
// only the current story is. Both choices are written whenever the dialog closes and read by
// the tool only once the dialog is confirmed. Every opening starts at "Slabs to Walls and
// Slabs" and "Convert All Stories", whatever was chosen the time before.

#include "framework/ui/dialog.h"

#include <cstdint>
#include <string>

class convert_model_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t dialog_resource = 32510;
    // Radio group 1: what is converted; group 2: on which stories.
    static constexpr std::int16_t kind_group = 1;
    static constexpr std::int16_t slabs_item = 3;
    static constexpr std::int16_t zones_item = 4;
    static constexpr std::int16_t stories_group = 2;
    static constexpr std::int16_t all_stories_item = 6;
    static constexpr std::int16_t current_story_item = 7;
    static constexpr std::int16_t width = 174;
    static constexpr std::int16_t height = 143;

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

  protected:
    // "OK" and "Cancel" close the dialog with their number (the tool dialogs' shared handler).
    std::int16_t item_clicked(std::int16_t item, std::int64_t data) override;
    // Both flags from the radio groups, on every close.
    void closing(std::int16_t item) override;
    // "Convert All Stories" and "Slabs to Walls and Slabs" checked; the dialog's size.
    void initialising(std::int64_t data) override;

  private:
    std::int32_t use_zones = 0;
    std::int32_t current_story_only = 0;
};
