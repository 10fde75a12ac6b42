#pragma once

// The add-on's listener registry as the framework's folders below the application reach it: a
// dialog run as a listener joins and leaves the listeners through it, and the dialog manager's
// messages for such a dialog are posted to it. The application object
// (framework/app/application.h) is the registry; it installs the source of the add-on's one
// application when the framework starts (framework/app/framework_start.h).

#include <cstdint>

namespace Archi_frame
{

class Archi_task;

class Archi_listener_registry
{
  public:
    virtual ~Archi_listener_registry();

    // The add-on's one application object, made on first use; null before the framework is
    // started.
    static Archi_listener_registry* current();
    using Source = Archi_listener_registry* (*)();
    static void set_source(Source source);

    // See Archi_application.
    virtual void add_listener(Archi_task* listener, bool modal) = 0;
    virtual void remove_listener(Archi_task* listener) = 0;
    virtual std::uint32_t post_dialog_message(std::uint16_t message, std::uint16_t dialog_id,
                                              std::uint16_t item, std::int32_t message_data,
                                              std::int32_t extra_value) = 0;
};

} // namespace Archi_frame
