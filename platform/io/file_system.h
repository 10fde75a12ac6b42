#pragma once

// The file system as a whole: the host's special folders and the making of folders.

#include "platform/gsroot/memory.h"
#include "platform/io/location.h"

#include <cstdint>

namespace IO
{

class FileSystem
{
  public:
    enum SpecialFolder : std::int32_t
    {
        ApplicationFolder = 2,  // the folder that holds "Add-Ons"
        UserSettingsFolder = 16 // the root of the user's settings
    };

    // NotFound, and the empty location, for a folder the host has not been told of.
    GSErrCode GetSpecialLocation(std::int32_t folder, Location* location) const;
    // The host's settings; tests point them at temporary folders. The empty location forgets
    // the folder.
    void SetSpecialLocation(std::int32_t folder, const Location& location);
    void ClearSpecialLocations();

    // FolderExists when the folder is there already, FileNotFound when its parent is not.
    GSErrCode CreateFolder(const Location& location);
    // Makes every missing folder of the chain; NoError when the whole chain exists.
    GSErrCode CreateFolderTree(const Location& location);
};

extern FileSystem fileSystem;

} // namespace IO
