#pragma once

// Place North Arrow (menu item 6): places a north-arrow object where the user clicks, writes
// the placed object's own GUID into its parameter "arrowGUID" and asks the host to report
// later edits of it. From then on the tool listens to the host's element notifications: when
// the arrow is turned, the project north turns by the same angle. Only an arrow that names
// itself in "arrowGUID" turns the north; other watched objects (the boundary objects the
// envelope tool follows, among them) leave it alone.

#include "framework/base/task.h"

#include <memory>
#include <string>

namespace Archi_frame
{
class Archi_object;
}

class north_updater : public Archi_frame::Archi_task
{
  public:
    static constexpr const char* arrow_part = "Vellacor North Arrow";
    static constexpr const char* arrow_parameter = "arrowGUID";
    // The undoable step of a run (the task's title is another).
    static constexpr const char* step_name = "Place North Arrow";
    static constexpr const char* missing_part_message =
        "This tool requires 'Vellacor North Arrow'to be in the loaded libraries.  Please add the "
        "Gorsedale Library to the loaded libraries and re-run the tool.";
    static constexpr const char* missing_parameter_message =
        "The library part 'Vellacor North Arrow' has no parameter 'arrowGUID'.  Please load a "
        "current version of the part and re-run the tool.";

    north_updater();
    ~north_updater() override;

    // "North Update".
    std::string name() const override;
    // Only menu 32500, item 6.
    bool menu_command(Archi_frame::Archi_menu_event& event) override;
    // Turns the north by a watched arrow's rotation; always false, so that every listener
    // sees the notification.
    bool notification(Archi_frame::Archi_notification_event& event) override;

    // Set after the tool has turned the north, until a notification without a record: the
    // edits in between are not turned into north changes.
    bool is_turning() const { return turning; }

    // The north turned by d, kept in [0, 2pi).
    static double turned_north(double north, double d);
    // Whether the object is an arrow of the tool's part naming itself in "arrowGUID".
    static bool is_own_arrow(Archi_frame::Archi_object& object);

  private:
    void run();
    bool turn_north(const Archi_frame::Archi_notification_event& event);
    bool get_previous_object(std::unique_ptr<Archi_frame::Archi_object>& holder);

    bool turning = false;
};
