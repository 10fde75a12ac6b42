/*
 * Trims, tests and cuts UTF-16 text for the XML code, keeping no state between calls. Trimming and
 * the blank test use different character sets: a NUL can be trimmed away, yet a text holding one
 * is not blank.
 */
#include "framework/files/xml_text.h"

#include "framework/base/string_util.h"
#include "framework/base/text_convert.h"

namespace Archi_frame
{

namespace
{

bool trimmed(char16_t c, bool trim_line_feeds)
{
    return c == u' ' || c == u'\t' || c == 0 || c == u'\r' || (trim_line_feeds && c == u'\n');
}

} // namespace

std::u16string trim_left(const std::u16string& text, bool trim_line_feeds)
{
    std::size_t start = 0;
    while (start < text.size() && trimmed(text[start], trim_line_feeds))
        ++start;
    // When everything was trimmed, start equals the size, which substr accepts and answers with an
    // empty text.
    return text.substr(start);
}

std::u16string trim_right(const std::u16string& text, bool trim_line_feeds)
{
    std::size_t end = text.size();
    // Testing end first keeps the index end - 1 from wrapping round on an empty text.
    while (end > 0 && trimmed(text[end - 1], trim_line_feeds))
        --end;
    return text.substr(0, end);
}

std::u16string trim(const std::u16string& text, bool trim_line_feeds)
{
    return trim_right(trim_left(text, trim_line_feeds), trim_line_feeds);
}

bool is_numeric(const std::u16string& text, bool integer_only)
{
    return is_numeric(to_string(text), integer_only);
}

bool is_blank(const std::u16string& text)
{
    for (char16_t c : text)
    {
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            return false;
    }
    return true;
}

std::u16string spaces(std::int32_t count)
{
    return count > 0 ? std::u16string(std::size_t(count), u' ') : std::u16string();
}

std::u16string text_after_last(const std::u16string& text, char16_t c, bool drop)
{
    const std::size_t at = text.rfind(c);
    if (at == std::u16string::npos)
        return text;
    // A c in last place makes at + 1 equal to the size, so with drop "a." gives an empty text.
    return text.substr(drop ? at + 1 : at);
}

} // namespace Archi_frame
