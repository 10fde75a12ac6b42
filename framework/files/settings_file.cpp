/*
 * Keeps a settings file in memory as raw lines and splits them again on each lookup, so no index
 * or cache can fall out of step with them. Reading cuts the whole file into lines and appends them
 * to the list; lookups walk that list forward, so the first of several equal keys wins. Setting a
 * value changes the list alone, and the file on disk changes when a write call runs.
 */
#include "framework/files/settings_file.h"

#include "framework/base/string_util.h"
#include "framework/base/text_convert.h"
#include "framework/files/file.h"
#include "platform/io/file.h"
#include "platform/io/file_system.h"
#include "platform/io/io_codes.h"

#include <climits>
#include <cstdlib>
#include <vector>

namespace Archi_frame
{

namespace
{

// Counting and splitting share this test, so the indexes below count_entries are exactly those
// get_entry accepts. A line such as "=x" counts too, with an empty key.
bool is_entry(const std::string& line)
{
    const std::string trimmed = trim(line, false);
    return !trimmed.empty() && trimmed[0] != ';';
}

// The trimmed key and value of an entry line; false for a blank or comment line.
bool split_entry(const std::string& line, std::string& key, std::string& value)
{
    if (!is_entry(line))
        return false;
    // Without "=" this is npos, and substr(0, npos) takes the whole line as the key. "a = b=c"
    // gives "a" and "b=c".
    const std::size_t equals = line.find('=');
    key = trim(line.substr(0, equals), false);
    value = equals == std::string::npos ? std::string() : trim(line.substr(equals + 1), false);
    return true;
}

// "a\r\n\r\nb\n" gives "a", "" and "b": empty lines are kept, and a final line end adds no extra
// one.
std::vector<std::string> split_lines(const std::string& block)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < block.size())
    {
        std::size_t end = block.find_first_of("\r\n", start);
        if (end == std::string::npos)
        {
            lines.push_back(block.substr(start));
            break;
        }
        lines.push_back(block.substr(start, end - start));
        // One CR, then one LF, end a line.
        if (end < block.size() && block[end] == '\r')
            ++end;
        // A second test, not an else, so that CR LF is passed as one line end instead of leaving
        // an extra empty line.
        if (end < block.size() && block[end] == '\n')
            ++end;
        start = end;
    }
    return lines;
}

} // namespace

Archi_settings_file::Archi_settings_file() = default;

Archi_settings_file::Archi_settings_file(const std::string& file_name)
{
    open(file_name);
}

Archi_settings_file::Archi_settings_file(const IO::Location& location)
{
    read(location);
}

Archi_settings_file::Archi_settings_file(const Archi_settings_file& other) = default;

Archi_settings_file& Archi_settings_file::operator=(const Archi_settings_file& other) = default;

Archi_settings_file::~Archi_settings_file() = default;

bool Archi_settings_file::open(const std::string& file_name)
{
    IO::Location location;
    if (IO::fileSystem.GetSpecialLocation(IO::FileSystem::ApplicationFolder, &location) !=
        IO::NoError)
        return false;
    if (location.AppendToLocal(IO::Name("Add-Ons")) != IO::NoError ||
        location.AppendToLocal(IO::Name(file_name)) != IO::NoError)
        return false;
    return read(location);
}

bool Archi_settings_file::read(const IO::Location& location)
{
    IO::File file(location, IO::File::Fail);
    if (file.GetStatus() != IO::NoError || file.Open(IO::File::ReadMode) != IO::NoError)
        return false;
    std::uint64_t length = 0;
    std::string block;
    // ReadBin is given a 32-bit count, so a longer file is refused before the cast could cut its
    // length.
    bool whole = file.GetDataLength(&length) == IO::NoError && length <= UINT32_MAX;
    if (whole)
    {
        block.resize(std::size_t(length));
        whole = file.ReadBin(block.data(), std::uint32_t(length)) == IO::NoError;
    }
    file.Close();
    if (!whole)
        return false;
    // The list is not cleared first: after a second read the earlier file's entries still win
    // lookups from the top, while path is set from the later location.
    for (const std::string& line : split_lines(block))
        lines.add(line);
    location.ToPath(&path);
    return true;
}

std::int32_t Archi_settings_file::count_entries() const
{
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < lines.count(); ++i)
        count += is_entry(lines.at(i)) ? 1 : 0;
    return count;
}

bool Archi_settings_file::get_entry(std::int32_t index, std::string& key, std::string& value) const
{
    if (index < 0)
        return false;
    std::int32_t seen = 0;
    std::string found_key;
    std::string found_value;
    for (std::int32_t i = 0; i < lines.count(); ++i)
    {
        // seen++ runs after split_entry succeeds, so other lines do not move the count: with ";x",
        // "a=1", "", "b=2", index 1 gives b from line index 3.
        if (split_entry(lines.at(i), found_key, found_value) && seen++ == index)
        {
            key = found_key;
            value = found_value;
            return true;
        }
    }
    return false;
}

std::int32_t Archi_settings_file::find_entry(std::int32_t start_line, const std::string& key) const
{
    const std::string wanted = lower_copy(key);
    std::string found_key;
    std::string value;
    for (std::int32_t i = start_line < 0 ? 0 : start_line; i < lines.count(); ++i)
    {
        if (split_entry(lines.at(i), found_key, value) && lower_copy(found_key) == wanted)
            return i;
    }
    return -1;
}

bool Archi_settings_file::has_key(const std::string& key) const
{
    return find_entry(0, trim(key, false)) >= 0;
}

std::string Archi_settings_file::get_value(const std::string& key,
                                           const std::string& default_value) const
{
    std::int32_t start = 0;
    return get_value(start, key, default_value);
}

std::string Archi_settings_file::get_value(std::int32_t& start_line, const std::string& key,
                                           const std::string& default_value) const
{
    const std::int32_t found = find_entry(start_line, key);
    // The position is left on the match, not after it: a caller stepping through duplicate keys
    // must add 1 before the next call, or it gets the same entry again.
    start_line = found < 0 ? lines.count() : found;
    std::string found_key;
    std::string value;
    if (found < 0 || !split_entry(lines.at(found), found_key, value))
        return default_value;
    return value;
}

double Archi_settings_file::get_double(std::int32_t& start_line, const std::string& key,
                                       double default_value) const
{
    const std::string value = get_value(start_line, key, std::string());
    if (trim(value, false).empty() || !is_numeric(value, false))
        return default_value;
    return std::atof(value.c_str());
}

std::int32_t Archi_settings_file::get_int(std::int32_t& start_line, const std::string& key,
                                          std::int32_t default_value) const
{
    const std::string value = get_value(start_line, key, std::string());
    if (trim(value, false).empty() || !is_numeric(value, true))
        return default_value;
    // As the host's atoi: a value beyond 32 bits gives the nearest 32-bit value.
    const long long wide = std::strtoll(value.c_str(), nullptr, 10);
    // strtoll itself stops at the limits of long long, so even a longer run of digits is caught by
    // these tests: 3000000000 gives 2147483647.
    if (wide > INT32_MAX)
        return INT32_MAX;
    if (wide < INT32_MIN)
        return INT32_MIN;
    return std::int32_t(wide);
}

// The old line is dropped whole, so the key takes the spelling passed here: "Size = 1" set with
// "size" and "2" becomes "size=2". Later duplicates stay as they are.
void Archi_settings_file::set_value(const std::string& key, const std::string& value)
{
    const std::int32_t found = find_entry(0, key);
    if (found < 0)
        lines.add(key + "=" + value);
    else
        lines.set(key + "=" + value, found);
}

// The path is empty until a read succeeds, so a list built with set_value alone has to go through
// write_to.
bool Archi_settings_file::write() const
{
    if (path.empty())
        return false;
    return write_to(IO::Location(path));
}

bool Archi_settings_file::write_to(const IO::Location& location) const
{
    if (location.GetStatus() != IO::NoError)
        return false;
    return Archi_file(location).replace_content(lines.join(), 0, std::string());
}

} // namespace Archi_frame
