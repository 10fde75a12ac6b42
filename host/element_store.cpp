// The simulated project's elements: records, memos, defaults, the journal per undoable step.

#include "host/element_store.h"

#include "host/element_links.h"
#include "host/mesh_triangulation.h"
#include "host/parameter_scripts.h"
#include "host/parameter_list.h"
#include "host/project_store.h"
#include "host/view_databases.h"
#include "host/wall_outline.h"
#include "platform/api/environment_records.h"
#include "platform/api/result_codes.h"
#include "platform/gsroot/memory.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace host
{

namespace api = platform::api;
namespace pr = platform::api::project;
using api::Host_guid;

namespace
{

// Keeps elements in a map by GUID, with a list per type whose position gives an element's index.
// Creating, changing, moving between stories, deleting and undoing all write through put and leave
// a journal entry with the states before and after. The journal then answers what changed since a
// mark, how an element stood at one, and what undo must restore. Memos are held as plain bytes,
// copied from the caller's handles on the way in and into new handles on the way out. Defaults
// live apart and are not journaled.
constexpr std::size_t parameters_field = offsetof(el::Memo_record, parameters) / 8;
constexpr std::uint16_t layer_hidden = 0x1;
constexpr std::uint16_t layer_locked_flag = 0x2;

// Treats the memo as a row of 8-byte fields, so k must be below memo_field_count. One of them,
// memo_pointer_field, is not a handle, and loops over the fields have to skip it.
GSHandle* field_of(el::Memo_record& memo, std::size_t k)
{
    return reinterpret_cast<GSHandle*>(reinterpret_cast<std::uint8_t*>(&memo) + 8 * k);
}

GSHandle field_of(const el::Memo_record& memo, std::size_t k)
{
    GSHandle handle = nullptr;
    std::memcpy(&handle, reinterpret_cast<const std::uint8_t*>(&memo) + 8 * k, sizeof handle);
    return handle;
}

std::string bytes_of(GSConstHandle handle)
{
    const auto size = static_cast<std::size_t>(BMGetHandleSize(handle));
    // The handle is followed only when it has bytes; callers test it for null first.
    return size == 0 ? std::string() : std::string(*handle, size);
}

GSHandle handle_of(const std::string& bytes)
{
    // Empty bytes still ask for a handle, of size 0, so a field that was present but empty does
    // not turn into an absent one. Null means the allocation failed.
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(bytes.size()), 2, 0);
    if (handle != nullptr && !bytes.empty())
        std::memcpy(*handle, bytes.data(), bytes.size());
    return handle;
}

std::size_t handle_size(GSConstHandle handle)
{
    // A missing handle counts as 0 bytes, so the size checks of memo_holds_counts treat it like
    // one that is too small.
    return handle == nullptr ? 0 : static_cast<std::size_t>(BMGetHandleSize(handle));
}

// The offsets of the polygon counts block per type (0: the type has none).
std::size_t polygon_counts_offset(std::uint32_t type)
{
    switch (type)
    {
    case 1:
        return 280;
    case 8:
        return 208;
    case 9:
        return 216;
    case 10:
        return 208;
    case 17:
        return 488;
    case 18:
        return 320;
    case 30:
        return 792;
    case 32:
    case 35:
        return 1216;
    default:
        return 0;
    }
}

template <class T> T at(const el::Element_record& record, std::size_t offset)
{
    T value{};
    // Copying the bytes avoids alignment and aliasing trouble at any offset. The caller must leave
    // room for a whole T before the record's end.
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof value);
    return value;
}

// A polygonal wall stands on its polygon: one that crosses, touches or overlaps itself gives no
// body the host could build, so it is refused as a mesh with such an outline is.
bool polygon_wall_accepted(const Stored_element& element)
{
    constexpr std::uint32_t wall_type = 1;
    // Only a wall of kind 2 is tested; anything else passes at once.
    if (element.record.header.type != wall_type || wall_of(element.record).kind != 2)
        return true;
    return polygon_refusal(element.record, element.memo, offsetof(el::Wall_record, outline_points))
        .empty();
}

} // namespace

// ---- Memos.

bool Stored_memo::empty() const
{
    // A field that holds an empty string still counts as present.
    for (const auto& field : fields)
        if (field)
            return false;
    return true;
}

Stored_memo Stored_memo::from(const el::Memo_record* memo)
{
    Stored_memo stored;
    if (memo == nullptr)
        return stored;
    for (std::size_t k = 0; k < el::memo_field_count; ++k)
    {
        // Its value is a bare pointer, not a handle with a size to ask for; to and
        // dispose_memo_record leave it out as well.
        if (k == el::memo_pointer_field)
            continue;
        if (GSHandle handle = field_of(*memo, k))
            stored.fields[k] = bytes_of(handle);
    }
    // The parameter records' array values are handles of their own: copied deep.
    if (stored.fields[parameters_field])
    {
        const std::string& list = *stored.fields[parameters_field];
        // The division drops a trailing piece shorter than a whole record.
        const std::size_t n = list.size() / sizeof(api::environment::Parameter_record);
        // One place per record, so that value i belongs to record i; records that are not arrays
        // leave theirs unset.
        stored.parameter_values.resize(n);
        for (std::size_t i = 0; i < n; ++i)
        {
            api::environment::Parameter_record record;
            std::memcpy(static_cast<void*>(&record), list.data() + i * sizeof record,
                        sizeof record);
            // The bytes in the stored list still contain the caller's array handle. It must not be
            // followed later, as the caller may have freed it; the copy made here is what to uses.
            if (record.modifier == api::environment::parameter_array &&
                record.value.array != nullptr)
                stored.parameter_values[i] = bytes_of(record.value.array);
        }
    }
    return stored;
}

bool Stored_memo::to(el::Memo_record& memo) const
{
    // Whatever the memo held is overwritten without being freed, so it must not come in owning
    // handles. After success the new handles belong to the caller.
    memo = el::Memo_record{};
    bool whole = true;
    for (std::size_t k = 0; k < el::memo_field_count && whole; ++k)
    {
        if (!fields[k] || k == el::memo_pointer_field)
            continue;
        *field_of(memo, k) = handle_of(*fields[k]);
        whole = *field_of(memo, k) != nullptr;
    }
    if (whole && memo.parameters != nullptr)
    {
        const std::size_t n =
            handle_size(memo.parameters) / sizeof(api::environment::Parameter_record);
        for (std::size_t i = 0; i < n && whole; ++i)
        {
            auto* record = reinterpret_cast<api::environment::Parameter_record*>(
                *memo.parameters + i * sizeof(api::environment::Parameter_record));
            if (record->modifier != api::environment::parameter_array)
                continue;
            // Drops the handle value copied from the source memo, which this copy does not own,
            // before its own handle is put in.
            record->value.array = nullptr;
            if (i < parameter_values.size() && parameter_values[i])
            {
                record->value.array = handle_of(*parameter_values[i]);
                whole = record->value.array != nullptr;
            }
        }
    }
    if (!whole)
    {
        dispose_memo_record(memo);
        return false;
    }
    // Points at the data of the coordinates handle and is no copy: it holds only while that handle
    // is neither resized nor freed.
    if (memo.coordinates != nullptr)
        memo.cut_line = *memo.coordinates;
    return true;
}

void dispose_memo_record(el::Memo_record& memo)
{
    // Goes before the loop because the array values are reached through the parameter records,
    // which are gone once their handle is killed.
    if (memo.parameters != nullptr)
        dispose_parameter_handle(&memo.parameters);
    for (std::size_t k = 0; k < el::memo_field_count; ++k)
        if (k != el::memo_pointer_field)
            BMKillHandle(field_of(memo, k));
    // Leaves no old handles behind, so disposing of the same memo twice does not free them twice.
    memo = el::Memo_record{};
}

bool memo_holds_counts(const el::Element_record& record, const el::Memo_record* memo,
                       std::string& why)
{
    // A straight, curved or trapezoid wall's outline is the host's own, worked out from its
    // fields; only a polygonal wall (kind 2) brings its outline in the memo.
    const bool outline_of_fields = record.header.type == 1 && at<std::uint32_t>(record, 136) != 2;
    // An offset of 0 turns the polygon check off, both for types without a counts block and for
    // walls whose outline is not in the memo.
    const std::size_t counts_at = outline_of_fields ? 0 : polygon_counts_offset(record.header.type);
    if (counts_at != 0)
    {
        const auto counts = at<el::Polygon_counts>(record, counts_at);
        if (counts.points < 0 || counts.contours < 0 || counts.arcs < 0)
        {
            why = "negative polygon counts";
            return false;
        }
        // Without points the handles are not measured, and a missing memo is accepted.
        if (counts.points > 0)
        {
            if (memo == nullptr)
            {
                why = "polygon counts without a memo";
                return false;
            }
            // Coordinates and contour ends need one entry more than their counts, arcs exactly
            // theirs. With 4 points, 1 contour and no arcs that is 5 coordinates, 2 ends (8 bytes)
            // and an arcs handle that may be missing.
            if (handle_size(memo->coordinates) <
                    (std::size_t(counts.points) + 1) * sizeof(el::Coord_2d) ||
                handle_size(memo->contour_ends) < (std::size_t(counts.contours) + 1) * 4 ||
                handle_size(memo->arcs) < std::size_t(counts.arcs) * sizeof(el::Memo_arc))
            {
                why = "a memo handle cannot hold the polygon counts";
                return false;
            }
        }
    }
    // Type 10 also has a polygon block, so a mesh goes through the check above and this one.
    if (record.header.type == 10)
    {
        const auto points = at<std::int32_t>(record, offsetof(el::Mesh_record, level_points));
        const auto lines = at<std::int32_t>(record, offsetof(el::Mesh_record, level_lines));
        if (points < 0 || lines < 0)
        {
            why = "negative level counts";
            return false;
        }
        if ((points > 0 || lines > 0) &&
            (memo == nullptr ||
             handle_size(memo->mesh_levels) < std::size_t(points) * sizeof(el::Mesh_level_point) ||
             handle_size(memo->mesh_level_ends) < std::size_t(lines) * 4))
        {
            why = "a memo handle cannot hold the level counts";
            return false;
        }
    }
    // Parameters are checked for every type, after the counts; no list is asked for, only the
    // verdict and the reason.
    if (memo != nullptr && memo->parameters != nullptr &&
        !read_parameter_handle(memo->parameters, nullptr, &why))
        return false;
    return true;
}

// ---- The store.

Element_store& element_store(Host& host)
{
    return host.stores().get<Element_store>(host);
}

void reset_element_store(Host& host)
{
    host.stores().renew<Element_store>(host);
    // The mesh surfaces are kept outside the store, so renewing it alone would leave those of the
    // old elements.
    forget_mesh_surfaces(host);
}

Host_guid Element_store::new_guid()
{
    // Reads as "454C454D-0000-4000-8000-<counter>" in the result.
    for (;;)
    {
        ++guid_counter;
        std::uint8_t bytes[16] = {0x45, 0x4C, 0x45, 0x4D, 0, 0, 0x40, 0, 0x80, 0};
        // Writes the low 48 bits of the counter, highest byte first: a counter of 0x0102 ends the
        // GUID in 01 02.
        for (int i = 0; i < 6; ++i)
            bytes[15 - i] = static_cast<std::uint8_t>(guid_counter >> (8 * i));
        Host_guid guid;
        std::memcpy(&guid, bytes, sizeof guid);
        // A fixture may have brought a GUID of the same form; the loop counts on until one is
        // free.
        if (elements.count(guid) == 0)
            return guid;
    }
}

std::size_t Element_store::current_step() const
{
    // Steps therefore count from 1, and changes made before the first step are journaled under 0,
    // which undo_last never reaches.
    return host.undo_steps().size();
}

bool Element_store::layer_locked(std::int16_t layer) const
{
    if (layer <= 0)
        return false;
    pr::Attribute_record attribute;
    attribute.type = 2;
    attribute.index = layer;
    // A layer that cannot be read counts as not locked.
    if (project_store(host).attribute_get(&attribute) != api::err_ok)
        return false;
    return (attribute.flags & layer_locked_flag) != 0;
}

const Stored_element* Element_store::find(const Host_guid& guid) const
{
    // The pointer holds until put next writes this element's slot, since put erases the old entry
    // even when it stores the same GUID again.
    const auto found = elements.find(guid);
    return found == elements.end() ? nullptr : &found->second;
}

Stored_element* Element_store::find_mutable(const Host_guid& guid)
{
    // Edits made through this pointer bypass the journal, so undo and changes_since do not see
    // them.
    const auto found = elements.find(guid);
    return found == elements.end() ? nullptr : &found->second;
}

const Stored_element* Element_store::find(std::uint32_t type, std::int32_t index) const
{
    const auto list = slots.find(type);
    // Indexes start at 1. One inside the list can still give null, when its element was deleted.
    if (list == slots.end() || index < 1 || std::size_t(index) > list->second.size())
        return nullptr;
    const auto& guid = list->second[std::size_t(index) - 1];
    return guid ? find(*guid) : nullptr;
}

std::vector<const Stored_element*> Element_store::all() const
{
    std::vector<const Stored_element*> out;
    // Goes type by type and by index within each, leaving out the gaps of deleted elements.
    for (const auto& [type, list] : slots)
        for (const auto& guid : list)
            if (guid)
                out.push_back(find(*guid));
    return out;
}

std::vector<Host_guid> Element_store::guids_of_type(std::uint32_t type) const
{
    std::vector<Host_guid> out;
    const auto list = slots.find(type);
    if (list != slots.end())
        for (const auto& guid : list->second)
            if (guid)
                out.push_back(*guid);
    return out;
}

void Element_store::put(std::uint32_t type, std::int32_t index,
                        std::optional<Stored_element> element)
{
    auto& list = slots[type];
    // The list only grows, so clearing one slot never shifts the index of another. The index must
    // be at least 1.
    if (list.size() < std::size_t(index))
        list.resize(std::size_t(index));
    auto& slot = list[std::size_t(index) - 1];
    // Frees the old element, so anything still needed from it has to be copied before put is
    // called.
    if (slot)
        elements.erase(*slot);
    slot.reset();
    if (element)
    {
        // The GUID is read before the element is moved away on the next line.
        slot = element->record.header.guid;
        elements[*slot] = std::move(*element);
    }
}

void Element_store::journal_change(std::uint32_t type, std::int32_t index,
                                   std::optional<Stored_element> before)
{
    Journal_entry entry;
    entry.step = current_step();
    entry.type = type;
    entry.index = index;
    entry.before = std::move(before);
    // Reads the state as it is now, so this must be called after put. A cleared slot leaves the
    // after state empty, which marks a deletion.
    if (const Stored_element* now = find(type, index))
        entry.after = *now;
    journal.push_back(std::move(entry));
}

Host_result Element_store::create(el::Element_record& record, const el::Memo_record* memo,
                                  bool locks)
{
    const std::uint32_t type = record.header.type;
    if (el::record_part_size(type) == 0)
        return api::err_bad_argument;
    if (locks && layer_locked(record.header.layer))
        return api::err_bad_argument;
    std::string why;
    // A memo passed while has_memo is 0 is ignored, here and when it is stored below.
    if (!memo_holds_counts(record, record.header.has_memo != 0 ? memo : nullptr, why))
        return api::err_bad_argument;
    // A GUID the record brings (the fixture's) is kept when it is free.
    const Host_guid brought = record.header.guid;
    Host_guid guid = brought;
    if (guid.is_null())
        guid = new_guid();
    else if (elements.count(guid) != 0)
        return api::err_bad_argument;
    auto& list = slots[type];
    // Deleted slots count too, so an index is not given out again: with three elements, the second
    // deleted, the next gets 4.
    const auto index = static_cast<std::int32_t>(list.size() + 1);
    record.header.guid = guid;
    record.header.index = index;
    open_view_database(host, record);
    Stored_element element;
    element.record = record;
    element.memo = Stored_memo::from(record.header.has_memo != 0 ? memo : nullptr);
    // Runs on the stored copy and before the shape checks, so these judge the element as the
    // script leaves it.
    run_parameter_script(host, element);
    if (!mesh_accepted(host, element) || !polygon_wall_accepted(element))
    {
        // A refused record gets back the GUID it came with, so the caller does not see one that
        // names no element.
        record.header.guid = brought;
        record.header.index = 0;
        return api::err_bad_argument;
    }
    put(type, index, std::move(element));
    journal_change(type, index, std::nullopt);
    return api::err_ok;
}

Host_result Element_store::get(el::Element_record& record) const
{
    const Stored_element* element = record.header.guid.is_null()
                                        ? find(record.header.type, record.header.index)
                                        : find(record.header.guid);
    // The type must match even when the GUID alone has found the element.
    if (element == nullptr || element->record.header.type != record.header.type)
        return api::err_not_found;
    record = element->record;
    return api::err_ok;
}

Host_result Element_store::get_memo(const Host_guid& guid, el::Memo_record& memo,
                                    std::uint32_t) const
{
    const Stored_element* element = find(guid);
    if (element == nullptr)
        return api::err_not_found;
    // The caller gets handles of its own. An element without a memo answers err_ok with an empty
    // one.
    return element->memo.to(memo) ? api::err_ok : api::err_memory;
}

Host_result Element_store::change(const api::Element_header& header,
                                  const el::Element_record& values, const el::Memo_record* memo,
                                  const el::Element_mask& mask)
{
    const Stored_element* found =
        header.guid.is_null() ? find(header.type, header.index) : find(header.guid);
    if (found == nullptr || found->record.header.type != header.type)
        return api::err_not_found;
    // All edits go into a copy, so a refusal further down leaves the stored element as it was.
    Stored_element changed = *found;
    const auto* source = reinterpret_cast<const std::uint8_t*>(&values);
    auto* target = reinterpret_cast<std::uint8_t*>(&changed.record);
    // The mask works byte by byte, and only 0xFF takes the new byte; any other value keeps the old
    // one.
    for (std::size_t i = 0; i < el::element_record_size; ++i)
        if (mask.bytes[i] == 0xFF)
            target[i] = source[i];
    // The host keeps what names the element.
    changed.record.header.type = found->record.header.type;
    changed.record.header.index = found->record.header.index;
    changed.record.header.guid = found->record.header.guid;
    // Both layers are asked, so an element can be moved neither off a locked layer nor onto one.
    if (layer_locked(found->record.header.layer) || layer_locked(changed.record.header.layer))
        return api::err_bad_argument;
    std::string why;
    const el::Memo_record* sent = changed.record.header.has_memo != 0 ? memo : nullptr;
    if (sent != nullptr || changed.record.header.has_memo == 0)
    {
        if (!memo_holds_counts(changed.record, sent, why))
            return api::err_bad_argument;
    }
    if (sent != nullptr)
    {
        // The memo is replaced as a whole: fields missing from the one sent are not carried over
        // from the old.
        changed.memo = Stored_memo::from(sent);
        run_parameter_script(host, changed);
    }
    if (!mesh_accepted(host, changed) || !polygon_wall_accepted(changed))
        return api::err_bad_argument;
    const std::uint32_t type = changed.record.header.type;
    const std::int32_t index = changed.record.header.index;
    // Must be copied before put, which erases the element found points to.
    std::optional<Stored_element> before = *found;
    put(type, index, std::move(changed));
    journal_change(type, index, std::move(before));
    return api::err_ok;
}

void Element_store::shift_stories(std::int16_t from, std::int16_t by)
{
    // Walks a copy of the lists because put writes to the originals during the loop.
    for (const auto& [type, list] : std::map(slots))
    {
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            const Stored_element* found = list[i] ? find(*list[i]) : nullptr;
            // The story given is itself included: from 2 by 1 leaves story 1 alone and moves 2 to
            // 3. Layer locks are not asked.
            if (found == nullptr || found->record.header.story < from)
                continue;
            std::optional<Stored_element> before = *found;
            Stored_element moved = *found;
            moved.record.header.story = static_cast<std::int16_t>(moved.record.header.story + by);
            const auto index = static_cast<std::int32_t>(i + 1);
            put(type, index, std::move(moved));
            journal_change(type, index, std::move(before));
        }
    }
}

Host_result Element_store::remove(const api::Element_header& header)
{
    const Stored_element* found =
        header.guid.is_null() ? find(header.type, header.index) : find(header.guid);
    if (found == nullptr || found->record.header.type != header.type)
        return api::err_not_found;
    if (layer_locked(found->record.header.layer))
        return api::err_bad_argument;
    const std::uint32_t type = found->record.header.type;
    const std::int32_t index = found->record.header.index;
    std::optional<Stored_element> before = *found;
    // Comes before put, while the GUID and the record can still be read through found.
    forget_element_links(host, found->record.header.guid);
    close_view_database(host, found->record);
    put(type, index, std::nullopt);
    journal_change(type, index, std::move(before));
    return api::err_ok;
}

Host_result Element_store::count(std::uint32_t type, std::int32_t* n) const
{
    if (n == nullptr)
        return api::err_bad_argument;
    // The length includes deleted slots, so it is the highest index to walk to and not the number
    // of living elements: three created and one deleted still gives 3.
    const auto list = slots.find(type);
    *n = list == slots.end() ? 0 : static_cast<std::int32_t>(list->second.size());
    return api::err_ok;
}

bool Element_store::passes(const Host_guid& guid, std::uint32_t flags) const
{
    const Stored_element* element = find(guid);
    if (element == nullptr)
        return false;
    // Only bits 2 and 4 filter; with neither set, existing is enough and the layer is not read.
    if ((flags & 6) == 0)
        return true;
    pr::Attribute_record layer;
    layer.type = 2;
    layer.index = element->record.header.layer;
    // An unreadable layer hides nothing, in line with layer_locked.
    if (project_store(host).attribute_get(&layer) != api::err_ok)
        return true;
    if ((flags & 2) != 0 && (layer.flags & layer_hidden) != 0)
        return false;
    if ((flags & 4) != 0 && (layer.flags & layer_locked_flag) != 0)
        return false;
    return true;
}

// ---- Defaults.

void Element_store::set_default(std::uint32_t type, std::uint32_t variation,
                                const el::Element_record& record, const Stored_memo& memo)
{
    Stored_element element;
    element.record = record;
    // The type and variation given win over those in the record, so the header agrees with the key
    // it is stored under.
    element.record.header.type = type;
    element.record.header.variation = variation;
    element.record.header.index = 0;
    element.record.header.guid = Host_guid{};
    element.memo = memo;
    defaults[{type, variation}] = std::move(element);
}

Host_result Element_store::read_defaults(el::Element_record& record, el::Memo_record& memo) const
{
    const std::uint32_t type = record.header.type;
    const std::uint32_t variation = record.header.variation;
    if (el::record_part_size(type) == 0)
        return api::err_bad_argument;
    const auto found = defaults.find({type, variation});
    // Variation 0 always has an answer, a blank record of the type if none was stored; another
    // variation must have been set first.
    if (found == defaults.end() && variation != 0)
        return api::err_not_found;
    Stored_element element;
    if (found != defaults.end())
        element = found->second;
    else
        element.record.header.type = type;
    // The story is the project's current one, whatever the stored default says.
    pr::Story_info stories;
    if (project_store(host).get_stories(&stories) == api::err_ok)
        element.record.header.story = stories.current;
    // The handle was filled for this call only and is released whether or not the stories could be
    // read.
    BMKillHandle(&stories.stories);
    if (found == defaults.end() || element.record.header.layer == 0)
        element.record.header.layer = default_layer;
    // The record is already filled when the memo fails, so after err_memory it is no longer what
    // the caller passed.
    record = element.record;
    return element.memo.to(memo) ? api::err_ok : api::err_memory;
}

Host_result Element_store::change_defaults(const el::Element_record& record,
                                           const el::Memo_record* memo,
                                           const el::Element_mask& mask)
{
    const std::uint32_t type = record.header.type;
    if (el::record_part_size(type) == 0)
        return api::err_bad_argument;
    // Creates a blank default when the pair has none yet, which the masked bytes then fill.
    Stored_element& element = defaults[{type, record.header.variation}];
    element.record.header.type = type;
    const auto* source = reinterpret_cast<const std::uint8_t*>(&record);
    auto* target = reinterpret_cast<std::uint8_t*>(&element.record);
    for (std::size_t i = 0; i < el::element_record_size; ++i)
        if (mask.bytes[i] == 0xFF)
            target[i] = source[i];
    element.record.header.index = 0;
    element.record.header.guid = Host_guid{};
    // Without a memo the stored one stays; has_memo is not consulted here, unlike in change.
    if (memo != nullptr)
        element.memo = Stored_memo::from(memo);
    return api::err_ok;
}

// ---- Injected codes.

void Element_store::inject(std::size_t slot, Host_result code, int times)
{
    // Replaces any code still waiting for the slot. A times of 0 or less keeps it until the next
    // inject.
    injected[slot] = Slot_code{code, times};
}

Host_result Element_store::injected_code(std::size_t slot)
{
    const auto found = injected.find(slot);
    if (found == injected.end())
        return 0;
    const Host_result code = found->second.code;
    // With times 2, the first call leaves 1, the second reaches 0 and removes the entry, and the
    // third gets 0. The code was copied above because the entry may be gone after this.
    if (found->second.times > 0 && --found->second.times == 0)
        injected.erase(found);
    return code;
}

// ---- The journal.

Element_changes Element_store::changes_since(std::size_t mark) const
{
    // The first state before the mark and the last after it, per element.
    std::map<std::pair<std::uint32_t, std::int32_t>, std::pair<bool, bool>> seen;
    // The maps sort by type and index; this list keeps the order in which elements were first
    // touched.
    std::vector<std::pair<std::uint32_t, std::int32_t>> order;
    std::map<std::pair<std::uint32_t, std::int32_t>, Host_guid> guid_of;
    for (std::size_t i = mark; i < journal.size(); ++i)
    {
        const Journal_entry& entry = journal[i];
        const auto key = std::make_pair(entry.type, entry.index);
        // Does nothing for a key already seen, so the first entry decides whether the element
        // existed, while the line after overwrites its end state each time.
        auto [it, fresh] = seen.try_emplace(key, entry.before.has_value(), false);
        if (fresh)
            order.push_back(key);
        it->second.second = entry.after.has_value();
        guid_of[key] =
            entry.after ? entry.after->record.header.guid : entry.before->record.header.guid;
    }
    Element_changes changes;
    for (const auto& key : order)
    {
        // An element created and deleted after the mark has neither flag set and is reported
        // nowhere; one deleted and then restored by undo counts as changed.
        const auto [existed, exists] = seen[key];
        if (!existed && exists)
            changes.created.push_back(guid_of[key]);
        else if (existed && exists)
            changes.changed.push_back(guid_of[key]);
        else if (existed && !exists)
            changes.deleted.push_back(guid_of[key]);
    }
    return changes;
}

namespace
{

bool touches(const Journal_entry& entry, const Host_guid& guid)
{
    // Both states are compared because a creation has only the one after and a deletion only the
    // one before.
    return (entry.after && entry.after->record.header.guid == guid) ||
           (entry.before && entry.before->record.header.guid == guid);
}

} // namespace

bool Element_store::changed_since(const Host_guid& guid, std::size_t mark) const
{
    for (std::size_t i = mark; i < journal.size(); ++i)
        if (touches(journal[i], guid))
            return true;
    return false;
}

const Stored_element* Element_store::stood_at(const Host_guid& guid, std::size_t mark) const
{
    // A mark beyond the journal's end means now.
    mark = std::min(mark, journal.size());
    // The newest entry before the mark decides; null means the element was deleted by then. The
    // pointer leads into the journal and holds only until that is next written.
    for (std::size_t i = mark; i-- > 0;)
        if (touches(journal[i], guid))
            return journal[i].after ? &*journal[i].after : nullptr;
    // Untouched before the mark: as the project was opened, which the first later change
    // keeps as its state before, or as it stands now.
    for (std::size_t i = mark; i < journal.size(); ++i)
        if (touches(journal[i], guid))
            return journal[i].before ? &*journal[i].before : nullptr;
    return find(guid);
}

std::optional<std::size_t> Element_store::undo_last()
{
    const std::size_t steps = current_step();
    // Looks for the newest step not undone yet, so repeated calls go further back. Stopping at 1
    // also keeps the unsigned counter from wrapping.
    for (std::size_t step = steps; step >= 1; --step)
    {
        if (std::find(undone_steps.begin(), undone_steps.end(), step) != undone_steps.end())
            continue;
        undone_steps.push_back(step);
        // Newest entry first: an element moved from story 1 to 2 and then to 3 in one step goes
        // back to 2, then 1. The entries appended below lie past the starting point and are not
        // visited.
        for (std::size_t i = journal.size(); i-- > 0;)
        {
            const Journal_entry& entry = journal[i];
            if (entry.step != step)
                continue;
            const std::optional<Stored_element> before = entry.before;
            // Taken before put replaces the slot, as the rollback entry needs the state being
            // left.
            const std::optional<Stored_element> now = [&]() -> std::optional<Stored_element>
            {
                if (const Stored_element* e = find(entry.type, entry.index))
                    return *e;
                return std::nullopt;
            }();
            put(entry.type, entry.index, before);
            // The rollback is journaled too, outside any step, so the result can show it.
            Journal_entry back;
            // Steps start at 1, so a later undo never matches this entry and does not roll the
            // rollback back.
            back.step = 0;
            back.type = entry.type;
            back.index = entry.index;
            back.before = now;
            back.after = before;
            // May move the journal's storage, so entry must not be used after this.
            journal.push_back(std::move(back));
        }
        return step;
    }
    // Every step is already undone, or there was none.
    return std::nullopt;
}

} // namespace host
