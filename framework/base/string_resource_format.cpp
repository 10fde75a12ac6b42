// printf-style formatting of resource texts, checked against the arguments actually given.

#include <cstdio>
#include <optional>
#include <vector>

#include "framework/base/string_resource.h"

namespace Archi_frame
{

namespace
{

// Wider fields than a whole text buffer only come from a damaged text.
constexpr long long max_field = 10240;

// The length never reaches the final printf spec; it only selects how far an integer is cut before
// being printed as a long long.
enum class Length
{
    none,
    hh,
    h,
    l,
    ll,
    wide64
};

// One segment of a parsed text: literal characters, or one conversion with its arguments resolved.
struct Segment
{
    // Used only when is_conversion is false; the fields after that flag describe a conversion.
    std::string literal;
    bool is_conversion = false;
    std::string flags;
    std::optional<long long> width;
    std::optional<long long> precision;
    Length length = Length::none;
    char conversion = 0;
    // Points into the caller's argument array, so a segment must not outlive that array.
    const Archi_format_arg* value = nullptr;
};

bool is_integer(const Archi_format_arg& arg)
{
    return arg.get_kind() == Archi_format_arg::Kind::signed_int ||
           arg.get_kind() == Archi_format_arg::Kind::unsigned_int;
}

// Integers count too, so a real conversion can be given an int; get_real converts it.
bool is_number(const Archi_format_arg& arg)
{
    return is_integer(arg) || arg.get_kind() == Archi_format_arg::Kind::real;
}

// Walks the text once from left to right and takes arguments in the order the conversions need
// them. It refers to the text and the arguments without copying them, so both must outlive it. The
// position and the count of used arguments only move forward, so one parser serves one parse.
class Parser
{
  public:
    Parser(const std::string& text, const Archi_format_arg* args, std::size_t count)
        : text(text), args(args), count(count)
    {
    }

    // False when a conversion cannot be served by the arguments.
    bool parse(std::vector<Segment>& segments)
    {
        // Gathers plain characters until a conversion or the end of the text stores them: "a%%b"
        // becomes the single literal "a%b".
        std::string literal;
        while (pos < text.size())
        {
            const char ch = text[pos++];
            if (ch != '%')
            {
                literal += ch;
                continue;
            }
            // Only an immediately doubled percent sign is an escape. "%5%" goes on to
            // parse_conversion, which refuses it.
            if (pos < text.size() && text[pos] == '%')
            {
                literal += '%';
                ++pos;
                continue;
            }
            Segment segment;
            if (!parse_conversion(segment))
            {
                // One conversion that cannot be served rejects the whole text; the caller then
                // drops the segments gathered so far.
                return false;
            }
            if (!literal.empty())
            {
                Segment text_segment;
                text_segment.literal = literal;
                segments.push_back(text_segment);
                literal.clear();
            }
            segments.push_back(segment);
        }
        if (!literal.empty())
        {
            Segment text_segment;
            text_segment.literal = literal;
            segments.push_back(text_segment);
        }
        return true;
    }

  private:
    // Hands out arguments in C order: "%*.*f" takes the width, the precision and then the value.
    // Arguments left over at the end are ignored, as printf does.
    const Archi_format_arg* next_arg()
    {
        if (used >= count)
        {
            return nullptr;
        }
        return &args[used++];
    }

    // Reads a width or precision, given as digits or as '*'. With neither present it succeeds and
    // leaves the field as it was, so a missing width stays unset.
    bool read_number_field(std::optional<long long>& field)
    {
        if (pos < text.size() && text[pos] == '*')
        {
            ++pos;
            const Archi_format_arg* arg = next_arg();
            if (arg == nullptr || !is_integer(*arg))
            {
                return false;
            }
            // The field arguments are C ints.
            field = static_cast<int>(arg->get_signed());
            return true;
        }
        long long value = 0;
        bool any = false;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
        {
            value = value * 10 + (text[pos] - '0');
            // Tested after every digit, so the value never exceeds 102409 and cannot overflow,
            // however many digits follow.
            if (value > max_field)
            {
                return false;
            }
            any = true;
            ++pos;
        }
        if (any)
        {
            field = value;
        }
        return true;
    }

    // Longer prefixes are tried first; otherwise "hh" would be read as 'h' and the second 'h'
    // taken for the conversion letter. Finding no prefix is a success.
    bool parse_length(Segment& segment)
    {
        if (text.compare(pos, 3, "I64") == 0)
        {
            segment.length = Length::wide64;
            pos += 3;
        }
        else if (text.compare(pos, 3, "I32") == 0)
        {
            // Shares the entry for 'l', as both are cut to 32 bits.
            segment.length = Length::l;
            pos += 3;
        }
        else if (text.compare(pos, 2, "hh") == 0)
        {
            segment.length = Length::hh;
            pos += 2;
        }
        else if (text.compare(pos, 2, "ll") == 0)
        {
            segment.length = Length::ll;
            pos += 2;
        }
        else if (pos < text.size())
        {
            switch (text[pos])
            {
            case 'h':
                segment.length = Length::h;
                ++pos;
                break;
            case 'l':
                segment.length = Length::l;
                ++pos;
                break;
            case 'j':
            case 'z':
            case 't':
            case 'I':
                segment.length = Length::wide64;
                ++pos;
                break;
            case 'L':
                // A long double conversion: not something these texts can be given.
                return false;
            default:
                break;
            }
        }
        return true;
    }

    // Reads flags, width, precision, length and letter in the order C prescribes, then takes the
    // value, after any '*' arguments. For "%-*.2f" with 8 and 3.14159 it stores the flag "-",
    // width 8, precision 2 and the value, which later prints as "3.14" followed by four spaces.
    bool parse_conversion(Segment& segment)
    {
        segment.is_conversion = true;
        while (pos < text.size() && std::string("-+ #0").find(text[pos]) != std::string::npos)
        {
            segment.flags += text[pos++];
        }
        if (!read_number_field(segment.width))
        {
            return false;
        }
        if (pos < text.size() && text[pos] == '.')
        {
            ++pos;
            // Set before the number is read, because a point with no digits after it means
            // precision zero.
            segment.precision = 0;
            if (!read_number_field(segment.precision))
            {
                return false;
            }
            if (*segment.precision < 0)
            {
                segment.precision.reset(); // a negative precision counts as none
            }
        }
        // Digits were already bounded while being read; this test and the next catch numbers that
        // came through '*'.
        if (segment.width && (*segment.width > max_field || *segment.width < -max_field))
        {
            return false;
        }
        if (segment.precision && *segment.precision > max_field)
        {
            return false;
        }
        // A text that stops before its conversion letter, such as "%5" or "%ll", fails here.
        if (!parse_length(segment) || pos >= text.size())
        {
            return false;
        }
        segment.conversion = text[pos++];
        segment.value = next_arg();
        if (segment.value == nullptr)
        {
            return false;
        }
        // The kind check that lets format_segment print without checking again. Integer letters
        // accept either signedness, and text goes to 's' and 'p' alone.
        switch (segment.conversion)
        {
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            return is_integer(*segment.value);
        case 'c':
            return segment.length == Length::none && is_integer(*segment.value);
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            return is_number(*segment.value);
        case 's':
            return segment.length == Length::none &&
                   segment.value->get_kind() == Archi_format_arg::Kind::text;
        case 'p':
            return segment.value->get_kind() == Archi_format_arg::Kind::pointer ||
                   segment.value->get_kind() == Archi_format_arg::Kind::text;
        default:
            return false; // %n, wide conversions and unknown letters
        }
    }

    const std::string& text;
    const Archi_format_arg* args;
    std::size_t count;
    std::size_t pos = 0;
    std::size_t used = 0;
};

// Cuts the value to the C type the length names, since printing always uses long long. 70000 with
// 'h' becomes 4464, and 4294967295 without a length becomes -1.
long long signed_of_length(long long value, Length length)
{
    switch (length)
    {
    case Length::hh:
        return static_cast<signed char>(value);
    case Length::h:
        return static_cast<short>(value);
    case Length::none:
    case Length::l: // the host's long is 32 bits
        return static_cast<std::int32_t>(value);
    case Length::ll:
    case Length::wide64:
        break;
    }
    return value;
}

// The unsigned counterpart: -1 arrives with all 64 bits set, and "%u" cuts it to 4294967295,
// "%hhx" to ff.
unsigned long long unsigned_of_length(unsigned long long value, Length length)
{
    switch (length)
    {
    case Length::hh:
        return static_cast<unsigned char>(value);
    case Length::h:
        return static_cast<unsigned short>(value);
    case Length::none:
    case Length::l:
        return static_cast<std::uint32_t>(value);
    case Length::ll:
    case Length::wide64:
        break;
    }
    return value;
}

// The first snprintf call only measures; the second prints into a buffer with one more byte for
// the terminator. The spec must hold exactly one conversion, matching T, and no '*'. An empty
// result and an error both give the empty string.
template <typename T> std::string print(const std::string& spec, T value)
{
    const int n = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (n <= 0)
    {
        return std::string();
    }
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(buffer.data(), buffer.size(), spec.c_str(), value);
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

// Rebuilds a spec with '*' already resolved to digits and prints it with a matching type. "%hd"
// given 70000 becomes "%lld" given 4464.
std::string format_segment(const Segment& segment)
{
    std::string spec = "%" + segment.flags;
    if (segment.width)
    {
        // A negative width from '*' comes out as "-8", which printf reads as the left-align flag
        // and width 8, just as C defines it for '*'.
        spec += std::to_string(*segment.width);
    }
    if (segment.precision)
    {
        spec += "." + std::to_string(*segment.precision);
    }
    const Archi_format_arg& arg = *segment.value;
    switch (segment.conversion)
    {
    case 'd':
    case 'i':
        return print(spec + "ll" + segment.conversion,
                     signed_of_length(arg.get_signed(), segment.length));
    case 'o':
    case 'u':
    case 'x':
    case 'X':
        return print(spec + "ll" + segment.conversion,
                     unsigned_of_length(arg.get_unsigned(), segment.length));
    case 'c':
        // Passed as an int from 0 to 255. A zero character still yields one byte, because print
        // keeps the measured length.
        return print(spec + 'c', static_cast<int>(static_cast<unsigned char>(arg.get_signed())));
    case 's':
        // Passing a null pointer to "%s" is undefined in C, so a fixed text takes its place.
        return print(spec + 's', arg.get_text() == nullptr ? "(null)" : arg.get_text());
    case 'p':
        return print(spec + 'p', arg.get_pointer());
    default:
        // Only the real conversions get here, as the parser refused the other letters. Their
        // length is dropped, so "%lf" prints as "%f".
        return print(spec + segment.conversion, arg.get_real());
    }
}

// The text as it stands, each doubled percent sign made single.
std::string without_arguments(const std::string& text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        result += text[i];
        // Skips the second sign of a pair, so "100%% of %d" becomes "100% of %d" and a lone sign
        // stays.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%')
        {
            ++i;
        }
    }
    return result;
}

} // namespace

// An unsigned argument is converted rather than refused, so "%d" accepts either signedness.
long long Archi_format_arg::get_signed() const
{
    return kind == Kind::unsigned_int ? static_cast<long long>(unsigned_value) : signed_value;
}

unsigned long long Archi_format_arg::get_unsigned() const
{
    return kind == Kind::signed_int ? static_cast<unsigned long long>(signed_value)
                                    : unsigned_value;
}

double Archi_format_arg::get_real() const
{
    switch (kind)
    {
    case Kind::signed_int:
        return static_cast<double>(signed_value);
    case Kind::unsigned_int:
        return static_cast<double>(unsigned_value);
    default:
        return real_value;
    }
}

// Lets "%p" print the address of a text argument.
const void* Archi_format_arg::get_pointer() const
{
    return kind == Kind::text ? static_cast<const void*>(text_value) : pointer_value;
}

// Parsing finishes before anything is printed, so a bad conversion near the end cannot leave a
// half-formatted text. "%d of %d" with 3 and 8 splits into a conversion, " of " and a conversion,
// and gives "3 of 8".
std::string format_resource_text(const std::string& format, const Archi_format_arg* args,
                                 std::size_t count)
{
    std::vector<Segment> segments;
    Parser parser(format, args, count);
    if (!parser.parse(segments))
    {
        return without_arguments(format);
    }
    std::string result;
    for (const Segment& segment : segments)
    {
        result += segment.is_conversion ? format_segment(segment) : segment.literal;
    }
    return result;
}

} // namespace Archi_frame
