/*
 * Runs an add-on operation for the host and turns whatever it throws into a shown message and the
 * answer 0. A failure travels as an exception_ptr from the place where it is caught to report,
 * which has describe_failure make the text and hands that to the installed reporter. Without a
 * reporter the failure is dropped silently, but the answer is still 0.
 */
#include "framework/app/callback_guard.h"

#include "framework/base/exception.h"
#include "framework/base/host_api.h"

namespace Archi_frame
{

namespace
{

void report(std::exception_ptr failure) noexcept
{
    Archi_failure_reporter* failure_reporter = get_failure_reporter();
    if (failure_reporter == nullptr)
        return;
    std::string details;
    try
    {
        details = describe_failure(failure);
    }
    catch (...)
    {
        // Building the text ran out of memory; the dialog still tells that something failed.
    }
    failure_reporter->show(details);
}

} // namespace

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
    // An exception_ptr cannot be inspected directly, so the failure is thrown again and sorted by
    // handler. The framework's own type comes first so that its message is used unchanged.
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

std::uint32_t run_host_callback(Archi_callback_operation operation) noexcept
{
    std::uint32_t result = 0;
    std::exception_ptr failure;
    try
    {
        host_set_active(1);
    }
    catch (...)
    {
        // A failure here is kept rather than reported at once, because the translator is not
        // installed yet; the operation is then skipped.
        failure = std::current_exception();
    }

    // Installed until the callback returns, so that a fault inside the internal-error dialog
    // is translated too.
    Archi_translator_scope translator;
    if (!failure)
    {
        try
        {
            result = operation();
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
    if (Archi_failure_reporter* failure_reporter = get_failure_reporter())
    {
        // Looked at after successful operations too; a failure found only here leaves the result
        // as it is.
        if (std::exception_ptr pending = failure_reporter->take_pending())
            report(pending);
    }
    return result;
}

} // namespace Archi_frame
