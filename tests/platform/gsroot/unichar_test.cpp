/*
 * Pins down the UTF-16 counterparts of the C string, number, printing and case functions. Most
 * expectations follow the C library, including end pointers, errno and unterminated bounded
 * copies, while null text and %n get answers of their own. Spare units holding 9 behind a buffer's
 * stated size reveal writes past it.
 */
#include "platform/gsroot/text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>

TEST(Unichar, LengthAndCopies)
{
    EXPECT_EQ(GS::ucslen(u"abc"), 3u);
    EXPECT_EQ(GS::ucslen(nullptr), 0u);
    GS::UniChar buffer[6] = {9, 9, 9, 9, 9, 9};
    GS::ucscpy(buffer, u"xy");
    EXPECT_EQ(std::u16string(buffer), u"xy");
    GS::ucsncpy(buffer, u"a", 5);
    EXPECT_EQ(buffer[0], u'a');
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(buffer[i], 0) << "the rest is filled with 0";
    buffer[5] = 9;
    // The source fills all five units and no closing 0 is added, so the text is read back with an
    // explicit length.
    GS::ucsncpy(buffer, u"abcdefgh", 5);
    EXPECT_EQ(std::u16string(buffer, 5), u"abcde");
    EXPECT_EQ(buffer[5], 9) << "no 0 is written past n";
    EXPECT_EQ(GS::ucscmp(u"ab", u"ac"), -1);
    EXPECT_EQ(GS::ucscmp(u"ab", u"ab"), 0);
}

TEST(Unichar, NumbersFromText)
{
    GS::UniChar* end = nullptr;
    const GS::UniChar text[] = u"  -12.5e1xyz";
    // Two spaces and the seven characters of -12.5e1 are consumed, which puts the end at index 9;
    // -12.5 * 10 = -125.
    EXPECT_DOUBLE_EQ(GS::ucstod(text, &end), -125.0);
    EXPECT_EQ(end, text + 9);
    const GS::UniChar none[] = u"abc";
    EXPECT_EQ(GS::ucstod(none, &end), 0.0);
    // With no number found, the end pointer goes back to the very start.
    EXPECT_EQ(end, none);
    const GS::UniChar stop[] = {u'4', u'2', 0x00E9, u'1', 0};
    EXPECT_EQ(GS::ucstol(stop, &end, 10), 42) << "a unit outside ASCII ends the number";
    EXPECT_EQ(end, stop + 2);
    EXPECT_EQ(GS::ucstol(u"ff", nullptr, 16), 255);
    // A successful call need not reset errno, so it is cleared first to tie ERANGE to the next
    // conversion.
    errno = 0;
    EXPECT_EQ(GS::ucstol(u"99999999999", nullptr, 10), INT32_MAX);
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(GS::ucstol(u"-99999999999", nullptr, 10), INT32_MIN);
}

TEST(Unichar, Printf)
{
    GS::UniChar buffer[50];
    EXPECT_EQ(GS::snuprintf(buffer, 50, u"%.6g", 1.0 / 3.0), 8);
    EXPECT_EQ(std::u16string(buffer), u"0.333333");
    // %s takes single-byte text in the code page, while %ls takes UTF-16 text.
    GS::snuprintf(buffer, 50, u"%.14g|%d|%5s|%-3ls|%c|%%", 2.5, -7, "ab", u"\u00e9", u'Z');
    EXPECT_EQ(std::u16string(buffer), u"2.5|-7|   ab|\u00e9  |Z|%");
    // The byte 0x80 converts to the euro sign, and the precision of 2 keeps it and one more
    // character.
    GS::snuprintf(buffer, 50, u"%lli %u %x %.2s", 123456789012ll, 4u, 255u, "\x80xyz");
    EXPECT_EQ(std::u16string(buffer), u"123456789012 4 ff \u20acx");
    // Each star takes its number from the arguments: width 4 for 7, precision 1 for 2.25. That
    // value is an exact tie in binary and rounds to the even digit, 2.2.
    GS::snuprintf(buffer, 50, u"%*d|%.*f", 4, 7, 1, 2.25);
    EXPECT_EQ(std::u16string(buffer), u"   7|2.2");
}

TEST(Unichar, PrintfStaysInsideItsBuffer)
{
    GS::UniChar buffer[5] = {9, 9, 9, 9, 9};
    // The stated size is 4, one less than the array: three digits and the closing 0 fit, and the
    // answer is still the full six.
    EXPECT_EQ(GS::snuprintf(buffer, 4, u"%d", 123456), 6) << "answers the whole length";
    EXPECT_EQ(std::u16string(buffer), u"123");
    EXPECT_EQ(buffer[4], 9);
    int target = 0;
    EXPECT_EQ(GS::snuprintf(buffer, 5, u"%n", &target), -1) << "%n is refused";
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(GS::snuprintf(buffer, 5, u"%"), -1);
}

TEST(Unichar, CaseOfUnits)
{
    struct Case
    {
        char16_t lower;
        char16_t upper;
    };
    // The distance between the cases varies, and 0x00FF even goes up to 0x0178, outside the first
    // 256 units.
    const Case pairs[] = {{u'a', u'A'},     {0x00E9, 0x00C9}, {0x00FF, 0x0178}, {0x0101, 0x0100},
                          {0x0142, 0x0141}, {0x017E, 0x017D}, {0x03B1, 0x0391}, {0x03AC, 0x0386},
                          {0x0430, 0x0410}, {0x0451, 0x0401}};
    for (const Case& c : pairs)
    {
        EXPECT_EQ(GS::touupper(c.lower), c.upper) << int(c.lower);
        EXPECT_EQ(GS::toulower(c.upper), c.lower) << int(c.upper);
    }
    EXPECT_EQ(GS::touupper(0x00DF), 0x00DF);
    EXPECT_EQ(GS::touupper(0x00F7), 0x00F7);
    EXPECT_EQ(GS::toulower(u'1'), u'1');
    // Tested in one direction only: the ordinary small sigma shares this capital, so lowering it
    // cannot lead back to the final form.
    EXPECT_EQ(GS::touupper(0x03C2), 0x03A3) << "final sigma";
}
