// The stand-in's walls: defaults, refusals on create and change, and 'POLY'.

#include "host/wall_slots.h"

#include "host/element_store.h"
#include "host/opening_slots.h"
#include "host/project_store.h"
#include "host/slot_groups.h"
#include "host/wall_outline.h"

#include "platform/api/fourcc.h"
#include "platform/gsroot/memory.h"

#include <cstring>
#include <map>

namespace host
{

namespace api = platform::api;
namespace el = platform::api::element;

namespace
{

// Compared with the record header's type before a wall check runs; elements of other types go to
// the store's own slot untouched.
constexpr std::uint32_t wall_type = 1;

// The element store's own slots, which the wall's checks hand on to.
el::host_element_create_fn store_create = nullptr;
// Null, like its two neighbours, until install_wall_slots first fills it. The wrappers call these
// pointers without a null check, so they must be filled before a wrapper is put into a slot.
el::host_element_change_fn store_change = nullptr;
el::host_element_change_memo_fn store_change_memo = nullptr;

// Kinds 0 and 1 have an outline that can be worked out from the record alone. Kind 2 keeps its
// polygon in the stored memo, so accept_wall leaves its counts as they are and plan_outline reads
// the memo instead.
bool takes_outline_from_fields(const el::Wall_record& wall)
{
    return wall.kind == 0 || wall.kind == 1;
}

constexpr std::size_t opening_bytes_at = offsetof(el::Wall_record, openings1);

// Refuses a wall the stand-in cannot hold (recording the call it did not hand on); otherwise
// writes the outline counts and the opening bytes into `into` and takes their bytes in the
// mask when one is given. The opening bytes are the host's: they say whether the wall holds
// doors (@353) and windows (@354) now, whatever the add-on wrote there.
Host_result accept_wall(Host& host, std::size_t slot, const char* wrapper,
                        const el::Element_record& wall_record, el::Element_record& into,
                        el::Element_mask* mask)
{
    el::Wall_record wall = wall_of(wall_record);
    // The refusal comes before any write to `into`, so a refused create or memo change leaves the
    // caller's record as it was passed.
    if (const char* why = wall_refusal(wall))
    {
        record_slot_call(slot, wrapper);
        wall_state(host).refusals.push_back(why);
        return api::err_bad_argument;
    }
    put_opening_bytes(host, wall_record.header.guid, into);
    if (mask != nullptr)
        std::memset(mask->bytes + opening_bytes_at, 0xFF, 2);
    // From here on only kinds 0 and 1 go on; other kinds leave with the opening bytes written and
    // their outline counts unchanged.
    if (!takes_outline_from_fields(wall))
        return api::err_ok;
    set_wall_outline_counts(wall);
    // Read from `into` only after put_opening_bytes, so that put_wall writes those bytes back and
    // does not undo them. Only the three counts are copied over: on a masked change `wall` is the
    // merged record, while `into` holds just the values the caller sent.
    el::Wall_record target = wall_of(into);
    target.outline_points = wall.outline_points;
    target.outline_contours = wall.outline_contours;
    target.outline_arcs = wall.outline_arcs;
    put_wall(into, target);
    // The counts were worked out here and the caller's mask may not cover them; marking their 12
    // bytes makes them part of the change.
    if (mask != nullptr)
        std::memset(mask->bytes + offsetof(el::Wall_record, outline_points), 0xFF, 12);
    return api::err_ok;
}

// A create carries the whole record, so the same record is both checked and completed, and there
// is no mask to widen. A non-zero result from accept_wall ends the call before the store sees it.
Host_result wall_create(el::Element_record* record, const el::Memo_record* memo)
{
    Host* host = Host::current();
    if (host != nullptr && record != nullptr && record->header.type == wall_type)
        if (Host_result refused = accept_wall(*host, api::slot_host_element_create,
                                              "host_element_create", *record, *record, nullptr))
            return refused;
    return store_create(record, memo);
}

// Checks a change only when it names a single existing wall and comes with values and a mask;
// everything else reaches the store with its arguments as given, so the store gives its own
// answer.
Host_result wall_change(api::Element_header** list, std::uint32_t count,
                        const el::Element_record* values, const el::Memo_record* memo,
                        const el::Element_mask* mask)
{
    Host* host = Host::current();
    el::Element_record merged;
    // The order matters: `list` is tested before `*list` is read, and merged_change runs last
    // because it needs all the pointers tested before it.
    if (host == nullptr || count != 1 || list == nullptr || *list == nullptr || values == nullptr ||
        mask == nullptr || (*list)->type != wall_type ||
        !merged_change(*host, **list, *values, *mask, merged))
        return store_change(list, count, values, memo, mask);
    // The caller's values and mask are const, so the host's bytes are added to copies. The check
    // looks at the merged wall: a change that masks only the thickness still has its counts worked
    // out from the stored fields together with the new thickness.
    el::Element_record sent = *values;
    el::Element_mask taken = *mask;
    if (Host_result refused = accept_wall(*host, api::slot_host_element_change,
                                          "host_element_change", merged, sent, &taken))
        return refused;
    return store_change(list, count, &sent, memo, &taken);
}

// Works as wall_change does, but for one record that both names the element and carries its
// values. That record is not const, so accept_wall writes into it directly, and only the mask is
// copied.
Host_result wall_change_memo(el::Element_record* record, const el::Element_mask* mask,
                             const el::Memo_record* memo, std::uint32_t parts, std::uint32_t value)
{
    Host* host = Host::current();
    el::Element_record merged;
    if (host == nullptr || record == nullptr || mask == nullptr ||
        record->header.type != wall_type ||
        !merged_change(*host, record->header, *record, *mask, merged))
        return store_change_memo(record, mask, memo, parts, value);
    el::Element_mask taken = *mask;
    if (Host_result refused = accept_wall(*host, api::slot_host_element_change_memo,
                                          "host_element_change_memo", merged, *record, &taken))
        return refused;
    return store_change_memo(record, &taken, memo, parts, value);
}

// Copies the bytes into a new handle that the memo's receiver then owns. Size 0 still allocates
// but copies nothing; a failed allocation gives null, which callers must test.
GSHandle handle_of(const void* bytes, std::size_t size)
{
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(size), 2, 0);
    if (handle != nullptr && size != 0)
        std::memcpy(*handle, bytes, size);
    return handle;
}

// A polygonal wall's outline is the polygon its stored memo holds (coordinates and contour
// ends as the add-on wrote them); a wall that is not placed has none.
Host_result polygon_outline(Host& host, const el::Wall_record& wall, el::Memo_record& memo)
{
    const Stored_element* stored = element_store(host).find(wall.header.guid);
    if (stored == nullptr || stored->record.header.type != wall_type)
        return api::err_bad_argument;
    // The stored memo keeps its fields in 8-byte steps, so a member's offset divided by 8 is its
    // index: offset 16 would be entry 2.
    const auto& coordinates = stored->memo.fields[offsetof(el::Memo_record, coordinates) / 8];
    const auto& ends = stored->memo.fields[offsetof(el::Memo_record, contour_ends) / 8];
    if (!coordinates || !ends)
        return api::err_bad_argument;
    memo.coordinates = handle_of(coordinates->data(), coordinates->size());
    memo.contour_ends = handle_of(ends->data(), ends->size());
    // Either allocation can fail alone, so the memo is disposed of as a whole and not handed back
    // half filled.
    if (memo.coordinates == nullptr || memo.contour_ends == nullptr)
    {
        dispose_memo_record(memo);
        return api::err_memory;
    }
    return api::err_ok;
}

// 'POLY': p1 points at @296 of the add-on's wall record copy, p2 is a zeroed memo record.
Host_result plan_outline(Host& host, void* p1, void* p2)
{
    if (p1 == nullptr || p2 == nullptr)
        return api::err_bad_argument;
    const Wall_host_state& state = wall_state(host);
    if (state.poly_answer != 0)
        return state.poly_answer;
    el::Wall_record wall;
    // Steps back from the inner block to the record's start and copies all of it, so p1 must lie
    // inside a complete wall record.
    std::memcpy(static_cast<void*>(&wall),
                static_cast<const std::uint8_t*>(p1) - el::wall_poly_block_offset, sizeof wall);
    if (wall.header.type != wall_type)
        return api::err_bad_argument;
    // Returns before the fault switch below, so poly_fault has no effect on polygonal walls.
    if (wall.kind == 2)
        return polygon_outline(host, wall, *static_cast<el::Memo_record*>(p2));
    if (!takes_outline_from_fields(wall))
        return api::err_bad_argument;
    const std::vector<api::Coord_2d> outline = wall_outline(wall);
    if (outline.empty())
        return api::err_bad_argument;
    // Entry 0 of both tables is unused; one contour closed by its first point.
    std::vector<api::Coord_2d> coordinates(outline.size() + 1);
    // The shift by one makes a contour end the index of its last point: 5 outline points give 6
    // coordinates and the ends {0, 5}.
    std::copy(outline.begin(), outline.end(), coordinates.begin() + 1);
    std::vector<std::uint32_t> ends = {0, static_cast<std::uint32_t>(outline.size())};
    switch (state.poly_fault)
    {
    case Wall_host_state::Poly_fault::end_past_coordinates:
        // With 5 outline points the end becomes 8, while the last coordinate is at index 5.
        ends.back() += 3;
        break;
    case Wall_host_state::Poly_fault::ends_short:
        // Leaves only the unused entry 0, and the handle made below shrinks with the table.
        ends.pop_back();
        break;
    case Wall_host_state::Poly_fault::none:
        break;
    }
    auto& memo = *static_cast<el::Memo_record*>(p2);
    memo.coordinates = handle_of(coordinates.data(), coordinates.size() * sizeof(api::Coord_2d));
    memo.contour_ends = handle_of(ends.data(), ends.size() * sizeof(std::uint32_t));
    if (memo.coordinates == nullptr || memo.contour_ends == nullptr)
    {
        dispose_memo_record(memo);
        return api::err_memory;
    }
    return api::err_ok;
}

} // namespace

// Finds the element by guid, or by type and index when the guid is null. `merged` is written only
// when the element is found.
bool merged_change(Host& host, const api::Element_header& header, const el::Element_record& values,
                   const el::Element_mask& mask, el::Element_record& merged)
{
    const Element_store& store = element_store(host);
    const Stored_element* found =
        header.guid.is_null() ? store.find(header.type, header.index) : store.find(header.guid);
    if (found == nullptr)
        return false;
    merged = found->record;
    const auto* source = reinterpret_cast<const std::uint8_t*>(&values);
    auto* target = reinterpret_cast<std::uint8_t*>(&merged);
    // Works byte by byte, and only a mask byte of exactly 0xFF takes the new value; any other mask
    // value keeps the stored byte.
    for (std::size_t i = 0; i < el::element_record_size; ++i)
        if (mask.bytes[i] == 0xFF)
            target[i] = source[i];
    return true;
}

Wall_host_state& wall_state(Host& host)
{
    return host.stores().get<Wall_host_state>();
}

el::Wall_record default_wall()
{
    el::Wall_record wall;
    wall.header.type = wall_type;
    wall.pen1 = 1;
    wall.pen2 = 2;
    wall.pen3 = 3;
    wall.pen4 = 4;
    wall.line_type = 1;
    wall.fill = 1;
    wall.material1 = 1;
    wall.material2 = 2;
    wall.material3 = 3;
    wall.height = 3.0;
    wall.thickness = 0.3;
    wall.end_thickness = 0.3;
    return wall;
}

// The type numbers are 2 for layers, 4 for fills, 5 for composites and 6 for materials.
std::int16_t add_wall_attributes(Host& host, bool fills, bool one_material)
{
    Project_store& project = project_store(host);
    project.add_attribute(2, "Walls");
    if (fills)
    {
        project.add_attribute(4, "Solid");
        project.add_attribute(4, "Empty Fill");
    }
    project.add_attribute(6, "Plaster");
    if (!one_material)
    {
        project.add_attribute(6, "Brick");
        project.add_attribute(6, "Glass");
    }
    const std::int16_t composite = project.add_attribute(5, "Cavity Wall");
    std::vector<api::project::Skin_record> skins(3);
    skins[0].thickness = 0.1;
    // The three skins add up to 0.35 m, of which the middle 0.2 m is the core.
    skins[1].thickness = 0.2;
    skins[1].flags = api::project::skin_core;
    skins[2].thickness = 0.05;
    project.set_skins(composite, skins);
    return composite;
}

void install_wall_slots(Host& host)
{
    // Drops refusals and scripted 'POLY' answers left from an earlier install.
    host.stores().renew<Wall_host_state>();
    el::Element_record record;
    put_wall(record, default_wall());
    element_store(host).set_default(wall_type, 0, record);

    // The store's trampolines are the same for every host; taken once, before they are wrapped.
    if (store_create == nullptr)
    {
        // Must come before the slots are set below: read afterwards, the slot would hold
        // wall_create, which would then call itself without end.
        store_create =
            api::slot_cast<el::host_element_create_fn>(host.slot(api::slot_host_element_create));
        store_change =
            api::slot_cast<el::host_element_change_fn>(host.slot(api::slot_host_element_change));
        store_change_memo = api::slot_cast<el::host_element_change_memo_fn>(
            host.slot(api::slot_host_element_change_memo));
    }
    host.set_slot_typed<api::slot_host_element_create>(&wall_create);
    host.set_slot_typed<api::slot_host_element_change>(&wall_change);
    host.set_slot_typed<api::slot_host_element_change_memo>(&wall_change_memo);

    Host* self = &host;
    // The handler's pointers carry no host, so it captures this one by address.
    host.register_code(api::slot_host_database_call, api::fourcc("POLY"),
                       [self](void* p1, void* p2, void*) { return plan_outline(*self, p1, p2); });
    install_opening_slots(host);
}

} // namespace host
