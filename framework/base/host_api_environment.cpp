// Wrappers of the host slots for the environment: element commands, teamwork and the disposal
// of parameter lists.

#include "framework/base/host_api_environment.h"

#include "platform/api/fourcc.h"

namespace Archi_frame
{

namespace api = platform::api;
namespace env = platform::api::environment;

// The arguments go to the host unchanged, so the caller must match count to command: 0 elements
// for 'SUSP', one for 'LOCK' or 'ULCK'.
Host_result host_element_call_130(api::Element_header** headers, std::int32_t count,
                                  std::uint32_t command, std::uint32_t value)
{
    return host_call<api::slot_host_element_call_130>(headers, count, command, value);
}

bool host_suspend_groups_on()
{
    // The result of the call is dropped, so this start value decides the answer when the host
    // refuses and writes nothing: 0 reads as off.
    std::uint8_t on = 0;
    host_environment_call(api::fourcc("ISSG"), &on);
    return on != 0;
}

// The queries: an empty slot reads as "no".
bool host_teamwork_281()
{
    // The slot must be tested before the call: host_call on an empty slot answers err_empty_slot,
    // which is not 0 and would read as "yes".
    return host_slot(api::slot_host_teamwork_281) != nullptr &&
           host_call<api::slot_host_teamwork_281>() != 0;
}
bool host_teamwork_282()
{
    return host_slot(api::slot_host_teamwork_282) != nullptr &&
           host_call<api::slot_host_teamwork_282>() != 0;
}
bool host_teamwork_283(const GS::Guid& component)
{
    return host_slot(api::slot_host_teamwork_283) != nullptr &&
           host_call<api::slot_host_teamwork_283>(&component) != 0;
}
bool host_teamwork_284(const GS::Guid& component)
{
    return host_slot(api::slot_host_teamwork_284) != nullptr &&
           host_call<api::slot_host_teamwork_284>(&component) != 0;
}

std::int32_t host_teamwork_285(const GS::Guid& component, env::Conflict_list* conflicts)
{
    // Fetches the slot once and calls it directly instead of through host_call, because the answer
    // is a number: an error code for an empty slot could pass for a real answer, so 0 is returned
    // then.
    auto fn = api::slot_cast<api::slot_function_t<api::slot_host_teamwork_285>>(
        host_slot(api::slot_host_teamwork_285));
    return fn == nullptr ? 0 : fn(&component, conflicts);
}

Host_result host_teamwork_287(const GS::Guid& component, env::Conflict_list* conflicts)
{
    return host_call<api::slot_host_teamwork_287>(&component, conflicts);
}
Host_result host_teamwork_288(const GS::Guid& component)
{
    return host_call<api::slot_host_teamwork_288>(&component);
}

void host_dispose_param_handle(GSHandle* parameters)
{
    host_call_void<api::slot_host_dispose_param_handle>(parameters);
}

} // namespace Archi_frame
