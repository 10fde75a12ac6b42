/*
 * Decides where a memo's loaded flag comes from: `holds` for an unplaced element, the result of
 * `parse` on the host's memo for a placed one. Reload hands placed elements to the host load,
 * which hands unplaced ones back, so the mutual calls end after one turn.
 */
#include "framework/elements/memo_steps.h"

namespace Archi_frame
{

bool memo_ensure_loaded(Archi_element& element, Archi_memo& memo, bool holds,
                        const std::function<bool(const Memo_record&)>& parse)
{
    if (memo.is_loaded())
        return true;
    return memo_reload(element, memo, holds, parse);
}

bool memo_reload(Archi_element& element, Archi_memo& memo, bool holds,
                 const std::function<bool(const Memo_record&)>& parse)
{
    if (!element.is_placed())
    {
        memo.set_loaded(holds);
        return memo.is_loaded();
    }
    return memo_load_from_host(element, memo, holds, parse);
}

bool memo_load_from_host(Archi_element& element, Archi_memo& memo, bool holds,
                         const std::function<bool(const Memo_record&)>& parse)
{
    if (!element.is_placed())
        return memo_ensure_loaded(element, memo, holds, parse);
    // Cleared before the fetch, so a failed get_memo leaves the memo not loaded.
    memo.set_loaded(false);
    Memo_record record;
    if (element.get_memo(record))
        memo.set_loaded(parse(record));
    // Runs after a failed fetch too; `parse` must have taken what it needs by now.
    host_dispose_memo(record);
    return memo.is_loaded();
}

} // namespace Archi_frame
