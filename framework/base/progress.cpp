/*
 * Drives the host's progress window by sending a code for each operation, keeping only the prefix,
 * the open flag and the close-on-destruction choice. Call open() before set_prefix(), because
 * opening empties the prefix.
 */
#include "framework/base/progress.h"

#include "framework/base/host_api.h"
#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"

namespace Archi_frame
{

namespace api = platform::api;

Archi_progress::~Archi_progress()
{
    // close_on_destroy is false by default, so without that choice the owner must call close()
    // itself.
    if (open_ && close_on_destroy)
        close();
}

void Archi_progress::open(std::string title, std::uint16_t phases)
{
    host_interface_call(api::fourcc("IPWD"), const_cast<char*>(title.c_str()), &phases);
    prefix.clear();
    open_ = true;
}

void Archi_progress::close()
{
    host_interface_call(api::fourcc("CPWD"));
    open_ = false;
}

void Archi_progress::set_prefix(std::string text)
{
    prefix = text.empty() ? std::string() : text + " ";
}

void Archi_progress::set_phase_text(std::string text, std::uint32_t value)
{
    std::string shown = prefix + text;
    host_interface_call(api::fourcc("SPRP"), shown.data(), &value);
}

void Archi_progress::step(std::uint32_t value)
{
    host_interface_call(api::fourcc("IPRV"), &value);
}

bool Archi_progress::is_cancelled()
{
    // Any answer other than err_cancel, including another error, counts as not cancelled.
    return host_interface_call(api::fourcc("CANC")) == api::err_cancel;
}

} // namespace Archi_frame
