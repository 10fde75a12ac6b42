// Tests look at the host's calls one by one, so every host they make keeps its full call log.

#include "host/host.h"

namespace
{

[[maybe_unused]] const bool full_call_logs = []
{
    host::Host::keep_full_call_logs_by_default(true);
    return true;
}();

} // namespace
