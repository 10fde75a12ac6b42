/*
 * Delivers a file as UTF-8 text, one block per call, appended to the caller's buffer. A pass
 * begins with restart, which forgets the encoding; the first fill then asks the file for its
 * length and position, and the first block read settles the encoding. That block goes through a
 * scratch string so that its mark can be cut off. Later blocks of unmarked or UTF-8 files are read
 * straight into the buffer, while UTF-16 blocks keep using the scratch string, with split units
 * and surrogates carried from one fill to the next.
 */
#include "tools/boundary/xyz_text_source.h"

#include <algorithm>
#include <cstring>

namespace
{

// The lead byte tells the sequence length and each further byte holds six bits: 0x20AC becomes E2
// 82 AC.
void append_utf8(std::uint32_t code, std::string& out)
{
    if (code < 0x80)
    {
        out += char(code);
    }
    else if (code < 0x800)
    {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
    else
    {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

constexpr std::uint32_t replacement = 0xFFFD;

bool starts_with(const std::string& block, const char* mark, std::size_t size)
{
    return block.size() >= size && std::memcmp(block.data(), mark, size) == 0;
}

} // namespace

void xyz_text_source::restart(bool digest)
{
    digesting = digest;
    encoding = text_encoding::unknown;
    refused = "";
    total = 0;
    position = 0;
    block = first_block;
    hash = 1469598103934665603ull;
    carry.clear();
    high_surrogate = 0;
}

bool xyz_text_source::take_mark(const std::string& start, std::size_t& skip)
{
    skip = 0;
    encoding = text_encoding::bytes;
    // The little-endian UTF-32 mark begins with the UTF-16 one, FF FE, so it must be tested first.
    if (starts_with(start, "\xFF\xFE\0\0", 4) || starts_with(start, "\0\0\xFE\xFF", 4))
    {
        refused = "UTF-32";
        return false;
    }
    if (starts_with(start, "\xEF\xBB\xBF", 3))
        skip = 3;
    else if (starts_with(start, "\xFF\xFE", 2))
        encoding = text_encoding::utf16_little, skip = 2;
    else if (starts_with(start, "\xFE\xFF", 2))
        encoding = text_encoding::utf16_big, skip = 2;
    return true;
}

void xyz_text_source::mix(const char* bytes, std::size_t count)
{
    // Eight bytes at a time: the digest must cost little beside the reading.
    std::size_t at = 0;
    for (; at + 8 <= count; at += 8)
    {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, 8);
        hash = (hash ^ word) * 0x100000001B3ull;
        // Multiplying carries a difference only towards higher bits; the shift folds the high bits
        // back into the low ones.
        hash ^= hash >> 29;
    }
    for (; at < count; ++at)
        hash = (hash ^ std::uint8_t(bytes[at])) * 0x100000001B3ull;
}

void xyz_text_source::decode_utf16(const char* bytes, std::size_t count, std::string& buffer)
{
    carry.append(bytes, count);
    const bool little = encoding == text_encoding::utf16_little;
    std::size_t at = 0;
    buffer.reserve(buffer.size() + carry.size() / 2 + 8);
    for (; at + 2 <= carry.size(); at += 2)
    {
        const auto b0 = std::uint8_t(carry[at]);
        const auto b1 = std::uint8_t(carry[at + 1]);
        const std::uint32_t unit = little ? (b0 | (b1 << 8)) : ((b0 << 8) | b1);
        if (high_surrogate != 0)
        {
            const std::uint32_t high = high_surrogate;
            high_surrogate = 0;
            if (unit >= 0xDC00 && unit <= 0xDFFF)
            {
                // Each half gives ten bits: D83D then DE00 yields 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                append_utf8(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), buffer);
                continue;
            }
            // Only the unpaired high half is replaced; the current unit is still handled below and
            // may itself start a new pair.
            append_utf8(replacement, buffer);
        }
        if (unit >= 0xD800 && unit <= 0xDBFF)
            high_surrogate = unit;
        else if (unit >= 0xDC00 && unit <= 0xDFFF)
            append_utf8(replacement, buffer);
        else
            append_utf8(unit, buffer);
    }
    // At most one odd byte stays, to be joined with the first byte of the next block.
    carry.erase(0, at);
}

xyz_text_source::fill_status xyz_text_source::fill(std::string& buffer)
{
    if (file == nullptr)
        return fill_status::failed;
    if (encoding == text_encoding::unknown)
    {
        std::uint64_t at = 0;
        if (file->GetDataLength(&total) != 0 || file->GetPosition(&at) != 0)
            return fill_status::failed;
        position = at;
    }
    // This last call may still append one U+FFFD, so the caller must look at the buffer even when
    // told exhausted. Clearing the leftovers keeps a repeated call from adding another.
    if (position >= total)
    {
        // What is left over at the end of a UTF-16 file is no character.
        if (high_surrogate != 0 || !carry.empty())
            append_utf8(replacement, buffer);
        high_surrogate = 0;
        carry.clear();
        return fill_status::exhausted;
    }
    const auto count = std::uint32_t(std::min<std::uint64_t>(block, total - position));
    block = std::min(block * 2, largest_block);
    const bool direct = encoding == text_encoding::bytes;
    std::string& target = direct ? buffer : raw;
    const std::size_t before = direct ? buffer.size() : 0;
    target.resize(before + count);
    std::uint32_t got = 0;
    if (file->ReadBin(target.data() + before, count, &got) != 0 || got != count)
    {
        // A failed or short read takes the added room back, leaving the caller's text as it was.
        target.resize(before);
        return fill_status::failed;
    }
    position += count;
    // The digest is taken before the mark is dropped or text decoded, so it covers the file's own
    // bytes.
    if (digesting)
        mix(target.data() + before, count);
    if (encoding == text_encoding::unknown)
    {
        std::size_t skip = 0;
        if (!take_mark(target.substr(before, 4), skip))
        {
            target.resize(before);
            return fill_status::refused;
        }
        if (encoding == text_encoding::bytes)
            buffer.append(raw, skip, std::string::npos);
        else
            decode_utf16(raw.data() + skip, raw.size() - skip, buffer);
        return fill_status::appended;
    }
    if (!direct)
        decode_utf16(raw.data(), raw.size(), buffer);
    return fill_status::appended;
}
