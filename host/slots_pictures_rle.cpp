// The run-length coded bitmaps (BI_RLE8 and BI_RLE4) the host's BMP reader takes.
//
// The pixel data is a stream of byte pairs from the bottom row up, each row from the left:
//   n > 0, c     a run of n pixels: colour index c (RLE8), or the two indices in c's high and
//                low nibble taken in turn (RLE4);
//   0, 0         end of line: the next pixel is the first of the row above;
//   0, 1         end of bitmap;
//   0, 2, dx, dy delta: dx pixels to the right and dy rows up;
//   0, n >= 3    an absolute run of n indices, a byte (RLE8) or a nibble (RLE4) each, padded to
//                a whole 16-bit word.
// Pixels the stream skips over (by an end of line, a delta or the end of the bitmap) take
// colour index 0. A stream that runs past a row's end, moves above the top row, ends before its
// end-of-bitmap mark or cuts a pair or a run short is damaged and refused with the reason.

#include "host/slots_pictures.h"

#include "platform/win/dib.h"

#include <algorithm>
#include <cstring>

namespace host
{

namespace
{

template <class T> T read_at(std::string_view data, std::size_t offset)
{
    T value;
    std::memcpy(&value, data.data() + offset, sizeof value);
    return value;
}

struct Rle_reader
{
    std::string_view stream;
    std::size_t at = 0;
    bool four_bits = false;
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> indices; // by row from the top
    std::int32_t x = 0, row = 0;       // row 0 is the bottom one

    bool has(std::size_t count) const { return stream.size() - at >= count; }
    std::uint8_t next() { return static_cast<std::uint8_t>(stream[at++]); }

    // Puts `count` pixels at the current place; the index of pixel k comes from `index_of`.
    template <class Index> const char* put(std::uint32_t count, Index index_of)
    {
        if (row >= height)
            return "pixels above its top row";
        if (count > std::uint32_t(width - x))
            return "a run past the end of its row";
        const std::size_t line = std::size_t(height - 1 - row) * std::size_t(width);
        for (std::uint32_t k = 0; k < count; ++k)
            indices[line + std::size_t(x) + k] = index_of(k);
        x += std::int32_t(count);
        return nullptr;
    }

    const char* read()
    {
        indices.assign(std::size_t(width) * std::size_t(height), 0);
        while (true)
        {
            if (!has(2))
                return "data that ends before its end-of-bitmap mark";
            const std::uint8_t count = next();
            const std::uint8_t value = next();
            if (count > 0)
            {
                const char* why = put(count, [&](std::uint32_t k) -> std::uint8_t
                                      {
                                          if (!four_bits)
                                              return value;
                                          return k % 2 == 0 ? value >> 4 : value & 0x0F;
                                      });
                if (why != nullptr)
                    return why;
                continue;
            }
            switch (value)
            {
            case 0: // end of line
                x = 0;
                row = std::min(row + 1, height);
                break;
            case 1: // end of bitmap
                return nullptr;
            case 2: // delta
            {
                if (!has(2))
                    return "a delta cut short";
                const std::uint8_t dx = next();
                const std::uint8_t dy = next();
                if (dx > width - x)
                    return "a delta past the end of its row";
                if (dy > height - row)
                    return "a delta above its top row";
                x += dx;
                row += dy;
                break;
            }
            default: // an absolute run
            {
                const std::size_t bytes = four_bits ? (std::size_t(value) + 1) / 2 : value;
                const std::size_t padded = (bytes + 1) / 2 * 2;
                if (!has(padded))
                    return "an absolute run cut short";
                const std::size_t first = at;
                const char* why = put(value, [&](std::uint32_t k) -> std::uint8_t
                                      {
                                          if (!four_bits)
                                              return std::uint8_t(stream[first + k]);
                                          const auto byte = std::uint8_t(stream[first + k / 2]);
                                          return k % 2 == 0 ? byte >> 4 : byte & 0x0F;
                                      });
                if (why != nullptr)
                    return why;
                at += padded;
                break;
            }
            }
        }
    }
};

} // namespace

bool bmp_is_run_length_coded(std::string_view data)
{
    if (data.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) || data[0] != 'B' ||
        data[1] != 'M')
        return false;
    const auto compression = read_at<std::uint32_t>(data, sizeof(BITMAPFILEHEADER) + 16);
    return compression == BI_RLE8 || compression == BI_RLE4;
}

const char* decode_rle_bmp(std::string_view data, Decoded_picture& picture)
{
    constexpr std::size_t info_at = sizeof(BITMAPFILEHEADER);
    if (!bmp_is_run_length_coded(data))
        return "no run-length coded bitmap header";
    BITMAPINFOHEADER header;
    std::memcpy(&header, data.data() + info_at, sizeof header);
    const bool eight = header.biCompression == BI_RLE8;
    if (header.biBitCount != (eight ? 8 : 4))
        return eight ? "RLE8 data in a bitmap of other than 8 bits per pixel"
                     : "RLE4 data in a bitmap of other than 4 bits per pixel";
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > data.size() - info_at)
        return "a bitmap header larger than the file";
    if (header.biWidth < 1 || header.biHeight < 1)
        return "a width or height below 1 (run-length coded rows run from the bottom up)";
    if (header.biPlanes != 1)
        return "more than one plane";
    if (std::size_t(header.biWidth) > picture_pixel_limit / std::size_t(header.biHeight))
        return "more pixels than the host converts";
    const std::uint32_t most = eight ? 256 : 16;
    const std::uint32_t colours = header.biClrUsed == 0 ? most : header.biClrUsed;
    if (colours > most)
        return "more colours than its bits per pixel hold";
    const std::size_t table_at = info_at + header.biSize;
    if (colours > (data.size() - table_at) / 4)
        return "a colour table past the end of the file";
    // The pixel data starts where the file header says, after the colour table.
    const auto offset = std::size_t(read_at<std::uint32_t>(data, 10));
    const std::size_t table_end = table_at + std::size_t(colours) * 4;
    const std::size_t start = offset == 0 ? table_end : offset;
    if (start < table_end || start > data.size())
        return "pixel data outside the file";
    std::size_t length = data.size() - start;
    if (header.biSizeImage != 0 && header.biSizeImage < length)
        length = header.biSizeImage;

    Rle_reader reader;
    reader.stream = data.substr(start, length);
    reader.four_bits = !eight;
    reader.width = header.biWidth;
    reader.height = header.biHeight;
    if (const char* why = reader.read())
        return why;
    picture.width = header.biWidth;
    picture.height = header.biHeight;
    picture.pixels.resize(reader.indices.size());
    for (std::size_t k = 0; k < reader.indices.size(); ++k)
    {
        const std::uint32_t index = reader.indices[k];
        std::uint32_t colour = 0;
        // An index past the table is black, as for an uncompressed bitmap.
        if (index < colours)
        {
            const std::size_t entry = table_at + 4 * std::size_t(index);
            colour = (std::uint32_t(std::uint8_t(data[entry + 2])) << 16) |
                     (std::uint32_t(std::uint8_t(data[entry + 1])) << 8) |
                     std::uint8_t(data[entry]);
        }
        picture.pixels[k] = colour;
    }
    return nullptr;
}

} // namespace host
