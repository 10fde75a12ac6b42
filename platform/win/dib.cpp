// Bitmap checks, pixel reads and StretchDIBits on the recording device contexts.

#include "platform/win/dib.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace
{

// Turns an untrusted bitmap header into a DIB_layout of byte offsets, then reads pixels through
// that layout. DIB_check does the size checking; the pixel readers test only palette indices, so a
// layout must come from a successful check of the same bitmap. DIB_pixel finds the pixels behind
// the header in one block, while StretchDIBits gets them through a separate pointer and logs the
// colours it reads with GDI_record. The one piece of shared state is a pending fault, which the
// next StretchDIBits takes and clears.
template <class T> T read_at(const unsigned char* bytes, std::size_t offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

// The masks of a bit-field bitmap, or the fixed ones of an uncompressed 16- or 32-bit one.
void masks_of(const unsigned char* info, const DIB_layout& layout, std::uint32_t masks[3])
{
    // The masks are stored in the order red, green, blue, four bytes each, wherever DIB_check
    // found them.
    if (layout.compression == BI_BITFIELDS)
    {
        for (int i = 0; i < 3; ++i)
            masks[i] = read_at<std::uint32_t>(info, layout.masks_offset + 4 * std::size_t(i));
        return;
    }
    // Uncompressed 16-bit pixels hold five bits per channel with the top bit unused.
    if (layout.bit_count == 16)
    {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
        return;
    }
    masks[0] = 0xFF0000;
    masks[1] = 0x00FF00;
    masks[2] = 0x0000FF;
}

// The masked part of a pixel scaled to 0..255.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask)
{
    // A zero mask has no set bit, so the shift loop below would never find its end.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const std::uint64_t top = mask >> shift;
    // 64 bits keep value * 255 from overflowing under a wide mask. With mask 0x7C00 the shift is
    // 10 and top is 31, so a field of 16 gives 16 * 255 / 31 = 131, and a full field of 31 gives
    // 255.
    const std::uint64_t value = (pixel & mask) >> shift;
    return static_cast<std::uint32_t>(value * 255 / top);
}

std::uint32_t pixel_at(const unsigned char* info, const unsigned char* pixels,
                       const DIB_layout& layout, std::int32_t x, std::int32_t y)
{
    // Rows are stored bottom first unless the height was negative: in a 10-row bottom-up bitmap, y
    // 0 is stored row 9.
    const std::size_t row = layout.top_down ? std::size_t(y) : std::size_t(layout.height - 1 - y);
    const unsigned char* line = pixels + row * layout.row_bytes;
    const std::size_t bit = std::size_t(x) * layout.bit_count;
    if (layout.bit_count <= 8)
    {
        // The leftmost pixel sits in the highest bits of a byte. At 4 bits per pixel, x 3 starts
        // at bit 12, which is byte 1 with shift 8 - 4 - 4 = 0, the low half.
        const unsigned shift = unsigned(8 - layout.bit_count - bit % 8);
        const std::uint32_t index = (line[bit / 8] >> shift) & ((1u << layout.bit_count) - 1);
        // A colour table may be shorter than the bit count allows; an index past its end reads as
        // black, not as bytes beyond the table.
        if (index >= layout.colour_count)
            return 0;
        const unsigned char* entry = info + layout.colours_offset + 4 * std::size_t(index);
        return (std::uint32_t(entry[2]) << 16) | (std::uint32_t(entry[1]) << 8) | entry[0];
    }
    const unsigned char* at = line + bit / 8;
    if (layout.bit_count == 24)
        return (std::uint32_t(at[2]) << 16) | (std::uint32_t(at[1]) << 8) | at[0];
    const std::uint32_t value =
        layout.bit_count == 16 ? read_at<std::uint16_t>(at, 0) : read_at<std::uint32_t>(at, 0);
    std::uint32_t masks[3];
    masks_of(info, layout, masks);
    return (channel(value, masks[0]) << 16) | (channel(value, masks[1]) << 8) |
           channel(value, masks[2]);
}

std::atomic<int> next_draw_fault{0}; // 1 refuse, 2 throw

} // namespace

bool DIB_check(const void* bitmap, std::size_t length, DIB_layout& layout)
{
    if (bitmap == nullptr || length < sizeof(BITMAPINFOHEADER))
        return false;
    const auto* bytes = static_cast<const unsigned char*>(bitmap);
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    // Keeping biSize within length is what lets the later length - offset subtractions stay above
    // zero.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > length)
        return false;
    // The smallest LONG has no positive counterpart, so it has to be refused before the height is
    // negated.
    if (header.biWidth < 1 || header.biHeight == 0 ||
        header.biHeight == std::numeric_limits<LONG>::min() || header.biPlanes != 1)
        return false;
    const std::uint16_t bits = header.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    if (header.biCompression != BI_RGB &&
        !(header.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32)))
        return false;

    // Built in a local and copied out only after the last check, so a refusal leaves the caller's
    // layout as it was.
    DIB_layout found;
    found.width = header.biWidth;
    found.top_down = header.biHeight < 0;
    found.height = found.top_down ? -header.biHeight : header.biHeight;
    found.bit_count = bits;
    found.compression = header.biCompression;
    found.header_size = header.biSize;
    found.colour_count = header.biClrUsed;
    if (found.colour_count == 0 && bits <= 8)
        found.colour_count = 1u << bits;
    if (bits <= 8 && found.colour_count > (1u << bits))
        return false;

    // Every size is compared with what is left, so no sum can overflow.
    std::size_t offset = header.biSize;
    if (found.compression == BI_BITFIELDS)
    {
        // A 40-byte header is followed by the three masks; longer headers hold them.
        if (header.biSize == sizeof(BITMAPINFOHEADER))
        {
            if (length - offset < 12)
                return false;
            found.masks_offset = offset;
            offset += 12;
        }
        else
        {
            // A header of 41 to 51 bytes is too long to have masks after it and too short to hold
            // all three.
            if (header.biSize < sizeof(BITMAPINFOHEADER) + 12)
                return false;
            found.masks_offset = sizeof(BITMAPINFOHEADER);
        }
    }
    if (found.colour_count > (length - offset) / 4)
        return false;
    found.colours_offset = offset;
    offset += std::size_t(found.colour_count) * 4;
    found.pixels_offset = offset;

    // Rows round up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, 12 bytes. The width is at least 1, so a row is never 0 bytes and the division below
    // is defined.
    const std::uint64_t row_bits = std::uint64_t(found.width) * bits;
    found.row_bytes = std::size_t((row_bits + 31) / 32 * 4);
    const std::size_t room = length - offset;
    if (found.row_bytes > room || std::size_t(found.height) > room / found.row_bytes)
        return false;
    found.pixel_bytes = found.row_bytes * std::size_t(found.height);
    layout = found;
    return true;
}

bool DIB_check_file(const void* data, std::size_t length, DIB_layout& layout)
{
    if (data == nullptr || length < sizeof(BITMAPFILEHEADER))
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Only the signature is read from the file header; the bitmap check then starts 14 bytes in.
    if (read_at<WORD>(bytes, 0) != BMP_SIGNATURE)
        return false;
    return DIB_check(bytes + sizeof(BITMAPFILEHEADER), length - sizeof(BITMAPFILEHEADER), layout);
}

std::uint32_t DIB_pixel(const void* bitmap, const DIB_layout& layout, std::int32_t x,
                        std::int32_t y)
{
    const auto* info = static_cast<const unsigned char*>(bitmap);
    return pixel_at(info, info + layout.pixels_offset, layout, x, y);
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int source_x, int source_y,
                  int source_width, int source_height, const void* bits, const BITMAPINFO* info,
                  UINT usage, DWORD operation)
{
    // Taken before anything else is tested, so a pending fault is used up even by a call that
    // would have been refused anyway.
    const int fault = next_draw_fault.exchange(0);
    if (fault == 2)
        throw std::runtime_error("StretchDIBits: the display driver failed");
    DIB_layout layout;
    // The pixels lie apart from the header here, so only the header's own sizes are checked.
    if (fault == 1 || !GDI_is_dc(dc) || bits == nullptr || usage != DIB_RGB_COLORS ||
        !DIB_check(info, std::numeric_limits<std::size_t>::max() / 2, layout))
        return 0;
    std::vector<std::int64_t> arguments = {x,
                                           y,
                                           width,
                                           height,
                                           source_x,
                                           source_y,
                                           source_width,
                                           source_height,
                                           std::int64_t(usage),
                                           std::int64_t(operation)};
    const auto* header = reinterpret_cast<const unsigned char*>(info);
    const auto* pixels = static_cast<const unsigned char*>(bits);
    int rows = 0;
    // 64-bit counters keep source_y + source_height from overflowing an int. A zero or negative
    // source height runs no rows and answers 0, though the call is still logged.
    for (std::int64_t row = source_y; row < std::int64_t(source_y) + source_height; ++row)
    {
        if (row < 0 || row >= layout.height)
            continue;
        // A row inside the bitmap counts even when none of the requested columns do.
        ++rows;
        for (std::int64_t column = source_x; column < std::int64_t(source_x) + source_width;
             ++column)
        {
            if (column >= 0 && column < layout.width)
                arguments.push_back(
                    pixel_at(header, pixels, layout, std::int32_t(column), std::int32_t(row)));
        }
    }
    GDI_record(dc, "StretchDIBits", std::move(arguments));
    return rows;
}

void DIB_fail_next_draw(bool with_exception)
{
    next_draw_fault = with_exception ? 2 : 1;
}
