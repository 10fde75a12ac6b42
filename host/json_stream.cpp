// The streaming JSON writer of the result document.

#include "host/json_stream.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace host
{

namespace
{

constexpr std::size_t buffer_size = 1 << 16;
constexpr std::string_view replacement = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at `at`, 0 when it is not one.
std::size_t utf8_length(std::string_view text, std::size_t at)
{
    // Plain char may be signed, so without the cast a lead such as 0xC2 would compare as negative.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // The range allowed for the second byte. Four leads narrow it: E0 and F0 shut out overlong
    // forms, ED the surrogates, F4 what lies above U+10FFFF. So E0 80 80 is refused, though each
    // byte after the lead looks like a continuation.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    }
    // This must come before the reads below, since a sequence cut off by the end of the text would
    // be read past it.
    if (length == 0 || at + length > text.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

} // namespace

bool json_one_line(const nlohmann::ordered_json& array)
{
    // An empty array needs no one-line layout: end() writes [] for it either way.
    if (!array.is_array() || array.empty() || array.size() > 4)
        return false;
    for (const auto& item : array)
        if (!item.is_number())
            return false;
    return true;
}

Json_stream::Json_stream(std::ostream& out) : out(out)
{
    buffer.reserve(buffer_size + 256);
}

Json_stream::~Json_stream()
{
    flush();
}

bool Json_stream::flush()
{
    // Once a write has failed nothing more is written, but the buffer is still cleared below, so a
    // long document does not pile up in memory.
    if (!buffer.empty() && !failed)
    {
        out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        failed = !out.good();
    }
    buffer.clear();
    return ok();
}

void Json_stream::spare(std::size_t room)
{
    if (buffer.size() + room > buffer_size)
        flush();
}

void Json_stream::put(std::string_view text)
{
    // A text larger than the buffer goes straight to the stream. What is buffered goes first, or
    // the output would change its order.
    if (text.size() > buffer_size)
    {
        flush();
        if (!failed)
        {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            failed = !out.good();
        }
        return;
    }
    spare(text.size());
    buffer.append(text);
}

void Json_stream::put(char c)
{
    spare(1);
    buffer.push_back(c);
}

void Json_stream::newline_indent(std::size_t depth)
{
    spare(1 + 2 * depth);
    buffer.push_back('\n');
    buffer.append(2 * depth, ' ');
}

void Json_stream::separate()
{
    // The value after a key needs no comma or line break: key() called separate() itself and
    // counted the pair as one item.
    if (after_key)
    {
        after_key = false;
        return;
    }
    if (levels.empty())
        return;
    Level& level = levels.back();
    if (level.items > 0)
        put(level.one_line ? ", " : ",");
    // The open container is counted in levels already, so its size is the depth of the items: two
    // spaces for those of the outermost one.
    if (!level.one_line)
        newline_indent(levels.size());
    ++level.items;
}

void Json_stream::begin_object()
{
    separate();
    put('{');
    levels.push_back({true, false, 0});
}

void Json_stream::begin_array(bool one_line)
{
    separate();
    put('[');
    // An array inside a one-line array stays on that line too, whatever its caller asked for.
    const bool inside_one_line = !levels.empty() && levels.back().one_line;
    levels.push_back({false, one_line || inside_one_line, 0});
}

void Json_stream::end()
{
    if (levels.empty())
        return;
    const Level level = levels.back();
    levels.pop_back();
    // The level is popped first, so the indent is that of the container itself and the closing
    // bracket lines up with the line that opened it. With no items there is no break, which gives
    // {} and [].
    if (level.items > 0 && !level.one_line)
        newline_indent(levels.size());
    put(level.object ? '}' : ']');
    if (levels.empty())
        put('\n');
}

void Json_stream::key(std::string_view name)
{
    separate();
    text(name);
    put(": ");
    after_key = true;
}

void Json_stream::value(std::string_view words)
{
    separate();
    text(words);
}

void Json_stream::text(std::string_view text)
{
    put('"');
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Plain ASCII is not written byte by byte: it gathers as the run from `from` to i, which
        // goes out in one piece when a special byte or the end is met.
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80)
            continue;
        put(text.substr(from, i - from));
        from = i + 1;
        switch (c)
        {
        case '"':
            put("\\\"");
            continue;
        case '\\':
            put("\\\\");
            continue;
        case '\b':
            put("\\b");
            continue;
        case '\f':
            put("\\f");
            continue;
        case '\n':
            put("\\n");
            continue;
        case '\r':
            put("\\r");
            continue;
        case '\t':
            put("\\t");
            continue;
        default:
            break;
        }
        if (c < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            put(escaped);
            continue;
        }
        const std::size_t length = utf8_length(text, i);
        // One replacement stands for one bad byte, and the scan goes on at the next byte, so a
        // valid character after it is kept.
        if (length == 0)
        {
            put(replacement);
            continue;
        }
        put(text.substr(i, length));
        from = i + length;
        // The loop's own ++i takes the last step: a three-byte character at 5 sets `from` to 8 and
        // i to 7, and the next round starts at 8.
        i += length - 1;
    }
    put(text.substr(from));
    put('"');
}

void Json_stream::number_text(const char* begin, const char* end)
{
    put(std::string_view(begin, static_cast<std::size_t>(end - begin)));
}

namespace
{

// A floating-point number as nlohmann writes it, at `at`; the end of what was written. A whole
// number keeps the ".0" that marks it as a floating-point value; one not finite is null.
char* double_text(char* at, char* end, double number)
{
    if (!std::isfinite(number))
    {
        std::memcpy(at, "null", 4);
        return at + 4;
    }
    char* const begin = at;
    // to_chars writes the shortest text that reads back as the same double, and the two places
    // held back are for ".0". So 5.0 gives "5" and then "5.0", while 1e+30 has its "e" and stays
    // as it is.
    at = std::to_chars(at, end - 2, number).ptr;
    for (const char* c = begin; c != at; ++c)
        if (*c == '.' || *c == 'e')
            return at;
    *at++ = '.';
    *at++ = '0';
    return at;
}

} // namespace

void Json_stream::value(double number)
{
    separate();
    char text[40];
    number_text(text, double_text(text, text + sizeof text, number));
}

void Json_stream::value(std::int64_t number)
{
    separate();
    char text[24];
    // The longest 64-bit value takes 20 characters, so the 24 suffice and the error needs no test.
    const auto [end, error] = std::to_chars(text, text + sizeof text, number);
    number_text(text, end);
}

void Json_stream::value(std::uint64_t number)
{
    separate();
    char text[24];
    const auto [end, error] = std::to_chars(text, text + sizeof text, number);
    number_text(text, end);
}

void Json_stream::value(bool truth)
{
    separate();
    put(truth ? "true" : "false");
}

void Json_stream::null()
{
    separate();
    put("null");
}

void Json_stream::point(double x, double y)
{
    begin_array(true);
    value(x);
    value(y);
    end();
}

void Json_stream::point(double x, double y, double z)
{
    // The mesh's level points go out by the million: one piece of text a point.
    separate();
    // Three numbers of at most 40 characters, two separators of two and two brackets come to 126.
    // The whole point counts as one item of the level around it.
    char text[128];
    char* at = text;
    *at++ = '[';
    at = double_text(at, text + 40, x);
    *at++ = ',';
    *at++ = ' ';
    at = double_text(at, at + 40, y);
    *at++ = ',';
    *at++ = ' ';
    at = double_text(at, at + 40, z);
    *at++ = ']';
    number_text(text, at);
}

void Json_stream::value(const nlohmann::ordered_json& document)
{
    using value_t = nlohmann::ordered_json::value_t;
    // Containers go through the public calls and recurse for their members, so a document in hand
    // can stand wherever a single value can, after a key as well. Binary data has no JSON form
    // here and becomes null.
    switch (document.type())
    {
    case value_t::object:
        begin_object();
        for (auto it = document.begin(); it != document.end(); ++it)
        {
            key(it.key());
            value(it.value());
        }
        end();
        return;
    case value_t::array:
        begin_array(json_one_line(document));
        for (const auto& item : document)
            value(item);
        end();
        return;
    case value_t::string:
        value(std::string_view(document.get_ref<const std::string&>()));
        return;
    case value_t::boolean:
        value(document.get<bool>());
        return;
    case value_t::number_integer:
        value(document.get<std::int64_t>());
        return;
    case value_t::number_unsigned:
        value(document.get<std::uint64_t>());
        return;
    case value_t::number_float:
        value(document.get<double>());
        return;
    case value_t::binary:
    case value_t::discarded:
    case value_t::null:
        null();
        return;
    }
}

} // namespace host
