#pragma once

// The host's current layer combination ('GCLC' reads it, 'CCLC' makes one current and writes
// its layer states into the layers' flags). A change made inside an undoable step goes back,
// flags and all, when the step is undone.

#include <cstddef>
#include <cstdint>

namespace host
{

class Host;

// The current combination of the host's project (0: none); a fixture setting.
std::int16_t& current_layer_combination(Host& host);

// The combination in force before the step (1-based) made another current; nothing for a step
// that did not. The layers' flags go back with the attribute journal.
void undo_layer_combination_changes(Host& host, std::size_t step);

void install_layer_combination_slots(Host& host);

} // namespace host
