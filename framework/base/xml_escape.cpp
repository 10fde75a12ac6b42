/*
 * Escapes and unescapes narrow and UTF-16 text through shared templates. Escaping turns the input
 * into Unicode code points one at a time, and escape_code then drops each one, writes it as a
 * numeric reference or an entity, or copies it. Unescaping is a single pass that knows just the
 * entities in the table, so the numeric references that escaping writes stay as they are and need
 * an XML parser to be read back.
 */
#include "framework/base/xml_escape.h"

#include "framework/base/text_convert.h"
#include "platform/gsroot/text.h"

#include <cstdint>

namespace Archi_frame
{

namespace
{

struct Entity
{
    char reserved;
    const char* substitute;
};

// The order is the order in which unescaping tries them at an ampersand.
constexpr Entity entities[] = {
    {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'\'', "&apos;"}, {'"', "&quot;"}};

// The text must be 7-bit ASCII, because each char is cast to the target's unit on its own with no
// code page conversion.
template <class Text> void append_ascii(Text& out, const char* ascii)
{
    for (; *ascii != 0; ++ascii)
        out.push_back(static_cast<typename Text::value_type>(*ascii));
}

template <class Text> void escape_code(Text& out, std::uint32_t code, bool escape_all)
{
    if (!is_xml_char(code))
        return;
    // A parser turns a raw carriage return into a line feed everywhere, and a raw tab or line
    // feed in an attribute value into a space: as references they read back as they were.
    const bool as_reference =
        code >= 0x80 || code == 0x0D || (escape_all && (code == 0x09 || code == 0x0A));
    // Taken before the entity test. The number is the code point in decimal: U+00E9 becomes
    // "&#233;".
    if (as_reference)
    {
        append_ascii(out, "&#");
        append_ascii(out, to_string(static_cast<std::int64_t>(code)).c_str());
        append_ascii(out, ";");
        return;
    }
    if (code == '&' || (escape_all && (code == '"' || code == '\'' || code == '<' || code == '>')))
    {
        for (const Entity& entity : entities)
            if (static_cast<std::uint32_t>(entity.reserved) == code)
                append_ascii(out, entity.substitute);
        return;
    }
    // Only codes below 0x80 get this far, so the cast to char or char16_t loses nothing.
    out.push_back(static_cast<typename Text::value_type>(code));
}

// The entity that starts at the position, or null.
template <class Text> const Entity* entity_at(const Text& text, std::size_t at)
{
    // No entity is the beginning of another, so at most one can match and the table's order does
    // not affect the result.
    for (const Entity& entity : entities)
    {
        std::size_t i = 0;
        for (; entity.substitute[i] != 0; ++i)
        {
            // The bounds test comes first, so a text that ends in "&am" is a mismatch and not a
            // read past its end.
            if (at + i >= text.size() ||
                text[at + i] != static_cast<typename Text::value_type>(entity.substitute[i]))
                break;
        }
        // Standing on the terminator means that every character of the entity matched.
        if (entity.substitute[i] == 0)
            return &entity;
    }
    return nullptr;
}

template <class Text> Text unescape(const Text& text)
{
    Text out;
    // Enough for the whole result, since each entity shrinks to one character and everything else
    // is copied one for one.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        const Entity* entity = text[i] == '&' ? entity_at(text, i) : nullptr;
        if (entity == nullptr)
        {
            out.push_back(text[i]);
            ++i;
            continue;
        }
        out.push_back(static_cast<typename Text::value_type>(entity->reserved));
        i += std::char_traits<char>::length(entity->substitute);
    }
    return out;
}

} // namespace

bool is_xml_char(std::uint32_t code)
{
    if (code < 0x20)
        return code == 0x09 || code == 0x0A || code == 0x0D;
    if (code >= 0xD800 && code <= 0xDFFF)
        return false;
    // Only these two noncharacters are refused; their counterparts in higher planes, such as
    // U+1FFFE, pass.
    return code != 0xFFFE && code != 0xFFFF && code <= 0x10FFFF;
}

std::string xml_escape(const std::string& text, bool escape_all)
{
    std::string out;
    out.reserve(text.size());
    // The cast to unsigned char keeps bytes from 0x80 up positive where char is signed; byte 0x80
    // would otherwise be passed as -128.
    for (const char c : text)
        escape_code(out, CHANSIToUniChar(static_cast<unsigned char>(c)), escape_all);
    return out;
}

std::u16string xml_escape(const std::u16string& text, bool escape_all)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        std::uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
        {
            // Each half carries ten bits above the base 0x10000. D83D DE00 gives 0x10000 + 0xF400
            // + 0x200 = 0x1F600, written as "&#128512;".
            code = 0x10000 + ((code - 0xD800) << 10) + (std::uint32_t(text[i + 1]) - 0xDC00);
            ++i;
        }
        // An unpaired surrogate stays in the surrogate range and is dropped.
        escape_code(out, code, escape_all);
    }
    return out;
}

std::string xml_unescape(const std::string& text)
{
    return unescape(text);
}

std::u16string xml_unescape(const std::u16string& text)
{
    return unescape(text);
}

} // namespace Archi_frame
