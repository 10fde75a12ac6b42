/*
 * Checks the small text functions behind the XML code: trimming, the tests for numeric and blank
 * text, indentation and the part after a separator. Most cases sit at the edges, such as empty
 * text, embedded NULs and a missing separator.
 */
#include "framework/files/xml_text.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace Archi_frame;

// Blanks, tabs, carriage returns and NULs are trimmed in any case. A line feed ends the trimming
// unless the flag is set, so the carriage return before it stays too.
TEST(XmlText, TrimStopsAtALineFeedUnlessAskedToTakeIt)
{
    struct Case
    {
        std::u16string text;
        bool line_feeds;
        std::u16string left, right, both;
    };
    const std::u16string mixed = std::u16string(u" a\r\n", 4);
    // Texts with a NUL pass their length, because a literal would otherwise end there.
    const Case cases[] = {
        {mixed, false, u"a\r\n", mixed, u"a\r\n"},
        {mixed, true, u"a\r\n", u" a", u"a"},
        {std::u16string(u"\0\t x \t\0", 7), false, std::u16string(u"x \t\0", 4),
         std::u16string(u"\0\t x", 4), u"x"},
        {u"\n x", false, u"\n x", u"\n x", u"\n x"},
        {u" \t\r", false, u"", u"", u""},
        {u"", true, u"", u"", u""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(trim_left(c.text, c.line_feeds), c.left);
        EXPECT_EQ(trim_right(c.text, c.line_feeds), c.right);
        EXPECT_EQ(trim(c.text, c.line_feeds), c.both);
    }
}

// Digits and points pass in any number, a minus just in first place, and empty text passes too. A
// true result therefore does not promise that the text converts to a number.
TEST(XmlText, IsNumericIsACharacterClassTest)
{
    struct Case
    {
        const char16_t* text;
        bool integer_only;
        bool numeric;
    };
    // The last case is an Arabic digit, which shows that just ASCII digits count.
    const Case cases[] = {
        {u"-12.5", false, true},   {u"..", false, true},   {u"", false, true},
        {u"", true, true},         {u"1-2", false, false}, {u"+3", false, false},
        {u"2.5", true, false},     {u"42", true, true},    {u"-", true, true},
        {u"\u0661", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_numeric(std::u16string(c.text), c.integer_only), c.numeric)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
}

TEST(XmlText, BlankSpacesAndTextAfterLast)
{
    EXPECT_TRUE(is_blank(u""));
    EXPECT_TRUE(is_blank(u" \t\r\n"));
    // Unlike trimming, this test does not take NUL for a blank.
    EXPECT_FALSE(is_blank(std::u16string(u" \0", 2)));
    EXPECT_FALSE(is_blank(u" x "));

    EXPECT_EQ(spaces(3), u"   ");
    EXPECT_EQ(spaces(0), u"");
    // A negative count gives empty text.
    EXPECT_EQ(spaces(-4), u"");

    // The flag leaves the separator out of the result. Without any separator the whole text comes
    // back.
    EXPECT_EQ(text_after_last(u"C:\\a.b\\file.xml", u'.', true), u"xml");
    EXPECT_EQ(text_after_last(u"C:\\a.b\\file.xml", u'.', false), u".xml");
    EXPECT_EQ(text_after_last(u"no point", u'.', true), u"no point");
    EXPECT_EQ(text_after_last(u"", u'.', true), u"");
    EXPECT_EQ(text_after_last(u"end.", u'.', true), u"");
    EXPECT_EQ(text_after_last(u".", u'.', false), u".");
}

} // namespace
