/*
 * Works out the folders the add-on reads from and writes to, by shortening the add-on file's own
 * location or extending the user's settings folder, and fetches its display name. Each folder
 * function resets the location to empty when it fails, so callers never see a half-built one.
 */
#include "framework/files/addon_folders.h"

#include "framework/base/host_api.h"
#include "platform/io/file_system.h"
#include "platform/io/io_codes.h"

namespace Archi_frame
{

bool addons_folder_location(IO::Location& location)
{
    // Two names come off, first the file and then its folder: Add-Ons/Tool/tool.apx becomes
    // Add-Ons.
    if (host_addon_location(location) != platform::api::err_ok ||
        location.DeleteLastLocalName() != IO::NoError ||
        location.DeleteLastLocalName() != IO::NoError)
    {
        location = IO::Location();
        return false;
    }
    return true;
}

bool addon_file_folder_location(IO::Location& location)
{
    if (host_addon_location(location) != platform::api::err_ok ||
        location.DeleteLastLocalName() != IO::NoError)
    {
        location = IO::Location();
        return false;
    }
    return true;
}

bool user_folder_location(IO::Location& location)
{
    if (IO::fileSystem.GetSpecialLocation(IO::FileSystem::UserSettingsFolder, &location) !=
            IO::NoError ||
        !location.IsComplete())
    {
        location = IO::Location();
        return false;
    }
    location.AppendToLocal(IO::Name(company_folder_name));
    location.AppendToLocal(IO::Name(addon_folder_name));
    location.AppendToLocal(IO::Name(host_folder_name));
    IO::fileSystem.CreateFolderTree(location);
    return true;
}

std::string addon_display_name()
{
    char buffer[256] = {};
    // The add-on's resources are current only for this lookup; the previous module is put back
    // straight after it.
    const GSResModule previous = host_push_resource_module();
    host_localised_string(buffer, 32000, 1);
    host_pop_resource_module(previous);
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

} // namespace Archi_frame
