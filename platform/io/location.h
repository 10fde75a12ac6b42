#pragma once

// A place in the host's file system: a drive letter and the chain of local names below it,
// written in the host's form "C:\folder\file.ext". The stand-in maps each drive onto a
// directory of its own (see sandbox.h); nothing appended to a location can climb out of it.

#include "platform/io/name.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace IO
{

class Location
{
  public:
    // The empty location.
    Location();
    // From a path text in the host's form, 8-bit in the host's code page or UTF-16. "\" and "/"
    // both separate names; "." is dropped and ".." removes the name before it. A text that
    // is not well formed (".." above the drive, a bad name, a drive without a separator after
    // it) gives the empty location with the status BadName.
    explicit Location(const char* path);
    explicit Location(const std::string& path);
    explicit Location(std::u16string_view path);
    Location(const Location& other);
    Location& operator=(const Location& other);
    ~Location();

    // The location of the loaded module from its path: the host's form, or an absolute POSIX
    // path below a mapped drive (see sandbox.h). At most the first 260 bytes are read.
    static Location FromModulePath(const char* path);

    // NoError for a complete location (a drive and its names); BadName for an empty, relative
    // or refused one.
    GSErrCode GetStatus() const;
    bool IsComplete() const { return drive != 0; }
    bool IsEmpty() const { return drive == 0 && names.empty(); }
    char16_t GetDrive() const { return drive; }
    std::size_t GetLocalNameCount() const { return names.size(); }
    const Name& GetLocalName(std::size_t i) const { return names[i]; }

    GSErrCode GetLastLocalName(Name* name) const;
    GSErrCode DeleteLastLocalName();
    // Appends one local name; a name that is not valid (a separator, "..", see Name::IsValid)
    // is refused with BadName and the location stays as it was.
    GSErrCode AppendToLocal(const Name& name);

    // The 8-bit path text into a buffer of `size` bytes (the host's 256 by default). BadName
    // and an empty text when the path does not fit with its terminating 0 or a character has no
    // place in the code page, so a path is never cut to name another file.
    GSErrCode ToPath(char* buffer, std::size_t size = 256) const;
    GSErrCode ToPath(std::string* path) const;
    std::u16string ToUniPath() const;

    // Locations compare as the host's file system does: without regard to case.
    bool operator==(const Location& other) const;
    bool operator!=(const Location& other) const { return !(*this == other); }

  private:
    void Parse(std::u16string_view path);
    void Clear(GSErrCode why);

    std::vector<Name> names;
    GSErrCode parse_status = 0;
    char16_t drive = 0;
    // The host hands locations out as 120-byte objects in handles ('GLIB').
    [[maybe_unused]] unsigned char reserved[120 - sizeof(std::vector<Name>) - sizeof(GSErrCode) - sizeof(char16_t)];
};

static_assert(sizeof(Location) == 120, "the host's locations are 120-byte objects");

} // namespace IO
