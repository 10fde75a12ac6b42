// Where the add-on lives and what it is: the folder holding its own folder, the path of its
// file, its display name and the version of its file.

#include "framework/app/application.h"
#include "framework/base/text_convert.h"
#include "framework/files/addon_folders.h"
#include "platform/io/location.h"
#include "platform/io/name.h"
#include "platform/win/version.h"

#include <vector>

namespace Archi_frame
{

std::string Archi_application::get_addons_folder()
{
    IO::Location location;
    addons_folder_location(location);
    std::string path;
    if (location.IsComplete())
        location.ToPath(&path);
    return path;
}

std::string Archi_application::get_addon_file_path()
{
    // The file name is joined as one name: a text that is not one (a separator, "..") would
    // name a file outside the add-on's folder.
    if (!IO::Name(get_file_name()).IsValid())
        return {};
    return get_addons_folder() + "\\" + addon_folder_name + "\\" + get_file_name();
}

std::string Archi_application::get_addon_name()
{
    return addon_display_name();
}

std::string Archi_application::get_file_version()
{
    const std::string path = get_addon_file_path();
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (size == 0)
        return {};
    std::vector<char> buffer(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, buffer.data()))
        return {};
    void* block = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(buffer.data(), "\\", &block, &length) || block == nullptr ||
        length < sizeof(VS_FIXEDFILEINFO))
        return {};
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(block);
    const auto part = [](DWORD word, int shift)
    { return to_string(std::int64_t((word >> shift) & 0xFFFF)); };
    return part(info->dwFileVersionMS, 16) + "." + part(info->dwFileVersionMS, 0) + "." +
           part(info->dwFileVersionLS, 16) + "." + part(info->dwFileVersionLS, 0);
}

} // namespace Archi_frame
