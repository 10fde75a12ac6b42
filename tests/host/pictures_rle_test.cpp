// The host's reader of run-length coded bitmaps (BI_RLE8 and BI_RLE4) on small bitmaps coded
// by hand: every escape read as it is meant, and damaged streams and headers refused with what
// is wrong, never read past their end.

#include "host/slots_pictures.h"
#include "support/picture_samples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ps = picture_samples;

namespace
{

const std::vector<std::uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// A BMP file of the stream with the palette above.
std::string rle(int bits, int width, int height, const std::string& stream)
{
    return ps::rle_bmp(bits, width, height, stream, palette);
}

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values)
        out.push_back(char(v));
    return out;
}

// A 5 x 4 RLE8 picture through every escape, and its pixels from the top row.
const std::string rle8_stream = bytes({
    2, 1, 0, 3, 2, 3, 4, 0, // bottom row: a run of two 1s, an absolute run of 2 3 4 (padded)
    0, 0,                   // end of line
    0, 2, 1, 1,             // delta: one right, one row up (the rest of row 1 is skipped)
    2, 2,                   // row 2 from x 1: two 2s
    0, 0,                   // end of line
    5, 3,                   // the top row: five 3s
    0, 1,                   // end of bitmap
});
const std::vector<std::uint32_t> rle8_pixels = {
    // top row
    0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF,
    // row 2: skipped to x 1 by the delta, then two 2s, the rest skipped
    0x000000, 0x00FF00, 0x00FF00, 0x000000, 0x000000,
    // row 1: skipped whole by the end of line and the delta
    0x000000, 0x000000, 0x000000, 0x000000, 0x000000,
    // bottom row
    0xFF0000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// A 5 x 3 RLE4 picture: a run takes its byte's two nibbles in turn, an absolute run of five
// nibbles takes three bytes padded to a word, and the end of the bitmap skips the rest.
const std::string rle4_stream = bytes({
    5, 0x12, 0, 0,                   // bottom row: 1 2 1 2 1, end of line
    0, 5, 0x34, 0x12, 0x30, 0, 0, 0, // row 1: 3 4 1 2 3, end of line
    2, 0x40, 0, 1});                 // top row: 4 0, the rest skipped
const std::vector<std::uint32_t> rle4_pixels = {
    0xFFFFFF, 0x000000, 0x000000, 0x000000, 0x000000, // top row
    0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF,
    0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00, 0xFF0000};

TEST(RunLengthBitmaps, Rle8AndRle4StreamsGiveTheirPixels)
{
    host::Decoded_picture picture;
    std::string why;
    ASSERT_TRUE(host::decode_bmp_saying_why(rle(8, 5, 4, rle8_stream), picture, why)) << why;
    EXPECT_EQ(picture.width, 5);
    EXPECT_EQ(picture.height, 4);
    EXPECT_EQ(picture.pixels, rle8_pixels);

    ASSERT_TRUE(host::decode_bmp_saying_why(rle(4, 5, 3, rle4_stream), picture, why)) << why;
    EXPECT_EQ(picture.height, 3);
    EXPECT_EQ(picture.pixels, rle4_pixels);
}

TEST(RunLengthBitmaps, DamagedStreamsAndHeadersAreRefusedWithTheReason)
{
    struct Case
    {
        const char* what;
        std::string file;
        const char* reason;
    };
    std::string eight_bits = rle(8, 5, 4, rle8_stream);
    eight_bits[28] = 24; // RLE8 in a 24-bit bitmap
    std::string top_down = rle(8, 5, 4, rle8_stream);
    top_down.replace(22, 4, bytes({-4, -1, -1, -1})); // a height of -4
    std::string outside = rle(8, 5, 4, rle8_stream);
    outside.replace(10, 4, bytes({0x7F, 0x7F, 0, 0}));
    std::string many_colours = rle(4, 5, 4, rle8_stream);
    many_colours.replace(46, 4, bytes({17, 0, 0, 0}));
    std::string short_table = rle(8, 5, 4, "");
    short_table.replace(46, 4, bytes({0, 1, 0, 0})); // 256 colours claimed, five given
    const Case cases[] = {
        {"a run past its row", rle(8, 5, 4, bytes({6, 1, 0, 1})), "past the end of its row"},
        {"an absolute run past its row", rle(8, 2, 1, bytes({0, 3, 1, 2, 3, 0, 0, 1})),
         "past the end of its row"},
        {"a delta past its row", rle(8, 5, 4, bytes({0, 2, 6, 0, 0, 1})),
         "delta past the end of its row"},
        {"a delta above the top", rle(8, 5, 4, bytes({0, 2, 0, 5, 0, 1})),
         "delta above its top row"},
        {"pixels above the top",
         rle(8, 5, 2, bytes({0, 0, 0, 0, 0, 0, 1, 1, 0, 1})), "above its top row"},
        {"no end of bitmap", rle(8, 5, 4, bytes({5, 1, 0, 0})), "before its end-of-bitmap"},
        {"half a pair", rle(8, 5, 4, bytes({5})), "before its end-of-bitmap"},
        {"a delta cut short", rle(8, 5, 4, bytes({0, 2, 1})), "delta cut short"},
        {"an absolute run cut short", rle(8, 5, 4, bytes({0, 4, 1, 2})),
         "absolute run cut short"},
        {"RLE8 at 24 bits", eight_bits, "other than 8 bits per pixel"},
        {"top-down rows", top_down, "bottom up"},
        {"pixel data outside the file", outside, "pixel data outside the file"},
        {"more colours than 4 bits hold", many_colours, "more colours"},
        {"a colour table past the file", short_table, "colour table past the end"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        host::Decoded_picture picture;
        std::string why;
        EXPECT_FALSE(host::decode_bmp_saying_why(c.file, picture, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// Cut short anywhere, the file is refused: the end-of-bitmap mark is its last pair, and every
// cut of the headers or the table leaves less than they claim.
TEST(RunLengthBitmaps, AFileCutShortAnywhereIsRefused)
{
    for (const int bits : {8, 4})
    {
        const std::string file =
            bits == 8 ? rle(8, 5, 4, rle8_stream) : rle(4, 5, 3, rle4_stream);
        host::Decoded_picture whole;
        ASSERT_TRUE(host::decode_bmp(file, whole));
        for (std::size_t length = 0; length < file.size(); ++length)
        {
            SCOPED_TRACE(std::to_string(bits) + " bits, cut at " + std::to_string(length));
            // A copy of exactly that length, so a read past it is a read past the buffer.
            const std::string cut = file.substr(0, length);
            host::Decoded_picture picture;
            EXPECT_FALSE(host::decode_bmp(cut, picture));
        }
    }
}

} // namespace
