/*
 * Resolves paths through their links and accepts the result only when it lies on the drive's
 * directory. GetFolderIdentity uses this to give a folder's device and inode, and KindOf uses it
 * to tell what a link leads to. Both go through resolve_on_drive, where an empty string stands for
 * a refusal.
 */
#include "platform/io/folder_identity.h"

#include "platform/io/io_codes.h"
#include "platform/io/sandbox.h"

#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace IO
{

namespace
{

// The resolved path of an existing entry, every link on the way followed; empty when it
// cannot be resolved.
std::string real_path(const std::string& path)
{
    // Given a null buffer, realpath allocates the result with malloc, so it must be released with
    // free.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

// The resolved path of the entry when it stays on the drive's directory; empty otherwise.
std::string resolve_on_drive(const std::string& path, char16_t drive)
{
    const auto root = Sandbox::GetDrive(drive);
    if (!root)
        return {};
    const std::string target = real_path(path);
    // The drive's directory is resolved as well, because it may itself lie behind a link and the
    // two paths would then not compare.
    const std::string top = real_path(*root);
    if (target.empty() || top.empty())
        return {};
    // The slash test keeps out neighbours that share a prefix: with top /tmp/c, /tmp/c/x is within
    // but /tmp/cd is not. The root needs its own case because it already ends in the slash.
    const bool within = target == top || top == "/" ||
                        (target.size() > top.size() && target.compare(0, top.size(), top) == 0 &&
                         target[top.size()] == '/');
    return within ? target : std::string();
}

} // namespace

GSErrCode GetFolderIdentity(const Location& location, FolderIdentity* identity)
{
    if (identity == nullptr)
        return BadName;
    const auto path = Sandbox::ToPosix(location);
    if (!path)
        return FileNotFound;
    const std::string target = resolve_on_drive(*path, location.GetDrive());
    struct stat info;
    if (target.empty() || ::stat(target.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return FileNotFound;
    identity->device = std::uint64_t(info.st_dev);
    identity->inode = std::uint64_t(info.st_ino);
    return NoError;
}

namespace Sandbox
{

EntryKind KindOf(const std::string& posix_path, char16_t drive)
{
    struct stat info;
    if (::lstat(posix_path.c_str(), &info) != 0)
        return EntryKind::Hidden;
    if (S_ISLNK(info.st_mode))
    {
        const std::string target = resolve_on_drive(posix_path, drive);
        // This stat fills info anew, so the folder test below judges the link's target instead of
        // the link.
        if (target.empty() || ::stat(target.c_str(), &info) != 0)
            return EntryKind::Hidden;
    }
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::File;
}

} // namespace Sandbox

} // namespace IO
