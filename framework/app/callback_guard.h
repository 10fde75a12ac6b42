#pragma once

// The body every host callback of the add-on shares. The host calls the add-on's menu,
// notification and import handlers on its user-interface thread and expects a 32-bit answer,
// never an exception: the body tells the host the add-on is active, installs the framework's
// fault translator for the time of the call, runs the application operation, and hands every
// failure to the installed failure reporter, after which it answers 0.
//
// Where host_set_active(1) is called, and why. The host wants it before the add-on works on
// its behalf, so it comes first in each of these places:
// - initialise (addon/initialise.cpp), once, before the tools are made;
// - run_host_callback, before anything else of the callback, so that the host knows the add-on
//   is active even when the operation fails before it reaches the application;
// - every Archi_application::post_* entry point but post_dialog_message
//   (framework/app/application_post.cpp), because those are the application's own entries and
//   are also reached without this body (by tests, and by tools that post events).
// A callback therefore tells the host twice: once here and once in its post_* entry.

#include "framework/base/failure_reporter.h"
#include "platform/win/fault.h"

#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

namespace Archi_frame
{

// The details shown for a failure that says nothing about itself.
inline constexpr const char* no_failure_information = "No internal error information is available.";

// Installs translate_se_exception as the calling thread's fault translator and puts back the
// one installed before when it goes, so that a callback leaves the thread as it found it.
class Archi_translator_scope
{
  public:
    Archi_translator_scope() noexcept;
    Archi_translator_scope(const Archi_translator_scope&) = delete;
    Archi_translator_scope& operator=(const Archi_translator_scope&) = delete;
    ~Archi_translator_scope();

  private:
    _se_translator_function previous;
};

// The text the internal-error dialog shows for a failure: the message of a framework exception
// (one the fault translator made included), the message of an Archi_except_std made from a
// standard-library exception, and no_failure_information for anything else.
std::string describe_failure(std::exception_ptr failure);

// An application operation a callback runs, referred to for the time of the call: any callable
// without arguments that answers the event's result word.
class Archi_callback_operation
{
  public:
    template <class Operation, class = std::enable_if_t<!std::is_same_v<std::decay_t<Operation>,
                                                                        Archi_callback_operation>>>
    Archi_callback_operation(Operation&& operation) noexcept
        : target(const_cast<void*>(static_cast<const void*>(&operation))),
          invoke([](void* target) -> std::uint32_t
                 { return (*static_cast<std::remove_reference_t<Operation>*>(target))(); })
    {
    }

    std::uint32_t operator()() const { return invoke(target); }

  private:
    void* target;
    std::uint32_t (*invoke)(void* target);
};

// The shared callback body: host_set_active(1), the fault translator installed, the operation
// run. Its result word goes back to the host; when it fails, the reporter shows the failure
// once the operation has been left (its undoable step is closed by then) and the answer is 0.
// A failure kept for the callback boundary is shown as well.
std::uint32_t run_host_callback(Archi_callback_operation operation) noexcept;

// The same for an operation on the host's record, typed as the callback received it.
template <class Record>
std::uint32_t run_host_callback(std::uint32_t (*operation)(const Record*),
                                const Record* record) noexcept
{
    return run_host_callback([operation, record] { return operation(record); });
}

} // namespace Archi_frame
