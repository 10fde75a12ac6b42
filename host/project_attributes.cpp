// The simulated project's attribute tables: reads by index or name, creates, changes, the
// definitions of composites and layer combinations, and the journal that undo rolls back.

#include "host/project_store.h"
#include "host/slot_groups.h"

#include <algorithm>
#include <cstring>

namespace host
{

namespace api = platform::api;
namespace pr = platform::api::project;

namespace
{

// Field offsets such as material_texture_at count from the start of the record, while the stored
// bytes begin at type_data. This difference is taken off on each access: a field at data_at + 8 is
// byte 8 of the stored data.
constexpr std::size_t data_at = offsetof(pr::Attribute_record, type_data);
constexpr std::size_t data_size = sizeof(pr::Attribute_record) - data_at;

// The name field up to its terminator or its end.
std::string name_of(const pr::Attribute_record& record)
{
    return std::string(record.name, strnlen(record.name, sizeof record.name));
}

// Clearing the whole field first removes the tail of a longer earlier name, and copying at most
// one byte less than its size leaves a terminator.
void put_name(pr::Attribute_record& record, const std::string& name)
{
    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, name.data(), std::min(name.size(), sizeof record.name - 1));
}

// Takes an offset within the record, not within data, so it must not be less than data_at. Short
// data is grown with zeros to the full size first, which lets a field be set on an attribute that
// has no bytes yet.
template <class T> void put_field(std::vector<std::uint8_t>& data, std::size_t at, const T& value)
{
    if (data.size() < data_size)
        data.resize(data_size);
    std::memcpy(data.data() + (at - data_at), &value, sizeof value);
}

// The type fields of a record as the host keeps them: the texture address and the list counts
// are the host's own and laid in when the record is read.
std::vector<std::uint8_t> kept_data(const pr::Attribute_record& record)
{
    std::vector<std::uint8_t> data(record.type_data, record.type_data + data_size);
    // The pointer in the caller's record is blanked so that no address from outside stays in the
    // table or the journal.
    if (record.type == pr::attribute_type_material)
        put_field<const void*>(data, pr::material_texture_at, nullptr);
    if (record.type == pr::attribute_type_composite)
        put_field<std::int16_t>(data, pr::composite_skin_count_at, 0);
    if (record.type == pr::attribute_type_layer_combination)
        put_field<std::int16_t>(data, pr::combination_state_count_at, 0);
    return data;
}

// Fills a record from a stored attribute. The caller must have set record.type, which is read here
// to choose the type's own fields and is not written. The stored bytes go in first, then the live
// texture address and counts over the zeros that kept_data left.
void lay_in(const Project_attribute& attribute, std::int16_t index, pr::Attribute_record& record)
{
    record.index = index;
    record.flags = attribute.flags;
    put_name(record, attribute.name);
    record.guid = attribute.guid;
    std::memset(record.type_data, 0, sizeof record.type_data);
    // An attribute added without type data has an empty vector, and its record then keeps the
    // zeros.
    if (!attribute.type_data.empty())
        std::memcpy(record.type_data, attribute.type_data.data(),
                    std::min(attribute.type_data.size(), sizeof record.type_data));
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    if (record.type == pr::attribute_type_material)
    {
        // The record gets a bare address. The attribute's shared pointer still owns the Location,
        // so a reader must neither free it nor use it after the attribute has let it go.
        const IO::Location* texture = attribute.texture.get();
        std::memcpy(bytes + pr::material_texture_at, &texture, sizeof texture);
    }
    if (record.type == pr::attribute_type_composite)
    {
        // Counted from the list at each read, so the number follows set_skins without a second
        // place to update.
        const auto count = static_cast<std::int16_t>(attribute.skins.size());
        std::memcpy(bytes + pr::composite_skin_count_at, &count, sizeof count);
    }
    if (record.type == pr::attribute_type_layer_combination)
    {
        const auto count = static_cast<std::int16_t>(attribute.layer_states.size());
        std::memcpy(bytes + pr::combination_state_count_at, &count, sizeof count);
    }
}

// Copies the entries out and leaves the handle with its owner. A null handle gives an empty list,
// and trailing bytes that don't fill an entry are dropped: 100 bytes of 48-byte entries give 2.
template <class Entry> std::vector<Entry> entries_of(GSConstHandle handle)
{
    std::vector<Entry> entries;
    if (handle == nullptr)
        return entries;
    const GSSize size = BMGetHandleSize(handle);
    const std::size_t count = size > 0 ? std::size_t(size) / sizeof(Entry) : 0;
    entries.resize(count);
    if (count > 0)
        std::memcpy(entries.data(), *handle, count * sizeof(Entry));
    return entries;
}

// The caller owns the new handle. An empty list still asks for a handle of size 0, because
// read_definition takes null to mean that memory ran out.
template <class Entry> GSHandle handle_of(const std::vector<Entry>& entries)
{
    GSHandle handle = BMAllocateHandle(GSSize(entries.size() * sizeof(Entry)), 2, 0);
    if (handle != nullptr && !entries.empty())
        std::memcpy(*handle, entries.data(), entries.size() * sizeof(Entry));
    return handle;
}

bool known_type(std::uint32_t type)
{
    return type >= 1 && type <= pr::attribute_type_last;
}

} // namespace

// ---- Reading.

std::int16_t Project_store::add_attribute(std::uint32_t type, const std::string& name,
                                          std::uint16_t flags)
{
    // Indexing the map makes the type's table on first use. This path writes no journal entry, so
    // undo_attribute_changes does not take the attribute back.
    auto& table = attribute_tables[type];
    Project_attribute attribute;
    attribute.name = name;
    attribute.flags = flags;
    // The type goes into the low bits of the first half and the 1-based position into the second,
    // so the third attribute of a type gets 3 there.
    attribute.guid = {0x4154545200000000ull | type, table.size() + 1};
    if (type == pr::attribute_type_layer)
        put_field<std::uint32_t>(attribute.type_data, pr::layer_new_mark_at, 1);
    table.push_back(attribute);
    // Indexes count from 1, so after the append the table's size is the new attribute's index.
    return std::int16_t(table.size());
}

// Empties the slot and keeps it in the table. Erasing it would shift every later attribute to
// another index. An index out of range is ignored.
void Project_store::delete_attribute(std::uint32_t type, std::int16_t index)
{
    auto it = attribute_tables.find(type);
    if (it != attribute_tables.end() && index >= 1 && std::size_t(index) <= it->second.size())
        it->second[std::size_t(index) - 1].reset();
}

// The shared lookup by index: null for a type without a table, an index outside 1 to the table's
// size, or a deleted slot. The pointer leads to the stored attribute itself, so writes through it
// change the table.
Project_attribute* Project_store::attribute_slot(std::uint32_t type, std::int16_t index)
{
    auto it = attribute_tables.find(type);
    if (it == attribute_tables.end() || index < 1 || std::size_t(index) > it->second.size())
        return nullptr;
    auto& slot = it->second[std::size_t(index) - 1];
    return slot ? &*slot : nullptr;
}

const Project_attribute* Project_store::attribute_at(std::uint32_t type, std::int16_t index) const
{
    // The cast only reuses the lookup above, which changes nothing, and the result is const again
    // for the caller.
    return const_cast<Project_store*>(this)->attribute_slot(type, index);
}

// Answers the lowest index with exactly this name, or 0, which is not a valid index. Deleted slots
// are passed over, so their names are free again.
std::int16_t Project_store::attribute_index(std::uint32_t type, const std::string& name) const
{
    auto it = attribute_tables.find(type);
    if (it == attribute_tables.end())
        return 0;
    for (std::size_t position = 0; position < it->second.size(); ++position)
    {
        if (it->second[position] && it->second[position]->name == name)
            return std::int16_t(position + 1);
    }
    return 0;
}

Host_result Project_store::attribute_count(std::uint32_t type, std::int16_t* count) const
{
    if (count == nullptr)
        return api::err_bad_argument;
    // This counts slots, deleted ones included, so it is the highest index in use by the table and
    // not the number of live attributes. A loop from 1 to count must expect err_not_found.
    auto it = attribute_tables.find(type);
    *count = it == attribute_tables.end() ? 0 : std::int16_t(it->second.size());
    return api::err_ok;
}

Host_result Project_store::attribute_get(pr::Attribute_record* record) const
{
    if (record == nullptr)
        return api::err_bad_argument;
    // An index in the record wins over its name. A name that isn't found gives index 0, which
    // attribute_at answers with null, so both misses end in err_not_found with the record
    // unchanged.
    const std::int16_t index =
        record->index != 0 ? record->index : attribute_index(record->type, name_of(*record));
    const Project_attribute* attribute = attribute_at(record->type, index);
    if (attribute == nullptr)
        return api::err_not_found;
    lay_in(*attribute, index, *record);
    return api::err_ok;
}

// ---- Writing.

Host_result Project_store::attribute_create(pr::Attribute_record* record,
                                            pr::Attribute_definition* definition, std::size_t step)
{
    // The index must be 0 on entry because the host assigns it. The checks all come before the
    // first write to the table.
    if (record == nullptr || !known_type(record->type) || record->index != 0)
        return api::err_bad_argument;
    // A field without a terminator yields one character more than put_name can write back. Cutting
    // it here makes the comparison below use the name as it will be stored.
    const std::string name = name_of(*record).substr(0, sizeof record->name - 1);
    if (name.empty())
        return api::err_bad_argument;
    if (attribute_index(record->type, name) != 0)
        return api::err_name_used;
    auto& table = attribute_tables[record->type];
    // The index is 16 bits wide and signed. Deleted slots count towards the limit because they
    // keep their index.
    if (table.size() >= std::size_t(INT16_MAX))
        return api::err_memory;
    Project_attribute attribute;
    attribute.name = name;
    attribute.flags = record->flags;
    // Built as in add_attribute. When undo removes the last attribute of a table, the next create
    // takes over both its index and its guid.
    attribute.guid = {0x4154545200000000ull | record->type, table.size() + 1};
    attribute.type_data = kept_data(*record);
    if (definition != nullptr)
    {
        // The entries are copied, so the attribute doesn't depend on the caller's handles
        // afterwards. Without a definition the lists stay empty and their counts read as 0.
        if (record->type == pr::attribute_type_composite)
            attribute.skins = entries_of<pr::Skin_record>(definition->skins);
        if (record->type == pr::attribute_type_layer_combination)
            attribute.layer_states = entries_of<pr::Layer_state_record>(definition->layer_states);
        // The host writes all of the definition; the handles stay the caller's.
        std::memset(definition->pad_0, 0, sizeof definition->pad_0);
        std::memset(definition->pad_96, 0, sizeof definition->pad_96);
        std::memset(definition->pad_112, 0, sizeof definition->pad_112);
    }
    table.push_back(attribute);
    const auto index = std::int16_t(table.size());
    // Hands the stored form back to the caller: the assigned index and guid, the cut name and the
    // host's own counts.
    lay_in(*table.back(), index, *record);
    // An empty before state marks a create, which undo tells from a change by it.
    journal.push_back({step, record->type, index, std::nullopt});
    return api::err_ok;
}

// Replaces name, flags and type bytes. The guid, the texture and the skin and layer state lists
// are left as they were.
Host_result Project_store::attribute_change(pr::Attribute_record* record, std::size_t step)
{
    if (record == nullptr || record->index == 0)
        return api::err_bad_argument;
    Project_attribute* attribute = attribute_slot(record->type, record->index);
    if (attribute == nullptr)
        return api::err_not_found;
    const std::string name = name_of(*record).substr(0, sizeof record->name - 1);
    if (name.empty())
        return api::err_bad_argument;
    const std::int16_t holder = attribute_index(record->type, name);
    // Finding the attribute itself is fine, as a change may keep the name. Only another holder
    // blocks it.
    if (holder != 0 && holder != record->index)
        return api::err_name_used;
    // The whole old attribute is copied before the first assignment. All checks are done by now,
    // so a refused change leaves no entry in the journal.
    journal.push_back({step, record->type, record->index, *attribute});
    attribute->name = name;
    attribute->flags = record->flags;
    attribute->type_data = kept_data(*record);
    return api::err_ok;
}

void Project_store::undo_attribute_changes(std::size_t step)
{
    // Newest first, so that the oldest state is put back last. If a step renamed A to B and then
    // to C, the entries restore B and then A.
    for (auto entry = journal.rbegin(); entry != journal.rend(); ++entry)
    {
        if (entry->step != step)
            continue;
        auto& table = attribute_tables[entry->type];
        const auto position = std::size_t(entry->index) - 1;
        // The slot may be gone already, removed by another entry of this loop.
        if (position >= table.size())
            continue;
        // For a create this empties the slot. If later attributes follow it, the empty slot stays
        // and their indexes hold. When one step created 4 and 5, the reverse order removes 5 and
        // then 4.
        table[position] = entry->before;
        // A created attribute at the end of its table goes, as if never made.
        if (!entry->before && position + 1 == table.size())
            table.pop_back();
    }
    // Entries of other steps stay. With this step's entries gone, a second undo of the same number
    // has nothing to restore.
    journal.erase(std::remove_if(journal.begin(), journal.end(),
                                 [step](const Attribute_change& entry)
                                 { return entry.step == step; }),
                  journal.end());
}

// ---- Definitions.

Host_result Project_store::read_definition(std::uint32_t type, std::int16_t index,
                                           pr::Attribute_definition* definition) const
{
    // Only composites and layer combinations have a definition. On success the caller owns the
    // handle and gives it back through dispose_definition. Handles already in the definition are
    // overwritten, not freed.
    if (definition == nullptr ||
        (type != pr::attribute_type_composite && type != pr::attribute_type_layer_combination))
        return api::err_bad_argument;
    const Project_attribute* attribute = attribute_at(type, index);
    if (attribute == nullptr)
        return api::err_not_found;
    *definition = pr::Attribute_definition();
    if (type == pr::attribute_type_composite)
        definition->skins = handle_of(attribute->skins);
    else
        definition->layer_states = handle_of(attribute->layer_states);
    // The definition was reset above and one handle asked for, so two nulls mean that the
    // allocation failed.
    return definition->skins != nullptr || definition->layer_states != nullptr ? api::err_ok
                                                                               : api::err_memory;
}

// Accepts null and a definition with only one handle set. The reset at the end means that
// disposing of it twice frees nothing twice.
void Project_store::dispose_definition(pr::Attribute_definition* definition)
{
    if (definition == nullptr)
        return;
    if (definition->skins != nullptr)
        BMKillHandle(&definition->skins);
    if (definition->layer_states != nullptr)
        BMKillHandle(&definition->layer_states);
    *definition = pr::Attribute_definition();
}

// ---- Fixture setters.

bool Project_store::set_attribute_bytes(std::uint32_t type, std::int16_t index,
                                        std::size_t record_offset, const void* bytes,
                                        std::size_t size)
{
    // Writes raw bytes at an offset counted from the start of the record. The range must lie
    // wholly behind data_at and within the record, which keeps name, flags and guid out of reach.
    // Like the other setters here, it leaves the journal alone.
    Project_attribute* attribute = attribute_slot(type, index);
    if (attribute == nullptr || record_offset < data_at ||
        record_offset + size > sizeof(pr::Attribute_record))
        return false;
    if (attribute->type_data.size() < data_size)
        attribute->type_data.resize(data_size);
    std::memcpy(attribute->type_data.data() + (record_offset - data_at), bytes, size);
    return true;
}

bool Project_store::set_material(std::int16_t index, const double (&colour)[3],
                                 const std::string& texture)
{
    Project_attribute* attribute = attribute_slot(pr::attribute_type_material, index);
    if (attribute == nullptr)
        return false;
    // The slot was checked just above, so the result is not looked at again.
    set_attribute_bytes(pr::attribute_type_material, index, pr::material_colour_at, colour,
                        sizeof colour);
    // A new Location is made and the old one is not edited, so a journal copy that shares the old
    // one still has its former texture. An empty text removes the texture.
    attribute->texture = texture.empty() ? nullptr : std::make_shared<IO::Location>(texture);
    return true;
}

bool Project_store::set_fill_kind(std::int16_t index, std::uint32_t kind,
                                  const std::uint8_t (&pattern)[8])
{
    // Both writes go to the same attribute; if the first is refused, the second is not tried.
    return set_attribute_bytes(pr::attribute_type_fill, index, pr::fill_kind_at, &kind,
                               sizeof kind) &&
           set_attribute_bytes(pr::attribute_type_fill, index, pr::fill_pattern_at, pattern,
                               sizeof pattern);
}

bool Project_store::set_zone_code(std::int16_t index, const std::string& code)
{
    // The whole zero-filled field is written, so a shorter code leaves nothing of a longer one,
    // and a long code is cut to leave room for the terminator.
    char field[pr::zone_code_room] = {};
    std::memcpy(field, code.data(), std::min(code.size(), sizeof field - 1));
    return set_attribute_bytes(pr::attribute_type_zone_category, index, pr::zone_code_at, field,
                               sizeof field);
}

bool Project_store::set_skins(std::int16_t index, std::vector<pr::Skin_record> skins)
{
    Project_attribute* attribute = attribute_slot(pr::attribute_type_composite, index);
    if (attribute == nullptr)
        return false;
    // No count is stored with the list, since lay_in derives it when the record is read.
    attribute->skins = std::move(skins);
    return true;
}

bool Project_store::set_layer_states(std::int16_t index, std::vector<pr::Layer_state_record> states)
{
    Project_attribute* attribute = attribute_slot(pr::attribute_type_layer_combination, index);
    if (attribute == nullptr)
        return false;
    attribute->layer_states = std::move(states);
    return true;
}

// ---- The slots.

namespace
{

Project_store* store_of(Host* host)
{
    // Passes a missing host on as null, which the slot turns into err_no_host.
    return host == nullptr ? nullptr : &project_store(*host);
}

// The undo step a change made now belongs to: the open one, numbered from 1; 0 for none.
std::size_t current_step(const Host& host)
{
    // The open step is the last in the list, so its number is the list's size: with two steps and
    // the second still open, this gives 2.
    return host.undo_step_open() ? host.undo_steps().size() : 0;
}

Host_result attribute_create(pr::Attribute_record* record, pr::Attribute_definition* definition)
{
    // A slot function has no host parameter, so record_slot_call supplies the host. The step
    // number is taken at the time of the call, which ties the journal entry to the undo step open
    // at that moment.
    Host* host = record_slot_call(api::slot_host_attribute_create, "host_attribute_create");
    return host == nullptr
               ? api::err_no_host
               : project_store(*host).attribute_create(record, definition, current_step(*host));
}

// The definition argument is ignored, so a change through this slot can't replace skins or layer
// states.
Host_result attribute_change(pr::Attribute_record* record, pr::Attribute_definition* /*none*/)
{
    Host* host = record_slot_call(api::slot_host_attribute_change, "host_attribute_change");
    return host == nullptr ? api::err_no_host
                           : project_store(*host).attribute_change(record, current_step(*host));
}

Host_result attribute_read_def(std::uint32_t type, std::int16_t index,
                               pr::Attribute_definition* definition)
{
    Project_store* store =
        store_of(record_slot_call(api::slot_host_attribute_read_def, "host_attribute_read_def"));
    return store == nullptr ? api::err_no_host : store->read_definition(type, index, definition);
}

void dispose_attr_def(pr::Attribute_definition* definition)
{
    // The returned host isn't needed: disposing works on the definition alone, and so it also runs
    // without a host.
    record_slot_call(api::slot_host_dispose_attr_def, "host_dispose_attr_def");
    Project_store::dispose_definition(definition);
}

} // namespace

void install_attribute_slots(Host& host)
{
    host.set_slot_typed<api::slot_host_attribute_create>(&attribute_create);
    host.set_slot_typed<api::slot_host_attribute_change>(&attribute_change);
    host.set_slot_typed<api::slot_host_attribute_read_def>(&attribute_read_def);
    host.set_slot_typed<api::slot_host_dispose_attr_def>(&dispose_attr_def);
}

} // namespace host
