#pragma once

// Reading a text the dialog manager holds, whole, whatever its answer to the length query
// counts: the length asked first, then a buffer with room for that many bytes and a 0.

#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame
{

// `read(buffer, size)` is the dialog manager's call: with a null buffer and size 0 it answers
// the length, otherwise it fills the buffer.
template <class Read> std::string read_dg_text(Read read)
{
    const std::int32_t length = read(nullptr, 0);
    if (length <= 0)
        return std::string();
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
    buffer.back() = '\0';
    return std::string(buffer.data());
}

} // namespace Archi_frame
