/*
 * Exchanges site, preference and settings records with the host by sending four-letter codes
 * through the environment and interface calls, or by calling a slot directly. The location and
 * preference functions reduce the host's result to a bool, while the dialog and slot 220 return it
 * whole.
 */
#include "framework/base/host_api_site.h"

#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"

namespace Archi_frame
{

namespace api = platform::api;
namespace env = platform::api::environment;

bool host_get_location(Project_location& location)
{
    location = Project_location{};
    return host_environment_call(api::fourcc("GPLA"), &location) == api::err_ok;
}

bool host_change_location(const Project_location& location)
{
    // The environment call takes a non-const pointer, so a copy is sent and the caller's record
    // cannot change.
    Project_location sent = location;
    return host_environment_call(api::fourcc("CPLA"), &sent) == api::err_ok;
}

bool host_get_unit_preferences(Preference_record& preferences)
{
    preferences = Preference_record{};
    // The kind is passed by address, so it needs a variable.
    std::uint32_t kind = env::preference_kind_units;
    return host_environment_call(api::fourcc("GPRF"), &preferences, &kind) == api::err_ok;
}

Host_result host_object_settings_dialog(Object_settings_record& settings)
{
    return host_interface_call(api::fourcc("OBJS"), &settings);
}

Host_result host_call_220(platform::api::element::Element_record& record,
                          platform::api::element::Memo_record& memo, std::uint32_t value)
{
    return host_call<api::slot_host_call_220>(&record, &memo, value);
}

} // namespace Archi_frame
