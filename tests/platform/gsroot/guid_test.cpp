/*
 * Follows a GUID between its fields, its text and the host's structure, and checks that no step
 * loses or reorders anything. Parsing is more lenient than printing: it takes braces and lower
 * case, while the printed form has neither. Refused input must leave the target as it was, and
 * generated values must be distinct and well formed.
 */
#include "platform/api/result_codes.h"
#include "platform/gsroot/guid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace api = platform::api;

TEST(Guid, TextRoundTripInUpperCaseWithoutBraces)
{
    GS::Guid g;
    ASSERT_EQ(g.ConvertFromString("{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}"), api::err_ok);
    EXPECT_EQ(g.data1, 0x0A1B2C3Du);
    EXPECT_EQ(g.data2, 0x4E5F);
    EXPECT_EQ(g.data3, 0x6071);
    // The fourth group, 8293, fills data4[0] and data4[1] and the last group the other six bytes,
    // so the first and last bytes here pin the order of the whole array.
    EXPECT_EQ(g.data4[0], 0x82);
    EXPECT_EQ(g.data4[7], 0xF9);
    EXPECT_EQ(g.ToString(), "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
    GS::Guid again;
    ASSERT_EQ(again.ConvertFromString(g.ToString().c_str()), api::err_ok);
    EXPECT_EQ(again, g);
    EXPECT_EQ(GS::Guid().ToString(), "00000000-0000-0000-0000-000000000000");
}

TEST(Guid, MalformedTextsLeaveTheGuidAsItWas)
{
    // In order: empty, one digit short, one digit long, an underscore for a hyphen, a digit that
    // is not hexadecimal, a brace never closed, and null.
    const char* const bad[] = {"",
                               "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F",
                               "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F90",
                               "0A1B2C3D_4E5F-6071-8293-A4B5C6D7E8F9",
                               "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8FG",
                               "{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9",
                               nullptr};
    // Starting from a generated value rather than a null one makes a partly parsed or cleared
    // target show up.
    const GS::Guid original = GS::Guid::Generate();
    for (const char* text : bad)
    {
        GS::Guid g = original;
        EXPECT_EQ(g.ConvertFromString(text), api::err_bad_argument) << (text ? text : "null");
        EXPECT_EQ(g, original);
    }
}

TEST(Guid, ToStringNeedsRoomFor37Bytes)
{
    const GS::Guid g = GS::Guid::Generate();
    // 36 bytes hold the characters but not the closing 0, so the call must refuse rather than cut
    // the text.
    char small[36];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(g.ConvertToString(small, sizeof small), api::err_bad_argument);
    EXPECT_EQ(small[0], 0);
    char exact[37];
    EXPECT_EQ(g.ConvertToString(exact, sizeof exact), api::err_ok);
    EXPECT_EQ(std::strlen(exact), 36u);
    EXPECT_EQ(g.ConvertToString(nullptr, 37), api::err_bad_argument);
}

TEST(Guid, GeneratedGuidsDifferAndCarryTheirVersion)
{
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i)
    {
        const GS::Guid g = GS::Guid::Generate();
        EXPECT_FALSE(g.IsNull());
        // The top four bits of data3 are the version, 4 for random GUIDs. The top two bits of
        // data4[0] are the variant, binary 10, so that byte lies in 0x80 to 0xBF.
        EXPECT_EQ(g.data3 >> 12, 4);
        EXPECT_EQ(g.data4[0] & 0xC0, 0x80);
        seen.insert(g.ToString());
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Guid, HostGuidHoldsTheSameBytes)
{
    const GS::Guid g = GS::Guid::Generate();
    const platform::api::Host_guid h = GSGuid2APIGuid(g);
    EXPECT_EQ(std::memcmp(&h, &g, 16), 0);
    EXPECT_EQ(APIGuid2GSGuid(h), g);
}
