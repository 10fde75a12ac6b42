#pragma once

// A listener for tests of the application object: it answers chosen event kinds, writes every
// call into a shared log ("title:kind", "title:off", "title:on", "title:deleted") together with
// the application's tool title at the moment of the call, and can run an action inside a
// handler (throwing, posting a nested event, changing the registry).

#include "framework/app/application.h"
#include "framework/base/event.h"
#include "framework/base/task.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace shell_test
{

struct Probe_log
{
    std::vector<std::string> calls;
    // The application's tool title seen when each handler started, one per handler call.
    std::vector<std::string> titles;
};

class Probe_task : public Archi_frame::Archi_task
{
  public:
    Probe_task(std::string title, Probe_log& log,
               Archi_frame::Archi_application* application = nullptr)
        : title(std::move(title)), log(&log), application(application)
    {
    }
    ~Probe_task() override
    {
        log->calls.push_back(title + ":deleted");
        if (on_delete)
        {
            on_delete();
        }
    }

    std::string name() const override { return title; }

    // The kinds whose handler answers true.
    std::set<int> takes;
    // Written into the event's result word by every handler when not 0.
    std::uint32_t result = 0;
    // Run inside every handler, after logging and before answering.
    std::function<void(int kind)> action;
    std::function<void()> on_delete;

    bool set_flag_off() override
    {
        log->calls.push_back(title + ":off");
        return Archi_task::set_flag_off();
    }
    bool set_flag_on() override
    {
        log->calls.push_back(title + ":on");
        return Archi_task::set_flag_on();
    }

    bool on_event_1(Archi_frame::Archi_event_1& event) override { return handle(1, event); }
    bool import_file(Archi_frame::Archi_import_event& event) override { return handle(2, event); }
    bool menu_command(Archi_frame::Archi_menu_event& event) override { return handle(3, event); }
    bool on_event_4(Archi_frame::Archi_event_4& event) override { return handle(4, event); }
    bool on_event_5(Archi_frame::Archi_event_5& event) override { return handle(5, event); }
    bool on_project_event(Archi_frame::Archi_project_event& event) override
    {
        return handle(6, event);
    }
    bool on_event_7(Archi_frame::Archi_event_7& event) override { return handle(7, event); }
    bool notification(Archi_frame::Archi_notification_event& event) override
    {
        return handle(8, event);
    }
    bool on_event_9(Archi_frame::Archi_event_9& event) override { return handle(9, event); }
    bool on_event_10(Archi_frame::Archi_event_10& event) override { return handle(10, event); }
    bool on_dialog_message(Archi_frame::Archi_dialog_event& event) override
    {
        return handle(11, event);
    }
    bool on_event_12(Archi_frame::Archi_event_12& event) override { return handle(12, event); }
    bool on_event_13(Archi_frame::Archi_event_13& event) override { return handle(13, event); }
    bool on_event_14(Archi_frame::Archi_event_14& event) override { return handle(14, event); }

  private:
    bool handle(int kind, Archi_frame::Archi_event& event)
    {
        log->calls.push_back(title + ":" + std::to_string(kind));
        log->titles.push_back(application != nullptr ? application->get_tool_title() : "");
        if (result != 0)
        {
            event.set_result(result);
        }
        if (action)
        {
            action(kind);
        }
        return takes.count(kind) != 0;
    }

    std::string title;
    Probe_log* log;
    Archi_frame::Archi_application* application;
};

} // namespace shell_test
