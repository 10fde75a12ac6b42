/*
 * Turns path text into a drive letter and a list of checked names, and joins them back into text.
 * The constructors that take text pass it to Parse, which stores the whole path or leaves the
 * location empty with BadName, so no half-read path remains. Later edits push or pop names and
 * leave the drive and parse_status alone. Constructors and the destructor keep a shared live
 * count, a plain integer without locking.
 */
#include "platform/io/location.h"
#include "platform/io/location_count.h"

#include "platform/io/io_codes.h"
#include "platform/io/sandbox.h"
#include "platform/io/unicode.h"

#include <cstring>

namespace IO
{

namespace
{

bool is_separator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

bool is_drive_letter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Every location made and not yet destroyed, wherever it lives.
std::int64_t live_locations = 0;

} // namespace

std::int64_t LiveLocationCount()
{
    return live_locations;
}

Location::Location() : reserved{}
{
    ++live_locations;
}

Location::Location(const char* path) : reserved{}
{
    ++live_locations;
    // A null pointer reads as an empty path: the location is empty, and GetStatus answers BadName
    // because it has no drive.
    Parse(detail::ansi_to_utf16(path == nullptr ? "" : path));
}

Location::Location(const std::string& path) : reserved{}
{
    ++live_locations;
    Parse(detail::ansi_to_utf16(path));
}

Location::Location(std::u16string_view path) : reserved{}
{
    ++live_locations;
    Parse(path);
}

// Written out because a copy must be counted too. A member added to the class has to be copied
// here and in operator=; reserved is zeroed, not copied.
Location::Location(const Location& other)
    : names(other.names), parse_status(other.parse_status), drive(other.drive), reserved{}
{
    ++live_locations;
}

// Both objects are already counted, so the live count stays as it is.
Location& Location::operator=(const Location& other)
{
    drive = other.drive;
    parse_status = other.parse_status;
    names = other.names;
    return *this;
}

Location::~Location()
{
    --live_locations;
}

Location Location::FromModulePath(const char* path)
{
    if (path == nullptr)
        return Location();
    // strnlen stops at 260 bytes, so a full buffer without a terminating 0 is not read beyond
    // that.
    const std::string text(path, strnlen(path, 260));
    if (!text.empty() && text.front() == '/')
        return Sandbox::FromPosix(text);
    return Location(text);
}

void Location::Clear(GSErrCode why)
{
    drive = 0;
    names.clear();
    parse_status = why;
}

// Traced example: "c:/a/./b/../d.txt" gives drive C; "a" is stored, "." skipped, "b" stored and
// removed again by "..", leaving the names "a" and "d.txt".
void Location::Parse(std::u16string_view path)
{
    Clear(NoError);
    if (path.empty())
        return;
    std::size_t pos = 0;
    if (path.size() >= 2 && is_drive_letter(path[0]) && path[1] == u':')
    {
        // "C:" alone is the root; "C:name" (relative to a drive's current folder) has no
        // meaning here.
        if (path.size() > 2 && !is_separator(path[2]))
        {
            Clear(BadName);
            return;
        }
        // Stored in upper case, so operator== can compare drives directly and "c:" equals "C:".
        drive = char16_t(detail::fold_case(path[0]) - u'a' + u'A');
        pos = 2;
    }
    else if (is_separator(path[0]))
    {
        // A rooted path without a drive (or a network path) names no place in the sandbox.
        Clear(BadName);
        return;
    }
    while (pos < path.size())
    {
        // A run of separators counts as one. After a trailing separator the next part is empty,
        // which ends the loop below.
        while (pos < path.size() && is_separator(path[pos]))
            ++pos;
        std::size_t end = pos;
        while (end < path.size() && !is_separator(path[end]))
            ++end;
        if (end == pos)
            break;
        const std::u16string_view part = path.substr(pos, end - pos);
        pos = end;
        if (part == u".")
            continue;
        if (part == u"..")
        {
            // Clear also drops the drive, so "C:\a\..\.." becomes the empty location and not the
            // root.
            if (names.empty())
            {
                Clear(BadName);
                return;
            }
            names.pop_back();
            continue;
        }
        // "." and ".." must be handled before this point, because IsValid refuses both.
        Name name(part);
        if (!name.IsValid())
        {
            Clear(BadName);
            return;
        }
        names.push_back(std::move(name));
    }
}

GSErrCode Location::GetStatus() const
{
    if (parse_status != NoError)
        return parse_status;
    return IsComplete() ? NoError : BadName;
}

GSErrCode Location::GetLastLocalName(Name* name) const
{
    if (name == nullptr)
        return BadName;
    if (names.empty())
    {
        *name = Name();
        return NotFound;
    }
    *name = names.back();
    return NoError;
}

GSErrCode Location::DeleteLastLocalName()
{
    if (names.empty())
        return NotFound;
    names.pop_back();
    return NoError;
}

GSErrCode Location::AppendToLocal(const Name& name)
{
    if (!name.IsValid())
        return BadName;
    names.push_back(name);
    return NoError;
}

std::u16string Location::ToUniPath() const
{
    std::u16string path;
    if (drive != 0)
    {
        path.push_back(drive);
        path += u":\\";
    }
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        // Separators go between names only: drive C without names gives "C:\", and names "a", "b"
        // without a drive give "a\b".
        if (i > 0)
            path.push_back(u'\\');
        path += names[i].ToUniString();
    }
    return path;
}

GSErrCode Location::ToPath(std::string* path) const
{
    if (path == nullptr)
        return BadName;
    path->clear();
    auto text = detail::utf16_to_ansi(ToUniPath());
    if (!text)
        return BadName;
    *path = std::move(*text);
    return NoError;
}

GSErrCode Location::ToPath(char* buffer, std::size_t size) const
{
    if (buffer == nullptr || size == 0)
        return BadName;
    // Ended at once, so the failures below leave an empty text in the buffer.
    buffer[0] = 0;
    std::string text;
    const GSErrCode err = ToPath(&text);
    if (err != NoError)
        return err;
    // The terminating 0 needs its own byte: a 256-byte buffer takes at most 255 bytes of text.
    if (text.size() + 1 > size)
        return BadName;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return NoError;
}

// parse_status takes no part, so a refused location equals a default one.
bool Location::operator==(const Location& other) const
{
    if (drive != other.drive || names.size() != other.names.size())
        return false;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        if (!(names[i] == other.names[i]))
            return false;
    }
    return true;
}

} // namespace IO
