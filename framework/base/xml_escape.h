#pragma once

// Text made safe for an XML document and back. Escaping writes the reserved characters as
// entities and every character outside 7-bit ASCII as one decimal character reference to its
// Unicode code point, so an XML parser reads the original text back: narrow text is taken as
// the host's default code page (byte 128 is the euro sign, "&#8364;"), and a UTF-16 surrogate
// pair is one character. Characters XML cannot carry at all (C0 controls other than tab, line
// feed and carriage return, unpaired surrogates, U+FFFE and U+FFFF) are dropped.
//
// The ampersand and the carriage return (which a parser would turn into a line feed) are always
// escaped. The less-than and greater-than signs, the apostrophe, the double quote, the tab and
// the line feed (which a parser turns into spaces inside an attribute value) only when
// escape_all is set; the system always sets it, and only then is the result fit for any place
// in a document, attribute values included.

#include <cstdint>
#include <string>

namespace Archi_frame
{

// True for a character an XML document can carry (XML's Char production).
bool is_xml_char(std::uint32_t code);

std::string xml_escape(const std::string& text, bool escape_all);
std::u16string xml_escape(const std::u16string& text, bool escape_all);

// Replaces the five entities "&amp;", "&lt;", "&gt;", "&apos;" and "&quot;" in one pass from
// left to right, so a replaced character is never read again: "&amp;lt;" becomes "&lt;". An
// ampersand that starts none of them stays as it is.
std::string xml_unescape(const std::string& text);
std::u16string xml_unescape(const std::u16string& text);

} // namespace Archi_frame
