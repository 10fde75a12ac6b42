#pragma once

// The memo operations of a record-copy element with one memo mix-in, told once: a memo of an
// element that is not placed is loaded when the mix-in holds something of its own; a placed
// element's memo is read from the project and parsed by the mix-in.

#include "framework/database/element.h"
#include "framework/database/memo.h"

#include <functional>

namespace Archi_frame
{

// True at once when loaded; else `holds` for an element not placed, the project's memo for a
// placed one.
bool memo_ensure_loaded(Archi_element& element, Archi_memo& memo, bool holds,
                        const std::function<bool(const Memo_record&)>& parse);
// The same without looking at the flag first.
bool memo_reload(Archi_element& element, Archi_memo& memo, bool holds,
                 const std::function<bool(const Memo_record&)>& parse);
// The placed element's memo from the project, parsed; the flag takes the result (false when the
// project's memo cannot be had). An element not placed loads as memo_ensure_loaded does.
bool memo_load_from_host(Archi_element& element, Archi_memo& memo, bool holds,
                         const std::function<bool(const Memo_record&)>& parse);

} // namespace Archi_frame
