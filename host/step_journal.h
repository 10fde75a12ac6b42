#pragma once

// What an undoable step changed of the project beyond its elements, attributes and stories
// (which keep journals of their own): the element links and solid links, the groups and the
// add-on data stored in the project. The host notes their state when a step opens; undoing the
// step puts that state back. Changes made after the step closed and before the next one opens
// (notification handlers, the user's own edits) belong to it too, as its element changes do.

#include "host/host.h"

#include <cstddef>

namespace host
{

// Notes the state before step `step` (1-based) opens; the first step forgets every earlier
// note.
void note_step_start(Host& host, std::size_t step);

// Puts back the links, groups and add-on data as they were when step `step` opened; nothing
// when the step was never noted.
void undo_step_state(Host& host, std::size_t step);

} // namespace host
