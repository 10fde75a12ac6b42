/*
 * Maps drive letters onto directories and translates locations to POSIX paths and back, matching
 * names against the entries really present. A second part keeps one pending fault for each file
 * operation, armed through the inject functions and used up by Take. The drive table, the faults
 * and the partial-read flag are process-wide and unlocked, and they last until reset; ClearDrives
 * and Faults::Clear each reset only their own part.
 */
#include "platform/io/sandbox.h"

#include "platform/io/unicode.h"

#include <dirent.h>
#include <sys/stat.h>

#include <map>

namespace IO::Sandbox
{

namespace
{

std::map<char16_t, std::string>& drives()
{
    static std::map<char16_t, std::string> table;
    return table;
}

// The upper-case letter, 0 for anything that is not a drive letter.
char16_t drive_key(char16_t letter)
{
    // Folding first lets one range test serve both cases: 'D' becomes 'd', passes, and comes back
    // as 'D'.
    const char16_t lower = detail::fold_case(letter);
    if (lower < u'a' || lower > u'z')
        return 0;
    return char16_t(lower - u'a' + u'A');
}

bool exists(const std::string& path)
{
    struct stat info;
    // lstat does not follow a symbolic link, so a link whose target is missing still counts as an
    // entry.
    return lstat(path.c_str(), &info) == 0;
}

// The entry of the directory that the name names: the exact name when it exists, else the
// first entry (in byte order) equal to it without regard to case, else the name as given.
std::string resolve_entry(const std::string& directory, const std::u16string& name,
                          const std::string& utf8_name)
{
    // The exact name goes first: where "Readme" and "README" both exist, each stays reachable
    // under its own spelling.
    if (exists(directory + "/" + utf8_name))
        return utf8_name;
    DIR* dir = opendir(directory.c_str());
    // A directory that cannot be opened leaves the name as given, so a path can still be formed
    // below a folder that does not exist yet.
    if (dir == nullptr)
        return utf8_name;
    std::string found;
    while (dirent* entry = readdir(dir))
    {
        const std::string entry_name = entry->d_name;
        auto as_utf16 = detail::utf8_to_utf16(entry_name);
        if (!as_utf16 || !detail::equal_ignoring_case(*as_utf16, name))
            continue;
        // readdir promises no order, so the smallest name is kept to make the answer repeatable:
        // for "readme", "README" wins over "ReadMe".
        if (found.empty() || entry_name < found)
            found = entry_name;
    }
    closedir(dir);
    return found.empty() ? utf8_name : found;
}

} // namespace

void SetDrive(char16_t letter, const std::string& posix_directory)
{
    const char16_t key = drive_key(letter);
    if (key == 0)
        return;
    std::string dir = posix_directory;
    // ToPosix adds its own "/" and FromPosix looks for one right after the directory, so trailing
    // ones are removed. The size test keeps the root "/" itself.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    drives()[key] = dir;
}

void RemoveDrive(char16_t letter)
{
    // A letter that is no drive gives key 0, which SetDrive never stores, so nothing is erased.
    drives().erase(drive_key(letter));
}

void ClearDrives()
{
    drives().clear();
}

std::optional<std::string> GetDrive(char16_t letter)
{
    auto it = drives().find(drive_key(letter));
    if (it == drives().end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> ToPosix(const Location& location)
{
    if (location.GetStatus() != 0)
        return std::nullopt;
    auto root = GetDrive(location.GetDrive());
    if (!root)
        return std::nullopt;
    std::string path = *root;
    for (std::size_t i = 0; i < location.GetLocalNameCount(); ++i)
    {
        const Name& name = location.GetLocalName(i);
        // Every name of a location is valid, so it crosses intact.
        auto utf8 = detail::utf16_to_utf8(name.ToUniString());
        if (!utf8)
            return std::nullopt;
        // Each name is looked up in the path resolved so far, so the order matters. With C on
        // "/srv/c" and existing entries "Docs" and "a.txt" inside it, "C:\docs\A.TXT" gives
        // "/srv/c/Docs/a.txt".
        path += "/" + resolve_entry(path, name.ToUniString(), *utf8);
    }
    return path;
}

Location FromPosix(const std::string& posix_path)
{
    // The longest mapped directory that holds the path.
    char16_t best = 0;
    std::size_t best_length = 0;
    for (const auto& [letter, dir] : drives())
    {
        // The character after the directory must be "/", or "/srv/c" would also claim
        // "/srv/cache". The root directory already ends in one and needs no such test.
        const bool inside = posix_path == dir || (posix_path.size() > dir.size() &&
                                                  posix_path.compare(0, dir.size(), dir) == 0 &&
                                                  (posix_path[dir.size()] == '/' || dir == "/"));
        // The map runs in letter order, so when two drives share a directory, the later letter
        // wins.
        if (inside && dir.size() >= best_length)
        {
            best = letter;
            best_length = dir.size();
        }
    }
    if (best == 0)
        return Location();
    std::u16string text;
    text.push_back(best);
    text += u":\\";
    auto rest = detail::utf8_to_utf16(posix_path.substr(best_length));
    if (!rest)
        return Location();
    // The rest may begin with "/", giving "C:\/a.txt"; Parse takes the two separators as one.
    // Parse also refuses a ".." that would climb above the drive.
    text += *rest;
    return Location(std::u16string_view(text));
}

} // namespace IO::Sandbox

namespace IO::Faults
{

namespace
{

struct Injection
{
    GSErrCode code = 0;
    bool any_location = true;
    Location only;
    std::int64_t skip = 0;
    std::int64_t count = 0;
};

// Sizes the table of faults, so RenameOperation must stay the last enumerator.
constexpr int operation_count = RenameOperation + 1;

Injection& injection(Operation operation)
{
    // Every slot holds a Location, so the first call here raises LiveLocationCount by five for the
    // rest of the run.
    static Injection injections[operation_count];
    return injections[operation];
}

bool& short_reads_partial()
{
    static bool partial = false;
    return partial;
}

// Replaces what was set for the operation before; injections do not queue up. Negative skip and
// count become 0, and a count of 0 means disarmed.
void set(Operation operation, GSErrCode code, const Location* only, std::int64_t skip,
         std::int64_t count)
{
    Injection& injected = injection(operation);
    injected.code = code;
    injected.any_location = only == nullptr;
    injected.only = only == nullptr ? Location() : *only;
    injected.skip = skip < 0 ? 0 : skip;
    injected.count = count < 0 ? 0 : count;
}

} // namespace

GSErrCode Take(Operation operation, const Location& location)
{
    Injection& injected = injection(operation);
    if (injected.count <= 0)
        return 0;
    // Tested before skip is counted down, so calls for other locations use up neither skip nor
    // count.
    if (!injected.any_location && !(injected.only == location))
        return 0;
    // With skip 2 and count 1, the first two matching calls answer 0, the third answers the code
    // and the fourth answers 0 again.
    if (injected.skip > 0)
    {
        --injected.skip;
        return 0;
    }
    --injected.count;
    return injected.code;
}

void Inject(Operation operation, GSErrCode code, std::int64_t skip, std::int64_t count)
{
    set(operation, code, nullptr, skip, count);
}

void Inject(Operation operation, GSErrCode code, const Location& only, std::int64_t skip,
            std::int64_t count)
{
    set(operation, code, &only, skip, count);
}

void InjectOpenError(GSErrCode code, std::int64_t skip, std::int64_t count)
{
    set(OpenOperation, code, nullptr, skip, count);
}

void InjectOpenError(GSErrCode code, const Location& only, std::int64_t skip, std::int64_t count)
{
    set(OpenOperation, code, &only, skip, count);
}

void InjectReadError(GSErrCode code, std::int64_t skip, std::int64_t count)
{
    set(ReadOperation, code, nullptr, skip, count);
}

void InjectReadError(GSErrCode code, const Location& only, std::int64_t skip, std::int64_t count)
{
    set(ReadOperation, code, &only, skip, count);
}

void SetShortReadsPartial(bool partial)
{
    short_reads_partial() = partial;
}

void Clear()
{
    for (int operation = 0; operation < operation_count; ++operation)
        set(Operation(operation), 0, nullptr, 0, 0);
    short_reads_partial() = false;
}

bool ShortReadsPartial()
{
    return short_reads_partial();
}

} // namespace IO::Faults
