#pragma once

// Conversions between the two kinds of text the framework carries -- narrow text in the host's
// default code page and UTF-16 text -- and between text and numbers, plus the small text chores
// (case, trimming, safe substrings, path cutting) that the whole framework shares. Every function
// returns a new value and leaves its argument alone, except parent_path.

#include <cstdint>
#include <string>

#include "platform/gsroot/time.h"

namespace platform::api
{
struct Host_guid;
}

namespace Archi_frame
{

// Numbers to narrow text: "%i", "%.6g" (widened to double first), "%.14g", "%lli", "%lu".
std::string to_string(std::int32_t value);
std::string to_string(float value);
std::string to_string(double value);
std::string to_string(std::int64_t value);
std::string to_string(std::uint32_t value);

// Numbers to UTF-16 text, in the same formats.
std::u16string to_wstring(std::int32_t value);
std::u16string to_wstring(float value);
std::u16string to_wstring(double value);
std::u16string to_wstring(std::int64_t value);
std::u16string to_wstring(std::uint32_t value);

// Text to numbers: leading whitespace skipped, parsing stops at the first character that does
// not fit, 0 when nothing fits. No error is reported.
double to_double(const std::string& text);
double to_double(const char* text, char** end);
std::int32_t to_long(const std::string& text);
double to_double(const std::u16string& text);
double to_double(const char16_t* text, char16_t** end);
std::int32_t to_long(const std::u16string& text);

// Narrow and UTF-16 text. A failed conversion gives the empty text.
std::u16string ansi_to_unicode(const std::string& text);
std::string unicode_to_ansi(const std::u16string& text);
std::u16string to_wstring(const char* text);
std::u16string to_wstring(const std::string& text);
std::u16string to_wstring(const char16_t* text);
std::u16string to_wstring(const std::u16string& text);
std::string to_string(const char* text);
std::string to_string(const std::string& text);
std::string copy_string(const std::string& text);
std::string to_string(const std::u16string& text);
std::string to_string(const char16_t* text);

// The host's text form of an element GUID; empty when the host cannot convert it.
std::string to_string(const platform::api::Host_guid& guid);
std::u16string to_wstring(const platform::api::Host_guid& guid);
// The host's text of a time value in one of its time formats; empty when it has none.
std::string time_to_string(GSTime time, std::uint32_t format);
std::u16string time_to_wstring(GSTime time, std::uint32_t format);

// Case, through the host's tables for the default code page.
std::string to_lower(const std::string& text);
std::string to_upper(const std::string& text);
std::string capitalise(const std::string& text);
std::u16string to_lower(const std::u16string& text);
std::u16string to_upper(const std::u16string& text);
std::u16string capitalise(const std::u16string& text);

// Whitespace is space, tab, NUL and carriage return; line feed only with remove_line_feed.
std::string trim(const std::string& text, bool remove_line_feed = false);
std::string trim_left(const std::string& text, bool remove_line_feed = false);
std::string trim_right(const std::string& text, bool remove_line_feed = false);

// Empty when start is at or past the end; the count is cut at the end of the text.
std::string safe_substr(const std::string& text, std::size_t start,
                        std::size_t count = std::string::npos);
std::u16string safe_wsubstr(const std::u16string& text, std::size_t start,
                            std::size_t count = std::u16string::npos);
// The first n characters; n must not exceed the text's length.
std::string string_prefix(const char* text, std::size_t n);
// Removes `levels` trailing backslash-separated components from the path (a trailing backslash
// ends the last component) and returns it. A path without a backslash becomes empty.
std::string& parent_path(std::string& path, std::int32_t levels);

std::int32_t text_length(const std::string& text);
std::int32_t wstring_length(const std::u16string& text);

// One-line wrappers the tool code calls in great numbers.
inline std::string string_from(const char* text)
{
    return to_string(text);
}
inline void assign_string(std::string& target, const char* text)
{
    target = to_string(text);
}
inline void assign_string(std::string& target, const std::u16string& text)
{
    target = to_string(text);
}
inline std::string string_from_string(const std::string& text)
{
    return text;
}
inline std::string string_copy(const std::string& text)
{
    return text;
}
inline void assign_from_string(std::string& target, const std::string& text)
{
    target = text;
}
inline std::string string_from_int(std::int32_t value)
{
    return to_string(static_cast<std::int64_t>(value));
}
inline double double_from(const std::string& text)
{
    return to_double(text);
}
inline std::string lower_copy(const std::string& text)
{
    return to_lower(text);
}
inline std::string upper_copy(const std::string& text)
{
    return to_upper(text);
}
inline std::u16string wstring_from(const char* text)
{
    return to_wstring(text);
}
inline void assign_wstring(std::u16string& target, const char* text)
{
    target = to_wstring(text);
}
inline std::string xml_to_string(const std::u16string& text)
{
    return to_string(text);
}
inline char16_t wide_char(char16_t code)
{
    return code;
}

// The characters of the numeric-text test.
inline char minus_char()
{
    return '-';
}
inline char zero_char()
{
    return '0';
}
inline char nine_char()
{
    return '9';
}
inline char point_char()
{
    return '.';
}

} // namespace Archi_frame
