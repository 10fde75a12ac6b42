#pragma once

// A file at a location, opened and read or written through the host's calls.

#include "platform/gsroot/memory.h"
#include "platform/io/location.h"

#include <cstdint>

namespace IO
{

class File
{
  public:
    enum OnNotFound : std::int32_t
    {
        Fail = 0,
        Create = 1 // an empty file is made when there is none (its folder must exist)
    };
    enum OpenMode : std::int32_t
    {
        ReadMode = 0,
        WriteMode = 1,      // write over the contents from the position set
        WriteEmptyMode = 2, // the contents are dropped at opening
        ReadWriteMode = 3,
        AppendMode = 4 // every write goes to the end
    };
    // How an open that the file system denies is answered; the host's callers always ask
    // for the error to come back to them.
    enum AccessDeniedTreatment : std::int32_t
    {
        FailOnAccessDenied = 2
    };
    enum PositionOrigin : std::int32_t
    {
        FromStart = 0,
        FromCurrent = 1,
        FromEnd = 2
    };

    File(const Location& location, OnNotFound not_found = Fail);
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    const Location& GetLocation() const { return location; }
    // NoError when a file is there; FileNotFound when nothing (or a folder) is, or the
    // location names no place.
    GSErrCode GetStatus() const;

    // FileNotFound without a file, AccessDenied for a write mode on a write-protected file,
    // AlreadyOpen when open, or an error injected for tests (sandbox.h).
    GSErrCode Open(OpenMode mode, AccessDeniedTreatment access_denied = FailOnAccessDenied);
    GSErrCode Close();
    bool IsOpen() const { return descriptor >= 0; }

    GSErrCode GetDataLength(std::uint64_t* length) const;
    GSErrCode GetPosition(std::uint64_t* position) const;
    // Sets the position from the start. In every mode that writes the contents end there, so
    // a whole-content write after setting the position 0 leaves no tail of older, longer
    // contents.
    GSErrCode SetPosition(std::uint64_t position);
    // Moves the position (FromEnd with 0 before an append) without cutting anything.
    GSErrCode Move(PositionOrigin origin, std::int64_t offset);

    // Reads `count` bytes; EndOfFile, with *read_count telling what was read, when the file
    // ends before (the host's partial-read status 256 instead while tests ask for it, see
    // sandbox.h). A read error injected for tests reads nothing.
    GSErrCode ReadBin(char* buffer, std::uint32_t count, std::uint32_t* read_count = nullptr);
    // An injected write error (sandbox.h) writes half of the bytes first, as a full disk does.
    GSErrCode WriteBin(const char* buffer, std::uint32_t count);
    // Syncs what was written to the disk (any open mode), so it survives a crash.
    GSErrCode Flush();

    GSErrCode SetWriteProtection();
    GSErrCode ClearWriteProtection();
    GSErrCode IsWriteProtected(bool* is_protected) const;

    // Type and creator codes. A file without codes of its own has the type of its extension
    // (up to four characters, the first in the highest used byte: ".xml" is 0x786D6C) and
    // creator 0.
    GSErrCode SetTypeAndCreator(std::uint32_t type, std::uint32_t creator);
    GSErrCode GetTypeAndCreator(std::uint32_t* type, std::uint32_t* creator) const;

  private:
    GSErrCode ChangeWriteProtection(bool protect);
    Location location;
    int descriptor = -1;
    OpenMode mode = ReadMode;
};

} // namespace IO
