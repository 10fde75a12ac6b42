#pragma once

// Everything that can receive events from the application object is a task: the tools, the
// dialogs and the alert objects. A task answers each event kind through one virtual handler
// (true: handled, offered to nobody else) and names itself through its title, which names the
// undoable step a tool opens and the current tool in fault messages.

#include <cstdint>
#include <functional>
#include <string>

namespace Archi_frame
{

class Archi_event_1;
class Archi_import_event;
class Archi_menu_event;
class Archi_event_4;
class Archi_event_5;
class Archi_project_event;
class Archi_event_7;
class Archi_notification_event;
class Archi_event_9;
class Archi_event_10;
class Archi_dialog_event;
class Archi_event_12;
class Archi_event_13;
class Archi_event_14;

class Archi_task
{
  public:
    Archi_task() = default;
    Archi_task(const Archi_task& other) = default;
    Archi_task& operator=(const Archi_task& other) = default;
    virtual ~Archi_task();

    // Event handlers; the defaults leave the event to the next listener.
    virtual bool on_event_14(Archi_event_14& event);
    virtual bool on_event_13(Archi_event_13& event);
    virtual bool on_dialog_message(Archi_dialog_event& event);
    virtual bool on_event_10(Archi_event_10& event);
    virtual bool on_event_9(Archi_event_9& event);
    virtual bool notification(Archi_notification_event& event);
    virtual bool on_event_7(Archi_event_7& event);
    virtual bool on_project_event(Archi_project_event& event);
    virtual bool on_event_5(Archi_event_5& event);
    virtual bool on_event_12(Archi_event_12& event);
    virtual bool on_event_4(Archi_event_4& event);
    virtual bool menu_command(Archi_menu_event& event);
    virtual bool import_file(Archi_import_event& event);
    virtual bool on_event_1(Archi_event_1& event);

    // The application object clears the flag of every listed listener while a modal listener
    // is active and sets it again afterwards. Both answer true.
    virtual bool set_flag_off();
    virtual bool set_flag_on();

    // The title: the undoable step's name and the tool named in fault messages.
    virtual std::string name() const = 0;

    bool is_flag_on() const { return flag; }

    // The body of a tool's menu command: when the event is the command of the item of that
    // menu, runs the tool inside an undoable step named after the task (the step is closed
    // when the run returns or throws; a step the host refuses leaves the run to go on without
    // one) and answers true; any other command is left to the next listener (false).
    bool run_menu_command(const Archi_menu_event& event, std::uint16_t menu_id, std::int16_t item,
                          const std::function<void()>& run);

  private:
    bool flag = false;
};

} // namespace Archi_frame
