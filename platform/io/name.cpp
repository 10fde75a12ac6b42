/*
 * Holds one UTF-16 name, converts it from and to 8-bit text, and decides whether it can stand in a
 * location. The constructors take unsuitable text as well; the rules apply when IsValid is called,
 * which Location does before it stores a name.
 */
#include "platform/io/name.h"

#include "platform/io/unicode.h"

namespace IO
{

Name::Name(const char* source)
    : text(source == nullptr ? std::u16string() : detail::ansi_to_utf16(source))
{
}

Name::Name(const std::string& source) : text(detail::ansi_to_utf16(source)) {}

Name::Name(std::u16string_view source) : text(source) {}

bool Name::IsValid() const
{
    // The length counts UTF-16 units, so a character stored as a surrogate pair uses two of the
    // 255.
    if (text.empty() || text.size() > 255)
        return false;
    if (text == u"." || text == u"..")
        return false;
    if (text.back() == u'.' || text.back() == u' ')
        return false;
    for (char16_t c : text)
    {
        if (c < 0x20 || c == 0x7F)
            return false;
        switch (c)
        {
        case u'\\':
        case u'/':
        case u':':
        case u'*':
        case u'?':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
            return false;
        default:
            break;
        }
    }
    // The name must cross to the operating system intact.
    return detail::utf16_to_utf8(text).has_value();
}

std::optional<std::string> Name::ToCString() const
{
    return detail::utf16_to_ansi(text);
}

std::u16string Name::GetExtension() const
{
    const std::size_t dot = text.rfind(u'.');
    if (dot == std::u16string::npos)
        return {};
    // "a.tar.gz" gives "gz". A dot at the very end gives an empty text, since substr accepts a
    // start equal to the length.
    return text.substr(dot + 1);
}

bool Name::IsEqual(const Name& other) const
{
    return detail::equal_ignoring_case(text, other.text);
}

} // namespace IO
