#include "framework/files/data_buffer.h"

#include "platform/gsroot/memory.h"

#include <cstring>

namespace Archi_frame
{

Archi_data_buffer::~Archi_data_buffer()
{
    GS_free(block);
}

bool Archi_data_buffer::write(const void* bytes, std::size_t count)
{
    if (count == 0)
        return true;
    if (bytes == nullptr || count > std::size_t(INT32_MAX) - used)
        return false;
    if (used + count > capacity)
    {
        std::size_t wanted = capacity < 64 ? 64 : capacity;
        while (wanted < used + count)
            wanted *= 2;
        if (wanted > std::size_t(INT32_MAX))
            wanted = std::size_t(INT32_MAX);
        char* grown = static_cast<char*>(GS_realloc(block, wanted));
        if (grown == nullptr)
            return false;
        block = grown;
        capacity = wanted;
    }
    std::memcpy(block + used, bytes, count);
    used += count;
    return true;
}

} // namespace Archi_frame
