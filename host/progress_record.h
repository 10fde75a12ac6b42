#pragma once

// What a scenario step did with the progress window: the phases it showed, how often the
// position moved, the last position, and whether the user cancelled. The step's scripted
// cancel position is armed before the step plays.

#include "host/host.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace host
{

// Arms the cancel position (none: no cancel) and answers the mark of the window's log, for
// progress_record.
std::size_t begin_progress_step(Host& host, std::optional<std::uint32_t> cancel_at);
// The progress window's calls since the mark: null when the step opened no window, else
// {"title", "phases": [texts], "position_updates", "last_position", "cancelled", "closed"}.
nlohmann::ordered_json progress_record(Host& host, std::size_t log_mark);

} // namespace host
