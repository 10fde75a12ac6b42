// The stand-in user-control library: the per-item material lists and callbacks, and the host's
// side of a material picker reading its list.

#include "platform/uc/uc.h"

#include <cstring>
#include <map>
#include <utility>

namespace
{

// What one dialog item has registered. The two pointers are set independently, so either can be
// null, and the array is borrowed: nothing here frees it.
struct Picker
{
    void* array = nullptr;
    UC_material_list_callback callback = nullptr;
};

std::map<std::pair<std::int16_t, std::int16_t>, Picker>& pickers()
{
    // Never deleted, so a call made while other statics are being destroyed still finds a live
    // table.
    static auto* table = new std::map<std::pair<std::int16_t, std::int16_t>, Picker>;
    return *table;
}

void set_list_callback(std::int16_t dialog_id, std::int16_t item,
                       UC_material_list_callback callback)
{
    // The index operator creates a missing entry, so callback and list can be set in either order
    // and setting one keeps the other.
    pickers()[{dialog_id, item}].callback = callback;
}

void set_material_list(std::int16_t dialog_id, std::int16_t item, void* id_array)
{
    pickers()[{dialog_id, item}].array = id_array;
}

// Gives the array pointer back to the caller and forgets the item, its callback included. A second
// call for the same item answers null.
void* take_material_list(std::int16_t dialog_id, std::int16_t item)
{
    auto found = pickers().find({dialog_id, item});
    if (found == pickers().end())
        return nullptr;
    void* array = found->second.array;
    pickers().erase(found);
    return array;
}

UC_function_table make_table()
{
    UC_function_table table;
    // The table stores one common function type, so a caller must cast an entry back to its real
    // signature. The compiler cannot notice a mismatch if a signature changes here.
    table.entries[UC_entry_set_list_callback] = reinterpret_cast<UC_function>(&set_list_callback);
    table.entries[UC_entry_set_material_list] = reinterpret_cast<UC_function>(&set_material_list);
    table.entries[UC_entry_take_material_list] = reinterpret_cast<UC_function>(&take_material_list);
    return table;
}

std::uint32_t u32_at(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    // memcpy reads at unaligned offsets too, in the machine's byte order. The bounds are left to
    // the caller.
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

std::uint16_t u16_at(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The 0-terminated text at `at`, not past `end`; `at` moves past its 0.
std::string text_at(const std::vector<std::uint8_t>& bytes, std::size_t& at, std::size_t end)
{
    std::string text;
    // When at already equals end the text is empty, so several texts can be read in a row even if
    // the area runs out early.
    while (at < end && bytes[at] != 0)
        text.push_back(static_cast<char>(bytes[at++]));
    if (at < end)
        ++at;
    return text;
}

} // namespace

const UC_function_table ucFt = make_table();

// Calls the callback twice, first for the size it wants and then to fill a buffer, and decodes the
// result. A non-zero extra makes the buffer larger or smaller than asked. On false the list can
// hold what was read before the failure.
bool UC_read_material_list(std::int16_t dialog_id, std::int16_t item, UC_material_list& list,
                           std::int32_t extra)
{
    list = UC_material_list();
    auto found = pickers().find({dialog_id, item});
    if (found == pickers().end() || found->second.callback == nullptr ||
        found->second.array == nullptr)
        return false;
    // Copied, so the second call and its array do not depend on the table entry if the callback
    // changes the table.
    const Picker picker = found->second;
    UC_callback_record query;
    query.request = UC_request_size;
    query.id_array = picker.array;
    picker.callback(&query);
    list.size_asked = query.buffer_size;
    // Added in 64 bits so that a negative extra cannot wrap: 100 asked with extra -120 gives -20
    // and is refused.
    const std::int64_t size = static_cast<std::int64_t>(query.buffer_size) + extra;
    if (size < 0)
        return false;
    // A guard band after the buffer shows a callback writing past the size it was given.
    constexpr std::size_t guard = 64;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + guard, 0xAB);
    // Zeroes just the part the callback is told about; the guard keeps its 0xAB for the check
    // after the fill.
    std::memset(bytes.data(), 0, static_cast<std::size_t>(size));
    UC_callback_record fill;
    fill.request = UC_request_fill;
    fill.id_array = picker.array;
    fill.buffer_size = static_cast<std::uint32_t>(size);
    fill.buffer = bytes.data();
    picker.callback(&fill);
    for (std::size_t i = static_cast<std::size_t>(size); i < bytes.size(); ++i)
    {
        if (bytes[i] != 0xAB)
            return false;
    }
    // Too short for a header counts as success, with size_asked set and no entries.
    if (static_cast<std::size_t>(size) < UC_list_header_size)
        return true;
    list.magic = u32_at(bytes, UC_list_header_magic_offset);
    list.word_4 = u32_at(bytes, 4);
    std::size_t at = UC_list_header_text_offset;
    list.header_text = text_at(bytes, at, UC_list_header_size);
    // The count comes from the callback's own data, so every entry is checked against the buffer
    // size before it is read.
    const std::uint32_t count = u32_at(bytes, UC_list_header_count_offset);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::size_t base = UC_list_header_size + i * UC_list_entry_size;
        // The 4 bytes cover index and index_again, two bytes each.
        if (base + UC_entry_index_offset + 4 > static_cast<std::size_t>(size))
            return false;
        UC_material_entry entry;
        std::size_t text = base;
        // The three texts lie back to back and share the cursor text. None can run into the colour
        // bytes, and one that is absent reads as empty.
        entry.name = text_at(bytes, text, base + UC_entry_colour_offset);
        entry.fill_name = text_at(bytes, text, base + UC_entry_colour_offset);
        entry.texture_name = text_at(bytes, text, base + UC_entry_colour_offset);
        entry.red = bytes[base + UC_entry_colour_offset];
        entry.green = bytes[base + UC_entry_colour_offset + 1];
        entry.blue = bytes[base + UC_entry_colour_offset + 2];
        std::memcpy(entry.pattern, bytes.data() + base + UC_entry_pattern_offset, 8);
        entry.flags = u32_at(bytes, base + UC_entry_flags_offset);
        entry.index = u16_at(bytes, base + UC_entry_index_offset);
        entry.index_again = u16_at(bytes, base + UC_entry_index_offset + 2);
        list.entries.push_back(std::move(entry));
    }
    return true;
}

const void* UC_material_array(std::int16_t dialog_id, std::int16_t item)
{
    // Looks without creating or removing an entry, so null means either no entry or one without an
    // array.
    auto found = pickers().find({dialog_id, item});
    return found == pickers().end() ? nullptr : found->second.array;
}

UC_material_list_callback UC_list_callback(std::int16_t dialog_id, std::int16_t item)
{
    auto found = pickers().find({dialog_id, item});
    return found == pickers().end() ? nullptr : found->second.callback;
}

std::size_t UC_material_array_count()
{
    std::size_t count = 0;
    // An entry with just a callback is not counted; the total is the lists set and not yet taken
    // or reset.
    for (const auto& [key, picker] : pickers())
        count += picker.array != nullptr ? 1 : 0;
    return count;
}

void UC_reset()
{
    // Forgets the arrays without freeing them, so whoever allocated them must still hold the
    // pointers.
    pickers().clear();
}
