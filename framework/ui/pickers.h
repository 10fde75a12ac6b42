#pragma once

// The host's attribute pickers: the record that turns a user item into a picker (its layout and
// the picker constants are the host's, platform/api/picker_records.h), and the material-list
// buffer that the user-control library asks a material picker's callback to fill. The
// computations here touch no host; Archi_dialog (dialog_pickers.cpp) calls the host.

#include "framework/database/material_colour.h"
#include "platform/api/picker_records.h"
#include "platform/api/records.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame
{

// What the host's interface function 'SUCC' takes: the control type and the user item.
using Archi_user_control_setup = platform::api::picker::User_control_setup;

namespace picker
{

using platform::api::picker::code_setup_control;

using platform::api::picker::layer_control;
using platform::api::picker::material_control;
using platform::api::picker::material_control_alt;
using platform::api::picker::zone_category_control;

// The control types of the selectors of set_user_control_by_kind (0-7) and
// set_user_control_by_index (0-3); 0 for any other selector.
std::uint32_t control_type_by_kind(std::int32_t selector);
std::uint32_t control_type_by_index(std::int32_t selector);

// ---- The material-list buffer.

using platform::api::picker::attribute_fill;
using platform::api::picker::attribute_material;

inline constexpr std::size_t header_size = 176;
inline constexpr std::size_t entry_size = 3336;
inline constexpr std::uint32_t header_magic = 128;
inline constexpr std::size_t header_text_offset = 48;
inline constexpr const char* header_text = "MISSING";
inline constexpr const char* general_text = "GENERAL";
inline constexpr std::size_t colour_offset = 2048;
inline constexpr std::size_t pattern_offset = 2916;
inline constexpr std::size_t flags_offset = 3300;
inline constexpr std::size_t index_offset = 3314;
inline constexpr std::size_t index_again_offset = 3316;

inline constexpr std::uint32_t flags_general = 0x80010000;
inline constexpr std::uint32_t flags_material = 0x80050000;
inline constexpr std::uint32_t flag_fill_found = 0x80000;
inline constexpr std::uint32_t flag_texture = 0x20000;
// A material's flag word: bit 0x1000 set when it has a texture.
inline constexpr std::uint32_t material_has_texture = 0x1000;
// A fill of kind 3 gives no pattern.
inline constexpr std::uint32_t fill_kind_without_pattern = 3;
// The fill's name is kept in a 32-byte buffer.
inline constexpr std::size_t fill_name_limit = 31;

// Bytes of the buffer for n entries: (n - 1) * 3336 + 3512.
std::uint64_t material_list_size(std::size_t entries);

// colour_to_byte and colour_to_bytes: framework/database/material_colour.h.

// The fields of the host's material and fill records that the list reads.
struct Material_fields
{
    std::string name;
    std::uint32_t flags = 0;
    double colour[3] = {0.0, 0.0, 0.0};
    std::int16_t fill = 0;
    bool has_texture_location = false;
    std::string texture_name;
};
struct Fill_fields
{
    std::string name;
    std::uint32_t kind = 0;
    std::uint8_t pattern[8] = {};
};

// Where the host's attribute record keeps them.
using platform::api::picker::fill_kind_at;
using platform::api::picker::fill_pattern_at;
using platform::api::picker::material_colour_at;
using platform::api::picker::material_fill_at;
using platform::api::picker::material_flags_at;
using platform::api::picker::material_texture_at;

// The three texts of an entry (material name, fill name or "", texture name or ""), each ended
// by a 0, cut so that all three end before the colour bytes.
std::vector<char> entry_texts(const std::string& material, const std::string& fill,
                              const std::string& texture);

// Writes one material's entry into the 3336 bytes at `entry` (the index twice, the flags, the
// colour, the fill's pattern when a fill of another kind than 3 is given, the texts); bytes not
// listed are not written.
void write_material_entry(unsigned char* entry, std::int16_t index, const Material_fields& material,
                          const Fill_fields* fill);
// The entry of index 0: the text "GENERAL" and its flags.
void write_general_entry(unsigned char* entry);
// The buffer's header: 128, 0, the entry count and "MISSING".
void write_list_header(unsigned char* buffer, std::uint32_t count);

} // namespace picker

} // namespace Archi_frame
