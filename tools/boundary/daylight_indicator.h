#pragma once

// Place Building Envelope (menu item 5): a glass mesh over the site whose faces rise from each
// boundary edge at the edge's daylight angle, rebuilt when the site is edited later. Its command
// runs inside one undoable step named by its title.

#include "framework/base/task.h"

#include <cstdint>
#include <string>

class daylight_indicator : public Archi_frame::Archi_task
{
  public:
    // Every member empty.
    daylight_indicator();
    ~daylight_indicator() override;

    // "Daylight Indicator": the name of its undoable step.
    std::string name() const override;
    // Only menu 32500, item 5.
    bool menu_command(Archi_frame::Archi_menu_event& event) override;

    // The material index the most recent envelope mesh received; 0 before the first one.
    std::int16_t get_envelope_material() const { return envelope_material; }

  private:
    // One run of the tool, inside its undoable step.
    void run();

    std::int16_t envelope_material = 0;
};
