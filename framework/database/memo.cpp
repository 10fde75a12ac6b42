#include "framework/database/memo.h"

#include "framework/base/host_api.h"

namespace Archi_frame
{

void host_dispose_memo(Memo_record& memo)
{
    host_call_void<platform::api::slot_host_dispose_memo>(&memo);
}

} // namespace Archi_frame
