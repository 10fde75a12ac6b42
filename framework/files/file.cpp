#include "framework/files/file.h"

#include "framework/base/string_util.h"
#include "platform/api/result_codes.h"
#include "platform/io/file_system.h"
#include "platform/io/folder.h"
#include "platform/io/io_codes.h"

#include <climits>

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

// The folder that holds the location and the location's last name.
bool split(const IO::Location& location, IO::Location& folder, IO::Name& name)
{
    folder = location;
    return folder.GetLastLocalName(&name) == IO::NoError &&
           folder.DeleteLastLocalName() == IO::NoError;
}

IO::Location inside(IO::Location folder, const IO::Name& name)
{
    folder.AppendToLocal(name);
    return folder;
}

// A name for a file that exists only while a whole content is put in place; the leading "~"
// and the ending keep it apart from the names users give, and a name in use is passed over.
IO::Name temporary_name()
{
    static std::uint32_t counter = 0;
    return IO::Name("~landovar-" + std::to_string(++counter) + ".tmp");
}

constexpr int temporary_attempts = 64;

// A place the whole content of a file may be put: nothing there yet, or a file that is not
// write-protected.
bool replaceable(const IO::Folder& folder, const IO::Name& name)
{
    IO::Folder::EntryType type = IO::Folder::FileEntry;
    const GSErrCode found = folder.GetType(name, &type);
    if (found == IO::FileNotFound)
        return true;
    if (found != IO::NoError || type != IO::Folder::FileEntry)
        return false;
    bool is_protected = true;
    return IO::File(inside(folder.GetLocation(), name)).IsWriteProtected(&is_protected) ==
               IO::NoError &&
           !is_protected;
}

// Puts the finished temporary file in the target's place, or removes it.
bool put_in_place(IO::Folder& folder, const IO::Name& temporary, const IO::Name& target, bool ok)
{
    ok = ok && folder.Replace(temporary, target) == IO::NoError;
    if (!ok)
        folder.Delete(temporary, false, IO::Folder::MissingIsFine);
    return ok;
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

Archi_file::Archi_file(const std::string& folder, const std::string& name,
                       const std::string& extension, bool omit_extension)
    : location(std::make_unique<IO::Location>(folder + "\\" + name +
                                              (omit_extension ? std::string() : extension)))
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

// ---- Names and paths.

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

bool Archi_file::get_full_name(std::u16string& out) const
{
    IO::Name name;
    if (!location || location->GetLastLocalName(&name) != IO::NoError)
        return false;
    out = name.ToUniString();
    return true;
}

bool Archi_file::ends_with_separator(const std::string& text) const
{
    return text.size() > 1 && text.back() == '\\' && is_folder();
}

bool Archi_file::get_folder_path(std::string& out) const
{
    if (!location)
        return false;
    std::string path = get_path();
    if (path.empty())
        return false;
    if (is_folder() && !ends_with_separator(path))
        path += "\\";
    out = path;
    return true;
}

Archi_file Archi_file::get_parent() const
{
    if (!location)
        return Archi_file();
    IO::Location up = *location;
    if (!up.IsEmpty())
        up.DeleteLastLocalName();
    return Archi_file(up);
}

std::string Archi_file::get_parent_path() const
{
    return get_parent().get_path();
}

// ---- Entries.

std::int32_t Archi_file::entry_type() const
{
    IO::Location folder_location;
    IO::Name name;
    if (!location || !split(*location, folder_location, name))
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

bool Archi_file::create_folder(const IO::Location& where)
{
    return IO::fileSystem.CreateFolder(where) == IO::NoError;
}

bool Archi_file::create_folder_tree(const IO::Location& where)
{
    return IO::fileSystem.CreateFolderTree(where) == IO::NoError;
}

void Archi_file::enumerate(std::vector<std::string>& names, bool folders,
                           const std::string& extension) const
{
    names.clear();
    if (!location)
        return;
    IO::Folder folder(*location);
    if (folder.GetStatus() != IO::NoError)
        return;
    const std::string pattern =
        extension.empty() || extension.front() == '.' ? extension : "." + extension;
    folder.Enumerate(
        [&](const IO::Name& entry, bool is_folder)
        {
            const std::optional<std::string> name = entry.ToCString();
            if (!name || is_folder != folders)
                return true;
            if (folders)
                names.push_back(*name);
            else if (ends_with(*name, pattern, true))
                names.push_back(name->find('.') == std::string::npos
                                    ? *name
                                    : text_before_last(*name, '.', true));
            return true;
        });
}

void Archi_file::find_sub_folder(Archi_file& found, const std::string& name) const
{
    found = Archi_file();
    std::string path;
    if (!is_folder() || !get_folder_path(path))
        return;
    std::vector<std::string> folders;
    enumerate(folders, true, "");
    for (const std::string& candidate : folders)
    {
        if (candidate == name)
        {
            found = Archi_file(path + name);
            return;
        }
    }
}

bool Archi_file::copy_to(const Archi_file& destination) const
{
    IO::Location from_location;
    IO::Location to_location;
    IO::Name from_name;
    IO::Name to_name;
    if (entry_type() != 0 || !destination.location || !split(*location, from_location, from_name) ||
        !split(*destination.location, to_location, to_name))
        return false;
    const IO::Folder from(from_location);
    IO::Folder to(to_location);
    if (from.GetStatus() != IO::NoError || to.GetStatus() != IO::NoError ||
        !replaceable(to, to_name))
        return false;
    // The copy is made beside the destination and only then takes its place.
    for (int attempt = 0; attempt < temporary_attempts; ++attempt)
    {
        const IO::Name temporary = temporary_name();
        const GSErrCode copied = from.Copy(from_name, to, temporary);
        if (copied == IO::FolderExists)
            continue;
        if (copied != IO::NoError)
            return false;
        IO::File made(inside(to_location, temporary));
        bool ok = made.Open(IO::File::ReadMode) == IO::NoError && made.Flush() == IO::NoError;
        ok = made.Close() == IO::NoError && ok;
        return put_in_place(to, temporary, to_name, ok);
    }
    return false;
}

// ---- Opening, reading and writing.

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
        IO::Location folder_location;
        IO::Name name;
        if (!split(*location, folder_location, name))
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
    for (char c : text.substr(dot + 1, 5))
        code = (code << 8) +
               static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
    return code;
}

bool Archi_file::query_codes(std::uint32_t& type, std::uint32_t& creator) const
{
    return file && file->GetTypeAndCreator(&type, &creator) == IO::NoError;
}

bool Archi_file::get_size(std::uint32_t& length) const
{
    if (!file)
        return false;
    std::uint64_t full = 0;
    if (file->GetDataLength(&full) != IO::NoError || full > UINT32_MAX)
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

bool Archi_file::read_line(std::string& line)
{
    line.clear();
    if (!file && !open(mode_read_write))
        return false;
    GSHandle byte = BMAllocateHandle(1, 2, 0);
    if (byte == nullptr)
        return false;
    bool read_any = false;
    std::uint64_t last = UINT64_MAX;
    for (;;)
    {
        // The end of the file ends the line whatever a read there would answer, and so does a
        // read that did not move on.
        std::uint64_t at = 0;
        std::uint64_t length = 0;
        if (file->GetPosition(&at) != IO::NoError || file->GetDataLength(&length) != IO::NoError ||
            at >= length || at == last || !read(byte, 1))
            break;
        last = at;
        read_any = true;
        const char c = **byte;
        if (c == '\r' || c == '\n')
            break;
        if (c != 0)
            line.push_back(c);
    }
    BMKillHandle(&byte);
    return read_any;
}

bool Archi_file::write_text(const std::string& text)
{
    if (text.empty())
        return true;
    if (text.size() > UINT32_MAX)
        return false;
    return write_bytes(text.data(), static_cast<std::uint32_t>(text.size()));
}

bool Archi_file::write_bytes(const char* buffer, std::uint32_t count)
{
    if (buffer == nullptr)
        return false;
    if (count == 0)
    {
        const GSSize size = BMGetPtrSize(buffer);
        if (size <= 0 || size > GSSize(UINT32_MAX))
            return false;
        count = static_cast<std::uint32_t>(size);
    }
    if (!file && !open(mode_read_write))
        return false;
    if (!writes(mode))
        return false;
    // Setting the position to the start before the write cuts any longer old content.
    if (file->SetPosition(0) != IO::NoError)
        return false;
    return file->WriteBin(buffer, count) == IO::NoError;
}

bool Archi_file::append_text(const std::string& text)
{
    if (text.size() > UINT32_MAX || (!file && !open(mode_read_write)))
        return false;
    bool written = false;
    if (file->Move(IO::File::FromEnd, 0) == IO::NoError && writes(mode))
        written = file->WriteBin(text.data(), std::uint32_t(text.size())) == IO::NoError;
    close();
    return written;
}

bool Archi_file::replace_content(const std::string& content, std::uint32_t creator,
                                 const std::string& type_text)
{
    IO::Location folder_location;
    IO::Name name;
    if (!location || content.size() > UINT32_MAX || !split(*location, folder_location, name))
        return false;
    IO::Folder folder(folder_location);
    if (folder.GetStatus() != IO::NoError || !replaceable(folder, name))
        return false;
    // An open file of this object would keep the replaced content.
    close();
    for (int attempt = 0; attempt < temporary_attempts; ++attempt)
    {
        const IO::Name temporary = temporary_name();
        const GSErrCode made = folder.CreateFile(temporary);
        if (made == IO::FolderExists)
            continue;
        if (made != IO::NoError)
            return false;
        Archi_file written(inside(folder_location, temporary));
        bool ok = written.create(creator, type_text, mode_write) &&
                  (content.empty() ||
                   written.write_bytes(content.data(), std::uint32_t(content.size()))) &&
                  written.file->Flush() == IO::NoError;
        ok = written.close() && ok;
        return put_in_place(folder, temporary, name, ok);
    }
    return false;
}

} // namespace Archi_frame
