// Narrow text, numbers and UTF-16 text.

#include "framework/base/text_convert.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/gsroot/text.h"

namespace Archi_frame
{

namespace
{

// Room for every number these formats can print.
constexpr std::size_t number_buffer_size = 50;

// The format must fit T as it is passed through the variable arguments, which is why the callers
// cast to int, long long or unsigned long first. snprintf cuts an overlong result and still
// terminates it.
template <typename T> std::string print_number(const char* format, T value)
{
    char buffer[number_buffer_size] = {};
    std::snprintf(buffer, sizeof buffer, format, value);
    return std::string(buffer);
}

} // namespace

std::string to_string(std::int32_t value)
{
    return print_number("%i", static_cast<int>(value));
}

std::string to_string(float value)
{
    // Six significant digits do not keep every float apart: 1234567.0f gives "1.23457e+06".
    return print_number("%.6g", static_cast<double>(value));
}

std::string to_string(double value)
{
    // Fourteen digits hide the usual binary rounding noise: 0.1 + 0.2 gives "0.3".
    return print_number("%.14g", value);
}

std::string to_string(std::int64_t value)
{
    return print_number("%lli", static_cast<long long>(value));
}

std::string to_string(std::uint32_t value)
{
    return print_number("%lu", static_cast<unsigned long>(value));
}

double to_double(const std::string& text)
{
    return std::atof(text.c_str());
}

double to_double(const char* text, char** end)
{
    return std::strtod(text, end);
}

std::int32_t to_long(const std::string& text)
{
    // The host's long is 32 bits: an out-of-range number saturates as it would there, rather
    // than wrapping to an unrelated value.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // These tests matter where long has 64 bits: "3000000000" is then read in full and a plain
    // cast would make it -1294967296. With a 32-bit long, strtol has already clamped the value.
    if (value > INT32_MAX)
    {
        return INT32_MAX;
    }
    if (value < INT32_MIN)
    {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}

std::u16string ansi_to_unicode(const std::string& text)
{
    // An exception, a failed allocation for instance, becomes the empty text, so a caller cannot
    // tell it from an empty input.
    try
    {
        const std::int32_t n = text_length(text);
        std::vector<GS::UniChar> buffer(static_cast<std::size_t>(n) + 1, 0);
        CHANSI2Unicode(text.data(), n, buffer.data(), n + 1, 0, nullptr);
        // Built from a pointer, the result ends at the first zero unit; text with a NUL inside
        // comes back cut there.
        return std::u16string(buffer.data());
    }
    catch (...)
    {
        return std::u16string();
    }
}

std::string unicode_to_ansi(const std::u16string& text)
{
    try
    {
        const std::int32_t n = wstring_length(text);
        // Two bytes for each UTF-16 unit and for the terminator, which leaves room for double-byte
        // code pages: 3 units give 8 bytes.
        const std::int32_t size = 2 * (n + 1);
        std::vector<char> buffer(static_cast<std::size_t>(size), 0);
        CHUnicode2ANSI(text.c_str(), -1, buffer.data(), size, 0, true, nullptr);
        return std::string(buffer.data());
    }
    catch (...)
    {
        return std::string();
    }
}

std::u16string to_wstring(const char* text)
{
    // The inner to_string turns a null pointer into the empty text before the conversion sees it.
    return ansi_to_unicode(to_string(text));
}

std::u16string to_wstring(const std::string& text)
{
    return ansi_to_unicode(text);
}

std::u16string to_wstring(const char16_t* text)
{
    return text == nullptr ? std::u16string() : std::u16string(text);
}

std::u16string to_wstring(const std::u16string& text)
{
    return text;
}

std::string to_string(const char* text)
{
    return text == nullptr ? std::string() : std::string(text);
}

std::string to_string(const std::string& text)
{
    return text;
}

std::string copy_string(const std::string& text)
{
    return text;
}

std::string to_string(const std::u16string& text)
{
    return unicode_to_ansi(text);
}

std::string to_string(const char16_t* text)
{
    return unicode_to_ansi(to_wstring(text));
}

std::int32_t text_length(const std::string& text)
{
    // Lengths are signed 32-bit throughout the framework's conversions, so a text must stay below
    // 2^31 characters.
    return static_cast<std::int32_t>(text.size());
}

std::int32_t wstring_length(const std::u16string& text)
{
    return static_cast<std::int32_t>(text.size());
}

} // namespace Archi_frame
