// The element slots: defaults, the filter test, reads by GUID or index, memos, creates, changes,
// deletes, the selection change, the teamwork questions about elements, the memo disposal, and
// the dispatcher codes of the element database ('NTOE', 'GZOM', 'SZOM', 'GSCL', 'CDRS', 'DOOM',
// the database lists). Every slot first answers a code a test injected for it.

#include "host/element_store.h"
#include "host/scenario_place.h"

#include "host/environment_store.h"
#include "host/parameter_list.h"
#include "host/project_store.h"
#include "host/slot_groups.h"
#include "host/view_databases.h"

#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"
#include "platform/api/view_marker_records.h"
#include "platform/gsroot/memory.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

namespace host
{

namespace api = platform::api;
namespace pr = platform::api::project;
using api::Element_header;
using api::Host_guid;

namespace
{

// Callers here take 0 to mean that the kind maps to no element type, and refuse it.
std::uint32_t type_of_kind(std::uint32_t kind)
{
    return el::type_of_part_reference_kind(kind);
}

// The store of the current host after recording the call, with the code injected for the slot
// (0 when the slot is to work); null without a host.
Element_store* enter(std::size_t slot, const char* wrapper, Host_result& injected)
{
    // Recording comes before the look at the injected code and before any argument check, so a
    // call that ends up refused still counts as made.
    Host* host = record_slot_call(slot, wrapper);
    if (host == nullptr)
    {
        // The missing host travels in the same out parameter as an injected code, so ENTER has a
        // single value to return for both cases.
        injected = api::err_no_host;
        return nullptr;
    }
    Element_store& store = element_store(*host);
    injected = store.injected_code(slot);
    return &store;
}

// Declares injected and store in the slot's own scope and returns from the slot itself, so it must
// stand once, at the top of the body. Past it, store is not null and injected is 0. The slot name
// serves twice, pasted into the slot constant and turned into the text that is recorded.
#define ENTER(slot_name)                                                                           \
    Host_result injected = 0;                                                                      \
    Element_store* store = enter(api::slot_##slot_name, #slot_name, injected);                     \
    if (store == nullptr || injected != 0)                                                         \
        return injected;

// `count` headers read from a header list; false when the list is missing or shorter.
bool read_headers(Element_header** list, std::uint32_t count, std::vector<Element_header>& out)
{
    // A count of 0 is refused as well, so after a true answer the vector holds at least one header
    // and front() may be used on it.
    if (list == nullptr || *list == nullptr || count == 0)
        return false;
    // A real handle says how long it is; a one-pointer list of a header is taken at its word.
    const auto handle = reinterpret_cast<GSConstHandle>(list);
    // Both sides are widened before they are compared, so a large count is not multiplied in 32
    // bits. A handle longer than the count needs is accepted, and the rest of it is ignored.
    if (BMIsValidHandle(handle) &&
        std::size_t(BMGetHandleSize(handle)) < std::size_t(count) * sizeof(Element_header))
        return false;
    out.resize(count);
    std::memcpy(out.data(), *list, std::size_t(count) * sizeof(Element_header));
    return true;
}

Host_result read_defaults(el::Element_record* record, el::Memo_record* memo)
{
    // An injected code wins over the argument check: with one set, even null pointers get that
    // code and not err_bad_argument.
    ENTER(host_element_read_defaults);
    if (record == nullptr || memo == nullptr)
        return api::err_bad_argument;
    return store->read_defaults(*record, *memo);
}

// Answers 1 for a pass and 0 for a failure, and a null GUID counts as a failure. The missing host
// and an injected code come back through the same value, so a result other than 0 or 1 is not a
// verdict on the element. The third argument is ignored.
Host_result element_filter(const Host_guid* guid, std::uint32_t flags, std::uint32_t)
{
    ENTER(host_element_filter);
    return guid != nullptr && store->passes(*guid, flags) ? 1 : 0;
}

Host_result element_get(el::Element_record* record)
{
    ENTER(host_element_get);
    return record == nullptr ? api::err_bad_argument : store->get(*record);
}

Host_result element_memo(const Host_guid* guid, el::Memo_record* memo, std::uint32_t mask)
{
    ENTER(host_element_call_116);
    if (guid == nullptr || memo == nullptr)
        return api::err_bad_argument;
    return store->get_memo(*guid, *memo, mask);
}

// Hands back the GUIDs of the stored elements of type 25 or 33; other types are refused before the
// list is touched. The handle is new on each call and is not kept here, so it passes to the
// caller.
Host_result markers(std::uint32_t type, el::Guid_list* list)
{
    ENTER(host_element_call_117);
    if (list == nullptr || (type != 25 && type != 33))
        return api::err_bad_argument;
    const std::vector<Host_guid> guids = store->guids_of_type(type);
    // Without a match the handle is still allocated, with size 0, so the caller sees a handle and
    // a count of 0. If the allocation fails, the count keeps its old value.
    list->guids = BMAllocateHandle(static_cast<GSSize>(guids.size() * sizeof(Host_guid)), 2, 0);
    if (list->guids == nullptr)
        return api::err_memory;
    if (!guids.empty())
        std::memcpy(*list->guids, guids.data(), guids.size() * sizeof(Host_guid));
    list->count = static_cast<std::uint32_t>(guids.size());
    return api::err_ok;
}

Host_result change_defaults(const el::Element_record* record, const el::Memo_record* memo,
                            const el::Element_mask* mask)
{
    ENTER(host_element_change_defaults);
    if (record == nullptr || mask == nullptr)
        return api::err_bad_argument;
    return store->change_defaults(*record, memo, *mask);
}

Host_result delete_elements(Element_header** list, std::uint32_t count)
{
    ENTER(host_element_call_128);
    std::vector<Element_header> headers;
    if (!read_headers(list, count, headers))
        return api::err_bad_argument;
    // All or nothing: every element must be there first.
    for (const Element_header& header : headers)
    {
        // The lookup gets a scratch record with just the type, index and GUID filled in. This pass
        // removes nothing, so a missing element ends the call before the first removal.
        el::Element_record probe;
        probe.header.type = header.type;
        probe.header.index = header.index;
        probe.header.guid = header.guid;
        if (store->get(probe) != api::err_ok)
            return api::err_not_found;
    }
    for (const Element_header& header : headers)
        if (Host_result refused = store->remove(header))
            return refused;
    return api::err_ok;
}

Host_result selection_change(GSHandle references, std::uint32_t count, std::uint32_t add)
{
    // ENTER yields only the element store, while the selection lives in the project store of the
    // same host, so the steps of ENTER are written out here to keep the host at hand.
    Host* host = record_slot_call(api::slot_host_selection_change, "host_selection_change");
    if (host == nullptr)
        return api::err_no_host;
    Element_store& store = element_store(*host);
    if (Host_result code = store.injected_code(api::slot_host_selection_change))
        return code;
    std::vector<pr::Part_reference>& selection = project_store(*host).selection;
    if (references == nullptr || count == 0)
    {
        // Clearing the whole selection takes add 0 and count 0, with or without a handle. A null
        // handle with count 3, or add 1 with count 0, is refused and the selection stays.
        if (add != 0 || count != 0)
            return api::err_bad_argument;
        selection.clear();
        return api::err_ok;
    }
    if (std::size_t(BMGetHandleSize(references)) < std::size_t(count) * sizeof(pr::Part_reference))
        return api::err_bad_argument;
    std::vector<pr::Part_reference> given(count);
    std::memcpy(given.data(), *references, std::size_t(count) * sizeof(pr::Part_reference));
    // The whole list is checked before the selection is touched, so one bad reference leaves the
    // selection as it was. A reference is good when its kind maps to a type and the element stored
    // under its GUID has that same type.
    for (const pr::Part_reference& reference : given)
    {
        const Stored_element* element = store.find(reference.guid);
        if (type_of_kind(reference.kind) == 0 || element == nullptr ||
            type_of_kind(reference.kind) != element->record.header.type)
            return api::err_bad_argument;
    }
    for (const pr::Part_reference& reference : given)
    {
        // Entries are matched by GUID alone and the old one goes first, so no element is selected
        // twice. Adding A to A, B, C gives B, C, A, and a list naming A twice still leaves one A.
        // With add 0 only the removal runs, and an element that was not selected changes nothing.
        auto same = [&](const pr::Part_reference& r) { return r.guid == reference.guid; };
        selection.erase(std::remove_if(selection.begin(), selection.end(), same), selection.end());
        if (add != 0)
            selection.push_back(reference);
    }
    return api::err_ok;
}

// Lists whose handle is shorter than their count are refused.
bool list_holds(const el::Guid_list* list)
{
    // A count of 0 is enough for an empty list, even with a null handle; the handle is looked at
    // only when the count says there is something in it.
    return list != nullptr &&
           (list->count == 0 ||
            (list->guids != nullptr && std::size_t(BMGetHandleSize(list->guids)) >=
                                           std::size_t(list->count) * sizeof(Host_guid)));
}

// The answer rests on the shape of the list alone: the GUIDs are not looked up, and the second
// argument is ignored.
Host_result teamwork_289(const el::Guid_list* list, std::uint32_t)
{
    ENTER(host_teamwork_289);
    return list_holds(list) ? api::err_ok : api::err_bad_argument;
}

Host_result teamwork_290(const el::Guid_list* list)
{
    ENTER(host_teamwork_290);
    return list_holds(list) ? api::err_ok : api::err_bad_argument;
}

Host_result element_count(std::uint32_t type, std::int32_t* count)
{
    ENTER(host_element_count);
    return store->count(type, count);
}

Host_result element_create(el::Element_record* record, const el::Memo_record* memo)
{
    ENTER(host_element_create);
    if (record == nullptr)
        return api::err_bad_argument;
    const Host_result answer = store->create(*record, memo);
    // The placement is reported only after the store has accepted the element, and with the header
    // as the create left it in the caller's record.
    if (answer == api::err_ok)
        own_placement_made(*Host::current(), record->header);
    return answer;
}

// Creates an element and its marker as one step: if either create is refused, the database opened
// here is dropped again and the caller's record gets its first contents back. The count is only
// checked to be 1 or 2; which memo is used follows the records field of the block.
Host_result element_create_marked(el::Element_record* record, const el::Memo_record* memo,
                                  std::uint32_t count, const el::Marker_block* block)
{
    ENTER(host_element_create_marked);
    if (record == nullptr || block == nullptr || (count != 1 && count != 2))
        return api::err_bad_argument;
    // A worksheet or detail owns a database of its own, named in its record.
    const el::Element_record given = *record;
    Environment_store& environment = environment_store(*Host::current());
    // Kind 0 means that the type has no database of its own, so nothing is opened here and undo
    // has nothing to drop.
    const std::uint32_t kind = view_database_kind(record->header.type);
    // The name has to be in the record before the create, since the record is what the store is
    // given.
    if (kind != 0)
        name_view_database(*record, environment.open_marker_database(kind));
    // Drops the last database in the list, which is right only while the one opened above is still
    // the last. Nothing between the opening and the undo may add another.
    const auto undo = [&]
    {
        if (kind != 0)
            environment.marker_databases.pop_back();
    };
    if (Host_result refused = store->create(*record, memo))
    {
        undo();
        *record = given;
        return refused;
    }
    // One marker record at @0 (a second one is written over the first), with its memo.
    el::Element_record marker = block->marker;
    // A marker of type 0 means that none was given: the element stands alone and the call
    // succeeds.
    if (marker.header.type == 0)
        return api::err_ok;
    // The index and GUID are cleared on a copy, so the marker reaches the store without an
    // identity from the block, and the caller's block stays unchanged.
    marker.header.index = 0;
    marker.header.guid = Host_guid{};
    const el::Memo_record* marker_memo =
        block->records == 2 ? &block->second_memo : &block->marker_memo;
    if (Host_result refused = store->create(marker, marker_memo))
    {
        // The removal must come before the record is restored, because the header as the create
        // left it is what identifies the new element.
        store->remove(record->header);
        undo();
        *record = given;
        return refused;
    }
    return api::err_ok;
}

// Changes exactly one element: the header list says which, and the separate record supplies the
// values. A count of 2 is refused even if the list holds two headers.
Host_result element_change(Element_header** list, std::uint32_t count,
                           const el::Element_record* values, const el::Memo_record* memo,
                           const el::Element_mask* mask)
{
    ENTER(host_element_change);
    std::vector<Element_header> headers;
    if (count != 1 || !read_headers(list, count, headers) || values == nullptr || mask == nullptr)
        return api::err_bad_argument;
    return store->change(headers.front(), *values, memo, *mask);
}

// Here one record plays both parts: its header picks the element and its fields are the new
// values. The two trailing arguments are ignored.
Host_result element_change_memo(el::Element_record* record, const el::Element_mask* mask,
                                const el::Memo_record* memo, std::uint32_t, std::uint32_t)
{
    ENTER(host_element_change_memo);
    if (record == nullptr || mask == nullptr)
        return api::err_bad_argument;
    return store->change(record->header, *record, memo, *mask);
}

Host_result element_call_134b(const Element_header* header)
{
    ENTER(host_element_call_134b);
    return header == nullptr ? api::err_bad_argument : api::err_ok;
}

// With no result to return, this slot consults no injected code, and it disposes of the memo even
// when there is no host.
void dispose_memo(el::Memo_record* memo)
{
    record_slot_call(api::slot_host_dispose_memo, "host_dispose_memo");
    if (memo != nullptr)
        dispose_memo_record(*memo);
}

#undef ENTER

// ---- Dispatcher codes.

struct Zoom
{
    // The four doubles are copied to and from the caller as raw bytes by 'GZOM' and 'SZOM', so
    // their order and number are part of the interface.
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// The plan's state the element dispatcher codes keep.
struct Plan_view
{
    Zoom zoom{0.0, 0.0, 100.0, 100.0};
    // Set by 'SZOM' without a box. A later box does not clear it; it stays set until the slots are
    // installed again.
    bool zoom_reset = false;
    double scale = 100.0;
    std::size_t doom_count = 0;
};

// Registers a handler under a four-character code. The array reference takes only literals of four
// characters plus the closing zero, so a code of another length does not compile. The plan state
// is fetched at call time and not captured, so a renewed state is picked up. The host is captured
// by pointer and must outlive the registration.
template <class Handler>
void serve(Host& host, std::size_t slot, const char (&code)[5], Handler handler)
{
    Host* self = &host;
    const std::uint32_t value = api::fourcc(code);
    host.register_code(slot, value,
                       [self, handler](void* p1, void* p2, void* p3) -> Host_result
                       { return handler(*self, self->stores().get<Plan_view>(), p1, p2, p3); });
}

} // namespace

void install_element_slots(Host& host)
{
    // Both states start afresh, so installing again on the same host discards the stored elements,
    // the zoom, the scale and the counter.
    reset_element_store(host);
    host.stores().renew<Plan_view>();
    host.set_slot_typed<api::slot_host_element_read_defaults>(&read_defaults);
    host.set_slot_typed<api::slot_host_element_filter>(&element_filter);
    host.set_slot_typed<api::slot_host_element_get>(&element_get);
    host.set_slot_typed<api::slot_host_element_call_116>(&element_memo);
    host.set_slot_typed<api::slot_host_element_call_117>(&markers);
    host.set_slot_typed<api::slot_host_element_change_defaults>(&change_defaults);
    host.set_slot_typed<api::slot_host_element_call_128>(&delete_elements);
    host.set_slot_typed<api::slot_host_selection_change>(&selection_change);
    host.set_slot_typed<api::slot_host_teamwork_289>(&teamwork_289);
    host.set_slot_typed<api::slot_host_teamwork_290>(&teamwork_290);
    host.set_slot_typed<api::slot_host_element_count>(&element_count);
    host.set_slot_typed<api::slot_host_element_create>(&element_create);
    host.set_slot_typed<api::slot_host_element_create_marked>(&element_create_marked);
    host.set_slot_typed<api::slot_host_element_change>(&element_change);
    host.set_slot_typed<api::slot_host_element_change_memo>(&element_change_memo);
    host.set_slot_typed<api::slot_host_element_call_134b>(&element_call_134b);
    host.set_slot_typed<api::slot_host_dispose_memo>(&dispose_memo);

    constexpr std::size_t goodies = api::slot_host_goodies_call;
    constexpr std::size_t database = api::slot_host_database_call;
    constexpr std::size_t automate = api::slot_host_automate_call;
    // Turns the element kind at p1 into the type written at p2. An unknown kind is refused and p2
    // is left unwritten.
    serve(host, goodies, "NTOE",
          [](Host&, Plan_view&, void* p1, void* p2, void*) -> Host_result
          {
              if (p1 == nullptr || p2 == nullptr)
                  return api::err_bad_argument;
              std::uint32_t kind = 0;
              std::memcpy(&kind, p1, sizeof kind);
              const std::uint32_t type = type_of_kind(kind);
              if (type == 0)
                  return api::err_bad_argument;
              std::memcpy(p2, &type, sizeof type);
              return api::err_ok;
          });
    serve(host, database, "GZOM",
          [](Host&, Plan_view& view, void* p1, void*, void*) -> Host_result
          {
              if (p1 == nullptr)
                  return api::err_bad_argument;
              std::memcpy(p1, &view.zoom, sizeof view.zoom);
              return api::err_ok;
          });
    serve(host, database, "SZOM",
          [](Host&, Plan_view& view, void* p1, void*, void*) -> Host_result
          {
              // A null box only notes the request; the stored zoom stays, so a following 'GZOM'
              // still returns the box from before.
              if (p1 == nullptr)
              {
                  view.zoom_reset = true;
                  return api::err_ok;
              }
              Zoom zoom;
              std::memcpy(&zoom, p1, sizeof zoom);
              // Written as a negation so that a NaN corner, which fails every comparison, is
              // refused too. A box from x 10 to x 5 is refused, while one with no width, 5 to 5,
              // passes. The old zoom survives a refusal.
              if (!(zoom.x1 <= zoom.x2 && zoom.y1 <= zoom.y2))
                  return api::err_bad_argument;
              view.zoom = zoom;
              return api::err_ok;
          });
    serve(host, database, "GSCL",
          [](Host&, Plan_view& view, void* p1, void*, void*) -> Host_result
          {
              if (p1 == nullptr)
                  return api::err_bad_argument;
              std::memcpy(p1, &view.scale, sizeof view.scale);
              return api::err_ok;
          });
    serve(host, database, "CDRS",
          [](Host&, Plan_view& view, void* p1, void*, void*) -> Host_result
          {
              if (p1 == nullptr)
                  return api::err_bad_argument;
              double scale = 0.0;
              std::memcpy(&scale, p1, sizeof scale);
              // The negated test catches zero, negative values and NaN, and the upper bound
              // catches infinity. Exactly 1e9 is still accepted.
              if (!(scale > 0.0) || scale > 1e9)
                  return api::err_bad_argument;
              view.scale = scale;
              return api::err_ok;
          });
    // Ignores its arguments and only counts the calls.
    serve(host, automate, "DOOM",
          [](Host&, Plan_view& view, void*, void*, void*) -> Host_result
          {
              ++view.doom_count;
              return api::err_ok;
          });
    // The database lists: those of the view markers (host/view_databases.h), and none of the
    // other kinds.
    install_view_database_lists(host);
    for (const char* code : {"GD3D", "GIED", "GLDI", "GMDI"})
    {
        // The loop yields plain pointers, which do not fit the array parameter of serve, so the
        // code is rebuilt as a five-character array and registered directly.
        char four[5] = {code[0], code[1], code[2], code[3], 0};
        host.register_code(database, api::fourcc(four),
                           [](void* p1, void*, void*) -> Host_result
                           {
                               if (p1 == nullptr)
                                   return api::err_bad_argument;
                               // An empty list is answered as a block of zero bytes, new on each
                               // call and passed to the caller.
                               GSPtr block = BMAllocatePtr(0, 2, 0);
                               if (block == nullptr)
                                   return api::err_memory;
                               // p1 is the address of the caller's pointer, so the block's address
                               // is stored there. After a failed allocation it is not written.
                               std::memcpy(p1, &block, sizeof block);
                               return api::err_ok;
                           });
    }
}

} // namespace host
