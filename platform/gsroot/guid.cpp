// GS::Guid: generation and the 36-character text form.

#include "platform/gsroot/guid.h"

#include "platform/api/result_codes.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>

namespace GS
{

namespace
{

// Gives 0 to 15 for a hex digit in either case and -1 for anything else, which the parser takes as
// bad input.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The 16 bytes in text order: data1, data2, data3 big-endian as printed, then data4.
void to_text_bytes(const Guid& g, std::uint8_t (&bytes)[16])
{
    // Shifts, not a memory copy, put the high byte first whatever the machine's byte order:
    // 0x12345678 gives 12, 34, 56, 78.
    bytes[0] = static_cast<std::uint8_t>(g.data1 >> 24);
    bytes[1] = static_cast<std::uint8_t>(g.data1 >> 16);
    bytes[2] = static_cast<std::uint8_t>(g.data1 >> 8);
    bytes[3] = static_cast<std::uint8_t>(g.data1);
    bytes[4] = static_cast<std::uint8_t>(g.data2 >> 8);
    bytes[5] = static_cast<std::uint8_t>(g.data2);
    bytes[6] = static_cast<std::uint8_t>(g.data3 >> 8);
    bytes[7] = static_cast<std::uint8_t>(g.data3);
    std::memcpy(bytes + 8, g.data4, 8);
}

} // namespace

Guid::Guid(std::uint32_t d1, std::uint16_t d2, std::uint16_t d3, const std::uint8_t (&d4)[8])
    : data1(d1), data2(d2), data3(d3)
{
    std::memcpy(data4, d4, 8);
}

Guid Guid::Generate()
{
    // All threads share one engine, seeded once on the first call. Each draw changes its state, so
    // both draws are made under the lock.
    static std::mutex lock;
    static std::mt19937_64 engine{std::random_device{}()};
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    {
        std::lock_guard guard(lock);
        a = engine();
        b = engine();
    }
    Guid g;
    g.data1 = static_cast<std::uint32_t>(a >> 32);
    g.data2 = static_cast<std::uint16_t>(a >> 16);
    // The low 12 bits stay random and the top four become 4: 0xABCD turns into 0x4BCD.
    g.data3 = static_cast<std::uint16_t>((a & 0x0FFF) | 0x4000); // version 4
    for (int i = 0; i < 8; ++i)
        g.data4[i] = static_cast<std::uint8_t>(b >> (56 - 8 * i));
    // The top two bits become 10, so this byte lies in 0x80 to 0xBF.
    g.data4[0] = static_cast<std::uint8_t>((g.data4[0] & 0x3F) | 0x80); // RFC 4122 variant
    return g;
}

// The members are written only after the whole text has passed, so a failed call leaves the Guid
// as it was.
GSErrCode Guid::ConvertFromString(const char* text)
{
    if (text == nullptr)
        return platform::api::err_bad_argument;
    std::size_t length = std::strlen(text);
    // Braces count only as a pair. Once they are stripped, the text ends in '}' and not in a zero,
    // so the loop below must stop by length.
    if (length == text_length + 2 && text[0] == '{' && text[length - 1] == '}')
    {
        ++text;
        length -= 2;
    }
    if (length != text_length)
        return platform::api::err_bad_argument;
    std::uint8_t bytes[16] = {};
    int nibble = 0;
    for (std::size_t i = 0; i < text_length; ++i)
    {
        if (i == 8 || i == 13 || i == 18 || i == 23)
        {
            if (text[i] != '-')
                return platform::api::err_bad_argument;
            // A dash doesn't advance the nibble count, so digits pair up across groups.
            continue;
        }
        const int v = hex_digit(text[i]);
        if (v < 0)
            return platform::api::err_bad_argument;
        // The first digit of a pair fills the high half: "A7" gives 0xA0, then 0xA7. The OR relies
        // on bytes starting at zero.
        bytes[nibble / 2] =
            static_cast<std::uint8_t>(bytes[nibble / 2] | (v << (nibble % 2 ? 0 : 4)));
        ++nibble;
    }
    // Widening before the shift keeps a first byte of 0x80 or more out of the sign bit of an int.
    data1 = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
            (std::uint32_t(bytes[2]) << 8) | bytes[3];
    data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    std::memcpy(data4, bytes + 8, 8);
    return platform::api::err_ok;
}

GSErrCode Guid::ConvertToString(char* buffer, std::size_t size) const
{
    if (buffer == nullptr)
        return platform::api::err_bad_argument;
    // The extra one is for the terminating zero.
    if (size < text_length + 1)
    {
        if (size > 0)
            buffer[0] = 0;
        return platform::api::err_bad_argument;
    }
    std::uint8_t b[16];
    to_text_bytes(*this, b);
    std::snprintf(buffer, size,
                  "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return platform::api::err_ok;
}

std::string Guid::ToString() const
{
    // The buffer has exactly the size needed, so the result code can be ignored.
    char buffer[text_length + 1];
    ConvertToString(buffer, sizeof buffer);
    return buffer;
}

bool Guid::IsNull() const
{
    return *this == Guid();
}

} // namespace GS

GS::Guid APIGuid2GSGuid(const platform::api::Host_guid& guid)
{
    // The cast copies the bytes unchanged and compiles only while both types have the same size
    // and are trivially copyable.
    return std::bit_cast<GS::Guid>(guid);
}

platform::api::Host_guid GSGuid2APIGuid(const GS::Guid& guid)
{
    return std::bit_cast<platform::api::Host_guid>(guid);
}
