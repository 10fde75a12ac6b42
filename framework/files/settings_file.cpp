#include "framework/files/settings_file.h"

#include "framework/base/text_convert.h"
#include "platform/io/file.h"
#include "platform/io/file_system.h"
#include "platform/io/io_codes.h"

namespace Archi_frame
{

namespace
{

bool is_entry(const std::string& line)
{
    const std::string trimmed = trim(line, false);
    return !trimmed.empty() && trimmed[0] != ';';
}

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
    bool whole = file.GetDataLength(&length) == IO::NoError && length <= UINT32_MAX;
    if (whole)
    {
        block.resize(std::size_t(length));
        whole = file.ReadBin(block.data(), std::uint32_t(length)) == IO::NoError;
    }
    file.Close();
    if (!whole)
        return false;
    for (std::string& line : split_lines(block))
        lines.push_back(std::move(line));
    location.ToPath(&path);
    return true;
}

std::int32_t Archi_settings_file::count_entries() const
{
    std::int32_t count = 0;
    for (const std::string& line : lines)
        count += is_entry(line) ? 1 : 0;
    return count;
}

bool Archi_settings_file::get_entry(std::int32_t index, std::string& key, std::string& value) const
{
    if (index < 0)
        return false;
    std::int32_t seen = 0;
    for (const std::string& line : lines)
    {
        if (!is_entry(line))
            continue;
        if (seen++ != index)
            continue;
        const std::size_t equals = line.find('=');
        key = trim(line.substr(0, equals), false);
        value = equals == std::string::npos ? std::string() : trim(line.substr(equals + 1), false);
        return true;
    }
    return false;
}

} // namespace Archi_frame
