#pragma once

// Links the host keeps between elements for a tool: a 32-bit value from a source element to a
// target element (one per pair, a new one replacing the old), which the tool follows when the
// source is edited later; and solid operations, the host cutting or joining a target element's
// body by a tool element's. Host refusals answer false; every handle taken is given back.

#include "framework/base/host_api.h"

#include <cstdint>
#include <vector>

namespace Archi_frame
{

using Host_guid = platform::api::Host_guid;

// The solid operations of a solid link.
inline constexpr std::uint32_t solid_subtract_up = 0x53535544; // 'SSUD'
inline constexpr std::uint32_t solid_subtract = 0x53535542;    // 'SSUB'
// What the host answers for a solid link that is there already.
inline constexpr Host_result solid_link_exists = platform::api::err_solid_link_exists;

// Slot 135: the link from source to target with the value.
Host_result host_element_guid_135(const Host_guid& source, const Host_guid& target,
                                  std::uint32_t value);
// Slot 137: the targets linked from the source, in a handle of 16-byte GUIDs the caller kills,
// and their count (0 without links).
Host_result host_element_guid_137(const Host_guid& source, GSHandle& targets, std::int32_t& count);
// Slot 138: the value of the link from source to target; an error when there is none.
Host_result host_element_guid_138(const Host_guid& source, const Host_guid& target,
                                  std::uint32_t& value);
// Slot 272: the tool element's solid operation on the target element.
Host_result host_solid_link_create(const Host_guid& target, const Host_guid& tool,
                                   std::uint32_t operation, std::uint32_t flags);

// Slot 137 into the list (emptied first; left as it was when the host refuses), the handle
// killed. The host's answer.
Host_result linked_targets(const Host_guid& source, std::vector<Host_guid>& targets);

} // namespace Archi_frame
