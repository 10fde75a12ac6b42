/*
 * Gives access to one regular file, named by a Location, through POSIX calls whose errors are
 * turned into GSErrCode values. Methods that work by path resolve the location through
 * Sandbox::ToPosix and mostly ask GetStatus first. Reading, writing and positioning instead need
 * the descriptor that a successful Open stores and Close resets, and the stored mode decides which
 * of them are allowed. Open, ReadBin, WriteBin and Flush also ask Faults whether to report an
 * injected error.
 */
#include "platform/io/file.h"

#include "platform/io/io_codes.h"
#include "platform/io/sandbox.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace IO
{

namespace
{

// Setter and getter must use the same name. On Linux the "user." prefix is the attribute namespace
// open to ordinary processes.
const char* const codes_attribute = "user.landovar.type_creator";

bool is_write_mode(File::OpenMode mode)
{
    return mode == File::WriteMode || mode == File::WriteEmptyMode || mode == File::ReadWriteMode ||
           mode == File::AppendMode;
}

bool is_read_mode(File::OpenMode mode)
{
    return mode == File::ReadMode || mode == File::ReadWriteMode;
}

// Packs up to four characters into one number, the first in the highest byte: "txt" gives
// 0x747874. An empty or longer extension, or a character that does not fit a byte, gives 0.
std::uint32_t type_of_extension(const Name& name)
{
    const std::u16string extension = name.GetExtension();
    if (extension.empty() || extension.size() > 4)
        return 0;
    std::uint32_t code = 0;
    for (char16_t c : extension)
    {
        if (c > 0xFF)
            return 0;
        code = (code << 8) | std::uint32_t(c);
    }
    return code;
}

} // namespace

File::File(const Location& where, OnNotFound not_found) : location(where)
{
    if (not_found != Create || GetStatus() == NoError)
        return;
    auto path = Sandbox::ToPosix(location);
    if (!path)
        return;
    // O_EXCL makes the call fail rather than touch something that appeared at the path since the
    // status check. The descriptor is closed at once: the object starts closed, and Open is still
    // needed.
    const int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // A failed creation leaves the status at FileNotFound.
    if (fd >= 0)
        ::close(fd);
}

File::~File()
{
    // The result is dropped here, so a caller who wants to know of a failed close calls Close
    // first.
    Close();
}

GSErrCode File::GetStatus() const
{
    auto path = Sandbox::ToPosix(location);
    if (!path)
        return FileNotFound;
    struct stat info;
    if (::stat(path->c_str(), &info) != 0)
    {
        const GSErrCode err = from_errno(errno);
        // AccessDenied is changed to SystemError at this point, because the path itself could not
        // be examined. Open uses AccessDenied for a write-protected file.
        return err == AccessDenied ? SystemError : err;
    }
    // Directories, devices and the like count as not found.
    if (!S_ISREG(info.st_mode))
        return FileNotFound;
    return NoError;
}

GSErrCode File::Open(OpenMode open_mode, AccessDeniedTreatment access_denied)
{
    if (IsOpen())
        return AlreadyOpen;
    // The range test relies on ReadMode being the lowest and AppendMode the highest value of the
    // enumeration.
    if (access_denied != FailOnAccessDenied || open_mode < ReadMode || open_mode > AppendMode)
        return BadName;
    if (const GSErrCode injected = Faults::Take(Faults::OpenOperation, location);
        injected != NoError)
        return injected;
    if (const GSErrCode status = GetStatus(); status != NoError)
        return status;
    auto path = Sandbox::ToPosix(location);
    if (!path)
        return FileNotFound;
    // Checked before the open call, so WriteEmptyMode cannot empty a protected file, even in a
    // process whose privileges would let the open succeed.
    if (is_write_mode(open_mode))
    {
        bool is_protected = false;
        if (IsWriteProtected(&is_protected) == NoError && is_protected)
            return AccessDenied;
    }
    // O_CREAT is not among the flags, so opening does not bring a missing file into being; the
    // constructor does that.
    int flags = O_CLOEXEC;
    switch (open_mode)
    {
    case ReadMode:
        flags |= O_RDONLY;
        break;
    case WriteMode:
        flags |= O_WRONLY;
        break;
    case WriteEmptyMode:
        flags |= O_WRONLY | O_TRUNC;
        break;
    case ReadWriteMode:
        flags |= O_RDWR;
        break;
    case AppendMode:
        flags |= O_WRONLY | O_APPEND;
        break;
    }
    const int fd = ::open(path->c_str(), flags);
    if (fd < 0)
        return from_errno(errno);
    descriptor = fd;
    mode = open_mode;
    return NoError;
}

GSErrCode File::Close()
{
    if (!IsOpen())
        return NoError;
    const int result = ::close(descriptor);
    // Reset even when close reports an error. Linux has released the number by then, and a second
    // close could hit a file opened since.
    descriptor = -1;
    return result == 0 ? NoError : from_errno(errno);
}

GSErrCode File::GetDataLength(std::uint64_t* length) const
{
    if (length == nullptr)
        return BadName;
    *length = 0;
    struct stat info;
    // An open file is measured through its descriptor, which still works after the path has been
    // renamed or removed.
    if (IsOpen())
    {
        if (::fstat(descriptor, &info) != 0)
            return from_errno(errno);
    }
    else
    {
        if (const GSErrCode status = GetStatus(); status != NoError)
            return status;
        auto path = Sandbox::ToPosix(location);
        if (!path || ::stat(path->c_str(), &info) != 0)
            return FileNotFound;
    }
    *length = std::uint64_t(info.st_size);
    return NoError;
}

GSErrCode File::GetPosition(std::uint64_t* position) const
{
    if (position == nullptr)
        return BadName;
    *position = 0;
    if (!IsOpen())
        return NotOpen;
    const off_t at = ::lseek(descriptor, 0, SEEK_CUR);
    if (at < 0)
        return from_errno(errno);
    *position = std::uint64_t(at);
    return NoError;
}

GSErrCode File::SetPosition(std::uint64_t position)
{
    if (!IsOpen())
        return NotOpen;
    // A larger value would turn negative as an off_t.
    if (position > std::uint64_t(INT64_MAX))
        return BadName;
    // In a mode that writes, the position also becomes the file's length. In a file of 100 bytes,
    // position 40 drops the last 60, and position 200 adds 100 zero bytes. Move changes the
    // position alone.
    if (is_write_mode(mode))
    {
        if (::ftruncate(descriptor, off_t(position)) != 0)
            return from_errno(errno);
    }
    if (::lseek(descriptor, off_t(position), SEEK_SET) < 0)
        return from_errno(errno);
    return NoError;
}

GSErrCode File::Move(PositionOrigin origin, std::int64_t offset)
{
    if (!IsOpen())
        return NotOpen;
    int whence = SEEK_SET;
    switch (origin)
    {
    case FromStart:
        whence = SEEK_SET;
        break;
    case FromCurrent:
        whence = SEEK_CUR;
        break;
    case FromEnd:
        whence = SEEK_END;
        break;
    default:
        return BadName;
    }
    // EINVAL here means the target lies before the start of the file. A target past the end is
    // accepted.
    if (::lseek(descriptor, off_t(offset), whence) < 0)
        return errno == EINVAL ? BadName : from_errno(errno);
    return NoError;
}

GSErrCode File::ReadBin(char* buffer, std::uint32_t count, std::uint32_t* read_count)
{
    if (read_count != nullptr)
        *read_count = 0;
    if (!IsOpen() || !is_read_mode(mode))
        return NotOpen;
    if (buffer == nullptr && count > 0)
        return BadName;
    if (const GSErrCode injected = Faults::Take(Faults::ReadOperation, location);
        injected != NoError)
        return injected;
    std::uint32_t done = 0;
    // One read may deliver less than was asked, so the loop goes on until count is reached or the
    // file ends. A call interrupted by a signal is repeated.
    while (done < count)
    {
        const ssize_t got = ::read(descriptor, buffer + done, count - done);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            if (read_count != nullptr)
                *read_count = done;
            return from_errno(errno);
        }
        if (got == 0)
            break;
        done += std::uint32_t(got);
    }
    if (read_count != nullptr)
        *read_count = done;
    // With 30 bytes left and a count of 100, the buffer holds 30 bytes, read_count says 30 and the
    // result is not NoError. A count of 0 succeeds even at the end.
    if (done == count)
        return NoError;
    return Faults::ShortReadsPartial() ? GSErrCode(platform::api::read_status_partial) : EndOfFile;
}

GSErrCode File::WriteBin(const char* buffer, std::uint32_t count)
{
    if (!IsOpen() || !is_write_mode(mode))
        return NotOpen;
    if (buffer == nullptr && count > 0)
        return BadName;
    const GSErrCode injected = Faults::Take(Faults::WriteOperation, location);
    // An injected error still writes the first half, imitating a write that broke off: 7 bytes
    // asked, 3 written.
    const std::uint32_t end = injected != NoError ? count / 2 : count;
    std::uint32_t done = 0;
    while (done < end)
    {
        const ssize_t put = ::write(descriptor, buffer + done, end - done);
        if (put < 0)
        {
            if (errno == EINTR)
                continue;
            return from_errno(errno);
        }
        done += std::uint32_t(put);
    }
    // NoError unless a fault was injected, so this is also the normal success result.
    return injected;
}

GSErrCode File::Flush()
{
    if (!IsOpen())
        return NotOpen;
    if (const GSErrCode injected = Faults::Take(Faults::SyncOperation, location);
        injected != NoError)
        return injected;
    // WriteBin hands its bytes to the system without a buffer of its own; fsync waits until they
    // are on the storage device.
    return ::fsync(descriptor) == 0 ? NoError : from_errno(errno);
}

GSErrCode File::IsWriteProtected(bool* is_protected) const
{
    if (is_protected == nullptr)
        return BadName;
    *is_protected = false;
    if (const GSErrCode status = GetStatus(); status != NoError)
        return status;
    auto path = Sandbox::ToPosix(location);
    struct stat info;
    if (!path || ::stat(path->c_str(), &info) != 0)
        return FileNotFound;
    // Tested on the owner's bit rather than through access(), which a privileged process
    // would pass whatever the bits say.
    *is_protected = (info.st_mode & S_IWUSR) == 0;
    return NoError;
}

GSErrCode File::ChangeWriteProtection(bool protect)
{
    if (const GSErrCode status = GetStatus(); status != NoError)
        return status;
    auto path = Sandbox::ToPosix(location);
    struct stat info;
    if (!path || ::stat(path->c_str(), &info) != 0)
        return FileNotFound;
    // Protecting clears the write bit of owner, group and others, but unprotecting restores the
    // owner's alone: 0664 becomes 0444 and then 0644.
    const mode_t mode =
        protect ? info.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH) : info.st_mode | S_IWUSR;
    // The mask removes the file type bits that st_mode carries beside the permissions.
    if (::chmod(path->c_str(), mode & 07777) != 0)
        return from_errno(errno);
    return NoError;
}

GSErrCode File::SetWriteProtection()
{
    return ChangeWriteProtection(true);
}

GSErrCode File::ClearWriteProtection()
{
    return ChangeWriteProtection(false);
}

GSErrCode File::SetTypeAndCreator(std::uint32_t type, std::uint32_t creator)
{
    if (const GSErrCode status = GetStatus(); status != NoError)
        return status;
    auto path = Sandbox::ToPosix(location);
    if (!path)
        return FileNotFound;
    unsigned char codes[8];
    // Stored lowest byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
    // GetTypeAndCreator reads the same layout.
    for (int i = 0; i < 4; ++i)
    {
        codes[i] = static_cast<unsigned char>(type >> (8 * i));
        codes[4 + i] = static_cast<unsigned char>(creator >> (8 * i));
    }
    if (::setxattr(path->c_str(), codes_attribute, codes, sizeof codes, 0) != 0)
        return from_errno(errno);
    return NoError;
}

GSErrCode File::GetTypeAndCreator(std::uint32_t* type, std::uint32_t* creator) const
{
    if (type == nullptr || creator == nullptr)
        return BadName;
    *type = 0;
    *creator = 0;
    if (const GSErrCode status = GetStatus(); status != NoError)
        return status;
    auto path = Sandbox::ToPosix(location);
    if (!path)
        return FileNotFound;
    unsigned char codes[8];
    const ssize_t got = ::getxattr(path->c_str(), codes_attribute, codes, sizeof codes);
    // Only a value of exactly eight bytes is accepted. A missing attribute or one of another size
    // falls through to the file's extension, with creator left at 0 and NoError as the result.
    if (got == ssize_t(sizeof codes))
    {
        for (int i = 0; i < 4; ++i)
        {
            *type |= std::uint32_t(codes[i]) << (8 * i);
            *creator |= std::uint32_t(codes[4 + i]) << (8 * i);
        }
        return NoError;
    }
    Name last;
    location.GetLastLocalName(&last);
    *type = type_of_extension(last);
    return NoError;
}

} // namespace IO
