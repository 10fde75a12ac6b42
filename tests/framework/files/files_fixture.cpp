/*
 * Builds the host first and the sandbox second, then attaches the module at a path inside the
 * installed folder, so the drive is ready when a test body starts.
 */
#include "files_fixture.h"

#include "framework/base/host_api.h"
#include "resources/embedded.h"

void Files_fixture::SetUp()
{
    Host_fixture::SetUp();
    own_sandbox = std::make_unique<Temporary_sandbox>();
    own_sandbox->make_posix_folder(installed_folder);
    Archi_frame::host_detach_module();
    Archi_frame::host_attach_module(nullptr,
                                    "C:\\App\\Add-Ons\\VellacorTools\\Vellacor Landovar.apx",
                                    landovar_embedded_resources());
}

void Files_fixture::TearDown()
{
    // Reverse order of SetUp: the sandbox was created after the host.
    own_sandbox.reset();
    Host_fixture::TearDown();
}

std::vector<std::string> Files_fixture::alert_messages()
{
    std::vector<std::string> messages;
    for (const host::Alert_seen& seen : host().alerts())
        messages.push_back(seen.alert.message);
    return messages;
}
