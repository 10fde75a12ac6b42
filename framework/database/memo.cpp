#include "framework/database/memo.h"

#include "framework/base/host_api.h"

namespace Archi_frame
{

void host_dispose_memo(Memo_record& memo)
{
    // Zeroed here too, so a second disposal finds no handle whatever the host left behind.
    if (host_call_void<platform::api::slot_host_dispose_memo>(&memo))
        memo = Memo_record{};
}

platform::api::Host_result
host_element_default_settings(platform::api::element::Element_record& record, Memo_record& memo)
{
    return host_call<platform::api::slot_host_element_default_settings>(&record, &memo);
}

} // namespace Archi_frame
