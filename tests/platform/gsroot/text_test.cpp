/*
 * Checks conversions between the single-byte code page, UTF-16 and UTF-8, along with case and
 * comparison within the page. Whole-range round trips guard against lost bytes, and fixed examples
 * pin the single mappings. Characters the page lacks, and malformed input, turn into question
 * marks instead of stopping the conversion. The buffer calls answer the number of units written
 * without the closing 0.
 */
#include "platform/gsroot/text.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CodePage, EveryByteRoundTripsThroughUtf16)
{
    char bytes[256];
    // Byte values 1 to 255 go to indexes 0 to 254, which leaves index 255 for the closing 0.
    for (int i = 1; i < 256; ++i)
        bytes[i - 1] = static_cast<char>(i);
    bytes[255] = 0;
    GS::UniChar wide[256];
    ASSERT_EQ(CHANSI2Unicode(bytes, 255, wide, 256), 255);
    EXPECT_EQ(wide[255], 0);
    char back[256];
    // A count of -1 reads up to the closing 0, so the terminator written by the first conversion
    // is needed here.
    ASSERT_EQ(CHUnicode2ANSI(wide, -1, back, 256), 255);
    EXPECT_EQ(std::memcmp(bytes, back, 256), 0);
    // The 0 byte converts too when it is inside the count.
    const char zero[1] = {0};
    GS::UniChar z[2] = {1, 1};
    EXPECT_EQ(CHANSI2Unicode(zero, 1, z, 2), 1);
    EXPECT_EQ(z[0], 0);
}

TEST(CodePage, Block80To9FMapsAsWindows1252)
{
    // Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no printable character in Windows-1252. They map
    // to the control codes of the same value, which keeps the round trip free of loss.
    const char16_t expected[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_EQ(CHANSIToUniChar(static_cast<unsigned char>(0x80 + i)), expected[i]) << i;
        unsigned char c = 0;
        EXPECT_TRUE(CHUniCharToANSI(expected[i], c));
        EXPECT_EQ(c, 0x80 + i);
    }
    EXPECT_EQ(CHANSIToUniChar(0xA0), 0xA0);
    EXPECT_EQ(CHANSIToUniChar(0xFF), 0xFF);
}

TEST(CodePage, CharactersOutsideThePageBecomeQuestionMarks)
{
    const GS::UniChar text[] = {u'a', 0x4E2D, 0x0100, u'b', 0};
    char out[8];
    EXPECT_EQ(CHUnicode2ANSI(text, -1, out, 8), 4);
    EXPECT_STREQ(out, "a??b");
    EXPECT_EQ(CHUnicodeToANSIString(u"x\U0001F600y"), "x?y") << "a surrogate pair is one character";
}

TEST(CodePage, ConversionsStopAtTheBufferAndTerminate)
{
    // Four units of room take three characters and the closing 0, so the answer is 3 of the 6
    // offered.
    GS::UniChar wide[4] = {9, 9, 9, 9};
    EXPECT_EQ(CHANSI2Unicode("abcdef", 6, wide, 4), 3);
    EXPECT_EQ(wide[3], 0);
    char narrow[3] = {9, 9, 9};
    EXPECT_EQ(CHUnicode2ANSI(u"abcdef", 6, narrow, 3), 2);
    EXPECT_STREQ(narrow, "ab");
    // With no room at all there is no place even for the closing 0.
    EXPECT_EQ(CHANSI2Unicode("abc", 3, wide, 0), 0);
}

TEST(CodePage, CaseConversionCoversThePage)
{
    struct Case
    {
        unsigned char lower;
        unsigned char upper;
    };
    // No single offset links the pairs: 0xE0 to 0xC0 is 0x20, 0x9A to 0x8A is 0x10 and 0xFF to
    // 0x9F is 0x60.
    const Case pairs[] = {{'a', 'A'},   {'z', 'Z'},   {0xE0, 0xC0}, {0xFE, 0xDE},
                          {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}};
    for (const Case& c : pairs)
    {
        EXPECT_EQ(CHtoUpperChar(c.lower), c.upper) << int(c.lower);
        EXPECT_EQ(CHtoLowerChar(c.upper), c.lower) << int(c.upper);
    }
    // No case: the multiplication and division signs, sharp s, micro sign, digits.
    for (int c : {0xD7, 0xF7, 0xDF, 0xB5, int('1'), int('@')})
    {
        EXPECT_EQ(CHtoUpperChar(c), c);
        EXPECT_EQ(CHtoLowerChar(c), c);
    }

    // The literal is split because a hex escape takes in every hex digit that follows, and the e
    // after \xdf would become part of it.
    char text[] = "\xe9t\xe9 Stra\xdf"
                  "e";
    // The count limits the change to the first character; the call without a count runs to the end
    // of the text.
    CHtoUpper(text, 1);
    EXPECT_STREQ(text, "\xc9t\xe9 Stra\xdf"
                       "e");
    CHtoUpper(text);
    EXPECT_STREQ(text, "\xc9T\xc9 STRA\xdf"
                       "E");
    CHtoLower(text);
    EXPECT_STREQ(text, "\xe9t\xe9 stra\xdf"
                       "e");
}

TEST(CodePage, CompareIgnoresCaseOnRequest)
{
    EXPECT_EQ(CHCompareTexts("Site", "SITE", 1), 0);
    EXPECT_EQ(CHCompareTexts("\xc9t\xe9", "\xe9T\xc9", 1), 0);
    EXPECT_GT(CHCompareTexts("Site", "SITE", 0), 0) << "case-sensitive: 'i' sorts after 'I'";
    EXPECT_LT(CHCompareTexts("SITE", "Site", 0), 0);
    EXPECT_LT(CHCompareTexts("abc", "abd", 1), 0);
    EXPECT_LT(CHCompareTexts("ab", "abc", 1), 0) << "a prefix sorts first";
    EXPECT_GT(CHCompareTexts("b", "A", 1), 0);
    // A null text compares as an empty one.
    EXPECT_EQ(CHCompareTexts(nullptr, "", 1), 0);
}

TEST(CodePage, CopyC)
{
    char out[8] = "zzzzzzz";
    CHCopyC("abc", out);
    EXPECT_STREQ(out, "abc");
    CHCopyC(nullptr, out);
    EXPECT_STREQ(out, "");
}

TEST(Utf8, FileNamesCrossBetweenUtf8AndThePage)
{
    // Byte 0x80 is the euro sign in the page and takes three bytes in UTF-8.
    EXPECT_EQ(CHANSIToUTF8("Caf\xe9 \x80"), "Caf\xc3\xa9 \xe2\x82\xac");
    EXPECT_EQ(CHUTF8ToANSI("Caf\xc3\xa9 \xe2\x82\xac"), "Caf\xe9 \x80");
    EXPECT_EQ(CHUTF8ToANSI("\xe4\xb8\xad"), "?") << "a character outside the page";
    EXPECT_EQ(CHUTF8ToANSI("a\xff"
                           "b"),
              "a?b")
        << "a malformed byte";
    // The lead byte 0xC3 announces one more byte, and the missing one does not add a second
    // question mark.
    EXPECT_EQ(CHUTF8ToANSI("a\xc3"), "a?") << "a cut sequence";
    // 0xC0 0xAF would spell a slash in two bytes. UTF-8 forbids that, so each byte is answered on
    // its own and no slash appears in a file name.
    EXPECT_EQ(CHUTF8ToANSI("\xc0\xaf"), "??") << "an overlong form";
    EXPECT_EQ(CHUTF8ToUnicode("\xf0\x9f\x98\x80"), u"\U0001F600");
    EXPECT_EQ(CHUnicodeToUTF8(u"\U0001F600"), "\xf0\x9f\x98\x80");
    // Half a surrogate pair has no UTF-8 form, so U+FFFD, the replacement character, is written
    // instead.
    EXPECT_EQ(CHUnicodeToUTF8(std::u16string(1, char16_t(0xD800))), "\xef\xbf\xbd");
    for (int i = 1; i < 256; ++i)
    {
        const std::string one(1, static_cast<char>(i));
        EXPECT_EQ(CHUTF8ToANSI(CHANSIToUTF8(one)), one) << i;
    }
}
