// The TIFF reader of the picture conversion: the first image of a baseline file, in one plane,
// its strips uncompressed or PackBits-coded; bilevel, grey and palette images of 1, 4 or 8 bits
// and RGB images of 8 bits per sample (an extra sample is passed over).

#include "host/slots_pictures.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace host
{

namespace
{

// Turns the bytes of a TIFF image into one 0x00RRGGBB value per pixel, in the order the rows are
// stored. decode_tiff takes the byte order from the first four bytes, collects the tag values
// through Tiff_reader and tests them before it sizes the picture. Each strip then passes through
// unpack_bits or a plain copy into a buffer of packed rows, from which the pixels are built.
// Tiff_reader::ok is the shared failure mark: a read past the end gives 0 and clears it, so it has
// to be tested before the values are relied on.
constexpr std::uint16_t tag_width = 256;
constexpr std::uint16_t tag_height = 257;
constexpr std::uint16_t tag_bits = 258;
constexpr std::uint16_t tag_compression = 259;
constexpr std::uint16_t tag_photometric = 262;
constexpr std::uint16_t tag_strip_offsets = 273;
constexpr std::uint16_t tag_samples = 277;
constexpr std::uint16_t tag_rows_per_strip = 278;
constexpr std::uint16_t tag_strip_counts = 279;
constexpr std::uint16_t tag_planar = 284;
constexpr std::uint16_t tag_colour_map = 320;
// Must list every tag that decode_tiff looks up; one left out here is skipped in the directory and
// then counts as absent.
constexpr std::uint16_t decoded_tags[] = {
    tag_width,        tag_height,        tag_bits,       tag_compression,
    tag_photometric,  tag_strip_offsets, tag_samples,    tag_rows_per_strip,
    tag_strip_counts, tag_planar,        tag_colour_map,
};

// Holds a view, not a copy, so the bytes must outlive the reader. Set big_endian before the first
// multi-byte read.
class Tiff_reader
{
  public:
    explicit Tiff_reader(std::string_view data) : data(data) {}

    // Goes false on a read out of range and is not set back, so one test can cover several reads.
    bool ok = true;
    bool big_endian = false;

    std::uint32_t read(std::size_t offset, std::size_t size)
    {
        // The offset is tested first so that the subtraction cannot wrap; adding offset and size
        // instead could overflow.
        if (offset > data.size() || size > data.size() - offset)
        {
            ok = false;
            return 0;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
        {
            const std::uint32_t b = static_cast<std::uint8_t>(data[offset + i]);
            // The bytes 01 02 give 0x0102 when big_endian is set and 0x0201 otherwise.
            value |= big_endian ? b << (8 * (size - 1 - i)) : b << (8 * i);
        }
        return value;
    }

    // The values of a directory entry: BYTE, SHORT or LONG, inline when they fit in 4 bytes.
    // Values that would lie past the end of the data make the file unreadable; so a tag's
    // values never take more than the bytes present.
    std::vector<std::uint32_t> values(std::size_t entry)
    {
        const std::uint32_t type = read(entry + 2, 2);
        const std::uint32_t count = read(entry + 4, 4);
        // Any other type gives size 0 and an empty list with ok untouched, so the tag is treated
        // like an absent one.
        const std::size_t size = type == 1 ? 1 : type == 3 ? 2 : type == 4 ? 4 : 0;
        std::vector<std::uint32_t> out;
        if (size == 0 || !ok)
            return out;
        std::size_t at = entry + 8;
        // Three SHORT values take 6 bytes, so the entry holds their offset; two take 4 and sit in
        // the entry itself.
        if (std::size_t(count) * size > 4)
            at = read(entry + 8, 4);
        if (!ok || at > data.size() || std::size_t(count) > (data.size() - at) / size)
        {
            ok = false;
            return out;
        }
        out.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
            out.push_back(read(at + i * size, size));
        return out;
    }

    std::string_view data;
};

// Unpacks a PackBits-coded strip; false when it is not well formed.
bool unpack_bits(std::string_view in, std::size_t wanted, std::string& out)
{
    // A true result can still come with fewer bytes than wanted, when the input runs out between
    // runs, or with more, when the last run overshoots.
    out.clear();
    std::size_t at = 0;
    while (out.size() < wanted && at < in.size())
    {
        // The control byte is signed: 2 copies the next 3 bytes, 0xFE is -2 and repeats the next
        // byte 3 times, and -128 yields nothing.
        const int n = static_cast<std::int8_t>(in[at++]);
        if (n >= 0)
        {
            const std::size_t run = std::size_t(n) + 1;
            if (run > in.size() - at)
                return false;
            out.append(in.substr(at, run));
            at += run;
        }
        else if (n != -128)
        {
            if (at >= in.size())
                return false;
            out.append(std::size_t(1 - n), in[at++]);
        }
    }
    return true;
}

} // namespace

bool decode_tiff(std::string_view data, Decoded_picture& picture)
{
    Tiff_reader in(data);
    // The length is given because the text holds a zero byte, where a plain literal would end.
    if (data.substr(0, 4) == std::string_view("MM\0*", 4))
        in.big_endian = true;
    else if (data.substr(0, 4) != std::string_view("II*\0", 4))
        return false;
    const std::size_t directory = in.read(4, 4);
    const std::size_t entries = in.read(directory, 2);
    if (!in.ok)
        return false;
    // Only the tags the decoder uses are read, each once (the last entry of a tag wins), so
    // the work is linear in the file whatever its entries claim.
    if (directory + 2 + 12 * entries > data.size())
        return false;
    std::map<std::uint16_t, std::size_t> used;
    for (std::size_t i = 0; i < entries; ++i)
    {
        const std::size_t entry = directory + 2 + 12 * i;
        const auto tag = static_cast<std::uint16_t>(in.read(entry, 2));
        if (std::find(std::begin(decoded_tags), std::end(decoded_tags), tag) !=
            std::end(decoded_tags))
            used[tag] = entry;
    }
    std::map<std::uint16_t, std::vector<std::uint32_t>> tags;
    for (const auto& [tag, entry] : used)
        tags[tag] = in.values(entry);
    if (!in.ok)
        return false;
    const auto first = [&](std::uint16_t tag, std::uint32_t fallback)
    {
        auto found = tags.find(tag);
        return found == tags.end() || found->second.empty() ? fallback : found->second.front();
    };
    const std::uint32_t width = first(tag_width, 0);
    const std::uint32_t height = first(tag_height, 0);
    const std::uint32_t bits = first(tag_bits, 1);
    const std::uint32_t compression = first(tag_compression, 1);
    // The fallback 9 is no accepted value, so a file without this tag is refused below.
    const std::uint32_t photometric = first(tag_photometric, 9);
    const std::uint32_t samples = first(tag_samples, 1);
    // Capped at the height, so a huge value simply means one strip.
    const std::uint32_t rows_per_strip = std::min(first(tag_rows_per_strip, height), height);
    if (width < 1 || height < 1 || width > picture_pixel_limit ||
        std::size_t(width) * height > picture_pixel_limit || first(tag_planar, 1) != 1 ||
        (compression != 1 && compression != 32773) || rows_per_strip < 1)
        return false;
    const bool rgb = photometric == 2;
    if (rgb ? (bits != 8 || samples < 3 || samples > 4)
            : (photometric > 3 || samples != 1 || (bits != 1 && bits != 4 && bits != 8)))
        return false;
    std::vector<std::uint32_t> palette;
    if (photometric == 3)
    {
        // A missing tag gets an empty list here, which the size test refuses. The lists are
        // std::map elements, so references to them survive later insertions.
        const std::vector<std::uint32_t>& map = tags[tag_colour_map];
        const std::size_t n = std::size_t(1) << bits;
        if (map.size() != 3 * n)
            return false;
        // The map holds all reds, then all greens, then all blues, in 16-bit values whose high
        // byte is kept. With 4 bits n is 16, and colour 5 comes from entries 5, 21 and 37.
        for (std::size_t i = 0; i < n; ++i)
            palette.push_back(((map[i] >> 8) << 16) | ((map[n + i] >> 8) << 8) |
                              (map[2 * n + i] >> 8));
    }
    const std::vector<std::uint32_t>& offsets = tags[tag_strip_offsets];
    const std::vector<std::uint32_t>& counts = tags[tag_strip_counts];
    // Rounds up: 100 rows at 30 per strip make 129 / 30 = 4 strips, the last with 10 rows.
    const std::size_t strips = (height + rows_per_strip - 1) / rows_per_strip;
    if (offsets.size() < strips || counts.size() < strips)
        return false;

    // Rows are padded to a whole byte: 10 pixels of 1 bit take 17 / 8 = 2 bytes.
    const std::size_t row_bytes = (std::size_t(width) * bits * samples + 7) / 8;
    // Every strip must be able to give its rows (PackBits makes at most 64 bytes of 2) before
    // the pixels are allocated: a small file claiming a large picture takes no large memory.
    for (std::size_t s = 0; s < strips; ++s)
    {
        const std::size_t strip_rows =
            std::min<std::size_t>(rows_per_strip, height - s * rows_per_strip);
        const std::size_t most = compression == 32773 ? std::size_t(counts[s]) * 64 : counts[s];
        if (offsets[s] > data.size() || counts[s] > data.size() - offsets[s] ||
            most < strip_rows * row_bytes)
            return false;
    }
    const std::uint32_t top = (1u << bits) - 1;
    // From here on a refusal leaves the picture already sized and perhaps partly filled, so its
    // contents mean nothing after a false result.
    picture.width = std::int32_t(width);
    picture.height = std::int32_t(height);
    picture.pixels.assign(std::size_t(width) * height, 0);
    std::string rows;
    for (std::size_t s = 0; s < strips; ++s)
    {
        const std::string_view strip = data.substr(offsets[s], counts[s]);
        const std::size_t first_row = s * rows_per_strip;
        const std::size_t strip_rows = std::min<std::size_t>(rows_per_strip, height - first_row);
        const std::size_t wanted = strip_rows * row_bytes;
        if (compression == 32773)
        {
            if (!unpack_bits(strip, wanted, rows))
                return false;
        }
        else
            rows.assign(strip.substr(0, wanted));
        // Catches a coded strip that ran out early, which unpack_bits does not report; the row
        // loop below reads all wanted bytes.
        if (rows.size() < wanted)
            return false;
        for (std::size_t r = 0; r < strip_rows; ++r)
        {
            const auto* row = reinterpret_cast<const std::uint8_t*>(rows.data() + r * row_bytes);
            std::uint32_t* out = &picture.pixels[(first_row + r) * width];
            for (std::size_t x = 0; x < width; ++x)
            {
                if (rgb)
                {
                    const std::uint8_t* p = row + x * samples;
                    out[x] = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
                    continue;
                }
                const std::size_t bit = x * bits;
                // Pixels are packed from the high bits down. At 4 bits, x = 3 starts at bit 12:
                // byte 1, shifted by 8 - 4 - 4 = 0, so the low nibble.
                const std::uint32_t value = (row[bit / 8] >> (8 - bits - bit % 8)) & top;
                if (photometric == 3)
                {
                    out[x] = palette[value];
                    continue;
                }
                // Stretches the value to 0..255: at 4 bits, 5 becomes 5 * 255 / 15 = 85.
                // Photometric 0 counts from white, which turns that into 170.
                std::uint32_t grey = value * 255 / top;
                if (photometric == 0)
                    grey = 255 - grey;
                out[x] = (grey << 16) | (grey << 8) | grey;
            }
        }
    }
    return true;
}

} // namespace host
