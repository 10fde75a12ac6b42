// The stand-in's doors and windows: defaults, the owner wall rule, a wall's opening lists and
// bytes, and a wall's openings going with it.

#include "host/opening_slots.h"

#include "host/element_store.h"
#include "host/slot_groups.h"
#include "host/wall_slots.h"

#include "platform/gsroot/memory.h"

#include <cstring>

namespace host
{

namespace api = platform::api;
namespace el = platform::api::element;
using api::Element_header;
using api::Host_guid;

namespace
{

// The type code a stored element must carry to count as a wall; names_wall, the refresh, the
// delete and the memo check all compare with it.
constexpr std::uint32_t wall_type = 1;

// The slots as installed before these checks, called through after them.
el::host_element_create_fn next_create = nullptr;
el::host_element_change_fn next_change = nullptr;
el::host_element_change_memo_fn next_change_memo = nullptr;
// Holds slot 128. delete_with_openings calls it once for the caller's list and a second time when
// deleted walls leave openings behind.
el::host_element_call_128_fn next_delete = nullptr;
el::host_element_call_116_fn next_memo = nullptr;

bool is_opening(std::uint32_t type)
{
    return type == el::window_element_type || type == el::door_element_type;
}

// Copies the front of the general record into an Opening_record, so the opening's fields are read
// without a cast between the two types. The result is a copy: writing to it does not change the
// stored record.
el::Opening_record opening_of(const el::Element_record& record)
{
    el::Opening_record opening;
    std::memcpy(static_cast<void*>(&opening), &record, sizeof opening);
    return opening;
}

// Both a GUID the store does not know and a GUID of some other kind of element count as naming no
// wall.
bool names_wall(Host& host, const Host_guid& guid)
{
    if (guid.is_null())
        return false;
    const Stored_element* wall = element_store(host).find(guid);
    return wall != nullptr && wall->record.header.type == wall_type;
}

// The element a header names, as the store holds it; null for none.
const Stored_element* named(Host& host, const Element_header& header)
{
    const Element_store& store = element_store(host);
    // A GUID decides alone when there is one; type and index serve only for a header whose GUID is
    // null.
    return header.guid.is_null() ? store.find(header.type, header.index) : store.find(header.guid);
}

// The wall's stored opening bytes follow the openings it holds now (a journaled change of those
// two bytes only); a wall that is gone, or whose bytes are right, is left alone.
void refresh_opening_bytes(Host& host, const Host_guid& guid)
{
    Element_store& store = element_store(host);
    const Stored_element* wall = store.find(guid);
    if (wall == nullptr || wall->record.header.type != wall_type)
        return;
    // The bytes are worked out on a copy, so they can be compared with the stored ones before the
    // store is touched.
    el::Element_record values = wall->record;
    put_opening_bytes(host, guid, values);
    const auto* now = reinterpret_cast<const std::uint8_t*>(&wall->record);
    const auto* kept = reinterpret_cast<const std::uint8_t*>(&values);
    // The pair is handled as this offset and the next one, which holds as long as openings2
    // directly follows openings1 in Wall_record.
    const std::size_t at = offsetof(el::Wall_record, openings1);
    // The bytes only say whether there are openings, so a wall that gets its second door stops
    // here and causes no store change.
    if (now[at] == kept[at] && now[at + 1] == kept[at + 1])
        return;
    el::Element_mask mask;
    mask.bytes[at] = 0xFF;
    mask.bytes[at + 1] = 0xFF;
    store.change(wall->record.header, values, nullptr, mask);
}

// A refused call does not reach the slot below, so the call is recorded here, and the reason is
// kept in the wall state's list of refusals.
Host_result refuse(Host& host, std::size_t slot, const char* wrapper)
{
    record_slot_call(slot, wrapper);
    wall_state(host).refusals.push_back("an opening whose owner names no wall");
    return api::err_bad_argument;
}

// The owner is checked before the create, so a refused opening does not enter the store. The
// wall's bytes are refreshed after it, because openings_of can count the new opening only once it
// is stored.
Host_result opening_create(el::Element_record* record, const el::Memo_record* memo)
{
    Host* host = Host::current();
    if (host == nullptr || record == nullptr || !is_opening(record->header.type))
        return next_create(record, memo);
    // Taken as a copy before the call, since the record is not const and the slot below may write
    // to it.
    const Host_guid owner = opening_of(*record).owner;
    if (!names_wall(*host, owner))
        return refuse(*host, api::slot_host_element_create, "host_element_create");
    const Host_result created = next_create(record, memo);
    if (created == api::err_ok)
        refresh_opening_bytes(*host, owner);
    return created;
}

// A change of an opening: the owner it will have must be a wall; both walls follow after.
template <class Change>
Host_result change_opening(Host& host, const Element_header& header,
                           const el::Element_record& values, const el::Element_mask& mask,
                           std::size_t slot, const char* wrapper, Change&& change)
{
    const Stored_element* before = named(host, header);
    el::Element_record merged;
    // An element the store cannot find, or values that cannot be merged into it, go to the slot
    // below, which gives its own answer.
    if (before == nullptr || !merged_change(host, header, values, mask, merged))
        return change();
    // Both owners are copied out before the change, because the pointer to the stored element may
    // not show the old owner afterwards.
    const Host_guid old_owner = opening_of(before->record).owner;
    const Host_guid new_owner = opening_of(merged).owner;
    if (!names_wall(host, new_owner))
        return refuse(host, slot, wrapper);
    const Host_result changed = change();
    if (changed == api::err_ok)
    {
        // When a wall's only door moves to a wall without doors, the first call takes the old
        // wall's door byte from 1 to 0 and the second takes the new wall's from 0 to 1. If the
        // owner stays the same, the second call finds the bytes right and does nothing.
        refresh_opening_bytes(host, old_owner);
        refresh_opening_bytes(host, new_owner);
    }
    return changed;
}

Host_result opening_change(Element_header** list, std::uint32_t count,
                           const el::Element_record* values, const el::Memo_record* memo,
                           const el::Element_mask* mask)
{
    Host* host = Host::current();
    // Bundles the arguments as they came, so the same call can be made from here or from within
    // change_opening after its check.
    auto pass = [&] { return next_change(list, count, values, memo, mask); };
    if (host == nullptr || count != 1 || list == nullptr || *list == nullptr || values == nullptr ||
        mask == nullptr || !is_opening((*list)->type))
        return pass();
    return change_opening(*host, **list, *values, *mask, api::slot_host_element_change,
                          "host_element_change", pass);
}

Host_result opening_change_memo(el::Element_record* record, const el::Element_mask* mask,
                                const el::Memo_record* memo, std::uint32_t parts,
                                std::uint32_t value)
{
    Host* host = Host::current();
    auto pass = [&] { return next_change_memo(record, mask, memo, parts, value); };
    if (host == nullptr || record == nullptr || mask == nullptr || !is_opening(record->header.type))
        return pass();
    // The one record plays two parts: its header names the element to change, and its other fields
    // carry the new values that the mask selects from.
    const Element_header header = record->header;
    return change_opening(*host, header, *record, *mask, api::slot_host_element_change_memo,
                          "host_element_change_memo", pass);
}

// Deleting elements: a wall's openings are deleted after it, and the walls of deleted openings
// take their new opening bytes.
Host_result delete_with_openings(Element_header** list, std::uint32_t count)
{
    Host* host = Host::current();
    if (host == nullptr || list == nullptr || *list == nullptr || count == 0)
        return next_delete(list, count);
    // The list may be a memory handle or just the address of a pointer, as in the second delete
    // below. Only a valid handle has a size to check, and one too short for count headers is
    // passed on without being read.
    const auto handle = reinterpret_cast<GSConstHandle>(list);
    if (BMIsValidHandle(handle) &&
        std::size_t(BMGetHandleSize(handle)) < std::size_t(count) * sizeof(Element_header))
        return next_delete(list, count);
    // Walls and owners are noted before the delete, since the store cannot tell an element's type
    // or owner once it is gone.
    std::vector<Host_guid> walls;
    std::vector<Host_guid> owners;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const Stored_element* element = named(*host, (*list)[i]);
        if (element == nullptr)
            continue;
        // The GUID comes from the stored record, not from the caller's header, which may have
        // named the element by type and index alone.
        if (element->record.header.type == wall_type)
            walls.push_back(element->record.header.guid);
        else if (is_opening(element->record.header.type))
            owners.push_back(opening_of(element->record).owner);
    }
    const Host_result deleted = next_delete(list, count);
    // After a failed delete neither the openings nor any wall's bytes are touched.
    if (deleted != api::err_ok)
        return deleted;
    // Looked up only after the first delete, so an opening that the caller listed together with
    // its wall is already gone and is not deleted twice.
    std::vector<Element_header> openings;
    for (const Host_guid& wall : walls)
        for (const std::uint32_t type : {el::door_element_type, el::window_element_type})
            for (const Host_guid& guid : openings_of(*host, wall, type))
                openings.push_back(element_store(*host).find(guid)->record.header);
    if (!openings.empty())
    {
        // The slot takes a pointer to a pointer, so the address of this local is enough; the
        // headers stay in the vector.
        Element_header* headers = openings.data();
        if (Host_result refused = next_delete(&headers, std::uint32_t(openings.size())))
            return refused;
    }
    // An owner that was deleted in the same call is no longer found and is skipped. An owner
    // listed twice, for two of its doors, has the right bytes by the second time.
    for (const Host_guid& owner : owners)
        refresh_opening_bytes(*host, owner);
    return api::err_ok;
}

// An empty list still asks for a handle, of size 0, and copies nothing into it; null tells the
// caller that the allocation failed.
GSHandle guid_handle(const std::vector<Host_guid>& guids)
{
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(guids.size() * sizeof(Host_guid)), 2, 0);
    if (handle != nullptr && !guids.empty())
        std::memcpy(*handle, guids.data(), guids.size() * sizeof(Host_guid));
    return handle;
}

// A wall's memo: the opening lists are the host's, whatever the stored memo holds there.
Host_result memo_with_openings(const Host_guid* guid, el::Memo_record* memo, std::uint32_t mask)
{
    const Host_result answer = next_memo(guid, memo, mask);
    Host* host = Host::current();
    if (answer != api::err_ok || host == nullptr || guid == nullptr || memo == nullptr)
        return answer;
    const Stored_element* element = element_store(*host).find(*guid);
    if (element == nullptr || element->record.header.type != wall_type)
        return answer;
    // The lists that came with the stored memo are killed before the pointers are cleared, or
    // their memory would be lost. A list that the mask does not ask for then stays null.
    BMKillHandle(&memo->door_guids);
    BMKillHandle(&memo->window_guids);
    memo->door_guids = nullptr;
    memo->window_guids = nullptr;
    bool whole = true;
    if ((mask & el::memo_part_doors) != 0)
    {
        memo->door_guids = guid_handle(openings_of(*host, *guid, el::door_element_type));
        whole = memo->door_guids != nullptr;
    }
    if (whole && (mask & el::memo_part_windows) != 0)
    {
        memo->window_guids = guid_handle(openings_of(*host, *guid, el::window_element_type));
        whole = memo->window_guids != nullptr;
    }
    // If one of the lists could not be allocated, the whole memo is disposed of, including what
    // the slot below put in, so the caller gets an error and not half a memo.
    if (!whole)
    {
        dispose_memo_record(*memo);
        return api::err_memory;
    }
    return answer;
}

} // namespace

el::Opening_record default_opening(std::uint32_t type)
{
    el::Opening_record opening;
    opening.header.type = type;
    opening.header.has_memo = 1;
    opening.pen1 = 1;
    opening.pen2 = 2;
    opening.pen3 = 3;
    opening.pen4 = 4;
    opening.line_type = 1;
    opening.material = 1;
    opening.fill = 1;
    // Any type other than the door's gets the window's measures; the type itself is not checked
    // here.
    const bool door = type == el::door_element_type;
    opening.width = door ? 0.9 : 1.2;
    opening.height = door ? 2.1 : 1.5;
    opening.bottom_level = door ? 0.0 : 0.9;
    return opening;
}

// Goes through all stored elements of the type on every call. No list is kept with the wall, so
// the answer follows each create, change and delete by itself, at the price of a full scan.
std::vector<Host_guid> openings_of(Host& host, const Host_guid& wall, std::uint32_t type)
{
    std::vector<Host_guid> found;
    // Without this, a null wall would match every opening whose own owner is null.
    if (wall.is_null())
        return found;
    const Element_store& store = element_store(host);
    // Index order is placement order: a new element takes the next index of its type.
    for (const Host_guid& guid : store.guids_of_type(type))
        if (opening_of(store.find(guid)->record).owner == wall)
            found.push_back(guid);
    return found;
}

// The bytes are flags, not counts: a wall with three doors and no window gets 1 and 0. They are
// written by offset because the record is handed over in its general form; it need not be the
// stored one.
void put_opening_bytes(Host& host, const Host_guid& wall, el::Element_record& record)
{
    auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
    bytes[offsetof(el::Wall_record, openings1)] =
        openings_of(host, wall, el::door_element_type).empty() ? 0 : 1;
    bytes[offsetof(el::Wall_record, openings2)] =
        openings_of(host, wall, el::window_element_type).empty() ? 0 : 1;
}

void install_opening_slots(Host& host)
{
    for (const std::uint32_t type : {el::window_element_type, el::door_element_type})
    {
        el::Element_record record;
        const el::Opening_record opening = default_opening(type);
        // The opening fills the front of the general record, and what lies behind it keeps its
        // initial value.
        std::memcpy(static_cast<void*>(&record), &opening, sizeof opening);
        element_store(host).set_default(type, 0, record);
    }
    // The slots below these checks are the same for every host; taken once.
    if (next_create == nullptr)
    {
        // All five pointers are taken together, guarded by the first. Taking them again from a
        // host that already has these checks would make each function call itself without end.
        next_create =
            api::slot_cast<el::host_element_create_fn>(host.slot(api::slot_host_element_create));
        next_change =
            api::slot_cast<el::host_element_change_fn>(host.slot(api::slot_host_element_change));
        next_change_memo = api::slot_cast<el::host_element_change_memo_fn>(
            host.slot(api::slot_host_element_change_memo));
        next_delete = api::slot_cast<el::host_element_call_128_fn>(
            host.slot(api::slot_host_element_call_128));
        next_memo = api::slot_cast<el::host_element_call_116_fn>(
            host.slot(api::slot_host_element_call_116));
    }
    // Set only after the pointers above are filled, because each of these functions calls through
    // its pointer even when it has nothing to check.
    host.set_slot_typed<api::slot_host_element_create>(&opening_create);
    host.set_slot_typed<api::slot_host_element_change>(&opening_change);
    host.set_slot_typed<api::slot_host_element_change_memo>(&opening_change_memo);
    host.set_slot_typed<api::slot_host_element_call_128>(&delete_with_openings);
    host.set_slot_typed<api::slot_host_element_call_116>(&memo_with_openings);
}

} // namespace host
