#pragma once

// The host's user-control library (UC) as the add-on sees it: an imported table of functions,
// `ucFt`, used by position. A material picker can be given a list of materials of its own:
// entry 10 hands the picker an id array (u32 count n, then n u32 material indices; the array
// stays the caller's), entry 0 installs the callback that fills the picker's material-list
// buffer, and entry 11 takes the array back from the picker.
//
// The stand-in keeps, per dialog item, the array and the callback it was given, and plays the
// host's side with UC_read_material_list: a size query, then a fill into a buffer of the size
// asked for, read back as entries.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What UC hands the material-list callback. Request 1 or 3: write the buffer size needed into
// buffer_size; 2 or 4: fill the buffer of buffer_size bytes.
struct UC_callback_record
{
    std::uint8_t pad_0[6] = {};
    std::uint8_t request = 0;
    std::uint8_t pad_7[25] = {};
    const void* id_array = nullptr;
    std::uint32_t buffer_size = 0;
    std::uint8_t pad_44[4] = {};
    void* buffer = nullptr;
};
static_assert(sizeof(UC_callback_record) == 56);
static_assert(offsetof(UC_callback_record, request) == 6);
static_assert(offsetof(UC_callback_record, id_array) == 32);
static_assert(offsetof(UC_callback_record, buffer_size) == 40);
static_assert(offsetof(UC_callback_record, buffer) == 48);

inline constexpr std::uint8_t UC_request_size = 1;
inline constexpr std::uint8_t UC_request_fill = 2;

using UC_material_list_callback = void (*)(UC_callback_record* record);

using UC_function = void (*)();
struct UC_function_table
{
    UC_function entries[16] = {};
};

using UC_set_list_callback_fn = void (*)(std::int16_t dialog_id, std::int16_t item,
                                         UC_material_list_callback callback);
using UC_set_material_list_fn = void (*)(std::int16_t dialog_id, std::int16_t item, void* id_array);
using UC_take_material_list_fn = void* (*)(std::int16_t dialog_id, std::int16_t item);

inline constexpr std::size_t UC_entry_set_list_callback = 0;
inline constexpr std::size_t UC_entry_set_material_list = 10;
inline constexpr std::size_t UC_entry_take_material_list = 11;

extern const UC_function_table ucFt;

// The entry at a position as the function type the caller knows it by; null for an empty
// entry.
template <class Fn> Fn uc_entry(std::size_t position)
{
    if (position >= sizeof ucFt.entries / sizeof ucFt.entries[0])
        return nullptr;
    return reinterpret_cast<Fn>(ucFt.entries[position]);
}

// ---------------------------------------------------------------------------------------------
// The material-list buffer: a 176-byte header, then 3336-byte entries.

inline constexpr std::size_t UC_list_header_size = 176;
inline constexpr std::size_t UC_list_entry_size = 3336;
inline constexpr std::size_t UC_list_header_magic_offset = 0; // u32 128
inline constexpr std::size_t UC_list_header_count_offset = 8; // u32 entries written
inline constexpr std::size_t UC_list_header_text_offset = 48; // "MISSING"
inline constexpr std::size_t UC_entry_colour_offset = 2048;   // red, green, blue bytes
inline constexpr std::size_t UC_entry_pattern_offset = 2916;  // 8 bytes
inline constexpr std::size_t UC_entry_flags_offset = 3300;    // u32
inline constexpr std::size_t UC_entry_index_offset = 3314;    // u16, twice (3314, 3316)

// One entry as read back from a filled buffer.
struct UC_material_entry
{
    std::string name;
    std::string fill_name;
    std::string texture_name;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t pattern[8] = {};
    std::uint32_t flags = 0;
    std::uint16_t index = 0;
    std::uint16_t index_again = 0;
};

struct UC_material_list
{
    std::uint32_t size_asked = 0; // what the size query answered
    std::uint32_t magic = 0;
    std::uint32_t word_4 = 0;
    std::string header_text;
    std::vector<UC_material_entry> entries;
};

// Plays the host's picker: asks the installed callback for the size, fills a buffer of that
// size (plus `extra` bytes, or less for a negative `extra`) and reads it back. False when the
// item has no callback or array.
bool UC_read_material_list(std::int16_t dialog_id, std::int16_t item, UC_material_list& list,
                           std::int32_t extra = 0);
// The id array and callback the item holds now (null when none).
const void* UC_material_array(std::int16_t dialog_id, std::int16_t item);
UC_material_list_callback UC_list_callback(std::int16_t dialog_id, std::int16_t item);
// Items holding an array now.
std::size_t UC_material_array_count();
// Forgets every item's array and callback (the arrays stay their owners').
void UC_reset();
