#pragma once

// Prefix and suffix tests, splitting at a character and the numeric-text test on narrow text.
// The examined text is never changed.

#include <cstdint>
#include <string>

#include "framework/base/text_convert.h"

namespace Archi_frame
{

// An empty prefix (suffix) always matches; a longer one never does.
bool starts_with(const std::string& text, std::string prefix, bool ignore_case);
bool ends_with(const std::string& text, std::string suffix, bool ignore_case);

// The text up to the first occurrence of c (with c itself unless drop); the whole text when c
// does not occur.
std::string text_before(const std::string& text, char c, bool drop);
// The text up to the last occurrence of c (with c itself unless drop); empty when c does not
// occur.
std::string text_before_last(const std::string& text, char c, bool drop);
// The text from the first occurrence of c (without c when drop); empty when c does not occur.
std::string text_from(const std::string& text, char c, bool drop);
// The last n characters, or the whole text when it is not longer than n.
std::string text_right(const std::string& text, std::uint32_t n);

// True when every character is a digit, a '.' (unless integer_only) or a '-' in the first
// place. The empty text, "-", "." and "1.2.3" all pass: callers use this as a character-class
// test, not as a number parser.
bool is_numeric(const std::string& text, bool integer_only);

inline std::string string_from_unsigned(std::uint32_t value)
{
    return to_string(value);
}
inline std::string string_from_wstring(const std::u16string& text)
{
    return to_string(text);
}
inline std::int32_t long_from(const std::string& text)
{
    return to_long(text);
}

} // namespace Archi_frame
