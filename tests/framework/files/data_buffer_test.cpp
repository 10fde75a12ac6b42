/*
 * Checks a byte buffer that typed values are appended to and read back from: its layout, growth,
 * byte order and behaviour on failure. Data usually goes from the writes of one buffer through a
 * plain string and a memory handle into a second buffer, whose reads must follow the order of the
 * writes. The sign given with the handle decides whether reads swap bytes. Written and loaded
 * content are counted apart: size() follows the writes, bytes_left() what remains to be read.
 */
#include "framework/files/data_buffer.h"

#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{

using Archi_frame::Archi_data_buffer;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

// Takes the length from size(), since the content holds zero bytes. A buffer that was only loaded
// gives an empty string, because loading does not move size().
std::string bytes_of(const Archi_data_buffer& buffer)
{
    return std::string(buffer.data(), std::size_t(buffer.size()));
}

// A handle holding the bytes; the caller kills it.
GSHandle handle_of(const std::string& bytes)
{
    GSHandle handle = BMAllocateHandle(GSSize(bytes.size()), 2, 0);
    // An empty string still gets a handle, but its block is not touched.
    if (!bytes.empty())
        std::memcpy(*handle, bytes.data(), bytes.size());
    return handle;
}

// Reads back what a buffer wrote, through a second buffer loaded from a handle with a sign.
struct Loaded
{
    // The handle is killed as soon as it is loaded, so later reads work only if the buffer took
    // its own copy. The last argument is the size limit, and 0 means no limit.
    Loaded(const std::string& bytes, std::uint32_t sign)
    {
        GSHandle handle = handle_of(bytes);
        loaded = buffer.load_handle(handle, sign, 0);
        BMKillHandle(&handle);
    }
    Archi_data_buffer buffer;
    bool loaded = false;
};

TEST(DataBuffer, ANewBufferHoldsTenThousandBytesAndGrowsInStepsOfFiveThousand)
{
    // A text needs one byte more than its length for the closing zero. 9999 characters fill the
    // 10000 bytes exactly; 10000 characters need 10001 and so a block of 15000. One write may grow
    // by several steps: 26001 bytes go from 10000 straight to 30000.
    struct Case
    {
        std::size_t text_length;
        std::int32_t capacity;
    };
    for (const Case c : {Case{0, 10000}, Case{9999, 10000}, Case{10000, 15000}, Case{12000, 15000},
                         Case{16000, 20000}, Case{26000, 30000}})
    {
        SCOPED_TRACE(c.text_length);
        Archi_data_buffer buffer;
        EXPECT_EQ(buffer.get_capacity(), 10000);
        EXPECT_EQ(buffer.get_free_space(), 10000);
        EXPECT_EQ(buffer.get_platform_sign(), 0x5757u);
        buffer.write_text(std::string(c.text_length, 'x'));
        EXPECT_TRUE(buffer.good());
        EXPECT_EQ(buffer.size(), std::int32_t(c.text_length + 1));
        EXPECT_EQ(buffer.get_capacity(), c.capacity);
        EXPECT_EQ(buffer.get_free_space(), c.capacity - buffer.size());
        EXPECT_EQ(buffer.data()[c.text_length], 0);
    }
}

TEST(DataBuffer, TypedValuesComeBackInTheirLayout)
{
    Archi_data_buffer buffer;
    buffer.write_text("name")
        .write_int(-7)
        .write_uint(0xDEADBEEF)
        .write_short(-2)
        .write_ushort(0xBEEF)
        .write_double(2.5)
        .write_bool(true)
        .write_char('q')
        .write_wide_text(u"w\u00e9")
        .write_point(Archi_point(1, 2, 3));
    // The values are packed without padding. The narrow text takes 4 characters and a zero, the
    // wide one 3 units of 2 bytes with its zero, and the point three doubles: 57 bytes in all.
    EXPECT_EQ(buffer.size(), 5 + 4 + 4 + 2 + 2 + 8 + 1 + 1 + 6 + 24);
    // The int -7 is stored low byte first, as F9 FF FF FF. The length 9 is spelled out because the
    // literal has a zero inside.
    EXPECT_EQ(bytes_of(buffer).substr(0, 9), std::string("name\0\xF9\xFF\xFF\xFF", 9));

    Loaded read(bytes_of(buffer), 0x5757);
    ASSERT_TRUE(read.loaded);
    Archi_data_buffer& in = read.buffer;
    std::string text;
    std::int32_t i = 0;
    std::uint32_t u = 0;
    std::int16_t s = 0;
    std::uint16_t us = 0;
    double d = 0;
    bool b = false;
    char c = 0;
    std::u16string wide;
    Archi_point point;
    // The bytes carry no type marks, so the reads must repeat the order of the writes. The chain
    // stops at the first read that fails.
    ASSERT_TRUE(in.read_text(text) && in.read_int(i) && in.read_uint(u) && in.read_short(s) &&
                in.read_ushort(us) && in.read_double(d) && in.read_bool(b) && in.read_char(c) &&
                in.read_wide_text(wide) && in.read_point(point));
    EXPECT_EQ(text, "name");
    EXPECT_EQ(i, -7);
    EXPECT_EQ(u, 0xDEADBEEFu);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(us, 0xBEEF);
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(b);
    EXPECT_EQ(c, 'q');
    EXPECT_EQ(wide, u"w\u00e9");
    EXPECT_EQ(point.get_z(), 3.0);
    EXPECT_EQ(in.bytes_left(), 0);
}

TEST(DataBuffer, ReadsOfAForeignSignSwapTheBytes)
{
    // The same numbers as the other byte order writes them.
    const std::string big_endian("\x00\x00\x01\x02"
                                 "\x40\x04\x00\x00\x00\x00\x00\x00"
                                 "\xFF\xFE",
                                 14);
    // Any of these reads would give another number unswapped. With the foreign sign 00 00 01 02
    // becomes 0x0102, 40 04 and six zeros become 2.5, and FF FE becomes -2.
    Loaded read(big_endian, 0x5758);
    ASSERT_TRUE(read.loaded);
    EXPECT_EQ(read.buffer.get_platform_sign(), 0x5758u);
    std::int32_t i = 0;
    double d = 0;
    std::int16_t s = 0;
    ASSERT_TRUE(read.buffer.read_int(i) && read.buffer.read_double(d) && read.buffer.read_short(s));
    EXPECT_EQ(i, 0x0102);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(s, -2);
}

TEST(DataBuffer, AReadPastTheContentFailsAndMovesNothing)
{
    // Each row holds content too short for its read. The lambdas capture nothing, so they fit a
    // plain function pointer.
    struct Case
    {
        const char* name;
        std::string bytes;
        bool (*read)(Archi_data_buffer&);
    };
    const Case cases[] = {
        {"text without its zero", "abc",
         [](Archi_data_buffer& b)
         {
             std::string t = "kept";
             const bool read = b.read_text(t);
             // A failed read must leave the caller's text as it was.
             EXPECT_EQ(t, "kept");
             return read;
         }},
        {"int of three bytes", std::string("\x01\x02\x03", 3),
         [](Archi_data_buffer& b)
         {
             std::int32_t v = 9;
             return b.read_int(v);
         }},
        {"double of seven bytes", std::string(7, '\x01'),
         [](Archi_data_buffer& b)
         {
             double v = 0;
             return b.read_double(v);
         }},
        {"wide text of an odd length", std::string("a\0b", 3),
         [](Archi_data_buffer& b)
         {
             std::u16string t;
             return b.read_wide_text(t);
         }},
        {"point of two doubles", std::string(16, '\0'),
         [](Archi_data_buffer& b)
         {
             Archi_point p;
             return b.read_point(p);
         }},
        {"empty content", "",
         [](Archi_data_buffer& b)
         {
             bool v = false;
             return b.read_bool(v);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Loaded read(c.bytes, 0x5757);
        ASSERT_TRUE(read.loaded);
        EXPECT_FALSE(c.read(read.buffer));
        // A read takes all or nothing. Two of the point's three doubles are there, yet the
        // position must still be 0 afterwards.
        EXPECT_EQ(read.buffer.get_read_position(), 0);
        EXPECT_EQ(read.buffer.bytes_left(), std::int32_t(c.bytes.size()));
    }
}

TEST(DataBuffer, ATextEndsAtItsFirstZeroByte)
{
    Archi_data_buffer buffer;
    buffer.write_text(std::string("a\0b", 3)).write_wide_text(std::u16string(u"x\0y", 3));
    // Both texts are cut at their inner zero: 'a' and a zero byte, then 'x' and a zero unit of two
    // bytes each, six bytes in all.
    EXPECT_EQ(bytes_of(buffer), std::string("a\0x\0\0\0", 6));
}

TEST(DataBuffer, LoadHandleGrowsTheBlockBeforeItCopies)
{
    // 23455 letters and the closing zero. From 10000 bytes, three steps of 5000 are needed, hence
    // the capacity of 25000.
    std::string bytes(23456, 'a');
    bytes.back() = 0;
    Loaded read(bytes, 0x5757);
    ASSERT_TRUE(read.loaded);
    EXPECT_EQ(read.buffer.get_capacity(), 25000);
    EXPECT_EQ(read.buffer.size(), 0) << "the positions stay";
    EXPECT_EQ(read.buffer.bytes_left(), 23456);
    std::string text;
    ASSERT_TRUE(read.buffer.read_text(text));
    EXPECT_EQ(text.size(), 23455u);

    // A handle over the limit copies nothing.
    Archi_data_buffer limited;
    GSHandle handle = handle_of(bytes);
    // The limit of 100 is below the 23456 bytes, so nothing is taken. The same buffer then accepts
    // the handle under a larger limit, so a refused load does not spoil it.
    EXPECT_FALSE(limited.load_handle(handle, 0x5757, 100));
    EXPECT_EQ(limited.bytes_left(), 0);
    EXPECT_TRUE(limited.load_handle(handle, 0x5757, 30000));
    BMKillHandle(&handle);
    EXPECT_FALSE(limited.load_handle(nullptr, 0x5757, 0));
}

TEST(DataBuffer, AWriteWithoutRoomWritesNothing)
{
    Archi_data_buffer buffer;
    buffer.write_int(1);
    // Set after the first int, so that it hits the growth the long text needs, and cleared at once
    // so that later allocations work.
    BMInjectAllocationFailure(0, 1);
    buffer.write_text(std::string(20000, 'x'));
    BMClearAllocationFailure();
    EXPECT_FALSE(buffer.good());
    EXPECT_EQ(buffer.size(), 4);
    EXPECT_EQ(buffer.get_capacity(), 10000);
    // Four bytes would still fit the 10000, so only the failed state can be what refuses them.
    buffer.write_int(2);
    EXPECT_EQ(buffer.size(), 4) << "a failed buffer takes nothing more";
}

TEST(DataBuffer, APolygonWithHolesComesBack)
{
    Archi_polygon polygon;
    polygon.add_path_point(Archi_frame::Archi_path_point(0, 0, 0, 0.5));
    polygon.add_path_point(Archi_frame::Archi_path_point(4, 0, 0, 0));
    polygon.add_path_point(Archi_frame::Archi_path_point(4, 4, 1, 0));
    polygon.add_path_point(Archi_frame::Archi_path_point(4, 4, 1, 0)); // duplicates stay
    auto* hole = new Archi_polygon();
    hole->add_path_point(Archi_frame::Archi_path_point(1, 1, 0, 0));
    hole->add_path_point(Archi_frame::Archi_path_point(2, 1, 0, 0));
    hole->add_path_point(Archi_frame::Archi_path_point(2, 2, 0, 0));
    ASSERT_TRUE(polygon.add_hole(hole));

    Archi_data_buffer buffer;
    buffer.write_polygon(polygon);
    // A polygon is its point count, 32 bytes a point (x, y, z and angle), its hole count, and then
    // each hole in the same form: 4 + 128 + 4 for the outline and 104 for the hole, 240 in all.
    EXPECT_EQ(buffer.size(), 4 + 4 * 32 + 4 + (4 + 3 * 32 + 4));

    Loaded read(bytes_of(buffer), 0x5757);
    Archi_polygon back;
    back.add_path_point(Archi_frame::Archi_path_point(9, 9, 9, 0)); // cleared first
    ASSERT_TRUE(read.buffer.read_polygon(back));
    ASSERT_EQ(back.vertex_count(0), 4);
    EXPECT_EQ(back.get_vertex(0).get_angle(), 0.5);
    EXPECT_EQ(back.get_vertex(2).get_z(), 1.0);
    ASSERT_EQ(back.hole_count(), 1);
    // Holes are numbered from 1, while 0 names a polygon's own outline, here the hole's.
    EXPECT_EQ(back.get_hole(1).vertex_count(0), 3);

    // Counts beyond the bytes, cut data and endless nesting are refused.
    std::string cut = bytes_of(buffer);
    // The first row lacks the last byte, the second claims 2147483647 points. The third nests 300
    // polygons, each with no points and one hole, around an empty one: its counts agree with its
    // bytes, so only a limit on depth can refuse it.
    for (const std::string& damaged :
         {cut.substr(0, cut.size() - 1), std::string("\xFF\xFF\xFF\x7F", 4) + cut.substr(4),
          []
          {
              std::string nested;
              for (int i = 0; i < 300; ++i)
                  nested += std::string("\0\0\0\0\x01\0\0\0", 8);
              return nested + std::string(8, '\0');
          }()})
    {
        Loaded bad(damaged, 0x5757);
        Archi_polygon out;
        EXPECT_FALSE(bad.buffer.read_polygon(out));
        // No half-read polygon is handed out, and the read position goes back to the start.
        EXPECT_EQ(out.vertex_count(0), 0);
        EXPECT_EQ(bad.buffer.get_read_position(), 0);
    }
}

} // namespace
