// Offering events to the listeners.

#include "framework/app/application.h"
#include "framework/base/event.h"
#include "framework/base/task.h"

namespace Archi_frame
{

template <class Event, bool (Archi_task::*Handler)(Event&)>
void Archi_application::dispatch(Event& event)
{
    if (active_listener != nullptr)
    {
        // A modal listener takes everything; its messages arrive while the tool that opened it
        // is still running, so the title keeps naming that tool.
        (active_listener->*Handler)(event);
        return;
    }
    // A handler may add or remove listeners while the walk is under way (a dialog registering
    // or leaving). The walk's place is known to remove_listener, which moves it back when an
    // entry before it goes, so no listener is skipped and none is read past the list's end.
    Walk walk(walks);
    while (walk.next < listeners.size())
    {
        Archi_task* listener = listeners[walk.next];
        ++walk.next;
        if (Archi_listener_call<Event, Handler>(*this, event)(*listener))
        {
            return;
        }
    }
}

void Archi_application::dispatch_event_1(Archi_event_1& event)
{
    dispatch<Archi_event_1, &Archi_task::on_event_1>(event);
}

void Archi_application::dispatch_import(Archi_import_event& event)
{
    dispatch<Archi_import_event, &Archi_task::import_file>(event);
}

void Archi_application::dispatch_menu_command(Archi_menu_event& event)
{
    dispatch<Archi_menu_event, &Archi_task::menu_command>(event);
}

void Archi_application::dispatch_event_4(Archi_event_4& event)
{
    dispatch<Archi_event_4, &Archi_task::on_event_4>(event);
}

void Archi_application::dispatch_event_12(Archi_event_12& event)
{
    dispatch<Archi_event_12, &Archi_task::on_event_12>(event);
}

void Archi_application::dispatch_event_5(Archi_event_5& event)
{
    dispatch<Archi_event_5, &Archi_task::on_event_5>(event);
}

void Archi_application::dispatch_project_event(Archi_project_event& event)
{
    dispatch<Archi_project_event, &Archi_task::on_project_event>(event);
}

void Archi_application::dispatch_event_7(Archi_event_7& event)
{
    dispatch<Archi_event_7, &Archi_task::on_event_7>(event);
}

void Archi_application::dispatch_notification(Archi_notification_event& event)
{
    dispatch<Archi_notification_event, &Archi_task::notification>(event);
}

void Archi_application::dispatch_event_9(Archi_event_9& event)
{
    dispatch<Archi_event_9, &Archi_task::on_event_9>(event);
}

void Archi_application::dispatch_event_10(Archi_event_10& event)
{
    dispatch<Archi_event_10, &Archi_task::on_event_10>(event);
}

void Archi_application::dispatch_dialog_message(Archi_dialog_event& event)
{
    dispatch<Archi_dialog_event, &Archi_task::on_dialog_message>(event);
}

void Archi_application::dispatch_event_13(Archi_event_13& event)
{
    dispatch<Archi_event_13, &Archi_task::on_event_13>(event);
}

} // namespace Archi_frame
