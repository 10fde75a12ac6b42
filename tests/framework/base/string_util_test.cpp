/*
 * Checks small text helpers: prefix and suffix tests, splitting at a character, taking the right
 * end, a numeric test and a few conversion wrappers. The larger tests walk a table of cases and
 * put the inputs in a trace, so that a failing row can be identified. Narrow texts hold one byte
 * per character, including those above ASCII.
 */
#include "framework/base/string_util.h"

#include <gtest/gtest.h>

namespace
{

using namespace Archi_frame;

struct Affix_case
{
    const char* text;
    const char* affix;
    bool ignore_case;
    bool starts;
    bool ends;
};

TEST(StringUtil, PrefixAndSuffixTests)
{
    // An empty affix matches at both ends of any text here, and an affix longer than the text
    // matches at neither. 0xC4 and 0xE4 are the capital and small a with diaeresis.
    const Affix_case cases[] = {
        {"Key", "key", true, true, true},
        {"Key", "key", false, false, false},
        {"Key", "", false, true, true},
        {"", "", true, true, true},
        {"Key", "Keys", false, false, false},
        {"name.GSM", ".gsm", true, false, true},
        {"name.GSM", ".gsm", false, false, false},
        {"abcab", "ab", false, true, true},
        {"abc", "bc", false, false, true},
        {"\xC4pfel", "\xE4p", true, true, false}, // case folding beyond ASCII
    };
    for (const Affix_case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " / " + c.affix);
        EXPECT_EQ(starts_with(c.text, c.affix, c.ignore_case), c.starts);
        EXPECT_EQ(ends_with(c.text, c.affix, c.ignore_case), c.ends);
    }
}

struct Split_case
{
    const char* text;
    char c;
    // When false, the split character stays in the result: at the end of the two "before" parts
    // and at the start of the "from" part.
    bool drop;
    const char* before;
    const char* before_last;
    const char* from;
};

TEST(StringUtil, SplittingAtACharacter)
{
    // text_before and text_from cut at the first occurrence, text_before_last at the last:
    // "name.ext.txt" gives "name", "ext.txt" and "name.ext". If the character is absent,
    // text_before returns the whole text and the other two return nothing.
    const Split_case cases[] = {
        {"A:B", ':', true, "A", "A", "B"},
        {"A:B", ':', false, "A:", "A:", ":B"},
        {"AB", ':', true, "AB", "", ""},
        {"AB", ':', false, "AB", "", ""},
        {"", ':', false, "", "", ""},
        {"name.ext.txt", '.', true, "name", "name.ext", "ext.txt"},
        {"name.ext.txt", '.', false, "name.", "name.ext.", ".ext.txt"},
        {"[keyword]", '[', true, "", "", "keyword]"},
        {"[keyword]", '[', false, "[", "[", "[keyword]"},
        {".abc", '.', true, "", "", "abc"},
        {"abc.", '.', true, "abc", "abc", ""},
        {"abc.", '.', false, "abc.", "abc.", "."},
    };
    for (const Split_case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " at " + c.c + (c.drop ? " drop" : " keep"));
        const std::string text = c.text;
        EXPECT_EQ(text_before(text, c.c, c.drop), c.before);
        EXPECT_EQ(text_before_last(text, c.c, c.drop), c.before_last);
        EXPECT_EQ(text_from(text, c.c, c.drop), c.from);
        EXPECT_EQ(text, c.text); // the examined text is left alone
    }
}

TEST(StringUtil, TextRightTakesTheLastCharacters)
{
    // Asking for more characters than there are gives the whole text.
    EXPECT_EQ(text_right("abc", 5), "abc");
    EXPECT_EQ(text_right("abc", 3), "abc");
    EXPECT_EQ(text_right("abc", 2), "bc");
    EXPECT_EQ(text_right("abc", 0), "");
    EXPECT_EQ(text_right("", 0), "");
}

struct Numeric_case
{
    const char* text;
    bool integer_only;
    bool numeric;
};

// The test is a character-class test that its callers rely on as it stands: the empty text, a
// lone sign or point and several points all pass.
TEST(StringUtil, IsNumericAcceptsDecimalNumberCharactersOnly)
{
    // A minus sign counts only in first place, a plus sign nowhere, and integer_only rules out the
    // point. The bytes 0xB2 and 0xD9 are negative where char is signed, and must be rejected like
    // any other non-digit.
    const Numeric_case cases[] = {
        {"", false, true},      {"", true, true},           {"-", false, true},
        {".", false, true},     {".", true, false},         {"1.2.3", false, true},
        {"-12", false, true},   {"-12", true, true},        {"1-2", false, false},
        {"12.5", true, false},  {"12.5", false, true},      {" 12", false, false},
        {"12 ", false, false},  {"--1", false, false},      {"1e5", false, false},
        {"+1", false, false},   {"0123456789", true, true}, {"\xB2", false, false},
        {"\xD9", false, false}, {"-.", false, true},
    };
    for (const Numeric_case& c : cases)
    {
        SCOPED_TRACE(std::string("'") + c.text + "'" + (c.integer_only ? " integer" : ""));
        EXPECT_EQ(is_numeric(c.text, c.integer_only), c.numeric);
    }
}

TEST(StringUtil, WrappersForwardToTheConversions)
{
    EXPECT_EQ(string_from_unsigned(4294967295u), "4294967295");
    // The literal is split because a hex escape takes in all hex digits that follow; joined up,
    // the e would become part of \xDF.
    EXPECT_EQ(string_from_wstring(u"Gr\u00FC\u00DFe"), "Gr\xFC\xDF"
                                                       "e");
    // Leading blanks are skipped and reading ends at the first letter.
    EXPECT_EQ(long_from(" 42abc"), 42);
}

} // namespace
