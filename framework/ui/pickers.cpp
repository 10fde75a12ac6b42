// The pickers' computations: control types of the selectors and the material-list buffer.

#include "framework/ui/pickers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace Archi_frame::picker
{

// A table lookup by position: selector 0 gives 5 and selector 7 gives 9. No entry is 0, so an
// answer of 0 can only mean a selector out of range.
std::uint32_t control_type_by_kind(std::int32_t selector)
{
    static constexpr std::uint32_t types[] = {5, 2, 6, 8, 7, 3, 4, 9};
    if (selector < 0 || selector >= static_cast<std::int32_t>(std::size(types)))
        return 0;
    return types[selector];
}

// As control_type_by_kind, with a table of its own: selector 0 gives 20, selector 3 gives 18.
std::uint32_t control_type_by_index(std::int32_t selector)
{
    static constexpr std::uint32_t types[] = {20, 17, 19, 18};
    if (selector < 0 || selector >= static_cast<std::int32_t>(std::size(types)))
        return 0;
    return types[selector];
}

std::uint64_t material_list_size(std::size_t entries)
{
    // (n - 1) * 3336 + 3512 = 176 + n * 3336, which holds for no entries as well.
    return header_size + static_cast<std::uint64_t>(entries) * entry_size;
}

std::vector<char> entry_texts(const std::string& material, const std::string& fill,
                              const std::string& texture)
{
    std::vector<char> bytes;
    bytes.reserve(colour_offset);
    // Each text up to its first 0 and cut to what is left before the colour, keeping room for
    // the 0s of the texts still to come.
    const std::string* texts[] = {&material, &fill, &texture};
    for (std::size_t i = 0; i < 3; ++i)
    {
        const std::string& text = *texts[i];
        const std::size_t length = std::min(text.size(), std::strlen(text.c_str()));
        const std::size_t zeros_left = 3 - i;
        // Never below 0: a first text of 2045 or more bytes is cut to 2045, which leaves a room of
        // 0 for the other two, and the three end exactly at 2048.
        const std::size_t room = colour_offset - bytes.size() - zeros_left;
        bytes.insert(bytes.end(), text.begin(),
                     text.begin() + static_cast<std::ptrdiff_t>(std::min(length, room)));
        bytes.push_back('\0');
    }
    return bytes;
}

namespace
{

void put_u32(unsigned char* at, std::uint32_t value)
{
    // Copying the bytes works at any alignment and keeps the machine's own byte order.
    std::memcpy(at, &value, sizeof value);
}

void put_u16(unsigned char* at, std::uint16_t value)
{
    std::memcpy(at, &value, sizeof value);
}

} // namespace

void write_material_entry(unsigned char* entry, std::int16_t index, const Material_fields& material,
                          const Fill_fields* fill)
{
    put_u16(entry + index_offset, static_cast<std::uint16_t>(index));
    put_u16(entry + index_again_offset, static_cast<std::uint16_t>(index));
    // The optional flags are bits not yet set here, so adding each at most once acts as an or:
    // with fill and texture the word becomes 0x800F0000.
    std::uint32_t flags = flags_material;
    std::uint8_t colour[3] = {};
    colour_to_bytes(material.colour, colour);
    std::memcpy(entry + colour_offset, colour, sizeof colour);
    std::string fill_name;
    // Without a usable fill the pattern bytes stay as the caller left them and the second text is
    // empty.
    if (fill != nullptr && fill->kind != fill_kind_without_pattern)
    {
        std::memcpy(entry + pattern_offset, fill->pattern, sizeof fill->pattern);
        fill_name = fill->name.substr(0, fill_name_limit);
        flags += flag_fill_found;
    }
    std::string texture_name;
    if ((material.flags & material_has_texture) != 0)
    {
        texture_name = material.texture_name;
        flags += flag_texture;
    }
    put_u32(entry + flags_offset, flags);
    const std::vector<char> texts = entry_texts(material.name, fill_name, texture_name);
    // The texts take at most the first 2048 bytes, so they cannot overwrite the colour stored
    // above.
    std::memcpy(entry, texts.data(), texts.size());
}

// Writes only the text and the flags. The index fields read 0 only when the caller has zeroed the
// entry beforehand.
void write_general_entry(unsigned char* entry)
{
    std::memcpy(entry, general_text, std::strlen(general_text) + 1);
    put_u32(entry + flags_offset, flags_general);
}

void write_list_header(unsigned char* buffer, std::uint32_t count)
{
    put_u32(buffer, header_magic);
    put_u32(buffer + 4, 0);
    put_u32(buffer + 8, count);
    // Eight bytes with the closing 0, at 48 to 55 and so well inside the 176-byte header; the rest
    // of the header is left as it was.
    std::memcpy(buffer + header_text_offset, header_text, std::strlen(header_text) + 1);
}

} // namespace Archi_frame::picker
