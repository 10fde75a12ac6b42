#pragma once

// The slot wrappers that the project database, the library and the project's add-on data use:
// attributes, library parts and their sections, the selection, and the add-on data stored in
// the project. The records they exchange are the host's (platform/api/project_records.h).

#include "framework/base/host_api.h"
#include "platform/api/project_records.h"
#include "platform/gsroot/memory.h"

#include <cstdint>

namespace Archi_frame
{

// The add-on's data stored in the project; the empty name is the add-on's own record. Get
// answers the stored version and sign, load fills the record's handle with the stored bytes,
// store keeps the bytes of the record's handle.
Host_result host_addon_data_get(platform::api::project::Addon_data_record* record,
                                const char* name);
Host_result host_addon_data_load(platform::api::project::Addon_data_record* record,
                                 const char* name);
Host_result host_addon_data_store(const platform::api::project::Addon_data_record* record,
                                  const char* name);

Host_result host_attribute_count(std::uint32_t type, std::int16_t* count);
Host_result host_attribute_get(platform::api::project::Attribute_record* record);

Host_result host_libpart_call_86(std::int32_t* count);
Host_result host_libpart_search(platform::api::project::Libpart_record* record,
                                std::uint8_t flag = 0);
Host_result host_libpart_get(platform::api::project::Libpart_record* record);
// The section's data handle belongs to the caller; so does the text handle when one is asked
// for and the host gives one.
Host_result host_libpart_read_section(std::uint32_t index,
                                      const platform::api::project::Section_record* section,
                                      GSHandle* data, GSHandle* text);

// The host's selection: a handle of part references, and the record's handle, both for the
// caller to dispose. Besides 0, ok_selection_read counts as success.
Host_result host_call_172(platform::api::project::Selection_record* record, GSHandle* references,
                          std::uint32_t value = 0);

} // namespace Archi_frame
