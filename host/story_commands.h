#pragma once

// The host's story changes ('CSTO'): the stories of the project store change as the commands
// ask (a story inserted moves the stories above it and their elements up one index), and every
// command received is kept for the tests to look at. Changes made inside an undoable step go
// back when the step is undone.

#include "host/host.h"
#include "platform/api/project_records.h"

#include <cstddef>
#include <vector>

namespace host
{

class Host;

// The commands this host received, in order (made on first use per host).
std::vector<platform::api::project::Story_command>& story_commands(Host& host);

// From the insertion after `allowed` further ones on, every insertion above a story (command 2)
// is refused with `code`; code 0 lets them all through again.
void refuse_story_insertions(Host& host, Host_result code, std::size_t allowed = 0);

// Puts the stories back as they were before the step (1-based) changed them; nothing for a
// step that did not.
void undo_story_changes(Host& host, std::size_t step);

void install_story_slots(Host& host);

} // namespace host
