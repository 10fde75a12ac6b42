// The host's attribute pickers in a dialog: user items set up through the host's interface
// function, and a material picker's own list filled through the user-control library.

#include "framework/base/host_api.h"
#include "framework/base/host_api_project.h"
#include "framework/base/text_convert.h"
#include "framework/ui/dialog.h"
#include "framework/ui/pickers.h"
#include "platform/gsroot/memory.h"
#include "platform/io/location.h"

#include <cstring>
#include <optional>

namespace Archi_frame
{

namespace
{

namespace pr = platform::api::project;

// The control setters of the dialog all end here and differ only in the type they pass. The record
// carries the dialog and item numbers unsigned, hence the casts.
void setup_control(std::int16_t dialog_id, std::int16_t item, std::uint32_t type)
{
    Archi_user_control_setup setup;
    setup.control_type = type;
    setup.dialog_id = static_cast<std::uint16_t>(dialog_id);
    setup.item = static_cast<std::uint16_t>(item);
    // The picker's answer is not needed: an item that cannot be a picker stays a user item.
    host_interface_call(picker::code_setup_control, &setup);
}

// Reads a value at a byte offset of the record. Copying the bytes avoids any demand on alignment,
// but T must be a plain, trivially copyable type and the offset plus its size must stay inside the
// record, since nothing is checked here.
template <class T> T field_at(const pr::Attribute_record& record, std::size_t offset)
{
    T value{};
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof value);
    return value;
}

// The length is bounded by the array, so a name that fills it completely without a closing 0 is
// still read correctly.
std::string name_of(const pr::Attribute_record& record)
{
    return std::string(record.name, ::strnlen(record.name, sizeof record.name));
}

// Gives just the last part of the location, not the whole path. A null location and a failed name
// query both give an empty string.
std::string texture_name(const IO::Location* location)
{
    if (location == nullptr)
        return std::string();
    IO::Name name;
    if (location->GetLastLocalName(&name) != 0)
        return std::string();
    return to_string(name.ToUniString());
}

// The index list of the picker: the array's indices, or every material the host can read.
std::vector<std::int16_t> collect_material_indices(const void* id_array)
{
    std::vector<std::int16_t> indices;
    std::uint32_t count = 0;
    // The array is a 32-bit count followed by that many 32-bit indices, the layout
    // set_material_list writes. For the materials 5 and 9 it holds 2, 5, 9 in 12 bytes, with the
    // first index at byte 4.
    if (id_array != nullptr)
        std::memcpy(&count, id_array, sizeof count);
    const auto* given = static_cast<const unsigned char*>(id_array) + sizeof count;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::uint32_t index = 0;
        std::memcpy(&index, given + i * sizeof index, sizeof index);
        indices.push_back(static_cast<std::int16_t>(index));
    }
    // An array with a count of 0 is treated like no array at all: the picker then offers all
    // materials that can be read.
    if (!indices.empty())
        return indices;
    std::int16_t materials = 0;
    if (host_attribute_count(picker::attribute_material, &materials) != 0)
        materials = 0;
    // The test for i >= 1 ends the loop when the count is 32767: the next increment wraps to a
    // negative number, which would still be below the count.
    for (std::int16_t i = 1; i >= 1 && i <= materials; ++i)
    {
        pr::Attribute_record record;
        record.type = picker::attribute_material;
        record.index = i;
        // Indices may have gaps, so each is tried. With a count of 3 and material 2 unreadable the
        // list becomes 1 and 3.
        if (host_attribute_get(&record) == 0)
            indices.push_back(i);
    }
    return indices;
}

// Fills the entry for the index; false (the entry not counted) when the material cannot be
// read.
bool fill_material_entry(std::int16_t index, unsigned char* entry)
{
    // Index 0 is no material of the host; it stands for the general entry, which needs no look-up
    // and cannot fail.
    if (index == 0)
    {
        picker::write_general_entry(entry);
        return true;
    }
    pr::Attribute_record material;
    material.type = picker::attribute_material;
    material.index = index;
    if (host_attribute_get(&material) != 0)
        return false;
    picker::Material_fields fields;
    fields.name = name_of(material);
    fields.flags = field_at<std::uint32_t>(material, picker::material_flags_at);
    // The colour is three doubles in a row, 8 bytes apart, so the parts are read at offsets 0, 8
    // and 16 from its start.
    for (std::size_t i = 0; i < 3; ++i)
        fields.colour[i] = field_at<double>(material, picker::material_colour_at + i * 8);
    fields.fill = field_at<std::int16_t>(material, picker::material_fill_at);
    const auto* location = field_at<const IO::Location*>(material, picker::material_texture_at);
    // Kept apart from the name, because a location whose name cannot be read still counts as a
    // texture, with an empty name.
    fields.has_texture_location = location != nullptr;
    fields.texture_name = texture_name(location);

    // Stays empty when the material has no fill or the fill cannot be read. The material is listed
    // all the same, and write_material_entry then gets a null pointer for the fill.
    std::optional<picker::Fill_fields> fill;
    pr::Attribute_record fill_record;
    fill_record.type = picker::attribute_fill;
    fill_record.index = fields.fill;
    // Index 0 would look the fill up by its (empty) name.
    if (fields.fill != 0 && host_attribute_get(&fill_record) == 0)
    {
        fill.emplace();
        fill->name = name_of(fill_record);
        fill->kind = field_at<std::uint32_t>(fill_record, picker::fill_kind_at);
        std::memcpy(fill->pattern,
                    reinterpret_cast<const unsigned char*>(&fill_record) + picker::fill_pattern_at,
                    sizeof fill->pattern);
    }
    picker::write_material_entry(entry, index, fields, fill ? &*fill : nullptr);
    return true;
}

} // namespace

void Archi_dialog::set_user_control_0_1(std::int16_t item, bool flag)
{
    setup_control(dialog_id, item, flag ? 1 : 0);
}

void Archi_dialog::set_material_control(std::int16_t item, bool flag)
{
    setup_control(dialog_id, item, flag ? picker::material_control_alt : picker::material_control);
}

void Archi_dialog::set_layer_control(std::int16_t item)
{
    setup_control(dialog_id, item, picker::layer_control);
}

void Archi_dialog::set_zone_category_control(std::int16_t item)
{
    setup_control(dialog_id, item, picker::zone_category_control);
}

void Archi_dialog::set_user_control_14_15(std::int16_t item, bool flag)
{
    setup_control(dialog_id, item, flag ? 15 : 14);
}

void Archi_dialog::set_user_control_by_kind(std::int16_t item, std::int32_t selector)
{
    setup_control(dialog_id, item, picker::control_type_by_kind(selector));
}

void Archi_dialog::set_user_control_by_index(std::int16_t item, std::int32_t selector)
{
    setup_control(dialog_id, item, picker::control_type_by_index(selector));
}

// Hands the picker a block of indices and the callback that turns them into list entries. The
// block stays with the picker until release_material_list takes it back, so it must not be freed
// here once set. An empty vector makes a block with count 0, for which the callback lists every
// readable material.
void Archi_dialog::set_material_list(std::int16_t item, const std::vector<std::int32_t>& indices)
{
    // A picker holds one array: the one it held before would be lost.
    release_material_list(item);
    // One extra slot holds the count, so three indices take 16 bytes.
    const std::size_t bytes = sizeof(std::uint32_t) * (indices.size() + 1);
    GSPtr array = BMAllocatePtr(static_cast<GSSize>(bytes), 0, 0);
    // The earlier array is already gone here, so a failed allocation leaves the picker without
    // one.
    if (array == nullptr)
        return;
    const auto count = static_cast<std::uint32_t>(indices.size());
    std::memcpy(array, &count, sizeof count);
    for (std::size_t i = 0; i < indices.size(); ++i)
    {
        const auto index = static_cast<std::uint32_t>(indices[i]);
        std::memcpy(array + sizeof count + i * sizeof index, &index, sizeof index);
    }
    if (auto set_list = uc_entry<UC_set_material_list_fn>(UC_entry_set_material_list))
        set_list(dialog_id, item, array);
    if (auto set_callback = uc_entry<UC_set_list_callback_fn>(UC_entry_set_list_callback))
        set_callback(dialog_id, item, &Archi_dialog::material_list_callback);
}

// Takes the array back from the picker and frees it with the counterpart of the BMAllocatePtr that
// made it. Nothing happens when the library lacks the entry or the picker holds no array, so it
// can be called before the first set_material_list.
void Archi_dialog::release_material_list(std::int16_t item)
{
    auto take = uc_entry<UC_take_material_list_fn>(UC_entry_take_material_list);
    if (take == nullptr)
        return;
    GSPtr array = static_cast<GSPtr>(take(dialog_id, item));
    if (array != nullptr)
        BMKillPtr(&array);
}

// The picker asks in two steps: requests 1 and 3 want the buffer size, 2 and 4 want the buffer
// filled. Both steps collect the indices afresh and keep no state between them. A null record and
// other requests are left untouched.
void Archi_dialog::material_list_callback(UC_callback_record* record)
{
    if (record == nullptr)
        return;
    const std::uint8_t request = record->request;
    const bool size_query = request == 1 || request == 3;
    const bool fill = request == 2 || request == 4;
    if (!size_query && !fill)
        return;
    const std::vector<std::int16_t> indices = collect_material_indices(record->id_array);
    const std::uint64_t needed = picker::material_list_size(indices.size());
    if (size_query)
    {
        // The size field has 32 bits, so a larger need is capped. The fill step compares the
        // buffer with the full 64-bit need and therefore writes nothing in that case.
        record->buffer_size =
            needed > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(needed);
        return;
    }
    // Materials may have been added since the size was asked; a buffer that has become too small
    // is left as it is rather than overrun.
    if (record->buffer == nullptr || record->buffer_size < needed)
        return;
    auto* buffer = static_cast<unsigned char*>(record->buffer);
    std::uint32_t written = 0;
    for (std::int16_t index : indices)
    {
        // The place follows from the entries written, not from the loop, so an unreadable material
        // leaves no gap. For 4, 7 and 9 with 7 unreadable, 9 takes the second place and the header
        // says 2.
        unsigned char* entry = buffer + picker::header_size + written * picker::entry_size;
        if (fill_material_entry(index, entry))
            ++written;
    }
    // Written last, because the final number of entries is known only after each material has been
    // tried.
    picker::write_list_header(buffer, written);
}

} // namespace Archi_frame
