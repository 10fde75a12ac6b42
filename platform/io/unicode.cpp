/*
 * Converts text between UTF-16, UTF-8 and the 8-bit code page, and compares names with a simple
 * case folding. The functions keep no state. A conversion that can fail gives an empty optional at
 * the first bad character, never partial output, so callers get the whole text or nothing.
 */
#include "platform/io/unicode.h"

namespace IO::detail
{

std::optional<std::string> utf16_to_utf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF)
        {
            // A high surrogate needs a low one right behind it; at the end of the text or before
            // another character it is unpaired.
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return std::nullopt;
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra step of i then passes the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        }
        else if (c >= 0xDC00 && c <= 0xDFFF)
        {
            return std::nullopt;
        }
        // The value picks the length, and each following byte carries 6 bits: 0xE9 becomes C3 A9.
        if (c < 0x80)
        {
            out.push_back(char(c));
        }
        else if (c < 0x800)
        {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
        else
        {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::optional<std::u16string> utf8_to_utf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        char32_t c = 0;
        std::size_t extra = 0;
        // The smallest value that needs this many bytes. It refuses overlong forms: C0 AF decodes
        // to 0x2F, a "/", but lies below 0x80.
        char32_t least = 0;
        if (lead < 0x80)
        {
            c = lead;
        }
        else if ((lead & 0xE0) == 0xC0)
        {
            c = lead & 0x1F;
            extra = 1;
            least = 0x80;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            c = lead & 0x0F;
            extra = 2;
            least = 0x800;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            c = lead & 0x07;
            extra = 3;
            least = 0x10000;
        }
        else
        {
            // A continuation byte in lead position, or a lead of 0xF8 and above, begins no
            // sequence.
            return std::nullopt;
        }
        // The last byte of the sequence is at i + extra and must exist before the loop below reads
        // it.
        if (i + extra >= text.size() && extra > 0)
            return std::nullopt;
        for (std::size_t k = 1; k <= extra; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        if (extra > 0 && (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            return std::nullopt;
        if (c >= 0x10000)
        {
            // Splits the value into a surrogate pair: 0x1F600 leaves 0xF600, whose upper bits give
            // D83D and whose lower ten give DE00.
            c -= 0x10000;
            out.push_back(char16_t(0xD800 + (c >> 10)));
            out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        }
        else
        {
            out.push_back(char16_t(c));
        }
        i += extra + 1;
    }
    return out;
}

std::u16string ansi_to_utf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    // char may be signed, so without the cast a byte such as 0xE9 could widen to a negative value.
    for (char c : text)
        out.push_back(CHANSIToUniChar(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> utf16_to_ansi(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char16_t u : text)
    {
        unsigned char c = 0;
        if (!CHUniCharToANSI(u, c))
            return std::nullopt;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

char16_t fold_case(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 32);
    // Latin-1 capitals lie 32 below their small letters, 0xC9 and 0xE9 for instance. 0xD7 is the
    // multiplication sign and would otherwise fold onto the division sign 0xF7.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return char16_t(c + 32);
    return c;
}

bool equal_ignoring_case(std::u16string_view a, std::u16string_view b)
{
    // Folding maps one unit to one unit, so texts of different length cannot match.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (fold_case(a[i]) != fold_case(b[i]))
            return false;
    }
    return true;
}

} // namespace IO::detail
