#pragma once

// The host's site settings and the interactive settings dialogs as the tools reach them: the
// project location with its north ('GPLA', 'CPLA'), the unit preferences ('GPRF'), the host's
// object settings dialog ('OBJS') and the pre-edit state of a notified element (slot 220).

#include "framework/base/host_api.h"
#include "platform/api/element_records.h"
#include "platform/api/site_records.h"

#include <cstdint>

namespace Archi_frame
{

using Project_location = platform::api::environment::Project_location;
using Preference_record = platform::api::environment::Preference_record;
using Object_settings_record = platform::api::environment::Object_settings_record;

// The project location into the zeroed record; false when the host refuses.
bool host_get_location(Project_location& location);
// Writes a location record back; false when the host refuses.
bool host_change_location(const Project_location& location);
// The unit preferences (kind 0) into the zeroed record; false when the host refuses.
bool host_get_unit_preferences(Preference_record& preferences);
// The host's object settings dialog on the record; non-zero when the user cancelled it.
Host_result host_object_settings_dialog(Object_settings_record& settings);
// The element of the current notification as it was before the edit, with its memo (the
// caller disposes it); the value selects which earlier state (4: before the edit).
Host_result host_call_220(platform::api::element::Element_record& record,
                          platform::api::element::Memo_record& memo, std::uint32_t value);

} // namespace Archi_frame
