/*
 * Keeps a table from folder numbers to locations and makes folders on disk with mkdir. The table
 * is one static map shared by every FileSystem object, since the class has no fields of its own.
 * CreateFolder makes a single folder, and CreateFolderTree runs the same helper once for each
 * local name, from the top down.
 */
#include "platform/io/file_system.h"

#include "platform/io/io_codes.h"
#include "platform/io/sandbox.h"

#include <cerrno>
#include <map>
#include <sys/stat.h>

namespace IO
{

FileSystem fileSystem;

namespace
{

// Built at the first call, so the table is ready even for code that runs during static
// initialization.
std::map<std::int32_t, Location>& special_locations()
{
    static std::map<std::int32_t, Location> table;
    return table;
}

GSErrCode make_folder(const Location& location)
{
    if (location.GetStatus() != NoError)
        return BadName;
    auto path = Sandbox::ToPosix(location);
    if (!path)
        return FileNotFound;
    // mkdir answers EEXIST for a file of that name too, so FolderExists alone does not prove that
    // a folder is there.
    if (::mkdir(path->c_str(), 0755) == 0)
        return NoError;
    return from_errno(errno);
}

bool is_folder(const Location& location)
{
    auto path = Sandbox::ToPosix(location);
    struct stat info;
    return path && ::stat(path->c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

GSErrCode FileSystem::GetSpecialLocation(std::int32_t folder, Location* location) const
{
    if (location == nullptr)
        return BadName;
    auto it = special_locations().find(folder);
    if (it == special_locations().end())
    {
        *location = Location();
        return NotFound;
    }
    *location = it->second;
    return NoError;
}

void FileSystem::SetSpecialLocation(std::int32_t folder, const Location& location)
{
    if (location.IsEmpty())
        special_locations().erase(folder);
    else
        special_locations()[folder] = location;
}

void FileSystem::ClearSpecialLocations()
{
    special_locations().clear();
}

GSErrCode FileSystem::CreateFolder(const Location& location)
{
    return make_folder(location);
}

GSErrCode FileSystem::CreateFolderTree(const Location& location)
{
    if (location.GetStatus() != NoError)
        return BadName;
    Location partial = location;
    // Strips the location down to its top, which must exist already because only named folders are
    // made here.
    while (partial.GetLocalNameCount() > 0)
        partial.DeleteLastLocalName();
    if (!is_folder(partial))
        return FileNotFound;
    // With names a and b, a is made first and b inside it. Folders made before a failure stay.
    for (std::size_t i = 0; i < location.GetLocalNameCount(); ++i)
    {
        partial.AppendToLocal(location.GetLocalName(i));
        const GSErrCode err = make_folder(partial);
        if (err == FolderExists && is_folder(partial))
            continue;
        // FolderExists gets this far only when something other than a folder holds the name.
        if (err != NoError)
            return err == FolderExists ? AccessDenied : err;
    }
    return NoError;
}

} // namespace IO
