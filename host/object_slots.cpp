/*
 * Places the hotspots of objects and lamps in plan, and wraps two element slots so that defaults
 * work with library parts. The wrappers keep the functions installed before them in file-wide
 * pointers and pass on to those what they do not handle themselves. Reading defaults fills in a
 * part through default_part_for when none is named; changing them with an all-zero mask stores
 * parameters for one part. Both hotspot functions go through frame_points, which scales, mirrors,
 * turns and moves the points.
 */
#include "host/object_slots.h"

#include "host/element_store.h"
#include "host/environment_store.h"
#include "host/library_parts.h"
#include "host/parameter_list.h"
#include "host/project_store.h"
#include "host/slot_groups.h"

#include "platform/api/result_codes.h"

#include <cmath>
#include <cstring>

namespace host
{

namespace api = platform::api;

namespace
{

constexpr std::uint32_t object_type = 6;
constexpr std::uint32_t lamp_type = 7;
constexpr std::uint32_t zone_type = 17;
// Zones and objects keep their part index in different fields, so it is reached by an offset
// chosen by type.
constexpr std::size_t zone_part_offset = offsetof(el::Zone_record, stamp_index);
constexpr std::size_t object_part_offset = offsetof(el::Object_record, libpart_index);

bool is_object(std::uint32_t type)
{
    return type == object_type || type == lamp_type;
}

// Every type but a zone gets the object's offset, so callers check the type first.
std::size_t part_offset(std::uint32_t type)
{
    return type == zone_type ? zone_part_offset : object_part_offset;
}

std::uint32_t part_field(const el::Element_record& record)
{
    std::uint32_t index = 0;
    std::memcpy(&index,
                reinterpret_cast<const std::uint8_t*>(&record) + part_offset(record.header.type),
                sizeof index);
    return index;
}

// The element slots as installed before these wrappers.
api::slot_function_t<api::slot_host_element_read_defaults> element_read_defaults = nullptr;
api::slot_function_t<api::slot_host_element_change_defaults> element_change_defaults = nullptr;

// Defaults of objects, lamps and zones that name no part name the first fitting part.
Host_result read_defaults(el::Element_record* record, el::Memo_record* memo)
{
    if (element_read_defaults == nullptr)
        return api::err_no_host;
    const Host_result answer = element_read_defaults(record, memo);
    Host* host = Host::current();
    if (answer != api::err_ok || host == nullptr || record == nullptr)
        return answer;
    const std::uint32_t type = record->header.type;
    // Looks at the record as the earlier function filled it. If default_part_for finds no part,
    // the field stays 0.
    if ((is_object(type) || type == zone_type) && part_field(*record) == 0)
    {
        const auto part = std::uint32_t(default_part_for(*host, type));
        std::memcpy(reinterpret_cast<std::uint8_t*>(record) + part_offset(type), &part,
                    sizeof part);
    }
    return answer;
}

bool all_zero(const el::Element_mask& mask)
{
    for (const std::uint8_t byte : mask.bytes)
        if (byte != 0)
            return false;
    return true;
}

// An all-zero mask: only the memo's parameters, as the defaults of the part at @264.
Host_result change_defaults(const el::Element_record* record, const el::Memo_record* memo,
                            const el::Element_mask* mask)
{
    if (element_change_defaults == nullptr)
        return api::err_no_host;
    // Anything but an object's defaults with an all-zero mask is passed on unchanged, null
    // pointers included; only a call answered here is recorded here.
    if (record == nullptr || mask == nullptr || record->header.type != object_type ||
        !all_zero(*mask))
        return element_change_defaults(record, memo, mask);
    Host* host =
        record_slot_call(api::slot_host_element_change_defaults, "host_element_change_defaults");
    if (host == nullptr)
        return api::err_no_host;
    if (const Host_result injected =
            element_store(*host).injected_code(api::slot_host_element_change_defaults))
        return injected;
    const auto part = std::int32_t(part_field(*record));
    if (memo == nullptr || project_store(*host).part_at(part) == nullptr)
        return api::err_bad_argument;
    // Read into a list of its own first, so a failed read leaves the part's earlier parameters in
    // place.
    std::vector<Host_parameter> list;
    std::string why;
    if (memo->parameters == nullptr || !read_parameter_handle(memo->parameters, &list, &why))
        return api::err_bad_argument;
    environment_store(*host).part_parameters[part] = std::move(list);
    return api::err_ok;
}

} // namespace

std::int32_t default_part_for(Host& host, std::uint32_t element_type)
{
    // Element types and part types are numbered apart: 6 is an object as an element but a zone as
    // a part. So 17 gives 6, 7 gives 5 and anything else gives 4.
    const std::uint32_t wanted = element_type == zone_type ? 6 : element_type == lamp_type ? 5 : 4;
    const Project_store& store = project_store(host);
    std::int32_t count = 0;
    store.libpart_count(&count);
    for (std::int32_t index = 1; index <= count; ++index)
        if (const Project_part* part = store.part_at(index);
            part != nullptr && part->type == wanted)
            return index;
    return 0;
}

namespace
{

// The points of an object's own frame in plan coordinates.
std::vector<api::Coord_2d> frame_points(Host& host, const el::Element_record& record,
                                        const std::vector<Part_hotspot>* given)
{
    std::vector<api::Coord_2d> points;
    el::Object_record object;
    // Both callers have checked for an object or lamp, so the bytes may be read as an object
    // record.
    std::memcpy(static_cast<void*>(&object), &record, sizeof object);
    const auto index = std::int32_t(object.libpart_index);
    const Project_part* part = project_store(host).part_at(index);
    static const std::vector<Part_hotspot> usual = {{0.0, 0.0}, {1.0, 0.0}};
    // The caller's points come first, then the part's own; a missing part or one without hotspots
    // gets the usual two.
    const std::vector<Part_hotspot>& spots = given != nullptr ? *given
                                             : part == nullptr || part->hotspots.empty()
                                                 ? usual
                                                 : part->hotspots;
    double a = object.a;
    double b = object.b;
    // Without absolute sizes a and b are factors: 1.5 with a default size of 0.8 gives 1.2. A
    // missing part goes this way too.
    if (part == nullptr || !part->absolute_size)
    {
        const auto [default_a, default_b] = part_default_sizes(host, index);
        a *= default_a;
        b *= default_b;
    }
    const double mirror = object.mirrored != 0 ? -1.0 : 1.0;
    const double c = std::cos(object.angle);
    const double s = std::sin(object.angle);
    // With the object at (10,5), turned by 90 degrees, a = 2 and the spot (1,0), u is 2 and v is
    // 0, which gives (10,7). Mirrored, u is -2 and the point is (10,3), as the mirroring comes
    // before the turn.
    for (const Part_hotspot& spot : spots)
    {
        const double u = mirror * spot.a * a;
        const double v = spot.b * b;
        points.push_back({object.x + u * c - v * s, object.y + u * s + v * c});
    }
    return points;
}

} // namespace

std::vector<api::Coord_2d> object_hotspots(Host& host, const el::Element_record& record)
{
    if (!is_object(record.header.type))
        return {};
    return frame_points(host, record, nullptr);
}

api::Coord_2d object_a_end(Host& host, const el::Element_record& record)
{
    static const std::vector<Part_hotspot> a_end = {{1.0, 0.0}};
    if (!is_object(record.header.type))
        return {};
    // One spot in gives one point out, so front() has a point to return.
    return frame_points(host, record, &a_end).front();
}

void install_object_slots(Host& host)
{
    // The old functions are read before the slots are overwritten; the other way round the
    // wrappers would save and call themselves.
    element_read_defaults =
        api::slot_cast<api::slot_function_t<api::slot_host_element_read_defaults>>(
            host.slot(api::slot_host_element_read_defaults));
    element_change_defaults =
        api::slot_cast<api::slot_function_t<api::slot_host_element_change_defaults>>(
            host.slot(api::slot_host_element_change_defaults));
    host.set_slot_typed<api::slot_host_element_read_defaults>(&read_defaults);
    host.set_slot_typed<api::slot_host_element_change_defaults>(&change_defaults);
}

} // namespace host
