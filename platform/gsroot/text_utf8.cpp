// UTF-8, the form of file names and resource files, against UTF-16 and the code page.

#include "platform/gsroot/text.h"

namespace
{

// Stands for malformed input in both directions: bad bytes when decoding, a lone surrogate when
// encoding.
constexpr char32_t replacement = 0xFFFD;

// Decodes one character at `i`, advancing `i`; malformed input yields U+FFFD and skips one byte.
char32_t decode_utf8(std::string_view s, std::size_t& i)
{
    // The caller must keep i below s.size(). Each return below moves i forward by at least one,
    // which is what ends the loop in CHUTF8ToUnicode.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80)
    {
        ++i;
        return c;
    }
    int length = 0;
    char32_t value = 0;
    // The smallest value that needs this many bytes. It lets the last check refuse forms longer
    // than necessary: C0 80 decodes to 0, below the 0x80 of a two-byte form.
    char32_t minimum = 0;
    if ((c & 0xE0) == 0xC0)
    {
        length = 2;
        value = c & 0x1F;
        minimum = 0x80;
    }
    else if ((c & 0xF0) == 0xE0)
    {
        length = 3;
        value = c & 0x0F;
        minimum = 0x800;
    }
    else if ((c & 0xF8) == 0xF0)
    {
        length = 4;
        value = c & 0x07;
        minimum = 0x10000;
    }
    else
    {
        ++i;
        return replacement;
    }
    if (i + length > s.size())
    {
        ++i;
        return replacement;
    }
    // Each following byte has the form 10xxxxxx and adds six bits: E2 82 AC gives 0x2, then 0x82,
    // then 0x20AC. On a wrong byte i moves by one only, so a good character that starts inside the
    // broken sequence is still found.
    for (int k = 1; k < length; ++k)
    {
        const unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80)
        {
            ++i;
            return replacement;
        }
        value = (value << 6) | (cc & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    {
        ++i;
        return replacement;
    }
    i += length;
    return value;
}

// Expects a value up to 0x10FFFF that is no surrogate and does not check it; CHUnicodeToUTF8
// replaces lone surrogates before calling.
void encode_utf8(char32_t c, std::string& out)
{
    if (c < 0x80)
    {
        out += static_cast<char>(c);
    }
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::u16string CHUTF8ToUnicode(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input: a single unit uses up at least one byte, and a surrogate pair uses
    // four.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();)
    {
        const char32_t c = decode_utf8(utf8, i);
        if (c >= 0x10000)
        {
            // The 20 bits left after the subtraction are split in halves: 0x1F600 leaves 0xF600,
            // which gives D83D and DE00.
            const char32_t v = c - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
        else
        {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string CHUnicodeToUTF8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char32_t c = text[i];
        // The length test comes before text[i + 1] is read, so a high surrogate at the very end
        // counts as a lone one.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        else if (c >= 0xD800 && c <= 0xDFFF)
        {
            c = replacement; // a lone surrogate
        }
        encode_utf8(c, out);
    }
    return out;
}

std::u16string CHANSIToUnicodeString(std::string_view ansi)
{
    std::u16string out;
    out.reserve(ansi.size());
    for (char c : ansi)
        out += CHANSIToUniChar(static_cast<unsigned char>(c));
    return out;
}

std::string CHUnicodeToANSIString(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        unsigned char c = '?';
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i; // one character outside the page: one '?'
        else if (!CHUniCharToANSI(u, c))
            c = '?';
        out += static_cast<char>(c);
    }
    return out;
}

std::string CHUTF8ToANSI(std::string_view utf8)
{
    // Going through UTF-16 turns each skipped bad byte into U+FFFD first, and into '?' only in the
    // second step.
    return CHUnicodeToANSIString(CHUTF8ToUnicode(utf8));
}

std::string CHANSIToUTF8(std::string_view ansi)
{
    return CHUnicodeToUTF8(CHANSIToUnicodeString(ansi));
}
