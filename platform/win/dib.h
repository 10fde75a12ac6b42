#pragma once

// Device-independent bitmaps: the BMP file layout (file header, bitmap header, colour table or
// bit-field masks, pixel rows), the checks that a bitmap's sizes fit in the bytes that hold it,
// the host's picture record that carries a picture in a memory handle, and StretchDIBits
// drawing into the recording device contexts of gdi.h.

#include "platform/gsroot/memory.h"
#include "platform/win/gdi.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;

inline constexpr WORD BMP_SIGNATURE = 0x4D42; // "BM"
inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_RLE8 = 1;
inline constexpr DWORD BI_RLE4 = 2;
inline constexpr DWORD BI_BITFIELDS = 3;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr DWORD SRCCOPY = 0x00CC0020;

#pragma pack(push, 2)
struct BITMAPFILEHEADER
{
    WORD bfType = BMP_SIGNATURE;
    DWORD bfSize = 0;
    WORD bfReserved1 = 0;
    WORD bfReserved2 = 0;
    DWORD bfOffBits = 0;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER
{
    DWORD biSize = sizeof(BITMAPINFOHEADER);
    LONG biWidth = 0;
    LONG biHeight = 0; // negative: the rows run from the top down
    WORD biPlanes = 1;
    WORD biBitCount = 0;
    DWORD biCompression = BI_RGB;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD
{
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};
static_assert(sizeof(RGBQUAD) == 4);

struct BITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

// Where the parts of a bitmap lie, as byte offsets from its bitmap header, once every size in
// the header has been found to fit.
struct DIB_layout
{
    std::int32_t width = 0;
    std::int32_t height = 0; // always positive
    bool top_down = false;
    std::uint16_t bit_count = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t header_size = 0;
    // The header's used-colour count, or 2 to the power of the bit count when that is 0 and the
    // bit count is at most 8.
    std::uint32_t colour_count = 0;
    std::size_t colours_offset = 0;
    std::size_t masks_offset = 0; // the red, green and blue masks of BI_BITFIELDS
    std::size_t pixels_offset = 0;
    std::size_t row_bytes = 0; // rows are padded to 4 bytes
    std::size_t pixel_bytes = 0;
};

// Checks a bitmap that starts with its bitmap header and has `length` bytes: a header of at
// least 40 bytes, a width and a height of at least 1 pixel, one plane, 1, 4, 8, 16, 24 or 32
// bits per pixel, no compression (or bit-field masks at 16 and 32 bits), at most 2^bits colours
// below 16 bits, and the header, the masks, the colour table and every pixel row within the
// length. False, the layout untouched, for anything else; nothing is read past the length.
bool DIB_check(const void* bitmap, std::size_t length, DIB_layout& layout);
// The same for a BMP file image: the 14-byte file header with its "BM" signature, followed by
// the bitmap. The offsets stay relative to the bitmap header.
bool DIB_check_file(const void* data, std::size_t length, DIB_layout& layout);

// The colour of the pixel at column x and row y (0 the top row) as 0x00RRGGBB; the layout must
// come from DIB_check of this bitmap and (x, y) lie inside it.
std::uint32_t DIB_pixel(const void* bitmap, const DIB_layout& layout, std::int32_t x,
                        std::int32_t y);

// ---------------------------------------------------------------------------------------------
// The host's picture record: the picture's type and a memory handle holding its data.

inline constexpr std::uint32_t picture_none = 0;
inline constexpr std::uint32_t picture_bmp = 1;
inline constexpr std::uint32_t picture_gif = 2;
inline constexpr std::uint32_t picture_tiff = 3;
inline constexpr std::uint32_t picture_jpeg = 4;
inline constexpr std::uint32_t picture_pict = 5;

struct Host_picture
{
    std::uint32_t type = picture_none;
    std::uint32_t reserved = 0;
    GSHandle data = nullptr;
};
static_assert(sizeof(Host_picture) == 16);
static_assert(offsetof(Host_picture, data) == 8);

// ---------------------------------------------------------------------------------------------
// Drawing.

// Draws the source rectangle of the bitmap (x and y from the picture's top left) stretched into
// the destination rectangle. On a recording device context the call is logged as
// "StretchDIBits" with the arguments x, y, width, height, source x, y, width, height, usage and
// operation, followed by the colours (0x00RRGGBB) of the source rectangle's pixels that lie in
// the bitmap, row by row from the top. As on Windows the header is trusted to describe the
// pixel memory: callers check the bitmap first (DIB_check). Answers the number of rows drawn;
// 0 for a refused call (no device context, a header DIB_check would refuse, usage other than
// DIB_RGB_COLORS).
int StretchDIBits(HDC dc, int x, int y, int width, int height, int source_x, int source_y,
                  int source_width, int source_height, const void* bits, const BITMAPINFO* info,
                  UINT usage, DWORD operation);

// For tests: the next StretchDIBits fails, answering 0, or throwing std::runtime_error as a
// driver fault would.
void DIB_fail_next_draw(bool with_exception);
