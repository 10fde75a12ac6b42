// Bitmap checks and pixel reads of every layout the drawing accepts, and StretchDIBits on a
// recording device context.

#include "platform/win/dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// A bitmap (from its header on) of the given layout with the rows as given, bottom row first.
std::string bitmap(std::int32_t width, std::int32_t height, std::uint16_t bits,
                   const std::vector<std::uint32_t>& colours, const std::string& rows,
                   std::uint32_t compression = BI_RGB, const std::vector<std::uint32_t>& masks = {})
{
    BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = bits;
    header.biCompression = compression;
    header.biClrUsed = std::uint32_t(colours.size());
    std::string out(reinterpret_cast<const char*>(&header), sizeof header);
    for (std::uint32_t mask : masks)
        out.append(reinterpret_cast<const char*>(&mask), 4);
    for (std::uint32_t colour : colours)
        out.append(reinterpret_cast<const char*>(&colour), 4); // 0x00RRGGBB is B, G, R, 0
    return out + rows;
}

std::vector<std::uint32_t> pixels(const std::string& bmp)
{
    DIB_layout layout;
    EXPECT_TRUE(DIB_check(bmp.data(), bmp.size(), layout));
    std::vector<std::uint32_t> out;
    for (std::int32_t y = 0; y < layout.height; ++y)
        for (std::int32_t x = 0; x < layout.width; ++x)
            out.push_back(DIB_pixel(bmp.data(), layout, x, y));
    return out;
}

TEST(Dib, PixelsOfEveryBitCountReadAsTheirColours)
{
    const std::vector<std::uint32_t> two = {0x000000, 0xFFFFFF};
    const std::vector<std::uint32_t> four = {0x111111, 0x222222, 0x333333, 0x444444};
    // 1 bit: 3 x 2, rows bottom first, each padded to 4 bytes.
    EXPECT_EQ(pixels(bitmap(3, 2, 1, two, std::string("\x40\0\0\0\xA0\0\0\0", 8))),
              (std::vector<std::uint32_t>{0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0}));
    // 4 bits: 3 x 1.
    EXPECT_EQ(pixels(bitmap(3, 1, 4, four, std::string("\x12\x30\0\0", 4))),
              (std::vector<std::uint32_t>{0x222222, 0x333333, 0x444444}));
    // 8 bits, top-down (negative height): the first row stored is the top one.
    EXPECT_EQ(pixels(bitmap(2, -2, 8, four, std::string("\0\1\0\0\2\3\0\0", 8))),
              (std::vector<std::uint32_t>{0x111111, 0x222222, 0x333333, 0x444444}));
    // An index beyond the colours used reads as black.
    EXPECT_EQ(pixels(bitmap(1, 1, 8, {0x123456}, std::string("\x05\0\0\0", 4))),
              (std::vector<std::uint32_t>{0}));
    // 16 bits of 5-5-5.
    EXPECT_EQ(pixels(bitmap(2, 1, 16, {}, std::string("\x00\x7C\x1F\x00", 4))),
              (std::vector<std::uint32_t>{0xFF0000, 0x0000FF}));
    // 16 bits with 5-6-5 masks.
    EXPECT_EQ(pixels(bitmap(1, 1, 16, {}, std::string("\xE0\x07\0\0", 4), BI_BITFIELDS,
                            {0xF800, 0x07E0, 0x001F})),
              (std::vector<std::uint32_t>{0x00FF00}));
    // 24 and 32 bits.
    EXPECT_EQ(pixels(bitmap(1, 1, 24, {}, std::string("\x03\x02\x01\0", 4))),
              (std::vector<std::uint32_t>{0x010203}));
    EXPECT_EQ(pixels(bitmap(1, 1, 32, {}, std::string("\x03\x02\x01\x99", 4))),
              (std::vector<std::uint32_t>{0x010203}));
}

TEST(Dib, TheLayoutPlacesMasksColoursAndRows)
{
    const std::string bmp = bitmap(5, 3, 8, {1, 2, 3}, std::string(24, '\0'));
    DIB_layout layout;
    ASSERT_TRUE(DIB_check(bmp.data(), bmp.size(), layout));
    EXPECT_EQ(layout.colour_count, 3u);
    EXPECT_EQ(layout.colours_offset, 40u);
    EXPECT_EQ(layout.pixels_offset, 52u);
    EXPECT_EQ(layout.row_bytes, 8u);
    EXPECT_EQ(layout.pixel_bytes, 24u);
    // Without a used-colour count an 8-bit bitmap has 256 colours, which must be there.
    std::string full = bmp;
    std::uint32_t zero = 0;
    std::memcpy(&full[32], &zero, 4);
    EXPECT_FALSE(DIB_check(full.data(), full.size(), layout));
    full.insert(52, std::string(253 * 4, '\0'));
    ASSERT_TRUE(DIB_check(full.data(), full.size(), layout));
    EXPECT_EQ(layout.colour_count, 256u);
    EXPECT_EQ(layout.pixels_offset, 40u + 1024u);

    // A longer header holds the bit-field masks itself.
    std::string v4(108, '\0');
    BITMAPINFOHEADER header;
    header.biSize = 108;
    header.biWidth = 1;
    header.biHeight = 1;
    header.biBitCount = 32;
    header.biCompression = BI_BITFIELDS;
    std::memcpy(v4.data(), &header, sizeof header);
    const std::uint32_t masks[3] = {0x0000FF00, 0x00FF0000, 0xFF000000};
    std::memcpy(&v4[40], masks, sizeof masks);
    v4 += std::string("\x00\x11\x22\x33", 4);
    ASSERT_TRUE(DIB_check(v4.data(), v4.size(), layout));
    EXPECT_EQ(layout.masks_offset, 40u);
    EXPECT_EQ(layout.pixels_offset, 108u);
    EXPECT_EQ(DIB_pixel(v4.data(), layout, 0, 0), 0x112233u);
    // Every shorter length is refused.
    for (std::size_t n = 0; n < v4.size(); ++n)
        EXPECT_FALSE(DIB_check(v4.data(), n, layout)) << n;
}

TEST(Dib, StretchingRecordsTheCallAndTheSourcePixels)
{
    const std::string bmp =
        bitmap(2, 2, 24, {}, std::string("\1\0\0\2\0\0\0\0\3\0\0\4\0\0\0\0", 16));
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bmp.data());
    const char* bits = bmp.data() + 40;
    HDC dc = GDI_create_recording_dc();
    EXPECT_EQ(StretchDIBits(dc, 5, 6, 20, 20, 0, 0, 2, 2, bits, info, DIB_RGB_COLORS, SRCCOPY), 2);
    // Only the part of the source rectangle that lies in the bitmap is read.
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 1, 1, 1, 1, 5, 5, bits, info, DIB_RGB_COLORS, SRCCOPY), 1);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 1, 1, 0, 0, 2, 2, bits, info, 1, SRCCOPY), 0);
    EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 1, 1, 0, 0, 2, 2, bits, info, DIB_RGB_COLORS, SRCCOPY),
              0);
    ASSERT_EQ(GDI_calls(dc).size(), 2u);
    EXPECT_EQ(GDI_calls(dc)[0].function, "StretchDIBits");
    EXPECT_EQ(GDI_calls(dc)[0].arguments,
              (std::vector<std::int64_t>{5, 6, 20, 20, 0, 0, 2, 2, 0, SRCCOPY, 3, 4, 1, 2}));
    EXPECT_EQ(GDI_calls(dc)[1].arguments,
              (std::vector<std::int64_t>{0, 0, 1, 1, 1, 1, 5, 5, 0, SRCCOPY, 2}));
    GDI_delete_dc(dc);
}

} // namespace
