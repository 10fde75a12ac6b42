#pragma once

// The hotspot's part of the host element record (type 24): its first 144 bytes, the header
// included. A hotspot has no memo.

#include "platform/api/records.h"

#include <cstddef>
#include <cstdint>

namespace platform::api::element
{

inline constexpr std::size_t hotspot_record_size = 144;

struct Hotspot_record
{
    Element_header header;
    std::int16_t pen = 0; // @104
    std::uint8_t pad_106[6] = {};
    double x = 0.0; // @112
    double y = 0.0; // @120
    std::uint8_t pad_128[16] = {};
};
static_assert(sizeof(Hotspot_record) == hotspot_record_size);
static_assert(offsetof(Hotspot_record, pen) == 104);
static_assert(offsetof(Hotspot_record, x) == 112);
static_assert(offsetof(Hotspot_record, y) == 120);

} // namespace platform::api::element
