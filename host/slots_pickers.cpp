// The pickers of the host: 'SUCC' and the attribute details behind slot 71.

#include "host/slots_pickers.h"

#include "host/project_store.h"
#include "host/slot_groups.h"
#include "platform/api/fourcc.h"
#include "platform/api/picker_records.h"
#include "platform/dg/dg.h"

#include <cstring>

namespace host
{

namespace api = platform::api;
namespace pk = platform::api::picker;
namespace pr = platform::api::project;

namespace
{

// Keeps attribute details as raw byte patches, each an offset and the bytes to put there, filed
// under attribute type and index. set_material and set_fill build the patches; slot 71 first has
// the project store answer the record and then lays the patches over it. 'SUCC' takes another
// path: it turns the control type into an attribute type, collects the indices that exist and
// hands them to the dialog item as its choices. Installing the slots renews the store, which drops
// earlier details and logged setups.
template <class T> std::string bytes_of(const T& value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

Host_result attribute_get(pr::Attribute_record* record)
{
    Host* host = record_slot_call(api::slot_host_attribute_get, "host_attribute_get");
    if (host == nullptr)
        return api::err_no_host;
    const Host_result answer = project_store(*host).attribute_get(record);
    // Details go in after the store has answered, since they overlay its record; a failed lookup
    // gets none.
    if (answer == api::err_ok)
        picker_store(*host).lay_details(*record);
    return answer;
}

// The indices of the existing attributes of a type, in order.
std::vector<std::int32_t> existing_indices(Host& host, std::uint32_t type)
{
    std::vector<std::int32_t> indices;
    std::int16_t count = 0;
    const Project_store& store = project_store(host);
    if (store.attribute_count(type, &count) != api::err_ok)
        return indices;
    // Indices start at 1. The test i >= 1 ends the loop when count is 32767, where the increment
    // wraps to a negative number that would still be below count.
    for (std::int16_t i = 1; i >= 1 && i <= count; ++i)
    {
        pr::Attribute_record record;
        record.type = type;
        record.index = i;
        // Indices that the store does not answer are left out, so the result may have gaps, such
        // as 1, 3, 4.
        if (store.attribute_get(&record) == api::err_ok)
            indices.push_back(i);
    }
    return indices;
}

Host_result setup_user_control(Host& host, void* p1)
{
    if (p1 == nullptr)
        return api::err_bad_argument;
    pk::User_control_setup setup;
    std::memcpy(&setup, p1, sizeof setup);
    User_control_setup_seen seen;
    seen.control_type = setup.control_type;
    seen.dialog_id = static_cast<std::int16_t>(setup.dialog_id);
    seen.item = static_cast<std::int16_t>(setup.item);
    // A control type without an attribute type gives 0 and so an empty choice list, but the dialog
    // item is still asked to become a picker.
    const std::uint32_t type = picker_attribute_type(setup.control_type);
    const std::vector<std::int32_t> choices =
        type == 0 ? std::vector<std::int32_t>() : existing_indices(host, type);
    seen.accepted = DG_set_user_control(seen.dialog_id, seen.item, setup.control_type, choices);
    // Logged whether or not the dialog took the picker; only a null p1 leaves no entry.
    picker_store(host).setups.push_back(seen);
    return seen.accepted ? api::err_ok : api::err_not_found;
}

} // namespace

void Picker_store::set_material(std::int16_t index, const Material_details& details)
{
    auto& fields = attribute_details[{pk::attribute_material, index}];
    // Starting afresh makes a second call replace the first one's patches instead of adding to
    // them.
    fields.clear();
    fields.emplace_back(pk::material_flags_at, bytes_of(details.flags));
    // The three colour parts lie 8 bytes apart, at +0, +8 and +16.
    for (std::size_t i = 0; i < 3; ++i)
        fields.emplace_back(pk::material_colour_at + 8 * i, bytes_of(details.colour[i]));
    fields.emplace_back(pk::material_fill_at, bytes_of(details.fill));
    // The record holds a pointer to the location, not the path. The textures map owns the object,
    // so a pointer handed out in a record holds only until this material's details are set again
    // or the store is renewed. Without a texture a null pointer is laid in.
    IO::Location* texture = nullptr;
    if (!details.texture.empty())
    {
        textures[index] = std::make_unique<IO::Location>(details.texture);
        texture = textures[index].get();
    }
    else
    {
        textures.erase(index);
    }
    fields.emplace_back(pk::material_texture_at, bytes_of(texture));
}

void Picker_store::set_fill(std::int16_t index, const Fill_details& details)
{
    auto& fields = attribute_details[{pk::attribute_fill, index}];
    fields.clear();
    fields.emplace_back(pk::fill_kind_at, bytes_of(details.kind));
    fields.emplace_back(
        pk::fill_pattern_at,
        std::string(reinterpret_cast<const char*>(details.pattern), sizeof details.pattern));
}

void Picker_store::lay_details(pr::Attribute_record& record) const
{
    auto found = attribute_details.find({record.type, record.index});
    if (found == attribute_details.end())
        return;
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    for (const auto& [offset, data] : found->second)
    {
        // A patch that would run past the end of the record is skipped whole, never cut short.
        if (offset + data.size() <= sizeof record)
            std::memcpy(bytes + offset, data.data(), data.size());
    }
}

std::uint32_t picker_attribute_type(std::uint32_t control_type)
{
    switch (control_type)
    {
    case pk::material_control:
    case pk::material_control_alt:
        return pk::attribute_material;
    case pk::layer_control:
        return pk::attribute_layer;
    case pk::zone_category_control:
        return pk::attribute_zone_category;
    // 0 doubles as "no attributes to list", which setup_user_control tests for.
    default:
        return 0;
    }
}

Picker_store& picker_store(Host& host)
{
    return host.stores().get<Picker_store>();
}

void install_picker_slots(Host& host)
{
    host.stores().renew<Picker_store>();
    host.set_slot_typed<api::slot_host_attribute_get>(&attribute_get);
    Host* self = &host;
    host.register_code(api::slot_host_interface_call, api::fourcc("SUCC"),
                       [self](void* p1, void*, void*) { return setup_user_control(*self, p1); });
}

} // namespace host
