#include "framework/files/file.h"

#include "platform/api/result_codes.h"
#include "platform/io/file_system.h"
#include "platform/io/folder.h"
#include "platform/io/io_codes.h"

namespace Archi_frame
{

namespace
{

bool reads(std::uint32_t mode)
{
    return mode == 0 || mode == 3;
}

bool writes(std::uint32_t mode)
{
    return mode >= 1 && mode <= 4;
}

} // namespace

Archi_file::Archi_file() = default;

Archi_file::Archi_file(const IO::Location* where)
    : location(where == nullptr ? nullptr : std::make_unique<IO::Location>(*where))
{
}

Archi_file::Archi_file(const IO::Location& where) : location(std::make_unique<IO::Location>(where))
{
}

Archi_file::Archi_file(const std::string& path) : location(std::make_unique<IO::Location>(path)) {}

Archi_file::Archi_file(const std::u16string& path)
    : location(std::make_unique<IO::Location>(std::u16string_view(path)))
{
}

Archi_file::Archi_file(const Archi_file& other)
    : location(other.location ? std::make_unique<IO::Location>(*other.location) : nullptr),
      mode(other.mode)
{
}

Archi_file& Archi_file::operator=(const Archi_file& other)
{
    if (this != &other)
    {
        file.reset();
        location = other.location ? std::make_unique<IO::Location>(*other.location) : nullptr;
        mode = other.mode;
    }
    return *this;
}

Archi_file::~Archi_file() = default;

std::string Archi_file::get_path() const
{
    std::string path;
    if (location)
        location->ToPath(&path);
    return path;
}

std::string Archi_file::get_local_name() const
{
    IO::Name name;
    if (!location || location->GetLastLocalName(&name) != IO::NoError)
        return {};
    return name.ToCString().value_or(std::string());
}

std::string Archi_file::get_name() const
{
    const std::string name = get_local_name();
    return name.substr(0, name.find('.'));
}

std::int32_t Archi_file::entry_type() const
{
    if (!location)
        return -1;
    IO::Location folder_location = *location;
    IO::Name name;
    if (folder_location.GetLastLocalName(&name) != IO::NoError ||
        folder_location.DeleteLastLocalName() != IO::NoError)
        return -1;
    IO::Folder folder(folder_location);
    if (folder.GetStatus() != IO::NoError)
        return -1;
    IO::Folder::EntryType type = IO::Folder::FileEntry;
    if (folder.GetType(name, &type) != IO::NoError)
        return -1;
    return type == IO::Folder::FolderEntry ? 1 : 0;
}

bool Archi_file::exists(const std::string& path)
{
    return IO::File(IO::Location(path)).GetStatus() != platform::api::err_file_not_found;
}

bool Archi_file::create_folder_tree(const IO::Location& where)
{
    return IO::fileSystem.CreateFolderTree(where) == IO::NoError;
}

bool Archi_file::open(std::uint32_t wanted)
{
    if (file)
    {
        if (mode == wanted)
            return true;
        file.reset();
    }
    if (!location || entry_type() != 0 || wanted > 4)
        return false;
    auto opened = std::make_unique<IO::File>(*location);
    if (opened->Open(static_cast<IO::File::OpenMode>(wanted)) != IO::NoError)
        return false;
    file = std::move(opened);
    mode = wanted;
    return true;
}

bool Archi_file::close()
{
    if (!file)
        return true;
    const GSErrCode result = file->Close();
    file.reset();
    return result == IO::NoError;
}

bool Archi_file::create(std::uint32_t creator, const std::string& type_text, std::uint32_t wanted)
{
    if (!location)
        return false;
    if (!file && entry_type() == -1)
    {
        IO::Location folder_location = *location;
        IO::Name name;
        if (folder_location.GetLastLocalName(&name) != IO::NoError ||
            folder_location.DeleteLastLocalName() != IO::NoError)
            return false;
        IO::Folder folder(folder_location);
        if (folder.GetStatus() != IO::NoError || folder.CreateFile(name) != IO::NoError)
            return false;
    }
    if (!open(wanted))
        return false;
    file->SetTypeAndCreator(type_code_of(type_text), creator);
    return true;
}

std::uint32_t Archi_file::type_code_of(const std::string& text)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos)
        return 0;
    std::uint32_t code = 0;
    const std::string extension = text.substr(dot + 1, 4);
    for (char c : extension)
        code = (code << 8) | static_cast<unsigned char>(c);
    return code;
}

bool Archi_file::get_size(std::uint32_t& length) const
{
    if (!file)
        return false;
    std::uint64_t full = 0;
    if (file->GetDataLength(&full) != IO::NoError)
        return false;
    length = static_cast<std::uint32_t>(full);
    return true;
}

bool Archi_file::read(GSHandle handle, std::uint32_t count)
{
    if (handle == nullptr || !BMIsValidHandle(handle) || BMGetHandleSize(handle) < GSSize(count))
        return false;
    if (!file && !open(mode_read_write))
        return false;
    if (!reads(mode))
        return false;
    BMModifyHandleState(handle, 1);
    const GSErrCode result = file->ReadBin(*handle, count);
    BMModifyHandleState(handle, 3);
    return result == IO::NoError || result == platform::api::read_status_partial;
}

bool Archi_file::write_text(const std::string& text)
{
    if (text.empty())
        return true;
    return write_bytes(text.data(), static_cast<std::uint32_t>(text.size()));
}

bool Archi_file::write_bytes(const char* buffer, std::uint32_t count)
{
    if (buffer == nullptr || count == 0)
        return false;
    if (!file && !open(mode_read_write))
        return false;
    if (!writes(mode))
        return false;
    // Setting the position to the start before the write cuts any longer old content.
    if (file->SetPosition(0) != IO::NoError)
        return false;
    return file->WriteBin(buffer, count) == IO::NoError;
}

} // namespace Archi_frame
