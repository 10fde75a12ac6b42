#pragma once

// Time values and their text. A time value is the number of seconds since 1970-01-01 00:00:00
// UTC; texts are written in UTC so they read the same on every machine.

#include "platform/gsroot/memory.h"

#include <cstddef>
#include <cstdint>

using GSTime = std::int64_t;

// Format codes of TIGetTimeString.
inline constexpr std::uint32_t TI_date_and_time = 0; // "2010-06-30 14:05:09"
inline constexpr std::uint32_t TI_date = 1;          // "2010-06-30"
inline constexpr std::uint32_t TI_time = 2;          // "14:05:09"
inline constexpr std::uint32_t TI_long_date = 3;     // "Wednesday, 30 June 2010"

inline constexpr std::size_t TI_time_text_size = 1024;

GSTime TIGetTime();
// Writes the text and a 0 into a buffer of `size` bytes (1024 in the add-on): 0, or
// err_bad_argument for an unknown format, a time the calendar cannot show, or a buffer that is
// null or too small (the buffer then reads empty when it has room for the 0).
GSErrCode TIGetTimeString(GSTime time, char* buffer, std::uint32_t format,
                          std::size_t size = TI_time_text_size);
