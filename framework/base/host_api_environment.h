#pragma once

// The slot wrappers of the host's environment as the application object and the interactive
// input see it: the suspend-groups switch and element locks, teamwork rights and the disposal
// of parameter lists. The records of the environment (the project and its sharing, interactive
// input, view options, printing, the current database and window, the library folders and the
// parameter lists) are the host's (platform/api/environment_records.h).

#include "framework/base/host_api.h"
#include "platform/api/environment_records.h"
#include "platform/api/records.h"
#include "platform/gsroot/guid.h"
#include "platform/gsroot/memory.h"

#include <cstdint>

namespace Archi_frame
{

// Slot 130: 'SUSP' with no elements toggles the suspend-groups switch; 'LOCK' and 'ULCK' lock
// and unlock one element.
Host_result host_element_call_130(platform::api::Element_header** headers, std::int32_t count,
                                  std::uint32_t command, std::uint32_t value = 0);

// The suspend-groups switch as the environment query 'ISSG' reads it; off when the host cannot
// say.
bool host_suspend_groups_on();

// The teamwork queries answer 0 (no, none) when the host offers no such function; reserving
// and releasing answer err_empty_slot then.
bool host_teamwork_281();
bool host_teamwork_282();
bool host_teamwork_283(const GS::Guid& component);
bool host_teamwork_284(const GS::Guid& component);
std::int32_t host_teamwork_285(const GS::Guid& component,
                               platform::api::environment::Conflict_list* conflicts);
Host_result host_teamwork_287(const GS::Guid& component,
                              platform::api::environment::Conflict_list* conflicts);
Host_result host_teamwork_288(const GS::Guid& component);

// Kills the value handle of every array parameter of the list, then the list, and clears the
// pointer; does nothing for an empty slot or a null list.
void host_dispose_param_handle(GSHandle* parameters);

} // namespace Archi_frame
