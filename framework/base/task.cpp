/*
 * Supplies the base answers a task falls back on: each event handler returns false, so a derived
 * tool or dialog overrides just the events it wants and leaves the others to the next listener.
 * The flag setters change the state that is_flag_on reports, and run_menu_command joins the menu
 * test, the undoable step and the tool's body.
 */
#include "framework/base/task.h"

#include "framework/base/event.h"
#include "framework/base/undo_scope.h"

namespace Archi_frame
{

Archi_task::~Archi_task() = default;

bool Archi_task::on_event_14(Archi_event_14&)
{
    return false;
}

bool Archi_task::on_event_13(Archi_event_13&)
{
    return false;
}

bool Archi_task::on_dialog_message(Archi_dialog_event&)
{
    return false;
}

bool Archi_task::on_event_10(Archi_event_10&)
{
    return false;
}

bool Archi_task::on_event_9(Archi_event_9&)
{
    return false;
}

bool Archi_task::notification(Archi_notification_event&)
{
    return false;
}

bool Archi_task::on_event_7(Archi_event_7&)
{
    return false;
}

bool Archi_task::on_project_event(Archi_project_event&)
{
    return false;
}

bool Archi_task::on_event_5(Archi_event_5&)
{
    return false;
}

bool Archi_task::on_event_12(Archi_event_12&)
{
    return false;
}

bool Archi_task::on_event_4(Archi_event_4&)
{
    return false;
}

bool Archi_task::menu_command(Archi_menu_event&)
{
    return false;
}

bool Archi_task::import_file(Archi_import_event&)
{
    return false;
}

bool Archi_task::on_event_1(Archi_event_1&)
{
    return false;
}

bool Archi_task::set_flag_off()
{
    flag = false;
    return true;
}

bool Archi_task::set_flag_on()
{
    flag = true;
    return true;
}

bool Archi_task::run_menu_command(const Archi_menu_event& event, std::uint16_t menu_id,
                                  std::int16_t item, const std::function<void()>& run)
{
    // Tested before the scope is constructed, so another item's command opens no step.
    if (event.get_menu_id() != menu_id || event.get_menu_item() != item)
        return false;
    Archi_undo_scope step(name());
    // An empty run throws std::bad_function_call here; the step's destructor closes the step while
    // the exception travels on to the caller.
    run();
    step.close();
    return true;
}

} // namespace Archi_frame
