#pragma once

// How a host callback shows a failure to the user (see framework/app/callback_guard.h, whose
// body calls the reporter). framework/ui installs the internal-error dialog
// (install_internal_error_reporter, framework/ui/exception_dlg.h), as the host installs the
// dialog user of platform/dg; without a reporter a failure is only answered with 0.

#include <exception>
#include <string>

namespace Archi_frame
{

class Archi_failure_reporter
{
  public:
    virtual ~Archi_failure_reporter();
    // Shows the details, modally. Nothing it meets on the way leaves it.
    virtual void show(const std::string& details) noexcept = 0;
    // A failure kept for the callback boundary (a modeless dialog failing between callbacks),
    // taken so that it is shown once; null when there is none.
    virtual std::exception_ptr take_pending() noexcept = 0;
};

// Installs the reporter (null: none) and answers the one installed before.
Archi_failure_reporter* set_failure_reporter(Archi_failure_reporter* reporter);
// The one installed; null when there is none.
Archi_failure_reporter* get_failure_reporter();

} // namespace Archi_frame
