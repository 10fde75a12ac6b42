#pragma once

// Four-character codes are 32-bit numbers with the first character in the highest byte.

#include <cstdint>

namespace platform::api
{

constexpr std::uint32_t fourcc(const char (&code)[5])
{
    return (std::uint32_t(std::uint8_t(code[0])) << 24) |
           (std::uint32_t(std::uint8_t(code[1])) << 16) |
           (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

static_assert(fourcc("ROTZ") == 0x524F545A);
static_assert(fourcc("BDRY") == 0x42445259);
static_assert(fourcc("TXT ") == 0x54585420);

} // namespace platform::api
