// The add-on's resource module and its own location.

#include "framework/base/host_api.h"

#include "platform/io/location.h"

#include <memory>

namespace Archi_frame
{

namespace api = platform::api;

namespace
{

// Built from the module path on first use.
std::unique_ptr<IO::Location>& addon_location()
{
    // Empty until host_addon_location fills it, and empty again after forget_addon_location; both
    // reach the same object through the returned reference.
    static std::unique_ptr<IO::Location> location;
    return location;
}

} // namespace

void forget_addon_location()
{
    addon_location().reset();
}

// Returns the module that was active before; the caller must hand it to host_pop_resource_module,
// in reverse order when calls are nested.
GSResModule host_push_resource_module()
{
    return RSSetActiveModule(host_resource_module());
}

void host_pop_resource_module(GSResModule previous)
{
    RSSetActiveModule(previous);
}

bool host_localised_string(char* buffer, std::int16_t list_id, std::int16_t index)
{
    return RSGetIndString(buffer, list_id, index, rs_active_module, 0);
}

// Differs from host_localised_string only in the last argument, 1 instead of 0.
bool host_fixed_string(char* buffer, std::int16_t list_id, std::int16_t index)
{
    return RSGetIndString(buffer, list_id, index, rs_active_module, 1);
}

Host_result host_addon_location(IO::Location& location)
{
    std::unique_ptr<IO::Location>& own = addon_location();
    if (!own)
        own = std::make_unique<IO::Location>(IO::Location::FromModulePath(host_module_path()));
    // An incomplete location stays cached too, so later calls give the same error until
    // forget_addon_location is called. The output is emptied, so no earlier value survives a
    // failure.
    if (!own->IsComplete())
    {
        location = IO::Location();
        return api::err_location_incomplete;
    }
    location = *own;
    return api::err_ok;
}

} // namespace Archi_frame
