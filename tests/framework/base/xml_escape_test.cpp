/*
 * Checks XML escaping and unescaping for narrow and UTF-16 text. Fixed expectations come first;
 * then texts are escaped, wrapped into a small document by parse_escaped and read back by expat,
 * which serves as a judge independent of the escaping code. What the parser returns is compared in
 * UTF-8 with the input minus the characters XML cannot carry. The last tests cover xml_unescape,
 * alone and as the inverse of xml_escape for ASCII text.
 */
#include "framework/base/xml_escape.h"

#include "platform/gsroot/text.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <string>

namespace
{

using Archi_frame::xml_escape;
using Archi_frame::xml_unescape;

// What the XML parser reads back from an escaped text placed both as an attribute value and as
// element text, in UTF-8.
struct Read_back
{
    // Stays false unless the parser accepts the whole document; after a failure the two strings
    // may hold just a part, so callers assert on this first.
    bool parsed = false;
    std::string attribute;
    std::string text;
};

Read_back parse_escaped(const std::string& escaped)
{
    // Both places are needed because a parser treats them differently: a raw tab or line feed in
    // an attribute value turns into a space, while in element text it stays.
    const std::string document = "<r a=\"" + escaped + "\">" + escaped + "</r>";
    Read_back result;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &result);
    // Expat takes plain function pointers, so the lambdas capture nothing and reach the result
    // through the user data set above. The attributes arrive as name and value in turn, ended by a
    // null pointer, hence the test of pairs[0] before pairs[1] is read.
    XML_SetStartElementHandler(parser,
                               [](void* data, const XML_Char*, const XML_Char** pairs)
                               {
                                   auto* r = static_cast<Read_back*>(data);
                                   if (pairs[0] != nullptr)
                                       r->attribute = pairs[1];
                               });
    // One run of text can arrive in several chunks, for example around a reference, so the handler
    // appends. A chunk has no terminator; its length must be used.
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* chunk, int length)
                                { static_cast<Read_back*>(data)->text.append(chunk, length); });
    // The final 1 marks this as the last piece, which makes an unclosed document an error instead
    // of a wait for more input.
    result.parsed =
        XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return result;
}

// Keeps the low byte of each unit, which loses nothing for ASCII. That is enough for escaped text,
// where characters beyond ASCII are written as numeric references.
std::string narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(static_cast<char>(c));
    return out;
}

TEST(XmlEscape, ReservedCharactersFollowTheFlagAndTheAmpersandAlwaysEscapes)
{
    EXPECT_EQ(xml_escape(std::string("a<b & c"), true), "a&lt;b &amp; c");
    EXPECT_EQ(xml_escape(std::string("a<b & c"), false), "a<b &amp; c");
    EXPECT_EQ(xml_escape(std::string("\"'>"), true), "&quot;&apos;&gt;");
    EXPECT_EQ(xml_escape(std::string("\"'>"), false), "\"'>");
    // Escaping does not recognise text that is already escaped: a second pass turns "&amp;" into
    // "&amp;amp;", so a text must go through it once.
    EXPECT_EQ(xml_escape(std::string("&amp;"), false), "&amp;amp;");
    EXPECT_EQ(xml_escape(std::u16string(u"a<b & \"c\""), true), u"a&lt;b &amp; &quot;c&quot;");
    EXPECT_EQ(xml_escape(std::string(), true), "");
    EXPECT_EQ(xml_escape(std::u16string(), true), u"");
}

TEST(XmlEscape, NarrowTextIsReadInTheCodePageBeforeItIsEscaped)
{
    // 233 is e acute in Unicode too; 128 is the euro sign in the code page, U+20AC.
    EXPECT_EQ(xml_escape(std::string("\xE9"), true), "&#233;");
    EXPECT_EQ(xml_escape(std::string("\x80"), true), "&#8364;");
    EXPECT_EQ(xml_escape(std::string("\x9F"), true), "&#376;"); // Y diaeresis
    // UTF-16 input involves no code page; the unit 0x20AC is written directly as its decimal value
    // 8364, the same reference the narrow byte 0x80 gives.
    EXPECT_EQ(xml_escape(std::u16string(u"\u20AC"), true), u"&#8364;");
}

TEST(XmlEscape, ASurrogatePairIsOneCharacterReference)
{
    const std::u16string clef = u"\U0001D11E"; // two UTF-16 units
    ASSERT_EQ(clef.size(), 2u);
    // The pair D834 DD1E combines to 0x10000 + (0x34 << 10) + 0x11E = 0x1D11E, which is 119070.
    // Two references, one per half, would not be valid XML.
    EXPECT_EQ(xml_escape(clef, true), u"&#119070;");
    // Halves without their partner cannot be written at all.
    EXPECT_EQ(xml_escape(std::u16string{u'a', char16_t(0xD834), u'b'}, true), u"ab");
    // Both halves are present but in the wrong order, low before high, so neither finds a partner
    // and nothing is left.
    EXPECT_EQ(xml_escape(std::u16string{char16_t(0xDD1E), char16_t(0xD834)}, true), u"");
}

TEST(XmlEscape, CharactersXmlCannotCarryAreDropped)
{
    // The literal is split because a hex escape takes in all hex digits that follow, so \x01 and b
    // written together would be one escape. The last byte, 0x7F, is allowed in XML and stays.
    EXPECT_EQ(xml_escape(std::string("a\x01"
                                     "b\x1F"
                                     "c\x7F",
                                     6),
                         true),
              "abc\x7F");
    // The explicit length keeps the zero byte in the string; without it the text would end after
    // "a".
    EXPECT_EQ(xml_escape(std::string("a\0b", 3), true), "ab");
    EXPECT_EQ(xml_escape(std::u16string{u'x', char16_t(0xFFFE), char16_t(0xFFFF), u'\x0B'}, true),
              u"x");
    // Tab, line feed and carriage return stay, as references where a parser would change them.
    EXPECT_EQ(xml_escape(std::string("\t\n\r"), false), "\t\n&#13;");
    // With the flag set, tab and line feed become references too, since an attribute value would
    // otherwise get spaces. Carriage return is a reference either way, because a parser turns a
    // raw one into a line feed.
    EXPECT_EQ(xml_escape(std::string("\t\n\r"), true), "&#9;&#10;&#13;");
}

TEST(XmlEscape, TheParserReadsBackEscapedNarrowText)
{
    std::string every_byte;
    for (int c = 1; c < 256; ++c)
        every_byte.push_back(static_cast<char>(c));
    const std::string cases[] = {
        "plain",          "a<b & c > \"d\" 'e'",   "&amp;lt;",
        "caf\xE9 \x80 5", "line 1\r\nline 2\ttab", every_byte,
    };
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text);
        // What survives: every character but the controls XML forbids.
        std::string kept;
        // The loop variable is unsigned on purpose: where char is signed, bytes from 0x80 up would
        // be negative, fail the test against 0x20 and be missing from the expected text.
        for (unsigned char c : text)
            if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                kept.push_back(static_cast<char>(c));
        const Read_back back = parse_escaped(xml_escape(text, true));
        ASSERT_TRUE(back.parsed);
        EXPECT_EQ(back.text, CHANSIToUTF8(kept));
        EXPECT_EQ(back.attribute, CHANSIToUTF8(kept));
    }
}

TEST(XmlEscape, TheParserReadsBackEscapedUtf16Text)
{
    const std::u16string cases[] = {
        u"a<b & c > \"d\" 'e'",
        u"\u20AC \u00E9 \u4E2D\u6587 \U0001D11E \U0010FFFD",
        u"\r\n\t end",
        std::u16string{u'a', char16_t(0xD800), u'b', char16_t(0x0001), u'c'},
    };
    for (const std::u16string& text : cases)
    {
        SCOPED_TRACE(CHUnicodeToUTF8(text));
        std::u16string kept;
        // Builds the expected text: a high half followed by a low one is copied as a pair and the
        // index moves past both, while a lone half or a forbidden control is left out. The last
        // row thus reduces to "abc".
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            const char16_t c = text[i];
            const bool high = c >= 0xD800 && c <= 0xDBFF;
            if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            {
                kept += text.substr(i, 2);
                ++i;
            }
            else if (!(c >= 0xD800 && c <= 0xDFFF) &&
                     (c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r'))
                kept.push_back(c);
        }
        const Read_back back = parse_escaped(narrow(xml_escape(text, true)));
        ASSERT_TRUE(back.parsed);
        EXPECT_EQ(back.text, CHUnicodeToUTF8(kept));
        EXPECT_EQ(back.attribute, CHUnicodeToUTF8(kept));
    }
}

TEST(XmlUnescape, ReplacesTheFiveEntitiesInOnePass)
{
    EXPECT_EQ(xml_unescape(std::string("&lt;tag&gt;")), "<tag>");
    EXPECT_EQ(xml_unescape(std::string("&quot;&apos;&amp;")), "\"'&");
    // A text that encodes an entity twice is decoded once.
    EXPECT_EQ(xml_unescape(std::string("&amp;lt;")), "&lt;");
    // Decoded text is not scanned again: the leading "&amp;" gives "&", and the "amp;" behind it
    // stays as it is.
    EXPECT_EQ(xml_unescape(std::string("&amp;amp;")), "&amp;");
    EXPECT_EQ(xml_unescape(std::u16string(u"&amp;quot;&lt;")), u"&quot;<");
    // An ampersand that starts no known entity stays.
    EXPECT_EQ(xml_unescape(std::string("a & b &am &#233; &")), "a & b &am &#233; &");
    EXPECT_EQ(xml_unescape(std::string()), "");
    EXPECT_EQ(xml_unescape(std::u16string()), u"");
}

TEST(XmlUnescape, UndoesEscapingOfAsciiText)
{
    // These rows avoid tabs, line breaks and characters beyond ASCII. Such characters can be
    // escaped to numeric references, which xml_unescape leaves alone, so the round trip would not
    // restore them.
    const std::string cases[] = {"a<b & c", "&amp;", "&&lt;;", "'\"<>&", "x&y;z"};
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(xml_unescape(xml_escape(text, true)), text);
        EXPECT_EQ(xml_unescape(xml_escape(text, false)), text);
        const std::u16string wide(text.begin(), text.end());
        EXPECT_EQ(xml_unescape(xml_escape(wide, true)), wide);
    }
}

} // namespace
