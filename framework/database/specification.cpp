/*
 * Moves a cursor over the host's attribute tables and turns the records it finds into wrapper
 * objects. The cursor's moves all go through seek, which tries index after index and lets stand_on
 * record the hit; look-ups by name or index go through seek_record, which also narrows the filter
 * to the type found. The member count must match the current type before seek runs, since seek
 * takes it as that type's end.
 */
#include "framework/database/specification.h"

#include "framework/base/host_api.h"
#include "framework/database/attribute_classes.h"
#include "framework/database/attribute_comp_wall.h"
#include "framework/database/attribute_layer.h"
#include "framework/database/attribute_layer_combo.h"
#include "framework/database/attribute_material.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace Archi_frame
{

namespace api = platform::api;
namespace pr = platform::api::project;

namespace
{

// Built on the first call, so it does not depend on the initialisation order of other files. Types
// in the cursor's range that are missing here can be stood on but not wrapped.
const std::map<std::uint32_t, Archi_specification::Factory>& factories()
{
    static const std::map<std::uint32_t, Archi_specification::Factory> map = {
        {pr::attribute_type_pen, &Archi_pen::factory},
        {pr::attribute_type_layer, &Archi_layer::factory},
        {pr::attribute_type_line_type, &Archi_line_type::factory},
        {pr::attribute_type_fill, &Archi_fill_type::factory},
        {pr::attribute_type_composite, &Archi_comp_wall::factory},
        {pr::attribute_type_material, &Archi_material::factory},
        {pr::attribute_type_city, &Archi_city::factory},
        {pr::attribute_type_layer_combination, &Archi_layer_combo::factory},
        {pr::attribute_type_zone_category, &Archi_zone_cat::factory},
        {pr::attribute_type_font, &Archi_font::factory},
    };
    return map;
}

// A record naming an attribute by type and name: index 0 and at most 255 characters.
void name_record(pr::Attribute_record& record, std::uint32_t type, const std::string& name)
{
    record = pr::Attribute_record();
    record.type = type;
    std::memcpy(record.name, name.data(), std::min<std::size_t>(name.size(), 255));
}

} // namespace

Archi_specification::Archi_specification(Archi_project_services* owner) : Archi_database(owner)
{
    // Needed before first: with count still 0, seek would take type 1 for exhausted at once and
    // start at type 2.
    count = static_cast<std::int16_t>(type_count(type));
    first();
}

Archi_specification::~Archi_specification() = default;

Archi_specification::Factory Archi_specification::factory_of(std::uint32_t type)
{
    const auto found = factories().find(type);
    return found == factories().end() ? nullptr : found->second;
}

// ---- The host's tables.

std::int32_t Archi_specification::type_count(std::uint32_t of_type) const
{
    std::int16_t answer = 0;
    if (host_call<api::slot_host_attribute_count>(of_type, &answer) != api::err_ok || answer < 0)
        return 0;
    return answer;
}

bool Archi_specification::read_attribute(std::uint32_t of_type, std::int16_t at,
                                         Attribute_record& record) const
{
    // The record is reset before the call and again on a refusal, so a caller never finds a
    // half-filled one.
    record = Attribute_record();
    record.type = of_type;
    record.index = at;
    if (host_call<api::slot_host_attribute_get>(&record) != api::err_ok)
    {
        record = Attribute_record();
        return false;
    }
    // A host that fills the whole name field still gives a text.
    record.name[sizeof record.name - 1] = 0;
    return true;
}

void Archi_specification::stand_on(const Attribute_record& record)
{
    // The filter is left alone here; only seek_record and set_type change it.
    current_record = record;
    type = record.type;
    index = record.index;
    count = static_cast<std::int16_t>(type_count(type));
}

// ---- The cursor.

bool Archi_specification::seek(std::int32_t from, bool forwards)
{
    // The search runs on local copies and the cursor moves only in stand_on, so a search that
    // finds nothing leaves it in place. Going forwards from index 3 of a type with 3 attributes,
    // at becomes 4, passes the count and turns into index 1 of the next type.
    std::uint32_t at_type = type;
    std::int32_t at = from;
    std::int32_t of_count = count;
    for (;;)
    {
        if (forwards)
        {
            if (++at > of_count)
            {
                if (filter != 0)
                    return false;
                at = 1;
                ++at_type;
            }
        }
        else if (--at < 1)
        {
            if (filter != 0)
                return false;
            // From index 1 of type 2 this lands on the last index of type 1. From type 1 it
            // reaches type 0, which the range check below turns into false.
            --at_type;
            at = at_type >= 1 ? type_count(at_type) : 0;
        }
        if (at_type < 1 || at_type > pr::attribute_type_last)
            return false;
        of_count = type_count(at_type);
        // An empty type falls through here in either direction: forwards index 1 exceeds a count
        // of 0, backwards the start is index 0, and the next round steps on to the neighbouring
        // type.
        if (at < 1 || at > of_count || (filter != 0 && at_type != filter))
            continue;
        Attribute_record record;
        // A failed read marks a hole in the table, not the end, so the loop just tries the next
        // index.
        if (read_attribute(at_type, static_cast<std::int16_t>(at), record))
        {
            stand_on(record);
            return true;
        }
    }
}

bool Archi_specification::first()
{
    // Index 0 lies just before the current type, so without a filter this finds the first
    // attribute from the current type onwards, not necessarily from type 1.
    return seek(0, true);
}

bool Archi_specification::last()
{
    // Starts one past the current type's count, so that the first step backwards lands on its last
    // index.
    return seek(count + 1, false);
}

bool Archi_specification::next()
{
    return seek(index, true);
}

bool Archi_specification::previous()
{
    return seek(index, false);
}

// ---- Look-ups.

bool Archi_specification::seek_record(Attribute_record& record)
{
    if (!read_record(record))
        return false;
    stand_on(record);
    // A successful look-up thereby confines later next and previous calls to this type, until
    // set_type or another look-up changes the filter.
    filter = record.type;
    return true;
}

bool Archi_specification::find_by_name(const std::string& name, std::uint32_t of_type,
                                       Attribute_record& record)
{
    const std::uint32_t wanted = of_type != 0 ? of_type : filter;
    if (wanted == 0)
        return false;
    name_record(record, wanted, name);
    return seek_record(record);
}

bool Archi_specification::get_by_name(const std::string& name, std::uint32_t of_type)
{
    Attribute_record record;
    return find_by_name(name, of_type, record);
}

bool Archi_specification::get_by_index(std::int16_t at, std::uint32_t of_type)
{
    const std::uint32_t wanted = of_type != 0 ? of_type : filter != 0 ? filter : type;
    if (wanted == 0)
        return false;
    Attribute_record record;
    record.type = wanted;
    record.index = at;
    return seek_record(record);
}

bool Archi_specification::read_record(Attribute_record& record)
{
    // Works on a copy that takes over only the header, so a refusal leaves the caller's record
    // untouched. The name is terminated twice: before the call for the text the host reads, after
    // it for the text it returns.
    Attribute_record wanted;
    std::memcpy(static_cast<void*>(&wanted), &record, pr::attribute_header_size);
    wanted.name[sizeof wanted.name - 1] = 0;
    if (host_call<api::slot_host_attribute_get>(&wanted) != api::err_ok)
        return false;
    wanted.name[sizeof wanted.name - 1] = 0;
    record = wanted;
    return true;
}

Archi_attribute* Archi_specification::get_attribute(std::int16_t at, std::uint32_t of_type)
{
    // Uses read_attribute instead of seek_record, because a look-up for a wrapper must change
    // neither cursor nor filter.
    const std::uint32_t wanted = of_type != 0 ? of_type : filter != 0 ? filter : type;
    Attribute_record record;
    if (!read_attribute(wanted, at, record))
        return nullptr;
    const Factory make = factory_of(record.type);
    return make == nullptr ? nullptr : make(record, this);
}

Archi_attribute* Archi_specification::make_attribute()
{
    if (index == 0 && !first())
        return nullptr;
    // Moves the cursor itself, so a following next continues after the attribute that was wrapped.
    // With a filter on a type without a class, it runs to that type's end and answers null.
    while (factory_of(type) == nullptr)
    {
        if (!next())
            return nullptr;
    }
    return factory_of(type)(current_record, this);
}

// ---- Writing and filtering.

bool Archi_specification::store_attribute(Attribute_record& record,
                                          Attribute_definition* definition)
{
    const Host_result answer =
        record.index != 0 ? host_call<api::slot_host_attribute_change>(&record, definition)
                          : host_call<api::slot_host_attribute_create>(&record, definition);
    return answer == api::err_ok;
}

bool Archi_specification::set_type(std::uint32_t of_type)
{
    filter = of_type;
    type = of_type != 0 ? of_type : 1;
    // Reset before the host is asked, so a type that is empty or refused leaves the cursor on
    // nothing; the new filter stays in force even then.
    index = 0;
    count = 0;
    std::int16_t answer = 0;
    if (host_call<api::slot_host_attribute_count>(type, &answer) != api::err_ok || answer < 1)
        return false;
    count = answer;
    return first();
}

// ---- Layers.

bool Archi_specification::show_and_unlock(Archi_layer& layer)
{
    // The result of showing is dropped, and the unlock is tried whatever it was.
    layer.show(this);
    return layer.unlock(this);
}

bool Archi_specification::show_layer(Archi_layer& layer)
{
    return layer.show(this);
}

void Archi_specification::make_layer_usable(std::int16_t layer_index)
{
    // get_attribute hands over ownership, so the wrapper is freed on return. The cast gives null
    // for a missing attribute as well as for one that is no layer, and either case does nothing.
    std::unique_ptr<Archi_attribute> attribute(
        get_attribute(layer_index, pr::attribute_type_layer));
    if (auto* layer = dynamic_cast<Archi_layer*>(attribute.get()))
        show_and_unlock(*layer);
}

void Archi_specification::show_layer_by_index(std::int16_t layer_index)
{
    std::unique_ptr<Archi_attribute> attribute(
        get_attribute(layer_index, pr::attribute_type_layer));
    if (auto* layer = dynamic_cast<Archi_layer*>(attribute.get()))
        show_layer(*layer);
}

bool Archi_specification::clear_layer_flags()
{
    if (!set_type(pr::attribute_type_layer))
        return false;
    // set_type already stands on the first layer, so the body runs before next. The filter it set
    // ends the walk at the last layer and remains set afterwards.
    do
    {
        std::unique_ptr<Archi_attribute> layer(make_attribute());
        if (layer)
        {
            layer->set_flags(0);
            layer->store(this);
        }
    } while (next());
    return true;
}

} // namespace Archi_frame
