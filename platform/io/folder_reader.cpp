/*
 * Lists a directory's entries in name order and answers checks on single names in it. FolderReader
 * resolves its folder once in the constructor and keeps the path, identity and an open descriptor,
 * which Enumerate and HasFile then reuse. Anything that may be a link goes through KindOf, which
 * hides those that leave the drive.
 */
#include "platform/io/folder_reader.h"

#include "platform/io/io_codes.h"
#include "platform/io/sandbox.h"
#include "platform/io/unicode.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace IO
{

namespace Sandbox
{

GSErrCode ListEntries(const std::string& posix_path, char16_t drive, const Folder::Visitor& visitor)
{
    if (!visitor)
        return BadName;
    DIR* dir = ::opendir(posix_path.c_str());
    if (dir == nullptr)
        return from_errno(errno);
    // The directory's own note of each entry's kind saves a look at every plain file and folder;
    // links and entries of unknown kind are looked at.
    std::vector<std::pair<std::string, unsigned char>> entries;
    // The whole listing is read and the directory closed before the first visit, so a visitor that
    // walks into subfolders does not pile up open directories.
    while (dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            entries.emplace_back(name, entry->d_type);
    }
    ::closedir(dir);
    // Names are unique within a directory, so the order comes from their bytes and the type never
    // decides.
    std::sort(entries.begin(), entries.end());
    for (const auto& [entry, type] : entries)
    {
        auto text = detail::utf8_to_utf16(entry);
        if (!text)
            continue;
        const Name name{std::u16string_view(*text)};
        if (!name.IsValid())
            continue;
        EntryKind kind = type == DT_DIR ? EntryKind::Folder : EntryKind::File;
        // Covers links and also file systems that report every entry as DT_UNKNOWN.
        if (type != DT_DIR && type != DT_REG)
            kind = KindOf(posix_path + "/" + entry, drive);
        if (kind == EntryKind::Hidden)
            continue;
        // A visitor that stops the walk is no error; the result is still NoError.
        if (!visitor(name, kind == EntryKind::Folder))
            break;
    }
    return NoError;
}

} // namespace Sandbox

FolderReader::FolderReader(const Location& where) : location(where), status(FileNotFound)
{
    auto path = Sandbox::ToPosix(location);
    if (!path || GetFolderIdentity(location, &identity) != NoError)
        return;
    posix_path = std::move(*path);
    // A failed open does not spoil the status: the descriptor stays negative and HasFile goes by
    // the full path.
    descriptor = ::open(posix_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    status = NoError;
}

FolderReader::~FolderReader()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

GSErrCode FolderReader::Enumerate(const Folder::Visitor& visitor) const
{
    if (status != NoError)
        return status;
    return Sandbox::ListEntries(posix_path, location.GetDrive(), visitor);
}

bool FolderReader::HasFile(const Name& name) const
{
    if (status != NoError || !name.IsValid())
        return false;
    auto utf8 = detail::utf16_to_utf8(name.ToUniString());
    if (!utf8)
        return false;
    struct stat info;
    // A plain entry is settled by this one look, and a folder gives false. Links, failed looks and
    // a closed descriptor fall through to KindOf, which follows links within the drive.
    if (descriptor >= 0 && ::fstatat(descriptor, utf8->c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISLNK(info.st_mode))
        return S_ISREG(info.st_mode);
    return Sandbox::KindOf(posix_path + "/" + *utf8, location.GetDrive()) ==
           Sandbox::EntryKind::File;
}

} // namespace IO
