#pragma once

// Where the host's drives lie on this machine, and the faults a test can make the file layer
// answer. Each drive letter maps onto one POSIX directory; a location of an unmapped drive
// names nothing. Names are matched without regard to case, as on the host's file system: an
// existing entry whose name differs only in case is the one a location names.

#include "platform/gsroot/memory.h"
#include "platform/io/location.h"

#include <cstdint>
#include <optional>
#include <string>

namespace IO::Sandbox
{

// Maps "X:\" onto the directory (an absolute POSIX path); a letter outside A-Z is ignored.
void SetDrive(char16_t letter, const std::string& posix_directory);
void RemoveDrive(char16_t letter);
void ClearDrives();
std::optional<std::string> GetDrive(char16_t letter);

// The POSIX path a complete location names; empty optional for an incomplete location or an
// unmapped drive.
std::optional<std::string> ToPosix(const Location& location);
// The location of an absolute POSIX path below a mapped drive; the empty location otherwise.
Location FromPosix(const std::string& posix_path);

} // namespace IO::Sandbox

namespace IO::Faults
{

// The next `count` opens (IO::File::Open) after `skip` others answer `code` (the host's
// 0x81010102 access denied or 0x81010104 out of resources, say). With a location, only opens
// of that location count.
void InjectOpenError(GSErrCode code, std::int64_t skip = 0, std::int64_t count = 1);
void InjectOpenError(GSErrCode code, const Location& only, std::int64_t skip = 0,
                     std::int64_t count = 1);
// The same for reads (IO::File::ReadBin).
void InjectReadError(GSErrCode code, std::int64_t skip = 0, std::int64_t count = 1);
void InjectReadError(GSErrCode code, const Location& only, std::int64_t skip = 0,
                     std::int64_t count = 1);
// The same for the other operations that can fail: writes (IO::File::WriteBin, which then
// stops half-way, as on a full disk), syncs of a file to disk (IO::File::Flush) and renames
// (IO::Folder::Replace, where the location is the entry renamed).
enum Operation : std::int32_t
{
    OpenOperation,
    ReadOperation,
    WriteOperation,
    SyncOperation,
    RenameOperation
};
void Inject(Operation operation, GSErrCode code, std::int64_t skip = 0, std::int64_t count = 1);
void Inject(Operation operation, GSErrCode code, const Location& only, std::int64_t skip = 0,
            std::int64_t count = 1);
// While set, a read that meets the end of the file before its count answers the host's
// partial-read status 256 (which the stand-in never answers by itself) instead of EndOfFile.
void SetShortReadsPartial(bool partial);
// Clears every injection and the partial-read setting.
void Clear();

// Used by the file layer: the injected answer for this operation, 0 when there is none.
GSErrCode Take(Operation operation, const Location& location);
bool ShortReadsPartial();

} // namespace IO::Faults
