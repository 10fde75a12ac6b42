#pragma once

// The host's story changes ('CSTO'): the stories of the project store change as the commands
// ask, and every command received is kept for the tests to look at.

#include "platform/api/project_records.h"

#include <vector>

namespace host
{

class Host;

// The commands this host received, in order (made on first use per host).
std::vector<platform::api::project::Story_command>& story_commands(Host& host);

void install_story_slots(Host& host);

} // namespace host
