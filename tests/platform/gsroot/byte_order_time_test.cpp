/*
 * Checks the stored-data helpers on values worked out by hand: the byte-order calls change a
 * variable in place, and the time calls turn a second count into text. A sign passed to the
 * byte-order calls decides whether the bytes stay or are reversed. The time tests cover the four
 * text forms first, then the refusals, which must still leave a terminated empty text in the
 * caller's buffer.
 */
#include "platform/api/result_codes.h"
#include "platform/gsroot/byte_order.h"
#include "platform/gsroot/time.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ByteOrder, NativeSignLeavesValuesAlone)
{
    std::int32_t l = 0x01020304;
    std::uint32_t ul = 0xA1B2C3D4u;
    std::int16_t s = 0x0102;
    std::uint16_t us = 0xA1B2;
    double d = 1.5;
    IVLong(0x5757, &l);
    IVULong(0x5757, &ul);
    IVShort(0x5757, &s);
    IVUShort(0x5757, &us);
    IVDouble(0x5757, &d);
    EXPECT_EQ(l, 0x01020304);
    EXPECT_EQ(ul, 0xA1B2C3D4u);
    EXPECT_EQ(s, 0x0102);
    EXPECT_EQ(us, 0xA1B2);
    EXPECT_EQ(d, 1.5);
}

TEST(ByteOrder, OtherSignsSwap)
{
    std::int32_t l = 0x01020304;
    std::uint32_t ul = 0xA1B2C3D4u;
    std::int16_t s = 0x0102;
    std::uint16_t us = 0xA1B2;
    IVLong(0x3333, &l);
    IVULong(0x3333, &ul);
    IVShort(0x3333, &s);
    IVUShort(0x3333, &us);
    EXPECT_EQ(l, 0x04030201);
    EXPECT_EQ(ul, 0xD4C3B2A1u);
    EXPECT_EQ(s, 0x0201);
    EXPECT_EQ(us, 0xB2A1);

    // The reversed double is built and kept as raw bytes, since its value as a number means
    // nothing. Getting exactly 1.5 back shows that all eight bytes are mirrored, not two halves on
    // their own.
    double d = 1.5;
    unsigned char bytes[8];
    std::memcpy(bytes, &d, 8);
    unsigned char reversed[8];
    for (int i = 0; i < 8; ++i)
        reversed[i] = bytes[7 - i];
    double swapped = 0;
    std::memcpy(&swapped, reversed, 8);
    IVDouble(0x1234, &swapped);
    EXPECT_EQ(swapped, 1.5);
}

TEST(ByteOrder, StoredBoolBytesReadAsTrueOrFalse)
{
    for (unsigned char stored : {0, 1, 2, 0xFF})
    {
        // Assigning 2 or 0xFF to a bool would turn it into 1 before the call, so the raw byte is
        // copied in and the result copied out.
        bool b = false;
        std::memcpy(&b, &stored, 1);
        IVBool(0x5757, &b);
        unsigned char now = 9;
        std::memcpy(&now, &b, 1);
        EXPECT_EQ(now, stored != 0 ? 1 : 0) << int(stored);
    }
}

TEST(TimeText, FormatsInUtc)
{
    char buffer[TI_time_text_size] = {};
    // 1277906709 is 14790 whole days and 50709 seconds, and 50709 = 14 * 3600 + 5 * 60 + 9.
    const GSTime t = 1277906709; // 2010-06-30 14:05:09 UTC
    ASSERT_EQ(TIGetTimeString(t, buffer, TI_date_and_time), platform::api::err_ok);
    EXPECT_STREQ(buffer, "2010-06-30 14:05:09");
    ASSERT_EQ(TIGetTimeString(t, buffer, TI_date), platform::api::err_ok);
    EXPECT_STREQ(buffer, "2010-06-30");
    ASSERT_EQ(TIGetTimeString(t, buffer, TI_time), platform::api::err_ok);
    EXPECT_STREQ(buffer, "14:05:09");
    ASSERT_EQ(TIGetTimeString(t, buffer, TI_long_date), platform::api::err_ok);
    EXPECT_STREQ(buffer, "Wednesday, 30 June 2010");
}

TEST(TimeText, RefusalsLeaveAnEmptyText)
{
    // Eight bytes cannot hold the 19 characters of date and time. The 'x' filling proves that the
    // 0 at the front was written by the call.
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(TIGetTimeString(0, buffer, 99, sizeof buffer), platform::api::err_bad_argument);
    EXPECT_EQ(buffer[0], 0);
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(TIGetTimeString(0, buffer, TI_date_and_time, sizeof buffer),
              platform::api::err_bad_argument)
        << "too small for the text";
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(TIGetTimeString(0, nullptr, TI_date), platform::api::err_bad_argument);
    EXPECT_GT(TIGetTime(), 1277906709);
}
