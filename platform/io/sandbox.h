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
void Clear();

// Used by the file layer: the injected answer for this operation, 0 when there is none.
GSErrCode TakeOpenError(const Location& location);
GSErrCode TakeReadError(const Location& location);

} // namespace IO::Faults
