// The GIF reader of the picture conversion: the first image of the file, through its local or
// the global colour table, interlaced rows put in order.

#include "host/slots_pictures.h"

#include <array>

namespace host
{

namespace
{

// Reads the first image of a GIF in one forward pass. decode_gif moves a Gif_reader over the
// headers, colour tables and extension blocks, joins the image's sub-blocks into one string, has
// decode_indices expand it to one colour index per pixel, and maps those through the colour table.
// The reader's byte, word, skip and position check nothing, so has must be asked before each read.
// The picture is filled in only after the codes have decoded in full.
class Gif_reader
{
  public:
    explicit Gif_reader(std::string_view data) : data(data) {}

    // Written as a subtraction so that a large n cannot overflow a sum. It relies on the position
    // never passing the end, where the unsigned difference would wrap to a huge number.
    bool has(std::size_t n) const { return n <= data.size() - at; }
    std::uint8_t byte() { return static_cast<std::uint8_t>(data[at++]); }
    std::uint16_t word()
    {
        // The low byte is read in its own statement because the operands of | have no fixed order
        // of evaluation. The bytes 34 12 give 0x1234.
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }
    void skip(std::size_t n) { at += n; }
    std::size_t position() const { return at; }

    // Skips a chain of sub-blocks up to its empty block; false when the data ends first.
    bool skip_sub_blocks()
    {
        for (;;)
        {
            if (!has(1))
                return false;
            const std::size_t n = byte();
            if (n == 0)
                return true;
            if (!has(n))
                return false;
            skip(n);
        }
    }

    // Reads the colour table of 2^(bits + 1) entries.
    bool colour_table(unsigned bits, std::vector<std::uint32_t>& table)
    {
        // The three size bits give 2 to 256 entries of three bytes each.
        const std::size_t n = std::size_t(1) << (bits + 1);
        if (!has(3 * n))
            return false;
        table.resize(n);
        for (std::uint32_t& colour : table)
        {
            const std::uint32_t r = byte(), g = byte(), b = byte();
            colour = (r << 16) | (g << 8) | b;
        }
        return true;
    }

    std::string_view data;

  private:
    std::size_t at = 0;
};

// The LZW-coded indices of the image data (its sub-blocks joined); false when the codes are
// not well formed or give fewer indices than wanted.
bool decode_indices(const std::string& codes, unsigned minimum_size, std::size_t wanted,
                    std::vector<std::uint8_t>& indices)
{
    if (minimum_size < 2 || minimum_size > 8)
        return false;
    // With a minimum size of 2, codes 0 to 3 are the indices themselves, 4 clears, 5 ends, and 6
    // is the first table entry; codes start 3 bits wide.
    const unsigned clear = 1u << minimum_size;
    const unsigned end = clear + 1;
    std::array<std::uint16_t, 4096> prefix{};
    std::array<std::uint8_t, 4096> suffix{};
    std::array<std::uint8_t, 4097> stack{};
    unsigned code_size = minimum_size + 1;
    unsigned next = end + 1;
    int previous = -1;
    std::uint8_t first = 0;
    std::uint32_t buffer = 0;
    unsigned buffered = 0;
    std::size_t at = 0;
    indices.clear();
    indices.reserve(wanted);
    for (unsigned i = 0; i < clear; ++i)
        suffix[i] = static_cast<std::uint8_t>(i);
    while (indices.size() < wanted)
    {
        while (buffered < code_size)
        {
            if (at >= codes.size())
                return false;
            // Codes are packed from the lowest bit up. At 3 bits the byte 0x8C yields 4, then 1,
            // and its top two bits wait for the next byte. At most 11 bits wait when a byte is
            // added, so the buffer holds 19 at most.
            buffer |= std::uint32_t(static_cast<std::uint8_t>(codes[at++])) << buffered;
            buffered += 8;
        }
        const unsigned code = buffer & ((1u << code_size) - 1);
        buffer >>= code_size;
        buffered -= code_size;
        // The old entries stay in the arrays but cannot be reached, since codes above next are
        // refused.
        if (code == clear)
        {
            code_size = minimum_size + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        // The loop stops by itself once enough indices are out, so an end code met here means the
        // image is short.
        if (code == end)
            return false;
        // The first code after a clear must be a plain index and makes no table entry, as there is
        // no previous string to extend.
        if (previous < 0)
        {
            if (code >= clear)
                return false;
            first = static_cast<std::uint8_t>(code);
            indices.push_back(first);
            previous = int(code);
            continue;
        }
        if (code > next || (code == next && next >= 4096))
            return false;
        // Unwind the string of the code (or, for the code not yet made, of the previous code
        // followed by its own first index).
        std::size_t depth = 0;
        unsigned walk = code;
        // Example: after index 1, code 6 arrives while next is 6. The stack gets 1 (the first
        // index) and then 1 (the previous code), so 1 1 is put out and entry 6 becomes that
        // string.
        if (code == next)
        {
            stack[depth++] = first;
            walk = unsigned(previous);
        }
        // An entry's prefix is always a lower code than the entry, so the walk must end at a plain
        // index, and the stack's 4097 places are enough.
        while (walk >= clear)
        {
            stack[depth++] = suffix[walk];
            walk = prefix[walk];
        }
        stack[depth++] = static_cast<std::uint8_t>(walk);
        first = static_cast<std::uint8_t>(walk);
        // The string comes off the stack in reverse, and is cut off if it would exceed the wanted
        // count.
        while (depth > 0 && indices.size() < wanted)
            indices.push_back(stack[--depth]);
        // A full table gets no more entries; decoding goes on with the existing ones until a clear
        // code.
        if (next < 4096)
        {
            prefix[next] = static_cast<std::uint16_t>(previous);
            suffix[next] = first;
            ++next;
            // The width grows as soon as the next entry needs it: when next reaches 8, 3-bit codes
            // become 4-bit ones, up to 12 bits.
            if (next == (1u << code_size) && code_size < 12)
                ++code_size;
        }
        previous = int(code);
    }
    return true;
}

// The row of the picture that the n-th stored row of an interlaced image is.
std::int32_t interlaced_row(std::int32_t n, std::int32_t height)
{
    // For height 10 the passes hold rows 0 8, then 4, then 2 6, then 1 3 5 7 9. Stored row 3
    // leaves 1 after the first pass and 0 after the second, so it is row 2. The passes together
    // cover each row once, so any n from 0 to height - 1 finds its row.
    const std::int32_t starts[4] = {0, 4, 2, 1};
    const std::int32_t steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
    {
        const std::int32_t rows =
            height > starts[pass] ? (height - starts[pass] + steps[pass] - 1) / steps[pass] : 0;
        if (n < rows)
            return starts[pass] + n * steps[pass];
        n -= rows;
    }
    return -1;
}

} // namespace

bool decode_gif(std::string_view data, Decoded_picture& picture)
{
    Gif_reader in(data);
    // These 13 bytes cover every read up to the global colour table: 6 of signature, 4 of screen
    // size, 1 of flags and 2 skipped.
    if (!in.has(13) || (data.substr(0, 6) != "GIF87a" && data.substr(0, 6) != "GIF89a"))
        return false;
    in.skip(6);
    in.word(); // the logical screen's size: the image's own size is used
    in.word();
    const std::uint8_t flags = in.byte();
    in.skip(2);
    std::vector<std::uint32_t> global;
    if ((flags & 0x80) != 0 && !in.colour_table(flags & 0x07, global))
        return false;
    for (;;)
    {
        if (!in.has(1))
            return false;
        const std::uint8_t block = in.byte();
        // An extension is a label byte and a chain of sub-blocks; its content is passed over
        // whatever its kind.
        if (block == 0x21)
        {
            if (!in.has(1))
                return false;
            in.skip(1);
            if (!in.skip_sub_blocks())
                return false;
            continue;
        }
        if (block != 0x2C) // the trailer, or anything else, before an image
            return false;
        // Nine bytes: 4 of position, which is ignored, 4 of size and 1 of flags.
        if (!in.has(9))
            return false;
        in.skip(4);
        const std::int32_t width = in.word();
        const std::int32_t height = in.word();
        const std::uint8_t image_flags = in.byte();
        if (width < 1 || height < 1 ||
            std::size_t(width) * std::size_t(height) > picture_pixel_limit)
            return false;
        std::vector<std::uint32_t> local;
        if ((image_flags & 0x80) != 0 && !in.colour_table(image_flags & 0x07, local))
            return false;
        // A local table takes precedence over the global one; an image with neither is refused.
        const std::vector<std::uint32_t>& table = local.empty() ? global : local;
        if (table.empty() || !in.has(1))
            return false;
        const unsigned minimum_size = in.byte();
        std::string codes;
        for (;;)
        {
            if (!in.has(1))
                return false;
            const std::size_t n = in.byte();
            if (n == 0)
                break;
            if (!in.has(n))
                return false;
            // The sub-blocks are joined because a code may begin in one and end in the next.
            codes.append(data.substr(in.position(), n));
            in.skip(n);
        }
        const std::size_t count = std::size_t(width) * std::size_t(height);
        std::vector<std::uint8_t> indices;
        if (!decode_indices(codes, minimum_size, count, indices))
            return false;
        picture.width = width;
        picture.height = height;
        picture.pixels.assign(count, 0);
        const bool interlaced = (image_flags & 0x40) != 0;
        for (std::int32_t n = 0; n < height; ++n)
        {
            const std::int32_t row = interlaced ? interlaced_row(n, height) : n;
            for (std::int32_t x = 0; x < width; ++x)
            {
                // Indices are in stored order, so n picks the source row and row the destination.
                // An index beyond the table becomes black instead of reading past its end.
                const std::uint8_t index = indices[std::size_t(n) * std::size_t(width) + x];
                picture.pixels[std::size_t(row) * std::size_t(width) + std::size_t(x)] =
                    index < table.size() ? table[index] : 0;
            }
        }
        return true;
    }
}

} // namespace host
