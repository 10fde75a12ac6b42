/*
 * Checks the conversions between numbers, narrow text and UTF-16 text, along with case changes,
 * trimming, substrings and parent paths. Narrow text is taken as Windows-1252, so bytes above
 * ASCII have to map to the right UTF-16 characters and back. Many tests run the same value through
 * the narrow and the wide function, so that the two cannot drift apart. Missing or out-of-range
 * input is expected to give an empty, clipped or saturated result, not an error.
 */
#include "framework/base/text_convert.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace
{

using namespace Archi_frame;

struct Double_case
{
    double value;
    const char* text;
};

TEST(TextConvert, DoublesPrintWithFourteenSignificantDigits)
{
    // The format is that of %.14g: trailing zeros are dropped, and the exponent form is used below
    // 1e-4 or from 1e14 on. 123456789012345 has fifteen digits and is exact in a double, so
    // dropping the final 5 is a true tie, which goes to the even digit 4. 99999999999999.5 rounds
    // up to 1e+14.
    const Double_case cases[] = {
        {1.0, "1"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.33333333333333"},
        {-2.5, "-2.5"},
        {0.0, "0"},
        {123456789012345.0, "1.2345678901234e+14"}, // rounds at the fourteenth digit
        {99999999999999.5, "1e+14"},
        {1e-5, "1e-05"},
        {DBL_MAX, "1.7976931348623e+308"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Double_case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(to_string(c.value), c.text);
        EXPECT_EQ(to_wstring(c.value), ansi_to_unicode(c.text));
    }
}

TEST(TextConvert, SinglesPrintWithSixSignificantDigits)
{
    EXPECT_EQ(to_string(1.0f / 3.0f), "0.333333");
    EXPECT_EQ(to_string(0.1f), "0.1"); // widened first, still six digits
    // Seven digits do not fit into six, so 1.234567 rounds to 1.23457 and the exponent form is
    // used.
    EXPECT_EQ(to_string(1234567.0f), "1.23457e+06");
    EXPECT_EQ(to_wstring(1.0f / 3.0f), u"0.333333");
}

TEST(TextConvert, IntegersPrintInTheirFormats)
{
    EXPECT_EQ(to_string(std::int32_t{-5}), "-5");
    // The smallest value has no positive counterpart of the same width, so a conversion that
    // negated it first would overflow.
    EXPECT_EQ(to_string(std::int32_t{INT32_MIN}), "-2147483648");
    EXPECT_EQ(to_string(std::int64_t{INT64_MIN}), "-9223372036854775808");
    EXPECT_EQ(to_string(std::uint32_t{UINT32_MAX}), "4294967295");
    EXPECT_EQ(string_from_int(-5), "-5");
    EXPECT_EQ(to_wstring(std::int32_t{-7}), u"-7");
    EXPECT_EQ(to_wstring(std::int64_t{12345678901234}), u"12345678901234");
    EXPECT_EQ(to_wstring(std::uint32_t{UINT32_MAX}), u"4294967295");
}

struct Parse_case
{
    const char* text;
    double real;
    std::int32_t whole;
};

TEST(TextConvert, TextToNumbersStopsAtTheFirstUnfitCharacter)
{
    // The two parsers stop at different places: in "-3.25e2x" the real one reads on through the
    // exponent to -325, while the whole one stops at the point with -3. A comma ends both, and a
    // text without leading digits gives 0.
    const Parse_case cases[] = {
        {"12.5abc", 12.5, 12},
        {"abc", 0.0, 0},
        {" 42", 42.0, 42},
        {"\t-3.25e2x", -325.0, -3},
        {"", 0.0, 0},
        {"1,5", 1.0, 1},
        {"99999999999", 99999999999.0, INT32_MAX}, // saturates instead of wrapping
        {"-99999999999", -99999999999.0, INT32_MIN},
    };
    for (const Parse_case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(to_double(std::string(c.text)), c.real);
        EXPECT_EQ(to_long(std::string(c.text)), c.whole);
        EXPECT_DOUBLE_EQ(double_from(c.text), c.real);
        const std::u16string wide = ansi_to_unicode(c.text);
        EXPECT_DOUBLE_EQ(to_double(wide), c.real);
        EXPECT_EQ(to_long(wide), c.whole);
    }
}

TEST(TextConvert, ParsingWithAnEndPointerReportsWhereItStopped)
{
    const char text[] = "3.5 m";
    char* end = nullptr;
    EXPECT_DOUBLE_EQ(to_double(text, &end), 3.5);
    // Three characters were read, so the end pointer is at the space before the unit.
    EXPECT_EQ(end, text + 3);

    const char16_t wide[] = u"-0.25;x";
    char16_t* wide_end = nullptr;
    EXPECT_DOUBLE_EQ(to_double(wide, &wide_end), -0.25);
    EXPECT_EQ(wide_end, wide + 5);

    const char16_t none[] = u"x";
    // Cleared first, so that the check shows the call itself set it. When no number is found, it
    // must point at the start of the text.
    wide_end = nullptr;
    EXPECT_DOUBLE_EQ(to_double(none, &wide_end), 0.0);
    EXPECT_EQ(wide_end, none);
}

TEST(TextConvert, NumberTextRoundTrips)
{
    const double values[] = {0.1, -1234.5678, 1e-9, 6.02214076e23, 3.14159265358979};
    for (double v : values)
    {
        // Fourteen digits can be off by a relative 5e-14 or so, which means an exact match cannot
        // be expected of every double. The tolerance of 1e-13 leaves room for that.
        EXPECT_NEAR(to_double(to_string(v)), v, std::fabs(v) * 1e-13);
        EXPECT_NEAR(to_double(to_wstring(v)), v, std::fabs(v) * 1e-13);
    }
    const std::int32_t whole[] = {0, -1, INT32_MAX, INT32_MIN};
    for (std::int32_t v : whole)
    {
        // Every digit of a 32-bit integer is printed, so here the match must be exact, at both
        // limits too.
        EXPECT_EQ(to_long(to_string(v)), v);
        EXPECT_EQ(to_long(to_wstring(v)), v);
    }
}

TEST(TextConvert, NarrowAndUtf16TextGoThroughTheCodePage)
{
    EXPECT_EQ(ansi_to_unicode(""), u"");
    EXPECT_EQ(unicode_to_ansi(u""), "");
    // Windows-1252: 0x80 is the euro sign, 0x9F Y with diaeresis, 0xE9 e acute.
    const std::string narrow = "Caf\xE9 \x80 5 \x9F";
    const std::u16string wide = u"Caf\u00E9 \u20AC 5 \u0178";
    EXPECT_EQ(ansi_to_unicode(narrow), wide);
    EXPECT_EQ(unicode_to_ansi(wide), narrow);
    EXPECT_EQ(to_wstring(narrow), wide);
    EXPECT_EQ(to_wstring(narrow.c_str()), wide);
    EXPECT_EQ(to_string(wide), narrow);
    EXPECT_EQ(to_string(wide.c_str()), narrow);
    EXPECT_EQ(xml_to_string(wide), narrow);

    // Every byte but NUL survives the round trip.
    std::string all;
    // The counter is an int because a byte could never reach 256. Windows-1252 assigns no
    // character to 0x81, 0x8D, 0x8F, 0x90 and 0x9D, yet these bytes must come back unchanged too.
    for (int b = 1; b < 256; ++b)
    {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(unicode_to_ansi(ansi_to_unicode(all)), all);

    // A character the page lacks becomes a question mark.
    EXPECT_EQ(unicode_to_ansi(u"a\u4E2Db"), "a?b");
}

TEST(TextConvert, CopiesAndWrappers)
{
    // The cast chooses the overload, since a bare nullptr fits both pointer types. A null pointer
    // reads as an empty text.
    EXPECT_EQ(to_string(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(to_wstring(static_cast<const char16_t*>(nullptr)), u"");
    EXPECT_EQ(string_from("abc"), "abc");
    EXPECT_EQ(copy_string("abc"), "abc");
    EXPECT_EQ(to_wstring(std::u16string(u"x")), u"x");
    EXPECT_EQ(wstring_from("Gr\xFC\xDF"), u"Gr\u00FC\u00DF");

    std::string target = "old";
    assign_string(target, "new");
    EXPECT_EQ(target, "new");
    // A UTF-16 source goes through the code page on its way in, so U+00E9 arrives as the single
    // byte 0xE9.
    assign_string(target, std::u16string(u"\u00E9"));
    EXPECT_EQ(target, "\xE9");
    assign_from_string(target, "copy");
    EXPECT_EQ(target, "copy");

    std::u16string wide_target = u"old";
    assign_wstring(wide_target, "w");
    EXPECT_EQ(wide_target, u"w");
    EXPECT_EQ(wide_char(u'Z'), u'Z');
    EXPECT_EQ(text_length("abc"), 3);
    EXPECT_EQ(wstring_length(u"ab"), 2);
}

TEST(TextConvert, CaseChangesUseTheCodePage)
{
    // An ASCII-only conversion would leave 0xC9 and 0xC4 as they are; here they become 0xE9 and
    // 0xE4.
    EXPECT_EQ(to_lower("AbC \xC9\xC4"), "abc \xE9\xE4");
    EXPECT_EQ(to_upper("abc \xE9\xE4"), "ABC \xC9\xC4");
    EXPECT_EQ(lower_copy("MiXeD"), "mixed");
    EXPECT_EQ(upper_copy("MiXeD"), "MIXED");
    EXPECT_EQ(capitalise("abc"), "Abc");
    // Only the first character of the text changes, not the first of each word.
    EXPECT_EQ(capitalise("abc def"), "Abc def");
    EXPECT_EQ(capitalise(""), "");
    EXPECT_EQ(to_lower(std::u16string(u"AbC \u00C9")), u"abc \u00E9");
    EXPECT_EQ(to_upper(std::u16string(u"abc \u00E9")), u"ABC \u00C9");
    EXPECT_EQ(capitalise(std::u16string(u"abc")), u"Abc");
    EXPECT_EQ(capitalise(std::u16string()), u"");
}

TEST(TextConvert, Trimming)
{
    // The length is given because the text contains a NUL, which would otherwise end it after the
    // tab. NUL is trimmed like a blank: trim_left removes three characters and trim_right only the
    // carriage return.
    const std::string mixed("\x20\x09\x00x\x0D", 5);
    EXPECT_EQ(trim(mixed), "x");
    EXPECT_EQ(trim_left(mixed), "x\r");
    EXPECT_EQ(trim_right(mixed), std::string(" \t\0x", 4));
    // A line feed stays unless the second argument asks for its removal.
    EXPECT_EQ(trim("x\n"), "x\n");
    EXPECT_EQ(trim("x\n", true), "x");
    // Line feeds and blanks alternate here, so they have to be stripped together; one pass for
    // each kind would leave some behind.
    EXPECT_EQ(trim("\n x \n", true), "x");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(trim(""), "");
    EXPECT_EQ(trim(" a b "), "a b");
}

TEST(TextConvert, SafeSubstrings)
{
    EXPECT_EQ(safe_substr("abc", 3, 1), "");
    EXPECT_EQ(safe_substr("abc", 1, 99), "bc");
    // std::string::substr throws when the start lies beyond the end, whereas this gives an empty
    // text.
    EXPECT_EQ(safe_substr("abc", 99, 1), "");
    EXPECT_EQ(safe_substr("abc", 0, 2), "ab");
    EXPECT_EQ(safe_substr("", 0, 2), "");
    EXPECT_EQ(safe_wsubstr(u"abc", 3, 1), u"");
    EXPECT_EQ(safe_wsubstr(u"abc", 1, 99), u"bc");
    EXPECT_EQ(string_prefix("abcdef", 3), "abc");
    EXPECT_EQ(string_prefix("ab", 5), "ab"); // never past the end of the text
    EXPECT_EQ(string_prefix(nullptr, 2), "");
}

struct Parent_case
{
    const char* path;
    std::int32_t levels;
    const char* parent;
};

TEST(TextConvert, ParentPathRemovesTrailingComponents)
{
    // Each level cuts back to the separator before the last component and keeps that separator:
    // "C:\\a\\b\\c.txt" goes to "C:\\a\\b\\", "C:\\a\\", "C:\\" and then to nothing. A separator
    // already at the end does not count as a level, and zero levels change nothing.
    const Parent_case cases[] = {
        {"C:\\a\\b\\c.txt", 1, "C:\\a\\b\\"},
        {"C:\\a\\b\\c.txt", 2, "C:\\a\\"},
        {"C:\\a\\b\\c.txt", 3, "C:\\"},
        {"C:\\a\\b\\c.txt", 4, ""},
        {"C:\\a\\b\\", 1, "C:\\a\\"},
        {"a\\b", 1, "a\\"},
        {"abc", 1, ""},
        // Outside the callers' limits: nothing is read outside the path.
        {"C:\\a\\b\\c.txt", 9, ""},
        {"a", 1, ""},
        {"\\", 1, ""},
        {"", 1, ""},
        {"a\\b", 0, "a\\b"},
    };
    for (const Parent_case& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + " up " + std::to_string(c.levels));
        std::string path = c.path;
        std::string& result = parent_path(path, c.levels);
        // The path is edited in place and returned by reference, so the addresses must match; a
        // caller who still needs the full path has to copy it first.
        EXPECT_EQ(&result, &path);
        EXPECT_EQ(path, c.parent);
    }
}

} // namespace
