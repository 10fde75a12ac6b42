#pragma once

// Survey Boundary (menu items 1 and 2): a site boundary surveyed edge by edge from bearings and
// lengths typed into a small palette (dialog 32503), placed as boundary objects (item 1, mode 0)
// or as lines (item 2, mode 1). The tool and its palette are one object.

#include "framework/geometry/point.h"
#include "framework/ui/dialog.h"

#include <cstdint>
#include <string>

class boundary_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t palette_resource = 32503;

    // Objects and lines: the two kinds of edges a survey places.
    static constexpr std::uint32_t mode_objects = 0;
    static constexpr std::uint32_t mode_lines = 1;

    // The palette on its resource, closed; both points at the origin, survey mode objects.
    boundary_dlg();
    ~boundary_dlg() override;

    // "Boundary Dialog".
    std::string name() const override;
    // Menu 32500, items 1 (objects) and 2 (lines).
    bool menu_command(Archi_frame::Archi_menu_event& event) override;

    std::uint32_t get_mode() const { return mode; }
    // Where the next edge starts, and the point the survey started from.
    const Archi_frame::Archi_point& get_current_point() const { return current_point; }
    const Archi_frame::Archi_point& get_start_point() const { return start_point; }

  private:
    // One survey in the given mode, inside its undoable step.
    void run(std::uint32_t survey_mode);

    Archi_frame::Archi_point current_point;
    Archi_frame::Archi_point start_point;
    std::uint32_t mode = mode_objects;
};
