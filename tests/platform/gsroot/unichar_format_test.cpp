// snuprintf on hostile formats: widths and precisions that overflow int, the negation of
// INT_MIN and widths that would take gigabytes are saturated and cut to what the buffer can
// take.

#include "platform/gsroot/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{

TEST(UnicharFormat, HugeWidthsAndPrecisionsAreSaturatedAndCut)
{
    GS::UniChar buffer[64];
    // Digits beyond int once overflowed; INT_MIN's negation overflowed; INT_MAX made 2 GB.
    EXPECT_EQ(GS::snuprintf(buffer, 64, u"%99999999999999999999d", 5), 4096);
    EXPECT_EQ(std::u16string(buffer), std::u16string(62, u' ') + u" ");
    EXPECT_EQ(GS::snuprintf(buffer, 64, u"%*d", INT_MIN, 5), 4096);
    EXPECT_EQ(std::u16string(buffer), u"5" + std::u16string(62, u' '));
    EXPECT_EQ(GS::snuprintf(buffer, 64, u"%*s", INT_MAX, "ab"), 4096);
    EXPECT_EQ(GS::snuprintf(buffer, 64, u"%-*c", INT_MAX, 'x'), 4096);
    EXPECT_EQ(std::u16string(buffer).substr(0, 2), u"x ");
    EXPECT_EQ(GS::snuprintf(buffer, 64, u"%.*f", INT_MAX, 1.5), 4098);
    EXPECT_EQ(std::u16string(buffer).substr(0, 5), u"1.500");
    EXPECT_EQ(GS::snuprintf(buffer, 64, u"%.99999999999999999999s", "abc"), 3);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(GS::snuprintf(buffer, 64, u"%099999999999999999999.99999999999999999999d", 7), 4096);
    EXPECT_EQ(buffer[62], u'0');
}

TEST(UnicharFormat, ALargerBufferLetsWidthsReachIt)
{
    std::vector<GS::UniChar> buffer(5000);
    EXPECT_EQ(GS::snuprintf(buffer.data(), buffer.size(), u"%4500d", 1), 4500);
    EXPECT_EQ(buffer[4499], u'1');
    EXPECT_EQ(GS::snuprintf(buffer.data(), buffer.size(), u"%*d", 9000, 1), 5000);
}

TEST(UnicharFormat, ANegativePrecisionArgumentCountsAsNone)
{
    GS::UniChar buffer[32];
    EXPECT_EQ(GS::snuprintf(buffer, 32, u"%.*f|%.*s", -1, 2.25, -5, "abc"), 12);
    EXPECT_EQ(std::u16string(buffer), u"2.250000|abc");
}

} // namespace
