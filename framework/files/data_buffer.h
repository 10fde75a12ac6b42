#pragma once

// A growable block of bytes on the host's allocator: the data and its used length.

#include <cstddef>
#include <cstdint>

namespace Archi_frame
{

class Archi_data_buffer
{
  public:
    Archi_data_buffer() = default;
    Archi_data_buffer(const Archi_data_buffer&) = delete;
    Archi_data_buffer& operator=(const Archi_data_buffer&) = delete;
    ~Archi_data_buffer();

    // Appends the bytes; false, the buffer as it was, when the block cannot grow.
    bool write(const void* bytes, std::size_t count);
    bool write_byte(std::uint8_t byte) { return write(&byte, 1); }
    void clear() { used = 0; }

    const char* data() const { return block; }
    // The used length.
    std::int32_t size() const { return std::int32_t(used); }
    std::size_t length() const { return used; }

  private:
    char* block = nullptr;
    std::size_t used = 0;
    std::size_t capacity = 0;
};

} // namespace Archi_frame
