#pragma once

// 'NTOC': the plan coordinate of a node of an element (an object's hotspot, a hatch vertex, a
// line's end), asked with a 32-byte node reference (kind @0, GUID @8, node number @24). Each
// node kind is answered by the function entered for it; a kind without one, an unknown element
// or a node the element lacks is refused. The line's ends (kind 39: node 1 the begin, 2 the
// end) are entered by install_node_slots.

#include "host/element_store.h"
#include "host/host.h"
#include "platform/api/element_records.h"
#include "platform/api/environment_records.h"

#include <cstdint>
#include <functional>

namespace host
{

// The node's coordinate of the stored element into `at`; an error code when there is none.
using Node_answer = std::function<Host_result(const Stored_element& element, std::uint16_t node,
                                              platform::api::Coord_2d& at)>;

// Enters the answer of a node kind (replacing the one entered before).
void serve_node_kind(Host& host, std::uint32_t kind, Node_answer answer);
void install_node_slots(Host& host);

} // namespace host
