// The event entry points: one event on the stack per host call, handed to its dispatcher.

#include "framework/app/application.h"
#include "framework/app/project_context.h"
#include "framework/base/event.h"
#include "framework/base/host_api.h"

namespace Archi_frame
{

namespace
{

// After this code the project context is refreshed and then dropped.
constexpr std::uint32_t project_event_unload = 32;
// After this code the project context is neither refreshed nor dropped.
constexpr std::uint32_t project_event_keep = 64;

} // namespace

// The pattern of the entries here: tell the host first, build the event from the host's arguments,
// dispatch it, and read the result only afterwards, so that what the dispatch left in the event
// becomes the answer.
std::uint32_t Archi_application::post_event_1(const void* record)
{
    host_set_active(1);
    Archi_event_1 event(record);
    dispatch_event_1(event);
    return event.get_result();
}

std::uint32_t Archi_application::post_import(const platform::api::Import_record* record)
{
    host_set_active(1);
    Archi_import_event event(record);
    dispatch_import(event);
    return event.get_result();
}

std::uint32_t Archi_application::post_menu_command(const platform::api::Menu_record* record)
{
    host_set_active(1);
    Archi_menu_event event(record);
    dispatch_menu_command(event);
    return event.get_result();
}

// The flag comes last here but before the second data word in post_event_12. Mixing up the two
// orders would still compile, since integers convert silently, and would cut a data word to 8
// bits: 300 would arrive as 44.
std::uint32_t Archi_application::post_event_4(std::uint32_t word_1, std::uint32_t word_2,
                                              std::uint64_t data_1, std::uint64_t data_2,
                                              std::uint8_t flag)
{
    host_set_active(1);
    Archi_event_4 event(word_1, word_2, data_1, data_2, flag);
    dispatch_event_4(event);
    return event.get_result();
}

// The order of the arguments differs from post_event_4: the flag stands between the two data
// words, and the event's constructor takes them in the same order.
std::uint32_t Archi_application::post_event_12(std::uint32_t word_1, std::uint32_t word_2,
                                               std::uint64_t data_1, std::uint8_t flag,
                                               std::uint64_t data_2)
{
    host_set_active(1);
    Archi_event_12 event(word_1, word_2, data_1, flag, data_2);
    dispatch_event_12(event);
    return event.get_result();
}

std::uint32_t Archi_application::post_event_5(const void* record)
{
    host_set_active(1);
    Archi_event_5 event(record);
    dispatch_event_5(event);
    return event.get_result();
}

// The event is dispatched before the context is touched, so handlers of code 32 still run with the
// old project's context in place. Refreshing or dropping it earlier would take that from them.
std::uint32_t Archi_application::post_project_event(std::uint32_t code, std::uint32_t parameter)
{
    host_set_active(1);
    Archi_project_event event(code, parameter);
    dispatch_project_event(event);
    // Code 64 leaves the project's helpers alone; any other project event may have changed
    // the selection, and code 32 (the project goes away) drops them, so that the next use
    // reads the new project from the host.
    if (code != project_event_keep)
    {
        // Code 32 passes through here too: its context is refreshed first and dropped next. For a
        // code such as 1 only the refresh happens and the context stays.
        get_context(0)->refresh();
        if (code == project_event_unload)
            drop_context();
    }
    // The event is a local object independent of the context, so its result can still be read
    // after drop_context.
    return event.get_result();
}

std::uint32_t Archi_application::post_event_7(const void* record)
{
    host_set_active(1);
    Archi_event_7 event(record);
    dispatch_event_7(event);
    return event.get_result();
}

std::uint32_t Archi_application::post_notification(const platform::api::Notification_record* record)
{
    host_set_active(1);
    Archi_notification_event event(record);
    dispatch_notification(event);
    return event.get_result();
}

std::uint32_t Archi_application::post_event_9(const void* record)
{
    host_set_active(1);
    Archi_event_9 event(record);
    dispatch_event_9(event);
    return event.get_result();
}

std::uint32_t Archi_application::post_event_10(const void* record)
{
    host_set_active(1);
    Archi_event_10 event(record);
    dispatch_event_10(event);
    return event.get_result();
}

// Unlike the other entries here, this one does not call host_set_active, so a caller must not
// count on it for that. Both 32-bit values go through a signed 64-bit step: -1 becomes
// 0xFFFFFFFFFFFFFFFF and 5 stays 5, whereas a detour through an unsigned 32-bit type would turn -1
// into 0x00000000FFFFFFFF.
std::uint32_t Archi_application::post_dialog_message(std::uint16_t message, std::uint16_t dialog_id,
                                                     std::uint16_t item, std::int32_t message_data,
                                                     std::int32_t extra_value)
{
    // Widened with the sign: a -1 from the dialog manager stays all ones.
    Archi_dialog_event event(message, dialog_id, item,
                             static_cast<std::uint64_t>(static_cast<std::int64_t>(message_data)),
                             static_cast<std::uint64_t>(static_cast<std::int64_t>(extra_value)));
    dispatch_dialog_message(event);
    return event.get_result();
}

std::uint32_t Archi_application::post_event_13(const void* record)
{
    host_set_active(1);
    Archi_event_13 event(record);
    dispatch_event_13(event);
    return event.get_result();
}

} // namespace Archi_frame
