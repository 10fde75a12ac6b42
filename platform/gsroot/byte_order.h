#pragma once

// Byte order of stored data: numbers carry the platform sign of the machine that wrote them.
// Sign 0x5757 is this platform's own (little-endian): no change. Any other sign means the other
// byte order: the bytes are swapped.

#include <cstdint>

using GSPlatformSign = std::uint16_t;

inline constexpr GSPlatformSign GS_native_platform_sign = 0x5757;

// Each converts the value in place from the sign's order to the native order.
void IVLong(GSPlatformSign sign, std::int32_t* value);
void IVULong(GSPlatformSign sign, std::uint32_t* value);
void IVShort(GSPlatformSign sign, std::int16_t* value);
void IVUShort(GSPlatformSign sign, std::uint16_t* value);
void IVDouble(GSPlatformSign sign, double* value);
// Booleans are stored as one byte: nothing to swap, but a stored value other than 0 and 1 is
// read as true (1).
void IVBool(GSPlatformSign sign, bool* value);
