/*
 * Each function assembles a whole file or data stream front to back in a string, working out sizes
 * and offsets before writing them. put16 and put32 fix the byte order, so the result does not
 * depend on the machine running the tests. gif_file passes its indices, reordered if interlaced,
 * through gif_lzw, and tiff_file passes its strips through pack_bits when the sample asks for
 * that. Callers must supply pixel data that matches the stated dimensions.
 */
#pragma once

// Picture files made in memory for the picture tests: BMP, GIF (LZW-coded as an encoder
// writes it) and baseline TIFF. Colours are 0x00RRGGBB, rows from the top.

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace picture_samples
{

// Only the low 16 bits of v are written: 0x1234 gives 34 12, or 12 34 with big set.
inline void put16(std::string& out, std::uint32_t v, bool big = false)
{
    if (big)
    {
        out.push_back(char(v >> 8));
        out.push_back(char(v));
        return;
    }
    out.push_back(char(v));
    out.push_back(char(v >> 8));
}

inline void put32(std::string& out, std::uint32_t v, bool big = false)
{
    if (big)
    {
        put16(out, v >> 16, true);
        put16(out, v & 0xFFFF, true);
        return;
    }
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A 24-bit bottom-up BMP file.
inline std::string bmp_24(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    // Rows are padded to a multiple of four bytes: width 3 needs 9 bytes and takes 12, width 4
    // needs no padding.
    const std::uint32_t row = std::uint32_t(width * 3 + 3) / 4 * 4;
    std::string out = "BM";
    // The two headers take 14 + 40 = 54 bytes, so the pixels start there.
    put32(out, 54 + row * std::uint32_t(height));
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, std::uint32_t(width));
    put32(out, std::uint32_t(height));
    put16(out, 1);
    put16(out, 24);
    for (int i = 0; i < 6; ++i)
        put32(out, 0);
    for (int y = height - 1; y >= 0; --y)
    {
        std::string line;
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t c = pixels[std::size_t(y * width + x)];
            line.push_back(char(c));
            line.push_back(char(c >> 8));
            line.push_back(char(c >> 16));
        }
        line.resize(row, '\0');
        out += line;
    }
    return out;
}

// A BMP file of a run-length coded stream: `bits` 8 (RLE8) or 4 (RLE4), the colours as its
// colour table, the pixel data right after it.
inline std::string rle_bmp(int bits, int width, int height, const std::string& stream,
                    std::vector<std::uint32_t> colours)
{
    // The colour table takes four bytes per colour between headers and stream: two colours put the
    // stream at 62.
    const std::uint32_t offset = 14 + 40 + std::uint32_t(colours.size()) * 4;
    std::string out = "BM";
    put32(out, offset + std::uint32_t(stream.size()));
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, std::uint32_t(width));
    put32(out, std::uint32_t(height));
    put16(out, 1);
    put16(out, std::uint16_t(bits));
    put32(out, bits == 8 ? 1 : 2);
    put32(out, std::uint32_t(stream.size()));
    put32(out, 0);
    put32(out, 0);
    put32(out, std::uint32_t(colours.size()));
    put32(out, 0);
    // Little-endian output turns 0x00RRGGBB into blue, green, red and a zero byte, the order a BMP
    // colour table uses.
    for (const std::uint32_t c : colours)
        put32(out, c);
    return out + stream;
}

// LZW codes of GIF image data, packed and cut into sub-blocks, after the minimum code size.
// GCC 12 sees an unbounded memcmp in the byte-string map's comparisons once they are inlined
// (a false -Wstringop-overread); the keys are never longer than the table allows.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
// Extends the current run while the table knows it. When the next index makes it unknown, the
// run's code is emitted and the longer run takes the next free number. Each index must be below 1
// << minimum, since only those start out in the table.
inline std::string gif_lzw(const std::vector<std::uint8_t>& indices, unsigned minimum)
{
    std::string bytes;
    std::uint32_t buffer = 0;
    unsigned buffered = 0;
    unsigned size = minimum + 1;
    const auto emit = [&](unsigned code)
    {
        // Codes fill bytes from the low bit up. At most 7 bits are left from the previous call, so
        // a 12-bit code needs 19 bits of the buffer.
        buffer |= code << buffered;
        buffered += size;
        while (buffered >= 8)
        {
            bytes.push_back(char(buffer & 0xFF));
            buffer >>= 8;
            buffered -= 8;
        }
    };
    const unsigned clear = 1u << minimum;
    std::map<std::vector<std::uint8_t>, unsigned> table;
    for (unsigned i = 0; i < clear; ++i)
        table[{std::uint8_t(i)}] = i;
    // The codes clear and clear + 1 mean reset and end of data, so new runs are numbered from
    // clear + 2, which is 6 for a minimum of 2.
    unsigned next = clear + 2;
    emit(clear);
    std::vector<std::uint8_t> run;
    for (std::uint8_t index : indices)
    {
        std::vector<std::uint8_t> longer = run;
        longer.push_back(index);
        if (run.empty() || table.count(longer) != 0)
        {
            run = longer;
            continue;
        }
        emit(table[run]);
        // The width grows once the number just added no longer fits: with a minimum of 2, codes
        // start at 3 bits and adding entry 8 moves to 4. The reset at 4096 keeps codes within 12
        // bits.
        table[longer] = next++;
        if (next == 4096)
        {
            // A full table starts again.
            emit(clear);
            // The clear code has to go out at the old width before the table, numbering and width
            // are reset. The pending index still starts the next run.
            table.clear();
            for (unsigned i = 0; i < clear; ++i)
                table[{std::uint8_t(i)}] = i;
            next = clear + 2;
            size = minimum + 1;
        }
        else if (next - 1 == (1u << size))
            ++size;
        run = {index};
    }
    if (!run.empty())
        emit(table[run]);
    emit(clear + 1);
    if (buffered > 0)
        bytes.push_back(char(buffer & 0xFF));
    std::string out(1, char(minimum));
    // A sub-block's length is a single byte, so 300 bytes become blocks of 255 and 45. The zero
    // length after the loop ends the data.
    for (std::size_t at = 0; at < bytes.size(); at += 255)
    {
        const std::string block = bytes.substr(at, 255);
        out.push_back(char(block.size()));
        out += block;
    }
    out.push_back('\0');
    return out;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// A GIF file with a global colour table of 2^(bits + 1) entries (the palette padded with
// black) and one image; with `interlaced` the rows are stored in the four passes.
inline std::string gif_file(int width, int height, std::vector<std::uint32_t> palette,
                            const std::vector<std::uint8_t>& indices, bool interlaced = false)
{
    unsigned bits = 0;
    // Finds the smallest power-of-two table that holds the palette: three colours give bits 1 and
    // four entries.
    while ((2u << bits) < palette.size())
        ++bits;
    palette.resize(2u << bits, 0);
    std::string out = "GIF89a";
    put16(out, std::uint32_t(width));
    put16(out, std::uint32_t(height));
    out.push_back(char(0x80 | bits));
    out.push_back('\0');
    out.push_back('\0');
    for (std::uint32_t c : palette)
    {
        out.push_back(char(c >> 16));
        out.push_back(char(c >> 8));
        out.push_back(char(c));
    }
    // The explicit length keeps the zero bytes, at which a plain literal would be cut off.
    out += std::string("\x21\xF9\x04\x00\x00\x00\x00\x00", 8); // a graphic control extension
    out.push_back(',');
    put16(out, 0);
    put16(out, 0);
    put16(out, std::uint32_t(width));
    put16(out, std::uint32_t(height));
    out.push_back(interlaced ? char(0x40) : char(0));
    std::vector<std::uint8_t> stored = indices;
    if (interlaced)
    {
        stored.clear();
        // For a height of 10 the rows are stored as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
        const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = starts[pass]; y < height; y += steps[pass])
                stored.insert(stored.end(), indices.begin() + y * width,
                              indices.begin() + (y + 1) * width);
    }
    // The code size is normally the index width, but GIF needs at least 2, even with two colours.
    out += gif_lzw(stored, bits + 1 < 2 ? 2 : bits + 1);
    out.push_back(';');
    return out;
}

// The fields are written to the directory as given, so rows must already be packed to suit width,
// bits and samples. rows_per_strip must be positive, or the strip loop would not advance.
struct Tiff_sample
{
    int width = 0;
    int height = 0;
    int bits = 8;
    int samples = 1;
    int photometric = 1;
    int compression = 1; // 1 none, 32773 PackBits
    int rows_per_strip = 1;
    bool big_endian = false;
    // When empty, the file gets no colour map entry.
    std::vector<std::uint16_t> colour_map;
    std::vector<std::string> rows; // the packed bytes of each row
};

// PackBits: runs of equal bytes as repeats, the rest as literals.
inline std::string pack_bits(const std::string& in)
{
    std::string out;
    std::size_t at = 0;
    while (at < in.size())
    {
        std::size_t run = 1;
        while (at + run < in.size() && in[at + run] == in[at] && run < 128)
            ++run;
        if (run >= 2)
        {
            // The header byte is 1 minus the run length: three equal bytes give -2, then the byte
            // once.
            out.push_back(char(1 - int(run)));
            out.push_back(in[at]);
            at += run;
            continue;
        }
        // A literal stops before the next equal pair, leaving it to become a repeat: "abbb" packs
        // to 00 'a' FE 'b'.
        std::size_t literal = 1;
        while (at + literal < in.size() && literal < 128 &&
               !(at + literal + 1 < in.size() && in[at + literal] == in[at + literal + 1]))
            ++literal;
        out.push_back(char(literal - 1));
        out += in.substr(at, literal);
        at += literal;
    }
    return out;
}

// The file is laid out as an 8-byte header, the strips, the directory and then the values too long
// for it. The byte order flag applies to header and directory numbers, not to the bytes in rows.
inline std::string tiff_file(const Tiff_sample& sample)
{
    const bool big = sample.big_endian;
    std::vector<std::string> strips;
    for (int first = 0; first < sample.height; first += sample.rows_per_strip)
    {
        std::string strip;
        for (int r = first; r < first + sample.rows_per_strip && r < sample.height; ++r)
            strip += sample.rows[std::size_t(r)];
        strips.push_back(sample.compression == 32773 ? pack_bits(strip) : strip);
    }
    std::string data;
    std::vector<std::uint32_t> offsets, counts;
    for (const std::string& strip : strips)
    {
        offsets.push_back(8 + std::uint32_t(data.size()));
        counts.push_back(std::uint32_t(strip.size()));
        data += strip;
    }
    struct Entry
    {
        std::uint16_t tag, type;
        std::vector<std::uint32_t> values;
    };
    // TIFF wants entries in ascending tag order, so additions must keep it; the colour map's 320
    // can simply go last.
    std::vector<Entry> entries = {
        {256, 4, {std::uint32_t(sample.width)}},
        {257, 4, {std::uint32_t(sample.height)}},
        {258, 3,
         std::vector<std::uint32_t>(std::size_t(sample.samples), std::uint32_t(sample.bits))},
        {259, 3, {std::uint32_t(sample.compression)}},
        {262, 3, {std::uint32_t(sample.photometric)}},
        {273, 4, offsets},
        {277, 3, {std::uint32_t(sample.samples)}},
        {278, 4, {std::uint32_t(sample.rows_per_strip)}},
        {279, 4, counts},
    };
    if (!sample.colour_map.empty())
        entries.push_back({320, 3, {sample.colour_map.begin(), sample.colour_map.end()}});
    // Values that do not fit in an entry follow the directory.
    const std::uint32_t directory = 8 + std::uint32_t(data.size());
    // Counts the entries, so it must follow the optional one. Nine entries take 2 + 108 + 4 = 114
    // bytes after the directory's start.
    std::uint32_t extra = directory + 2 + 12 * std::uint32_t(entries.size()) + 4;
    std::string table, tail;
    put16(table, std::uint32_t(entries.size()), big);
    for (const Entry& e : entries)
    {
        const std::size_t size = e.type == 3 ? 2 : 4;
        put16(table, e.tag, big);
        put16(table, e.type, big);
        put32(table, std::uint32_t(e.values.size()), big);
        std::string values;
        for (std::uint32_t v : e.values)
            size == 2 ? put16(values, v, big) : put32(values, v, big);
        if (values.size() <= 4)
        {
            // Short values sit at the front of the four-byte field in either byte order, so the
            // padding goes behind them. Three 16-bit values need 6 bytes and go to the tail
            // instead.
            values.resize(4, '\0');
            table += values;
        }
        else
        {
            put32(table, extra + std::uint32_t(tail.size()), big);
            tail += values;
        }
    }
    put32(table, 0, big);
    std::string out = big ? std::string("MM\0*", 4) : std::string("II*\0", 4);
    put32(out, directory, big);
    return out + data + table + tail;
}

} // namespace picture_samples
