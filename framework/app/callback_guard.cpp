#include "framework/app/callback_guard.h"

#include "framework/base/exception.h"
#include "framework/base/host_api.h"
#include "framework/ui/dialog.h"
#include "framework/ui/exception_dlg.h"

namespace Archi_frame
{

Archi_translator_scope::Archi_translator_scope() noexcept
    : previous(_set_se_translator(&translate_se_exception))
{
}

Archi_translator_scope::~Archi_translator_scope()
{
    _set_se_translator(previous);
}

std::string describe_failure(std::exception_ptr failure)
{
    if (!failure)
        return no_failure_information;
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const Archi_exception& error)
    {
        return error.get_message();
    }
    catch (const std::exception& error)
    {
        return Archi_except_std(error).get_message();
    }
    catch (...)
    {
        return no_failure_information;
    }
}

void show_internal_error(const std::string& details) noexcept
{
    try
    {
        Archi_exception_dlg dialog(details);
        dialog.run_modal();
    }
    catch (...)
    {
        // The dialog that reports failures has failed itself; there is no one left to tell.
    }
}

namespace
{

void report(std::exception_ptr failure) noexcept
{
    std::string details;
    try
    {
        details = describe_failure(failure);
    }
    catch (...)
    {
        // Building the text ran out of memory; the dialog still tells that something failed.
    }
    show_internal_error(details);
}

} // namespace

std::uint32_t run_host_callback(Callback_operation operation, const void* record) noexcept
{
    std::uint32_t result = 0;
    std::exception_ptr failure;
    try
    {
        host_set_active(1);
    }
    catch (...)
    {
        failure = std::current_exception();
    }

    // Installed until the callback returns, so that a fault inside the internal-error dialog
    // is translated too.
    Archi_translator_scope translator;
    if (!failure)
    {
        try
        {
            result = operation(record);
        }
        catch (...)
        {
            failure = std::current_exception();
        }
    }
    if (failure)
    {
        result = 0;
        report(failure);
    }
    if (std::exception_ptr pending = Archi_dialog::take_pending_failure())
        report(pending);
    return result;
}

} // namespace Archi_frame
