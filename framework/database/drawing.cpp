/*
 * Carries the cursor's walk and its writes to the host. first, last, next and previous differ only
 * in the start they give to seek, which loads a candidate through load_record, tests it and
 * commits it through set_position; a walk that finds nothing leaves the current record and index
 * as they were. seek_index and seek_guid go through get_element instead, which ignores the filters
 * and then narrows later walks to the type it found, until reset widens them. Creating goes
 * through replace_placed, so a placed element is swapped and not doubled. A memo fetched for a
 * write is disposed by that write.
 */
#include "framework/database/drawing.h"

#include "framework/base/host_api.h"
#include "framework/base/host_api_project.h"
#include "framework/database/element.h"
#include "framework/database/memo.h"
#include "platform/api/fourcc.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;
namespace el = platform::api::element;

namespace
{

const Element_mask& all_fields()
{
    static const Element_mask mask = []
    {
        Element_mask m;
        std::memset(m.bytes, 0xFF, sizeof m.bytes);
        return m;
    }();
    return mask;
}

std::uint32_t next_type(std::uint32_t type)
{
    // With 42 as the last type, 41 gives 42 and 42 gives 0, which seek takes as the end of the
    // walk.
    return type >= Archi_drawing::last_type ? 0 : type + 1;
}

std::uint32_t previous_type(std::uint32_t type)
{
    // Type 1 gives 0 and so ends a backward walk; type 0, where an empty cursor starts, gives 42,
    // so previous can still walk from there.
    return type == 0 ? Archi_drawing::last_type : type - 1;
}

std::int32_t host_count(std::uint32_t type)
{
    std::int32_t n = 0;
    if (host_call<api::slot_host_element_count>(type, &n) != api::err_ok || n < 0)
        return 0;
    return n;
}

bool host_get(Element_record& record)
{
    return host_call<api::slot_host_element_get>(&record) == api::err_ok;
}

// A list of one header, as the host's header-list slots take it.
bool delete_one(const Element_header& header)
{
    Element_header copy = header;
    Element_header* list = &copy;
    return host_call<api::slot_host_element_call_128>(&list, 1u) == api::err_ok;
}

} // namespace

Archi_drawing::Archi_drawing(Archi_project_services* owner, std::uint32_t given_value, bool empty)
    : Archi_database(owner), value(given_value), empty_start(empty)
{
    if (empty)
    {
        current = Element_record{};
        set_position(0);
    }
    else
    {
        // During construction this runs the drawing's own reset, count and first, even for a
        // derived cursor with overrides. A false answer is dropped: a project without elements
        // leaves the index at 0.
        reset(0, 0, nullptr, 0);
    }
}

Archi_drawing::~Archi_drawing()
{
    leave_list();
}

// ---- Walking.

bool Archi_drawing::first()
{
    if (type_filter == 0)
    {
        current_type = 1;
        // Forgetting the cached type makes count work the number out again, so an unfiltered walk
        // starts from a fresh count even with caching on.
        cached_type = 0;
    }
    return seek(0, true);
}

bool Archi_drawing::last()
{
    if (type_filter == 0)
    {
        current_type = last_backward_type;
        cached_type = 0;
    }
    // seek steps before it looks, so the start is one past the end: with 5 elements it begins at 6
    // and tries 5 first.
    return seek(count() + 1, false);
}

bool Archi_drawing::next()
{
    return seek(current_index, true);
}

bool Archi_drawing::previous()
{
    return seek(current_index, false);
}

bool Archi_drawing::seek_index(std::int32_t index, std::uint32_t type)
{
    Element_record record;
    record.header.type = type_or_walk(type);
    record.header.index = index;
    return get_element(record);
}

bool Archi_drawing::get_element(Element_record& record)
{
    if (!host_get(record))
        return false;
    current = record;
    set_position(record.header.index);
    type_filter = record.header.type;
    return true;
}

void Archi_drawing::set_position(std::int32_t index)
{
    current_type = current.header.type;
    current_index = index;
}

// Moves index and type in locals and writes the cursor only on success. Forward from index 3 of 3
// in type 1, 4 exceeds the count, so index 1 of type 2 is tried; if type 2 has none, the next turn
// goes on to type 3. Backward from index 1 of type 2, 0 falls below 1 and the last element of type
// 1 comes next.
bool Archi_drawing::seek(std::int32_t index, bool forward)
{
    std::uint32_t type = current_type;
    std::int32_t n = count();
    Element_record buffer;
    for (;;)
    {
        if (forward)
        {
            ++index;
            if (index > n)
            {
                // A type filter keeps the walk inside one type, and a list has one run of indexes
                // for all its entries, so in both cases the end of the count is the end of the
                // walk.
                if (list_mode || type_filter != 0)
                    return false;
                index = 1;
                type = next_type(type);
                n = type == 0 ? 0 : host_count(type);
            }
        }
        else
        {
            --index;
            if (index < 1)
            {
                if (list_mode || type_filter != 0)
                    return false;
                type = previous_type(type);
                n = type == 0 ? 0 : host_count(type);
                index = n;
            }
        }
        if (type == 0)
            return false;
        // A type without elements: nothing to load at index 0.
        if (index < 1 || index > n)
            continue;
        if (!load_record(buffer, index, type, false, true))
            continue;
        if (factory_of(buffer.header.type) == nullptr)
            continue;
        if (!passes_filter(buffer))
            continue;
        current = buffer;
        set_position(index);
        return true;
    }
}

bool Archi_drawing::passes_filter(const Element_record& record)
{
    if (!screen)
        return true;
    std::unique_ptr<Archi_element> element = make_element(record, nullptr);
    return screen->test(element.get());
}

bool Archi_drawing::load_by_guid(Element_record& record, const Host_guid& guid, std::uint32_t type,
                                 bool no_checks)
{
    // The record is blanked before the GUID is copied in, so the guid argument must not refer to
    // this record's own header.
    record = Element_record{};
    record.header.type = type;
    record.header.guid = guid;
    if (!no_checks)
    {
        if (type_filter != 0 && type != type_filter)
            return false;
        if (host_call<api::slot_host_element_filter>(&guid, filter_flags, variation) == 0)
            return false;
    }
    return host_get(record);
}

bool Archi_drawing::load_record(Element_record& record, std::int32_t index, std::uint32_t type,
                                bool no_load, bool from_list)
{
    record = Element_record{};
    // In list mode the index is a place in the list, counted from 1, and the entry's own kind
    // gives the type; the type argument is ignored. reset_record passes false to stay clear of the
    // list.
    if (from_list && list_mode)
    {
        if (index < 1 || static_cast<std::size_t>(index) > list.size())
            return false;
        const Part_reference& entry = list[static_cast<std::size_t>(index) - 1];
        record.header.type = Archi_element::type_of_part_reference(entry.kind);
        record.header.guid = entry.guid;
    }
    else
    {
        record.header.type = type;
        record.header.index = index;
    }
    if (no_load)
        return true;
    if (type_filter != 0 && record.header.type != type_filter)
        return false;
    if (!host_get(record))
        return false;
    // The host's filter goes by GUID, which a record asked for by index has only once the read has
    // filled it in.
    return host_call<api::slot_host_element_filter>(&record.header.guid, filter_flags, variation) !=
           0;
}

// cached_count is both switch and value: 0 is off, and cache_count_on sets 1 with cached type 0 to
// mean on but not yet counted. If the host then answers 12, 12 is kept and returned until the
// current type changes or the cached type is cleared, so elements added meanwhile do not show.
std::int32_t Archi_drawing::count()
{
    // Type 0 is never cached: "on" alone is no count.
    if (cached_count != 0 && cached_type != 0 && cached_type == current_type)
        return static_cast<std::int32_t>(cached_count);
    const std::int32_t n =
        list_mode ? static_cast<std::int32_t>(list.size()) : host_count(current_type);
    if (cached_count != 0)
    {
        // A count of 0 turns caching off.
        cached_count = static_cast<std::uint32_t>(n);
        cached_type = current_type;
    }
    return n;
}

std::unique_ptr<Archi_element> Archi_drawing::element_by_guid(const Host_guid& guid,
                                                              std::uint32_t type)
{
    Element_record record;
    if (!load_by_guid(record, guid, type_or_walk(type), true))
        return nullptr;
    return make_element(record, list_entry_for_current());
}

std::unique_ptr<Archi_element> Archi_drawing::element_at(std::int32_t index, std::uint32_t type)
{
    // The element is read whole: an object made of the type and index alone would hold none of
    // the element's fields and could not be read back, having no GUID.
    Element_record record;
    record.header.type = type_or_walk(type);
    record.header.index = index;
    if (record.header.type == 0 || !host_get(record))
        return nullptr;
    return make_element(record, list_entry_for_current());
}

std::unique_ptr<Archi_element> Archi_drawing::current_element()
{
    // Index 0 is a cursor on nothing, so it is sent to the first element of the walk; this getter
    // can therefore move the cursor.
    if (current_index == 0 && !first())
        return nullptr;
    return make_element(current, list_entry_for_current());
}

Element_list& Archi_drawing::append_by_guid(Element_list& elements, const Host_guid& guid,
                                            std::uint32_t type)
{
    if (std::unique_ptr<Archi_element> element = element_by_guid(guid, type))
        elements.push_back(std::move(element));
    return elements;
}

Element_list& Archi_drawing::append_at(Element_list& elements, std::int32_t index,
                                       std::uint32_t type)
{
    if (std::unique_ptr<Archi_element> element = element_at(index, type))
        elements.push_back(std::move(element));
    return elements;
}

std::unique_ptr<Archi_element> Archi_drawing::make_element(const Element_record& record,
                                                           const Part_reference* part)
{
    const Element_factory factory = factory_of(record.header.type);
    return factory == nullptr ? nullptr : factory(record, this, part);
}

// ---- Writing.

bool Archi_drawing::create_element(Element_record& record, const Memo_record* memo)
{
    return replace_placed(
        record, memo,
        [](Element_record& created, const Memo_record* sent)
        { return host_call<api::slot_host_element_create>(&created, sent) == api::err_ok; });
}

bool Archi_drawing::create_with_marker(Element_record& record, const Memo_record* memo,
                                       const Element_record* marker_record,
                                       const Memo_record* marker_memo,
                                       const Element_record* second_record,
                                       const Memo_record* second_memo)
{
    // A marker record or memo that is not given keeps the block's initial value. The block stays
    // on the heap until the create call below has returned.
    auto block = std::make_unique<el::Marker_block>();
    if (marker_record != nullptr)
        block->marker = *marker_record;
    block->mask = all_fields();
    if (marker_memo != nullptr)
        block->marker_memo = *marker_memo;
    block->records = 1;
    block->value_5884 = 0;
    block->value_11788 = 1;
    std::uint32_t records = 1;
    if (second_record != nullptr)
    {
        // The host's block has room for one record: the second goes over the marker.
        block->marker = *second_record;
        block->mask = all_fields();
        block->records = 2;
        if (second_record->header.has_memo != 0 && second_memo != nullptr)
        {
            block->second_memo = *second_memo;
            // The two counts can differ: a second record alone sets the block's to 2 and leaves
            // the call's at 1; the call's becomes 2 when that record's memo goes along too.
            records = 2;
        }
    }
    return replace_placed(record, memo,
                          [&](Element_record& created, const Memo_record* sent)
                          {
                              return host_call<api::slot_host_element_create_marked>(
                                         &created, sent, records, block.get()) == api::err_ok;
                          });
}

template <class Create>
bool Archi_drawing::replace_placed(Element_record& record, const Memo_record* memo, Create&& create)
{
    // Kept because the header is cleared for the create call and filled in anew by it: this copy
    // names the old element to delete and is what a failure puts back.
    const Element_header placed = record.header;
    Memo_record fetched;
    const bool has_memo = record.header.has_memo != 0;
    if (has_memo && memo == nullptr)
    {
        // Without a memo from the caller, a record flagged as having one needs the placed
        // element's; an unplaced record has none to fetch, so it is refused.
        if (placed.index == 0 || !get_placed_memo(placed, fetched, el::memo_all_parts))
        {
            host_dispose_memo(fetched);
            return false;
        }
        memo = &fetched;
    }
    if (placed.index != 0)
    {
        // The new element goes in first, so a refusal leaves the old one standing.
        record.header.index = 0;
        record.header.guid = Host_guid{};
    }
    // The flag decides, not the pointer: a memo passed for a record without its has-memo flag is
    // not sent.
    bool done = create(record, has_memo ? memo : nullptr);
    if (done && placed.index != 0 && !delete_one(placed))
    {
        // Never both: the new one goes again and the old one stays.
        delete_one(record.header);
        done = false;
    }
    if (!done)
        record.header = placed;
    host_dispose_memo(fetched);
    return done;
}

bool Archi_drawing::change_element(Element_record& record, const Element_record* values,
                                   const Memo_record* memo, const Element_mask* mask)
{
    Memo_record fetched;
    const bool has_memo = record.header.has_memo != 0;
    if (has_memo && memo == nullptr)
    {
        if (!get_placed_memo(record.header, fetched, el::memo_all_parts))
        {
            host_dispose_memo(fetched);
            return false;
        }
        memo = &fetched;
    }
    // The header picks the element and values supplies the new contents, so one record can be
    // applied to another element; without values the record itself does both.
    Element_header* list = &record.header;
    const bool changed =
        host_call<api::slot_host_element_change>(
            &list, 1u, values != nullptr ? values : &record, has_memo ? memo : nullptr,
            mask != nullptr ? mask : &all_fields()) == api::err_ok;
    host_dispose_memo(fetched);
    return changed;
}

bool Archi_drawing::change_with_memo(Element_record& record, const Memo_record* memo)
{
    return host_call<api::slot_host_element_change_memo>(&record, &all_fields(), memo,
                                                         el::memo_all_parts, 1u) == api::err_ok;
}

bool Archi_drawing::reset_record(Element_record& record)
{
    // Index and type go in by value, so they outlast the blanking of the same record; everything
    // else in it, the GUID included, is cleared and nothing is read from the host.
    return load_record(record, record.header.index, record.header.type, true, false);
}

// ---- Filters, caching and list mode.

bool Archi_drawing::reset(std::uint32_t flags, std::uint32_t filter_type,
                          std::unique_ptr<Screen_elem> filter, std::uint32_t given_variation)
{
    // The new walk must be in place before count, which goes by the current type. With filter type
    // 5 and no such elements the answer is false, yet the filters have changed; only the current
    // record and index stay.
    type_filter = filter_type;
    current_type = filter_type != 0 ? filter_type : 1;
    filter_flags = flags;
    variation = given_variation;
    screen = std::move(filter);
    if (type_filter != 0 && count() < 1)
        return false;
    return first();
}

std::int32_t Archi_drawing::cache_count_on()
{
    cached_count = 1;
    cached_type = 0;
    return count();
}

void Archi_drawing::cache_count_off()
{
    cached_count = 0;
}

bool Archi_drawing::load_selection()
{
    if (list_mode)
        return true;
    list.clear();
    api::project::Selection_record record;
    GSHandle references = nullptr;
    const Host_result answer = host_call_172(&record, &references, 0);
    bool read = false;
    if ((answer == api::err_ok || answer == api::ok_selection_read) && record.count != 0)
    {
        // The number of entries comes from the block's size, not from record.count, and the
        // division drops a partial entry: room for two and a half gives 2.
        const std::size_t n =
            references == nullptr
                ? 0
                : static_cast<std::size_t>(BMGetHandleSize(references)) / sizeof(Part_reference);
        for (std::size_t i = 0; i < n; ++i)
        {
            Part_reference reference;
            std::memcpy(&reference, *references + i * sizeof reference, sizeof reference);
            list.push_back(reference);
        }
        list_mode = !list.empty();
        read = true;
    }
    BMKillHandle(&references);
    BMKillHandle(&record.extra);
    return read;
}

void Archi_drawing::leave_list()
{
    if (!list_mode)
        return;
    list.clear();
    list_mode = false;
}

void Archi_drawing::clear_list()
{
    // Empties the list but keeps list mode, so a walk then finds nothing rather than going back to
    // the database; leave_list is the one that goes back.
    if (list_mode)
        list.clear();
}

bool Archi_drawing::add_to_list(const Archi_element& element)
{
    if (!list_mode)
        load_selection();
    Part_reference reference;
    list.push_back(element.make_part_reference(reference));
    return true;
}

bool Archi_drawing::slot30_query(const Archi_element&)
{
    return true;
}

std::int32_t Archi_drawing::list_count()
{
    if (!list_mode)
        load_selection();
    return list_mode ? static_cast<std::int32_t>(list.size()) : 0;
}

void Archi_drawing::deselect_all()
{
    host_call<api::slot_host_selection_change>(static_cast<GSHandle>(nullptr), 0u, 0u);
}

bool Archi_drawing::seek_guid(const Host_guid& guid, std::uint32_t type)
{
    Element_record record;
    record.header.type = type_or_walk(type);
    record.header.guid = guid;
    return get_element(record);
}

double Archi_drawing::get_scale()
{
    double scale = 0.0;
    if (host_database_call(api::fourcc("GSCL"), &scale) != api::err_ok)
        return 0.0;
    return scale;
}

bool Archi_drawing::set_scale(double scale)
{
    return host_database_call(api::fourcc("CDRS"), &scale) == api::err_ok;
}

// ---- Helpers.

std::uint32_t Archi_drawing::type_or_walk(std::uint32_t type) const
{
    if (type != 0)
        return type;
    return type_filter != 0 ? type_filter : current_type;
}

const Part_reference* Archi_drawing::list_entry_for_current() const
{
    if (!list_mode || current_index < 1 || static_cast<std::size_t>(current_index) > list.size())
        return nullptr;
    return &list[static_cast<std::size_t>(current_index) - 1];
}

// ---- Deleting and memos.

bool Archi_drawing::delete_element(const Element_header& header)
{
    return delete_one(header);
}

bool Archi_drawing::delete_elements(const std::vector<Element_header>& headers)
{
    GSHandle handle =
        BMAllocateHandle(static_cast<GSSize>(headers.size() * sizeof(Element_header)), 2, 0);
    if (handle == nullptr)
        return false;
    // An empty vector may have no data pointer, and memcpy must not be given a null one even for 0
    // bytes.
    if (!headers.empty())
        std::memcpy(*handle, headers.data(), headers.size() * sizeof(Element_header));
    const bool deleted = host_call<api::slot_host_element_call_128>(
                             reinterpret_cast<Element_header**>(handle),
                             static_cast<std::uint32_t>(headers.size())) == api::err_ok;
    BMKillHandle(&handle);
    return deleted;
}

bool Archi_drawing::get_placed_memo(const Element_header& header, Memo_record& memo,
                                    std::uint32_t part_mask)
{
    // Overwritten, not disposed: a memo that still holds host memory has to be disposed by the
    // caller first.
    memo = Memo_record{};
    if (header.has_memo == 0)
        return true;
    if (header.type == 0 || header.index == 0)
        return false;
    return host_call<api::slot_host_element_call_116>(&header.guid, &memo, part_mask) ==
           api::err_ok;
}

bool Archi_drawing::store_defaults(const Element_record& record, const Memo_record* memo)
{
    return host_call<api::slot_host_element_change_defaults>(&record, memo, &all_fields()) ==
           api::err_ok;
}

bool Archi_drawing::get_element_parameters(const Element_header& header, void* parameter_record)
{
    std::uint8_t owner[32] = {};
    std::memcpy(owner + 4, &header.type, sizeof header.type);
    std::memcpy(owner + 12, &header.index, sizeof header.index);
    if (host_goodies_call(api::fourcc("OPAR"), owner) != api::err_ok)
        return false;
    // Zeroed only after OPAR succeeds, so a refusal there leaves the caller's record as it was.
    std::memset(parameter_record, 0, 32);
    const bool read = host_goodies_call(api::fourcc("GPAR"), parameter_record) == api::err_ok;
    // Sent whether or not GPAR succeeded, to match the OPAR that did; its own answer does not
    // change the result.
    host_goodies_call(api::fourcc("CPAR"));
    return read;
}

// ---- Zoom, rebuilds.

void Archi_drawing::rebuild_database()
{
    host_database_call(api::fourcc("RBDB"));
}

void Archi_drawing::rebuild()
{
    std::uint32_t whole_model = 1;
    host_automate_call(api::fourcc("RBLD"), &whole_model);
}

bool Archi_drawing::run_doom()
{
    return host_automate_call(api::fourcc("DOOM")) == api::err_ok;
}

} // namespace Archi_frame
