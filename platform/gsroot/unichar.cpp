// The base library's UTF-16 C-text helpers: length, copy, number reading, case and printf.

#include "platform/gsroot/text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace GS
{

// Counts units, not characters: a surrogate pair counts as two. A null pointer counts as an empty
// string.
std::size_t ucslen(const UniChar* s)
{
    if (s == nullptr)
        return 0;
    std::size_t n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}

// A null src is copied as an empty string. dst must have room for ucslen(src) + 1 units, as no
// size is passed to check against.
UniChar* ucscpy(UniChar* dst, const UniChar* src)
{
    if (dst == nullptr)
        return dst;
    std::size_t i = 0;
    if (src != nullptr)
        for (; src[i] != 0; ++i)
            dst[i] = src[i];
    dst[i] = 0;
    return dst;
}

UniChar* ucsncpy(UniChar* dst, const UniChar* src, std::size_t n)
{
    if (dst == nullptr)
        return dst;
    std::size_t i = 0;
    if (src != nullptr)
        for (; i < n && src[i] != 0; ++i)
            dst[i] = src[i];
    // With n 5 and "ab" the last three units become 0. With n 2 this loop does not run and dst has
    // no terminator, so the caller must add one.
    for (; i < n; ++i)
        dst[i] = 0;
    return dst;
}

// Compares by unit value, without regard to language or case. A null pointer takes part as an
// empty string, so it equals one and sorts before other text. Surrogates sort below U+E000 and up,
// so the order is not strictly that of the characters.
std::int32_t ucscmp(const UniChar* a, const UniChar* b)
{
    static const UniChar empty[1] = {0};
    if (a == nullptr)
        a = empty;
    if (b == nullptr)
        b = empty;
    for (;; ++a, ++b)
    {
        if (*a != *b)
            return *a < *b ? -1 : 1;
        // Both units are equal here, so a 0 means both strings end together; a shorter string was
        // already told apart above by its 0.
        if (*a == 0)
            return 0;
    }
}

namespace
{

// The ASCII image of the units, stopping at the first unit outside ASCII (numbers are ASCII),
// so positions in the image are positions in the units.
std::string ascii_prefix(const UniChar* s)
{
    std::string out;
    for (std::size_t i = 0; s[i] != 0 && s[i] < 0x80; ++i)
        out += static_cast<char>(s[i]);
    return out;
}

} // namespace

double ucstod(const UniChar* s, UniChar** end)
{
    if (s == nullptr)
    {
        if (end != nullptr)
            *end = nullptr;
        return 0.0;
    }
    const std::string image = ascii_prefix(s);
    char* image_end = nullptr;
    const double value = std::strtod(image.c_str(), &image_end);
    // One byte of the image stands for one unit, so the distance strtod moved applies to s
    // unchanged. For "12.5" followed by a non-ASCII unit, end points at that unit. When nothing
    // was read the distance is 0 and end is s.
    if (end != nullptr)
        *end = const_cast<UniChar*>(s) + (image_end - image.c_str());
    return value;
}

std::int32_t ucstol(const UniChar* s, UniChar** end, std::int32_t base)
{
    if (s == nullptr)
    {
        if (end != nullptr)
            *end = nullptr;
        return 0;
    }
    const std::string image = ascii_prefix(s);
    char* image_end = nullptr;
    errno = 0;
    // Read in 64 bits so that a value outside the 32-bit range can be recognised below. Input too
    // large even for that is clamped by strtoll to its own limit, which the same tests then cut to
    // 32 bits.
    const long long value = std::strtoll(image.c_str(), &image_end, base);
    if (end != nullptr)
        *end = const_cast<UniChar*>(s) + (image_end - image.c_str());
    if (value > INT32_MAX)
    {
        // Set as strtol would set it. As errno was cleared before the call, a caller can tell a
        // clamped 2147483647 from one that was really written.
        errno = ERANGE;
        return INT32_MAX;
    }
    if (value < INT32_MIN)
    {
        errno = ERANGE;
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}

namespace
{

// Case pairs beyond ASCII and Latin-1 that follow a fixed rhythm.
bool in(UniChar c, UniChar first, UniChar last)
{
    return c >= first && c <= last;
}

} // namespace

UniChar toulower(UniChar c)
{
    if (in(c, u'A', u'Z'))
        return c + 32;
    // 0xD7 is the multiplication sign, which lies among the letters and has no case.
    if (in(c, 0xC0, 0xDE) && c != 0xD7)
        return c + 32;
    if (c == 0x178)
        return 0xFF;
    // In these stretches capital and small letters alternate, with the capital on the even code:
    // 0x100 goes to 0x101. The codes between the stretches, such as 0x130, 0x131 and 0x138, do not
    // follow the pattern and stay as they are.
    if ((in(c, 0x100, 0x12F) || in(c, 0x132, 0x137) || in(c, 0x14A, 0x177)) && c % 2 == 0)
        return c + 1;
    // Here the alternation is shifted by one and the capital has the odd code: 0x139 goes to
    // 0x13A. Testing these stretches for even codes would turn small letters into the next
    // capital.
    if ((in(c, 0x139, 0x148) || in(c, 0x179, 0x17E)) && c % 2 == 1)
        return c + 1;
    // 0x3A2 is an unassigned gap opposite the final small sigma.
    if (in(c, 0x391, 0x3A9) && c != 0x3A2)
        return c + 32;
    // The accented Greek capitals lie at irregular distances from their small letters, so each
    // group has its own offset: 0x388 + 37 is 0x3AD, and 0x38E + 63 is 0x3CD.
    if (c == 0x386)
        return 0x3AC;
    if (in(c, 0x388, 0x38A))
        return c + 37;
    if (c == 0x38C)
        return 0x3CC;
    if (in(c, 0x38E, 0x38F))
        return c + 63;
    if (in(c, 0x410, 0x42F))
        return c + 32;
    if (in(c, 0x400, 0x40F))
        return c + 80;
    return c;
}

UniChar touupper(UniChar c)
{
    if (in(c, u'a', u'z'))
        return c - 32;
    if (in(c, 0xE0, 0xFE) && c != 0xF7)
        return c - 32;
    // The capital of this Latin-1 letter lies outside Latin-1, so the offset of 32 does not apply
    // to it.
    if (c == 0xFF)
        return 0x178;
    if ((in(c, 0x101, 0x12F) || in(c, 0x133, 0x137) || in(c, 0x14B, 0x177)) && c % 2 == 1)
        return c - 1;
    if ((in(c, 0x13A, 0x148) || in(c, 0x17A, 0x17E)) && c % 2 == 0)
        return c - 1;
    // Final sigma shares its capital with the ordinary sigma. It must be caught before the range
    // below, which would send it to the unassigned 0x3A2. The way back is not exact: toulower
    // turns 0x3A3 into 0x3C3.
    if (c == 0x3C2)
        return 0x3A3;
    if (in(c, 0x3B1, 0x3C9))
        return c - 32;
    if (c == 0x3AC)
        return 0x386;
    if (in(c, 0x3AD, 0x3AF))
        return c - 37;
    if (c == 0x3CC)
        return 0x38C;
    if (in(c, 0x3CD, 0x3CE))
        return c - 63;
    if (in(c, 0x430, 0x44F))
        return c - 32;
    if (in(c, 0x450, 0x45F))
        return c - 80;
    return c;
}

namespace
{

// Pads `text` to `width` units, on the left unless left-aligned.
void append_padded(std::u16string& out, const std::u16string& text, int width, bool left)
{
    // A width of -1, meaning none was given, or one no larger than the text gives no padding; text
    // is not shortened here.
    const int pad =
        width > static_cast<int>(text.size()) ? width - static_cast<int>(text.size()) : 0;
    if (!left)
        out.append(static_cast<std::size_t>(pad), u' ');
    out += text;
    if (left)
        out.append(static_cast<std::size_t>(pad), u' ');
}

template <class T> std::u16string print_narrow(const std::string& spec, T value)
{
    // The first call only measures, the second writes. The type of value must be the one the
    // conversion in spec expects, which format_units sees to by picking the va_arg type from the
    // length letters.
    const int n = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (n < 0)
        return std::u16string();
    // snprintf needs a byte for its 0; the resize below takes it off again.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), spec.c_str(), value);
    text.resize(static_cast<std::size_t>(n));
    return std::u16string(text.begin(), text.end());
}

// Widths and precisions beyond what can reach the buffer (and beyond this, which a length
// query with no buffer gets) are cut to it: a hostile format takes no more memory than that.
constexpr int format_field_limit = 4096;

// The digits at p as a number, saturated at INT_MAX; p moves past them.
int read_count(const UniChar*& p)
{
    // Saturating after each digit keeps the product near 21 billion at most, so even an endless
    // run of digits cannot overflow. Without a digit the answer is 0, which makes "%.f" a
    // precision of 0 as in C.
    long long value = 0;
    while (*p >= u'0' && *p <= u'9')
    {
        value = value * 10 + (*p++ - u'0');
        if (value > std::numeric_limits<int>::max())
            value = std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

// Formats into `out`; false for a malformed or unsupported format. Widths and precisions are
// at most `field_limit`.
bool format_units(std::u16string& out, const UniChar* format, va_list args, int field_limit)
{
    for (const UniChar* p = format; *p != 0; ++p)
    {
        if (*p != u'%')
        {
            out += *p;
            continue;
        }
        ++p;
        if (*p == u'%')
        {
            out += u'%';
            continue;
        }
        // The conversion is rebuilt as a narrow format for snprintf, with widths and precisions
        // written as digits. A `*` is not passed on, because its argument has been taken from args
        // here.
        std::string spec = "%";
        bool left = false;
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0')
        {
            left = left || *p == u'-';
            spec += static_cast<char>(*p++);
        }
        int width = -1;
        if (*p == u'*')
        {
            const int given = va_arg(args, int);
            // As in C, a negative width from the arguments means left alignment: -8 gives width 8
            // and a '-' flag.
            if (given < 0)
            {
                left = true;
                spec += '-';
            }
            // INT_MIN has no positive counterpart: it saturates with the rest.
            width = given == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                             : std::abs(given);
            ++p;
        }
        else if (*p >= u'0' && *p <= u'9')
        {
            width = read_count(p);
        }
        if (width >= 0)
        {
            width = std::min(width, field_limit);
            spec += std::to_string(width);
        }
        int precision = -1;
        if (*p == u'.')
        {
            ++p;
            if (*p == u'*')
            {
                precision = va_arg(args, int);
                ++p;
            }
            else
            {
                precision = read_count(p);
            }
            // A negative precision from the arguments counts as none, as in C.
            if (precision >= 0)
            {
                precision = std::min(precision, field_limit);
                spec += "." + std::to_string(precision);
            }
            else
            {
                precision = -1;
            }
        }
        std::string length;
        while (*p == u'h' || *p == u'l' || *p == u'L' || *p == u'z' || *p == u'j' || *p == u't')
            length += static_cast<char>(*p++);
        const UniChar conversion = *p;
        // Also catches a format that ends inside a conversion, such as "abc%". Returning here
        // keeps the loop from stepping past the terminating 0.
        if (conversion == 0 || conversion > 0x7F)
            return false;
        switch (conversion)
        {
        case u'd':
        case u'i':
        case u'u':
        case u'o':
        case u'x':
        case u'X':
        {
            const bool is_signed = conversion == u'd' || conversion == u'i';
            const std::string full = spec + length + static_cast<char>(conversion);
            // Each branch takes exactly one argument, of the size the length letters name. A wrong
            // size would throw off the arguments that follow.
            if (length == "ll" || length == "j")
                out += is_signed ? print_narrow(full, va_arg(args, long long))
                                 : print_narrow(full, va_arg(args, unsigned long long));
            else if (length == "l" || length == "z" || length == "t")
                out += is_signed ? print_narrow(full, va_arg(args, long))
                                 : print_narrow(full, va_arg(args, unsigned long));
            else if (length.empty() || length == "h" || length == "hh")
                out += is_signed ? print_narrow(full, va_arg(args, int))
                                 : print_narrow(full, va_arg(args, unsigned int));
            else
                return false;
            break;
        }
        case u'e':
        case u'E':
        case u'f':
        case u'F':
        case u'g':
        case u'G':
        case u'a':
        case u'A':
            if (length == "L")
                out += print_narrow(spec + "L" + static_cast<char>(conversion),
                                    va_arg(args, long double));
            else if (length.empty() || length == "l")
                out += print_narrow(spec + static_cast<char>(conversion), va_arg(args, double));
            else
                return false;
            break;
        case u'p':
            out += print_narrow(spec + "p", va_arg(args, void*));
            break;
        case u'c':
            append_padded(out, std::u16string(1, static_cast<UniChar>(va_arg(args, int))), width,
                          left);
            break;
        case u's':
        case u'S':
        {
            std::u16string text;
            if (conversion == u'S' || length == "l")
            {
                const UniChar* s = va_arg(args, const UniChar*);
                text = s != nullptr ? std::u16string(s) : std::u16string(u"(null)");
            }
            else if (length.empty())
            {
                const char* s = va_arg(args, const char*);
                text = CHANSIToUnicodeString(s != nullptr ? s : "(null)");
            }
            else
            {
                return false;
            }
            // Cut first, padded after: "%5.2s" with "abc" gives three spaces and "ab". The
            // precision counts UTF-16 units of the converted text.
            if (precision >= 0 && text.size() > static_cast<std::size_t>(precision))
                text.resize(static_cast<std::size_t>(precision));
            append_padded(out, text, width, left);
            break;
        }
        default:
            return false; // %n among them: never write through an argument
        }
    }
    return true;
}

} // namespace

std::int32_t snuprintf(UniChar* buffer, std::size_t count, const UniChar* format, ...)
{
    if (format == nullptr)
        return -1;
    std::u16string out;
    va_list args;
    va_start(args, format);
    // A count of 100 gives a limit of 4096, a count of 10000 gives 10000. The upper bound keeps
    // the conversion to int within range.
    const int field_limit = count > std::size_t(format_field_limit)
                                ? int(std::min<std::size_t>(count, std::numeric_limits<int>::max()))
                                : format_field_limit;
    const bool ok = format_units(out, format, args, field_limit);
    va_end(args);
    if (!ok)
    {
        if (buffer != nullptr && count > 0)
            buffer[0] = 0;
        return -1;
    }
    if (buffer != nullptr && count > 0)
    {
        // The test on count above keeps count - 1 from wrapping round. With count 4, "hello" is
        // stored as "hel" and a 0.
        const std::size_t n = out.size() < count - 1 ? out.size() : count - 1;
        for (std::size_t i = 0; i < n; ++i)
            buffer[i] = out[i];
        buffer[n] = 0;
    }
    // An answer of count or more tells the caller that the text was cut.
    return static_cast<std::int32_t>(out.size());
}

} // namespace GS
