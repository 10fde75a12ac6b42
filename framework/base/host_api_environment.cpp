// Wrappers of the host slots for the environment: element commands, teamwork and the disposal
// of parameter lists.

#include "framework/base/host_api_environment.h"

namespace Archi_frame
{

namespace api = platform::api;
namespace env = platform::api::environment;

Host_result host_element_call_130(api::Element_header** h, std::int32_t n, std::uint32_t c,
                                  std::uint32_t v)
{
    return host_call<api::slot_host_element_call_130>(h, n, c, v);
}

// The queries: an empty slot reads as "no".
bool host_teamwork_281()
{
    return host_slot(api::slot_host_teamwork_281) != nullptr &&
           host_call<api::slot_host_teamwork_281>() != 0;
}
bool host_teamwork_282()
{
    return host_slot(api::slot_host_teamwork_282) != nullptr &&
           host_call<api::slot_host_teamwork_282>() != 0;
}
bool host_teamwork_283(const GS::Guid& g)
{
    return host_slot(api::slot_host_teamwork_283) != nullptr &&
           host_call<api::slot_host_teamwork_283>(&g) != 0;
}
bool host_teamwork_284(const GS::Guid& g)
{
    return host_slot(api::slot_host_teamwork_284) != nullptr &&
           host_call<api::slot_host_teamwork_284>(&g) != 0;
}

std::int32_t host_teamwork_285(const GS::Guid& g, env::Conflict_list* c)
{
    auto fn = api::slot_cast<api::slot_function_t<api::slot_host_teamwork_285>>(
        host_slot(api::slot_host_teamwork_285));
    return fn == nullptr ? 0 : fn(&g, c);
}

Host_result host_teamwork_287(const GS::Guid& g, env::Conflict_list* c)
{
    return host_call<api::slot_host_teamwork_287>(&g, c);
}
Host_result host_teamwork_288(const GS::Guid& g)
{
    return host_call<api::slot_host_teamwork_288>(&g);
}

void host_dispose_param_handle(GSHandle* p)
{
    host_call_void<api::slot_host_dispose_param_handle>(p);
}

} // namespace Archi_frame
