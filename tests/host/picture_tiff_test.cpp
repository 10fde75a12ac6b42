// The TIFF decoder reads only the tags it uses, each within the bytes present, so a file's
// entries cannot make it take memory or time beyond the file's size.

#include "host/slots_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

struct Entry
{
    std::uint16_t tag;
    std::uint16_t type; // 1 BYTE, 3 SHORT, 4 LONG
    std::uint32_t count;
    std::uint32_t value; // inline value or offset
};

void put(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

// A little-endian file: the pixel bytes at offset 8, then the directory.
std::string tiff(const std::string& pixels, const std::vector<Entry>& entries)
{
    std::string out = "II*";
    out.push_back('\0');
    put(out, std::uint32_t(8 + pixels.size()), 4);
    out += pixels;
    put(out, std::uint32_t(entries.size()), 2);
    for (const Entry& e : entries)
    {
        put(out, e.tag, 2);
        put(out, e.type, 2);
        put(out, e.count, 4);
        put(out, e.value, 4);
    }
    put(out, 0, 4);
    return out;
}

// A grey picture of 3 x 1 pixels stored at offset 8.
std::vector<Entry> grey_entries()
{
    return {{256, 3, 1, 3}, {257, 3, 1, 1}, {258, 3, 1, 8},
            {262, 3, 1, 1}, {273, 4, 1, 8}, {279, 4, 1, 3}};
}

TEST(PictureTiff, EntriesOfTagsTheDecoderDoesNotUseAreNotRead)
{
    // Once every entry's values were stored: thousands of entries each claiming the whole file
    // took memory growing with the square of its size. Some of these even claim values past
    // the end, which an entry the decoder does not use may do.
    std::vector<Entry> entries = grey_entries();
    for (std::uint32_t i = 0; i < 3000; ++i)
        entries.push_back({std::uint16_t(1000 + i), 1, i % 2 ? 36000u : 4000000000u, 100});
    host::Decoded_picture picture;
    ASSERT_TRUE(host::decode_tiff(tiff(std::string("\x00\x80\xff", 3), entries), picture));
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.height, 1);
    EXPECT_EQ(picture.pixels, (std::vector<std::uint32_t>{0x000000, 0x808080, 0xFFFFFF}));
}

TEST(PictureTiff, AUsedTagWhoseValuesLiePastTheEndIsRefused)
{
    for (const Entry& broken : {Entry{273, 4, 2, 40000}, Entry{273, 4, 1000000000, 8},
                                Entry{279, 3, 0x40000000, 8}, Entry{320, 3, 0xFFFFFFFF, 0}})
    {
        SCOPED_TRACE(broken.count);
        std::vector<Entry> entries = grey_entries();
        entries.push_back(broken);
        host::Decoded_picture picture;
        EXPECT_FALSE(host::decode_tiff(tiff(std::string("\x00\x80\xff", 3), entries), picture));
    }
}

TEST(PictureTiff, ADirectoryLongerThanTheFileIsRefused)
{
    std::string file = tiff(std::string("\x00\x80\xff", 3), grey_entries());
    file[11] = '\x7F'; // the entry count's high byte: 32518 entries in a file of 89 bytes
    host::Decoded_picture picture;
    EXPECT_FALSE(host::decode_tiff(file, picture));
}

TEST(PictureTiff, StripsThatCannotHoldThePictureAreRefusedBeforeItsPixelsAreMade)
{
    // 4096 x 4096 claimed with four bytes of strip, uncompressed and PackBits-coded.
    for (std::uint32_t compression : {1u, 32773u})
    {
        SCOPED_TRACE(compression);
        const std::vector<Entry> entries = {
            {256, 3, 1, 4096}, {257, 3, 1, 4096}, {258, 3, 1, 8},    {259, 3, 1, compression},
            {262, 3, 1, 1},    {273, 4, 1, 8},    {278, 3, 1, 4096}, {279, 4, 1, 4}};
        host::Decoded_picture picture;
        EXPECT_FALSE(host::decode_tiff(tiff(std::string("\x81\x01\x81\x01", 4), entries), picture));
        EXPECT_TRUE(picture.pixels.empty());
    }
}

} // namespace
