// Byte-order conversion from a platform sign to the native order.

#include "platform/gsroot/byte_order.h"

#include <algorithm>
#include <cstring>

namespace
{

template <class T> void convert(GSPlatformSign sign, T* value)
{
    if (value == nullptr || sign == GS_native_platform_sign)
        return;
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, value, sizeof(T));
    std::reverse(bytes, bytes + sizeof(T));
    std::memcpy(value, bytes, sizeof(T));
}

} // namespace

void IVLong(GSPlatformSign sign, std::int32_t* value)
{
    convert(sign, value);
}

void IVULong(GSPlatformSign sign, std::uint32_t* value)
{
    convert(sign, value);
}

void IVShort(GSPlatformSign sign, std::int16_t* value)
{
    convert(sign, value);
}

void IVUShort(GSPlatformSign sign, std::uint16_t* value)
{
    convert(sign, value);
}

void IVDouble(GSPlatformSign sign, double* value)
{
    convert(sign, value);
}

void IVBool(GSPlatformSign /*sign*/, bool* value)
{
    if (value == nullptr)
        return;
    // The stored byte may be any value; reading it through a bool would be undefined.
    unsigned char byte = 0;
    std::memcpy(&byte, value, 1);
    const bool normal = byte != 0;
    std::memcpy(value, &normal, 1);
}
