/*
 * Carries out a folder's operations on its entries with POSIX calls. The methods that take a name
 * first send it through EntryPath, which checks the name and the folder and yields a path, and
 * then act on that path. Delete and Copy hand whole trees to the recursive helpers remove_tree and
 * copy_tree, while Replace relies on one rename followed by a sync of the folder. No descriptor is
 * kept between calls, so each call looks at the disk afresh.
 */
#include "platform/io/folder.h"

#include "platform/io/folder_reader.h"
#include "platform/io/io_codes.h"
#include "platform/io/sandbox.h"
#include "platform/io/unicode.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace IO
{

namespace
{

bool is_directory(const std::string& path)
{
    // lstat does not follow links, so a link to a folder counts as no directory here. This keeps
    // remove_tree from descending through a link and deleting what lies behind it.
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool entry_exists(const std::string& path)
{
    // A link counts as an entry even when its target is gone, so it can still be deleted and still
    // blocks a copy onto its name.
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// Entry names in byte order, "." and ".." left out.
GSErrCode list_directory(const std::string& path, std::vector<std::string>* names)
{
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr)
        return from_errno(errno);
    while (dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names->push_back(name);
    }
    ::closedir(dir);
    std::sort(names->begin(), names->end());
    return NoError;
}

// Works depth first, because rmdir takes only an empty folder. The first failure ends the walk,
// and what was deleted before it stays deleted.
GSErrCode remove_tree(const std::string& path)
{
    if (!is_directory(path))
        return ::unlink(path.c_str()) == 0 ? NoError : from_errno(errno);
    std::vector<std::string> names;
    if (const GSErrCode err = list_directory(path, &names); err != NoError)
        return err;
    for (const std::string& name : names)
    {
        if (const GSErrCode err = remove_tree(path + "/" + name); err != NoError)
            return err;
    }
    return ::rmdir(path.c_str()) == 0 ? NoError : from_errno(errno);
}

GSErrCode copy_file(const std::string& source, const std::string& target)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return from_errno(errno);
    struct stat info;
    if (::fstat(in, &info) != 0)
        info.st_mode = 0644;
    // O_EXCL refuses a name that is taken, so the unlink after a failed copy can only hit a file
    // made by this call. The mask drops the file type bits and keeps the permissions: 0100640
    // becomes 0640, which the process umask may narrow further.
    const int out =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
    if (out < 0)
    {
        const GSErrCode err = from_errno(errno);
        ::close(in);
        return err;
    }
    GSErrCode result = NoError;
    char buffer[65536];
    for (;;)
    {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        // A signal can interrupt the call before any byte moves; the read is then simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            result = from_errno(errno);
            break;
        }
        if (got == 0)
            break;
        ssize_t done = 0;
        // write may take fewer bytes than offered. If 65536 were read and 40000 written, the next
        // round offers the remaining 25536 from offset 40000.
        while (done < got)
        {
            const ssize_t put = ::write(out, buffer + done, std::size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
            {
                result = from_errno(errno);
                break;
            }
            done += put;
        }
        // The break above leaves only the inner loop, so the outer one has to be ended here.
        if (result != NoError)
            break;
    }
    ::close(in);
    // Some file systems report a failed write only at close, so its result counts too, unless an
    // earlier error is already held.
    if (::close(out) != 0 && result == NoError)
        result = from_errno(errno);
    // A half-made copy is not left behind.
    if (result != NoError)
        ::unlink(target.c_str());
    return result;
}

// The target must not exist: mkdir and copy_file both refuse a taken name. The cleanup after a
// failure therefore removes only what this copy made, and the first error is the one returned.
GSErrCode copy_tree(const std::string& source, const std::string& target)
{
    if (!is_directory(source))
        return copy_file(source, target);
    if (::mkdir(target.c_str(), 0755) != 0)
        return from_errno(errno);
    std::vector<std::string> names;
    GSErrCode err = list_directory(source, &names);
    for (std::size_t i = 0; err == NoError && i < names.size(); ++i)
        err = copy_tree(source + "/" + names[i], target + "/" + names[i]);
    if (err != NoError)
        remove_tree(target);
    return err;
}

} // namespace

Folder::Folder(const Location& where, OnNotFound not_found) : location(where)
{
    // Nothing is reported from here. Whether the folder could be made shows in a later GetStatus.
    if (not_found != Create || GetStatus() == NoError)
        return;
    if (auto path = Sandbox::ToPosix(location))
        ::mkdir(path->c_str(), 0755);
}

GSErrCode Folder::GetStatus() const
{
    auto path = Sandbox::ToPosix(location);
    if (!path)
        return FileNotFound;
    struct stat info;
    if (::stat(path->c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return FileNotFound;
    return NoError;
}

// Turns an entry name into its POSIX path. The entry itself need not exist, but the folder must,
// so a missing folder gives FileNotFound before any entry is touched. On failure *path is left as
// it was.
GSErrCode Folder::EntryPath(const Name& name, std::string* path) const
{
    if (!name.IsValid())
        return BadName;
    if (const GSErrCode status = GetStatus(); status != NoError)
        return status;
    Location entry = location;
    if (const GSErrCode err = entry.AppendToLocal(name); err != NoError)
        return err;
    auto posix = Sandbox::ToPosix(entry);
    if (!posix)
        return FileNotFound;
    *path = *posix;
    return NoError;
}

GSErrCode Folder::GetType(const Name& name, EntryType* type) const
{
    if (type == nullptr)
        return BadName;
    std::string path;
    if (const GSErrCode err = EntryPath(name, &path); err != NoError)
        return err;
    struct stat info;
    // stat follows links, so a link has the type of its target, and one that leads nowhere is
    // FileNotFound.
    if (::stat(path.c_str(), &info) != 0)
        return FileNotFound;
    *type = S_ISDIR(info.st_mode) ? FolderEntry : FileEntry;
    return NoError;
}

GSErrCode Folder::CreateFile(const Name& name)
{
    std::string path;
    if (const GSErrCode err = EntryPath(name, &path); err != NoError)
        return err;
    // O_EXCL makes the check and the creation one step, so an existing file is never opened or
    // changed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return from_errno(errno);
    ::close(fd);
    return NoError;
}

GSErrCode Folder::Enumerate(const Visitor& visitor) const
{
    if (!visitor)
        return BadName;
    if (const GSErrCode status = GetStatus(); status != NoError)
        return status;
    auto path = Sandbox::ToPosix(location);
    if (!path)
        return FileNotFound;
    return Sandbox::ListEntries(*path, location.GetDrive(), visitor);
}

GSErrCode Folder::Delete(const Name& name, bool recursive, MissingEntry missing)
{
    std::string path;
    if (const GSErrCode err = EntryPath(name, &path); err != NoError)
        return err;
    // MissingIsFine excuses only a missing entry. A missing folder or a bad name has already been
    // returned by EntryPath.
    if (!entry_exists(path))
        return missing == MissingIsFine ? NoError : FileNotFound;
    if (!is_directory(path))
        return ::unlink(path.c_str()) == 0 ? NoError : from_errno(errno);
    if (recursive)
        return remove_tree(path);
    // A folder that still holds entries fails with ENOTEMPTY, which from_errno turns into
    // AccessDenied.
    return ::rmdir(path.c_str()) == 0 ? NoError : from_errno(errno);
}

// Both paths are worked out before anything is written. The test for a copy into itself compares
// with a slash appended, so for the source /a/b the destination /a/b/c is refused but /a/bc is
// allowed.
GSErrCode Folder::Copy(const Name& name, const Folder& target, const Name& new_name) const
{
    std::string source;
    if (const GSErrCode err = EntryPath(name, &source); err != NoError)
        return err;
    std::string destination;
    if (const GSErrCode err = target.EntryPath(new_name, &destination); err != NoError)
        return err;
    if (!entry_exists(source))
        return FileNotFound;
    if (entry_exists(destination))
        return FolderExists;
    // A folder copied into itself would never end.
    if (is_directory(source) &&
        (destination == source || destination.compare(0, source.size() + 1, source + "/") == 0))
        return BadName;
    return copy_tree(source, destination);
}

GSErrCode Folder::Replace(const Name& name, const Name& new_name)
{
    std::string source;
    if (const GSErrCode err = EntryPath(name, &source); err != NoError)
        return err;
    std::string target;
    if (const GSErrCode err = EntryPath(new_name, &target); err != NoError)
        return err;
    struct stat info;
    // lstat looks at the entry itself, so a link at either name is refused like a folder and
    // rename meets only regular files.
    if (::lstat(source.c_str(), &info) != 0)
        return FileNotFound;
    if (!S_ISREG(info.st_mode))
        return AccessDenied;
    // rename asks for write permission on the folder, not on the file it replaces, so the owner's
    // write bit has to be tested here for the protection to hold. A free target name passes.
    if (::lstat(target.c_str(), &info) == 0 &&
        (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) == 0))
        return AccessDenied;
    Location renamed = location;
    renamed.AppendToLocal(name);
    // Asked before the rename, so an injected error leaves both files as they were.
    if (const GSErrCode injected = Faults::Take(Faults::RenameOperation, renamed);
        injected != NoError)
        return injected;
    if (::rename(source.c_str(), target.c_str()) != 0)
        return from_errno(errno);
    // The new name is recorded in the folder, not in the file, so it is the folder that must be
    // synced. An error from here on is returned with the rename already done.
    auto folder_path = Sandbox::ToPosix(location);
    const int folder =
        folder_path ? ::open(folder_path->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (folder < 0)
        return SystemError;
    const int synced = ::fsync(folder);
    // Saved at once, since close may overwrite errno.
    const int error = errno;
    ::close(folder);
    return synced == 0 ? NoError : from_errno(error);
}

} // namespace IO
