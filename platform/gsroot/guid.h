#pragma once

// GS::Guid: a 16-byte identifier in the Windows GUID layout, with its text form of 36
// characters, 8-4-4-4-12 hexadecimal digits in upper case without braces.

#include "platform/api/records.h"
#include "platform/gsroot/memory.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace GS
{

class Guid
{
  public:
    static constexpr std::size_t text_length = 36;

    Guid() = default;
    Guid(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
         const std::uint8_t (&data4)[8]);

    // A new random identifier (version 4).
    static Guid Generate();

    // Reads "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" in either case, optionally in braces.
    // A text of any other form is refused with err_bad_argument and leaves the identifier as
    // it was.
    GSErrCode ConvertFromString(const char* text);
    // Writes the 36 characters and a 0 into a buffer of `size` bytes; err_bad_argument (and an
    // empty buffer when it has room for the 0) when the buffer is null or too small.
    GSErrCode ConvertToString(char* buffer, std::size_t size) const;
    std::string ToString() const;

    bool IsNull() const;
    void Clear() { *this = Guid(); }

    friend bool operator==(const Guid&, const Guid&) = default;

    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};
};
static_assert(sizeof(Guid) == 16);

} // namespace GS

// The host's element GUID and GS::Guid hold the same 16 bytes.
GS::Guid APIGuid2GSGuid(const platform::api::Host_guid& guid);
platform::api::Host_guid GSGuid2APIGuid(const GS::Guid& guid);
