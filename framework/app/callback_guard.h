#pragma once

// The body every host callback of the add-on shares. The host calls the add-on's menu,
// notification and import handlers on its user-interface thread and expects a 32-bit answer,
// never an exception: the body tells the host the add-on is active, installs the framework's
// fault translator for the time of the call, runs the application operation, and ends every
// failure in the internal-error dialog, after which it answers 0.

#include "platform/win/fault.h"

#include <cstdint>
#include <exception>
#include <string>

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

// Shows the internal-error dialog with the details, modally. Nothing it meets on the way leaves
// it: a failure of the dialog itself is dropped.
void show_internal_error(const std::string& details) noexcept;

// An application operation a callback runs: the host's record in, the event's result word out.
using Callback_operation = std::uint32_t (*)(const void* record);

// The shared callback body: host_set_active(1), the fault translator installed, the operation
// run with the record. Its result word goes back to the host; when it fails, the
// internal-error dialog shows the failure once the operation has been left (its undoable step
// is closed by then) and the answer is 0. A dialog failure that was kept for the callback
// boundary (a modeless dialog failing between callbacks) is shown as well.
std::uint32_t run_host_callback(Callback_operation operation, const void* record) noexcept;

} // namespace Archi_frame
