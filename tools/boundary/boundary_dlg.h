#pragma once

// Survey Boundary (menu items 1 and 2): a site boundary surveyed edge by edge from bearings and
// lengths typed into a small palette (dialog 32503), placed as boundary objects (item 1, mode 0)
// or as lines (item 2, mode 1). The tool and its palette are one object, living as long as the
// add-on: a run asks for the start point, reads the north and the angle unit (and in object
// mode the boundary object's settings) and opens the palette; each press of Add, Flip or
// Finish is then an undoable step of its own ("Boundary Dialog"). The menu command itself
// opens no step.

#include "tools/boundary/boundary_edge.h"

#include "framework/ui/dialog.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Archi_frame
{
class Archi_object;
}

class boundary_dlg : public Archi_frame::Archi_dialog
{
  public:
    static constexpr std::int16_t palette_resource = 32503;
    static constexpr std::int16_t palette_width = 350;
    static constexpr std::int16_t palette_height = 28;

    // The palette's items.
    static constexpr std::int16_t item_add = 1;
    static constexpr std::int16_t item_flip = 2;
    static constexpr std::int16_t item_finish = 3;
    static constexpr std::int16_t item_bearing = 4;
    static constexpr std::int16_t item_length = 5;

    // Objects and lines: the two kinds of edges a survey places.
    static constexpr std::uint32_t mode_objects = 0;
    static constexpr std::uint32_t mode_lines = 1;

    // The angle unit under which a bearing is a counter-clockwise angle from +x.
    static constexpr std::uint32_t angle_unit_counter_clockwise = 4;

    // The library part of the boundary objects, and what the user is told without it.
    static constexpr const char* boundary_part = "Boundary Element";
    static constexpr const char* missing_part_message =
        "The library part 'Boundary Element' is currently not in the active library.  The "
        "survey boundary tool cannot run without this library part.";

    // The palette on its resource, closed; both points at the origin, no strategy, no template.
    boundary_dlg();
    ~boundary_dlg() override;

    // "Boundary Dialog".
    std::string name() const override;
    // Menu 32500, items 1 (objects) and 2 (lines): a run unless the palette is open already.
    bool menu_command(Archi_frame::Archi_menu_event& event) override;
    std::int16_t item_clicked(std::int16_t item, std::int64_t data) override;
    void closing(std::int16_t item) override;
    void initialising(std::int64_t data) override;

    // The edge angle of a bearing in decimal degrees under the north and angle unit.
    static double edge_angle(double bearing, double north, std::uint32_t angle_unit);

    std::uint32_t get_mode() const { return mode; }
    double get_north() const { return north; }
    std::uint32_t get_angle_unit() const { return angle_unit; }
    const boundary_survey& get_survey() const { return survey; }
    const Archi_frame::Archi_object* get_template() const { return object_template.get(); }
    const boundary_edge* get_edge() const { return edge.get(); }

  private:
    // One survey in the mode: the start point, the settings, then the open palette.
    void run(std::uint32_t survey_mode);
    // The project north ('GPLA', 0 when the host refuses) and the angle unit ('GPRF').
    static double read_north();
    static std::uint32_t read_angle_unit();
    // The boundary object's settings for this run; false when the user cancels.
    bool choose_object_settings();
    // The host's object settings dialog for the template; the object chosen, or none.
    std::unique_ptr<Archi_frame::Archi_object>
    edit_object_settings(std::unique_ptr<Archi_frame::Archi_object>& holder);
    // The boundary part as the template; false, with the library alert, without it.
    bool load_boundary_part(std::unique_ptr<Archi_frame::Archi_object>& holder);
    void make_edge();

    std::int16_t press_add();
    std::int16_t press_flip();
    std::int16_t press_finish();

    boundary_survey survey;
    double north = 0.0;
    std::uint32_t angle_unit = 0;
    std::unique_ptr<boundary_edge> edge;
    std::uint32_t mode = mode_objects;
    // The settings every boundary object copies; kept from one run to the next.
    std::unique_ptr<Archi_frame::Archi_object> object_template;
};
