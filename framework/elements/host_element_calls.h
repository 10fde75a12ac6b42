#pragma once

// The host's element calls the element classes make themselves, each through its own slot of
// the host's table. Each answers 0 on success or the host's code, err_empty_slot for an empty
// slot. The memo disposal (host_dispose_memo, framework/database/memo.h), the parameter-list
// disposal (host_dispose_param_handle, framework/base/host_api_environment.h) and the
// dispatchers host_database_call and host_goodies_call (framework/base/host_api.h) belong to
// the same family.

#include "framework/base/host_api.h"
#include "framework/database/memo.h"
#include "platform/api/element_records.h"
#include "platform/gsroot/memory.h"

#include <cstdint>

namespace Archi_frame
{

// Slot 113, host_element_default_settings, is declared with the memo disposal
// (framework/database/memo.h), since the element base reads its defaults through it.
// Slot 115: the element named by the header's type and GUID (or type and index) into the
// record.
Host_result host_element_get(platform::api::element::Element_record& record);
// Slot 116: the memo parts the mask selects of the element of that GUID, in fresh handles the
// caller disposes.
Host_result host_element_call_116(const platform::api::Host_guid& guid,
                                  platform::api::element::Memo_record& memo,
                                  std::uint32_t part_mask);
// Slot 89: the part's default sizes, the number of its default parameters and a handle of
// that many parameter records (disposed with host_dispose_param_handle).
Host_result host_libpart_get_params(std::uint32_t index, double& a, double& b, std::int32_t& count,
                                    GSHandle& parameters);

} // namespace Archi_frame
