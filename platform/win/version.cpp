/*
 * Reads a whole file into memory, searches it for the UTF-16 key of a version block and checks the
 * fields around each hit until one proves to be a block. The size query and the copy each repeat
 * that read and search, so nothing is kept between them and the handle carries no state. The query
 * for the fixed record works on the caller's copy and answers a pointer into it, which is good
 * only as long as that copy.
 */
#include "platform/win/version.h"

#include "platform/io/file.h"
#include "platform/io/io_codes.h"
#include "platform/io/location.h"

#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace
{

constexpr std::size_t key_offset = offsetof(Win_version_resource, szKey);
constexpr std::size_t value_offset = offsetof(Win_version_resource, value);

// The key's bytes as a file holds them (UTF-16, little-endian, with its 0).
const std::string& key_bytes()
{
    // Taken from a default block, so the search key follows the struct: 16 units of 2 bytes, 32
    // bytes in all.
    static const std::string bytes = []
    {
        const Win_version_resource block;
        return std::string(reinterpret_cast<const char*>(block.szKey), sizeof block.szKey);
    }();
    return bytes;
}

std::uint16_t read_u16(const char* p)
{
    // Copied rather than read through a cast pointer, since a block can start at an odd address in
    // the file's bytes.
    std::uint16_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint32_t read_u32(const char* p)
{
    std::uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Whether a version block with its fixed record starts at the bytes (of which `room` are
// readable); its length when it does.
std::optional<std::size_t> block_at(const char* p, std::size_t room)
{
    // The room is tested first, so the key and the fields below are read inside the buffer.
    if (room < sizeof(Win_version_resource) ||
        std::memcmp(p + key_offset, key_bytes().data(), key_bytes().size()) != 0)
        return std::nullopt;
    const std::size_t length = read_u16(p);
    // The key alone may occur anywhere in a file. A block must also state a length from 92 up to
    // the room left, a value length of 52 and the record's signature.
    if (length < sizeof(Win_version_resource) || length > room ||
        read_u16(p + 2) != sizeof(VS_FIXEDFILEINFO) ||
        read_u32(p + value_offset) != VS_FFI_SIGNATURE)
        return std::nullopt;
    return length;
}

// The whole content of the file at a path in the host's form.
std::optional<std::string> read_file(const char* path)
{
    if (path == nullptr)
        return std::nullopt;
    const IO::Location location(path);
    if (!location.IsComplete())
        return std::nullopt;
    IO::File file(location);
    if (file.GetStatus() != IO::NoError || file.Open(IO::File::ReadMode) != IO::NoError)
        return std::nullopt;
    std::uint64_t length = 0;
    std::optional<std::string> content;
    // ReadBin is given a 32-bit count, so a longer file is refused rather than cut short. An empty
    // file skips the read and counts as read, with empty content.
    if (file.GetDataLength(&length) == IO::NoError &&
        length <= std::numeric_limits<std::uint32_t>::max())
    {
        std::string bytes(length, '\0');
        if (length == 0 || file.ReadBin(bytes.data(), std::uint32_t(length)) == IO::NoError)
            content = std::move(bytes);
    }
    file.Close();
    return content;
}

// The first version block of the file.
std::optional<std::string> find_block(const char* path)
{
    const std::optional<std::string> content = read_file(path);
    if (!content)
        return std::nullopt;
    const std::string& bytes = *content;
    for (std::size_t at = bytes.find(key_bytes()); at != std::string::npos;
         at = bytes.find(key_bytes(), at + 1))
    {
        // The block starts 6 bytes before its key. A hit at 106 gives a start of 100; a hit at 4
        // has no room for the header, and the unsigned subtraction would wrap.
        if (at < key_offset)
            continue;
        const std::size_t start = at - key_offset;
        if (const std::optional<std::size_t> length =
                block_at(bytes.data() + start, bytes.size() - start))
            return bytes.substr(start, *length);
    }
    return std::nullopt;
}

} // namespace

DWORD GetFileVersionInfoSizeA(const char* path, DWORD* handle)
{
    if (handle != nullptr)
        *handle = 0;
    const std::optional<std::string> block = find_block(path);
    return block ? DWORD(block->size()) : 0;
}

BOOL GetFileVersionInfoA(const char* path, DWORD /*handle*/, DWORD size, void* data)
{
    if (data == nullptr)
        return 0;
    const std::optional<std::string> block = find_block(path);
    // A buffer larger than the block is accepted, and its bytes past the block stay untouched.
    if (!block || block->size() > size)
        return 0;
    std::memcpy(data, block->data(), block->size());
    return 1;
}

BOOL VerQueryValueA(const void* block, const char* sub_block, void** buffer, UINT* length)
{
    if (block == nullptr || sub_block == nullptr || buffer == nullptr ||
        std::strcmp(sub_block, "\\") != 0)
        return 0;
    const auto* bytes = static_cast<const char*>(block);
    // The block states its own length; a caller hands over at least that much.
    if (!block_at(bytes, read_u16(bytes)))
        return 0;
    *buffer = const_cast<char*>(bytes + value_offset);
    if (length != nullptr)
        *length = sizeof(VS_FIXEDFILEINFO);
    return 1;
}
