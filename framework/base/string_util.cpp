/*
 * Tests and cuts texts byte by byte, returning copies and leaving the input untouched. For "a.b.c"
 * split at '.' with the point dropped, text_before gives "a", text_before_last "a.b" and text_from
 * "b.c". When the character is absent, text_before returns the whole text and the other two return
 * an empty one.
 */
#include "framework/base/string_util.h"

namespace Archi_frame
{

namespace
{

bool same_text(const std::string& a, const std::string& b, bool ignore_case)
{
    if (ignore_case)
    {
        return lower_copy(a) == lower_copy(b);
    }
    return a == b;
}

} // namespace

bool starts_with(const std::string& text, std::string prefix, bool ignore_case)
{
    // Comparing sizes first rules out a prefix longer than the text; an empty prefix matches every
    // text.
    if (prefix.size() > text.size())
    {
        return false;
    }
    return same_text(text.substr(0, prefix.size()), prefix, ignore_case);
}

bool ends_with(const std::string& text, std::string suffix, bool ignore_case)
{
    if (suffix.size() > text.size())
    {
        return false;
    }
    // The size test above keeps this subtraction from wrapping around.
    return same_text(text.substr(text.size() - suffix.size()), suffix, ignore_case);
}

std::string text_before(const std::string& text, char c, bool drop)
{
    if (text.empty())
    {
        return std::string();
    }
    const std::size_t i = text.find(c);
    if (i == std::string::npos)
    {
        return text;
    }
    return text.substr(0, drop ? i : i + 1);
}

std::string text_before_last(const std::string& text, char c, bool drop)
{
    if (text.empty())
    {
        return std::string();
    }
    // The first character is never a split point of its own: the search stops there.
    std::size_t p = text.size() - 1;
    // Stops at position 0 whether or not it matches: ".ab" gives an empty text with drop set and
    // "." without.
    while (p > 0 && text[p] != c)
    {
        --p;
    }
    std::size_t count = p;
    if (!drop && text[p] == c)
    {
        ++count;
    }
    return text.substr(0, count);
}

std::string text_from(const std::string& text, char c, bool drop)
{
    const std::size_t i = text.find(c);
    if (i == std::string::npos)
    {
        return std::string();
    }
    return text.substr(drop ? i + 1 : i);
}

std::string text_right(const std::string& text, std::uint32_t n)
{
    // When n equals or exceeds the length, the whole text is returned, so the subtraction stays
    // positive.
    if (n < text.size())
    {
        return safe_substr(text, text.size() - n);
    }
    return text;
}

bool is_numeric(const std::string& text, bool integer_only)
{
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // Signed comparison: bytes of 128 and above are never digits.
        const signed char ch = static_cast<signed char>(text[i]);
        // A minus sign is accepted in first place only; anywhere else it fails the tests below.
        if (i == 0 && ch == minus_char())
        {
            continue;
        }
        if (ch >= zero_char() && ch <= nine_char())
        {
            continue;
        }
        if (!integer_only && ch == point_char())
        {
            continue;
        }
        return false;
    }
    return true;
}

} // namespace Archi_frame
