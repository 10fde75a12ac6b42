#pragma once

// The host's current layer combination ('GCLC' reads it, 'CCLC' makes one current and writes
// its layer states into the layers' flags).

#include <cstdint>

namespace host
{

class Host;

// The current combination of the host's project (0: none); a fixture setting.
std::int16_t& current_layer_combination(Host& host);

void install_layer_combination_slots(Host& host);

} // namespace host
