#pragma once

// The simulated project's elements, as the element slots (slots_elements.cpp) answer them: per
// type, 1-based database indices with holes after deletes; a GUID per element; the records and
// memos (kept as the bytes of their handle fields, parameter values copied deep); the defaults
// per type and variation; a journal of every change per undoable step, so a step can be rolled
// back; and codes a test makes any element slot answer. Tests fill it through
// element_store(host).

#include "host/host.h"
#include "platform/api/element_records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace host
{

// A type's record part (its first bytes) as a whole element record, the rest zero: how the
// stand-in's defaults and fixtures are written.
template <class Part> platform::api::element::Element_record whole_record(const Part& part)
{
    static_assert(sizeof(Part) <= sizeof(platform::api::element::Element_record));
    platform::api::element::Element_record record;
    std::memcpy(static_cast<void*>(&record), &part, sizeof part);
    return record;
}

namespace el = platform::api::element;

struct Guid_hash
{
    std::size_t operator()(const platform::api::Host_guid& guid) const
    {
        return std::hash<std::uint64_t>()(guid.first * 0x9E3779B97F4A7C15ull ^ guid.second);
    }
};

// A memo as the host keeps it: the bytes of each handle field (none: no handle), and the value
// bytes of each parameter record whose value is a handle of its own.
struct Stored_memo
{
    std::array<std::optional<std::string>, el::memo_field_count> fields;
    std::vector<std::optional<std::string>> parameter_values;

    bool empty() const;
    // From a memo record the add-on sent (a null memo: none).
    static Stored_memo from(const el::Memo_record* memo);
    // Into fresh handles of a zeroed memo record, @192 pointing at the coordinates; false when
    // an allocation fails (the record is then disposed).
    bool to(el::Memo_record& memo) const;
};

struct Stored_element
{
    el::Element_record record;
    Stored_memo memo;
};

// One change: the element at (type, index) before it and whether it stands after it.
struct Journal_entry
{
    std::size_t step = 0; // the undoable step it belongs to (1-based; 0 before any step)
    std::uint32_t type = 0;
    std::int32_t index = 0;
    std::optional<Stored_element> before; // none: the change created it
    std::optional<Stored_element> after;  // none: the change deleted it
};

// What changed, by GUID, since a mark.
struct Element_changes
{
    std::vector<platform::api::Host_guid> created;
    std::vector<platform::api::Host_guid> changed;
    std::vector<platform::api::Host_guid> deleted;
};

class Element_store
{
  public:
    explicit Element_store(Host& host) : host(host) {}

    // ---- The elements.
    // Places a record as a new element (new GUID unless the record holds an unused one, next
    // index of its type); the header gets both. Refused: an unknown type, a GUID in use, a
    // locked layer.
    // `locks` off: the project as opened, whose locked layers hold elements too.
    Host_result create(el::Element_record& record, const el::Memo_record* memo, bool locks = true);
    Host_result get(el::Element_record& record) const;
    Host_result get_memo(const platform::api::Host_guid& guid, el::Memo_record& memo,
                         std::uint32_t part_mask) const;
    // The masked bytes of the values; type, index and GUID stay the host's.
    Host_result change(const platform::api::Element_header& header,
                       const el::Element_record& values, const el::Memo_record* memo,
                       const el::Element_mask& mask);
    Host_result remove(const platform::api::Element_header& header);
    // The host's own move of every element on a story at or above `from` by `by` stories (a
    // story inserted below them), journaled with the open step; locked layers move too.
    void shift_stories(std::int16_t from, std::int16_t by);
    Host_result count(std::uint32_t type, std::int32_t* n) const;
    // Whether the element passes the filter flags (0 all, 6 visible unlocked layers).
    bool passes(const platform::api::Host_guid& guid, std::uint32_t flags) const;
    std::vector<platform::api::Host_guid> guids_of_type(std::uint32_t type) const;

    const Stored_element* find(const platform::api::Host_guid& guid) const;
    const Stored_element* find(std::uint32_t type, std::int32_t index) const;
    // Every element in type and index order.
    std::vector<const Stored_element*> all() const;

    // ---- Defaults per type and variation; a type without any answers a zeroed record
    // holding the current story and the default layer for variation 0.
    void set_default(std::uint32_t type, std::uint32_t variation, const el::Element_record& record,
                     const Stored_memo& memo = {});
    Host_result read_defaults(el::Element_record& record, el::Memo_record& memo) const;
    Host_result change_defaults(const el::Element_record& record, const el::Memo_record* memo,
                                const el::Element_mask& mask);
    std::int16_t default_layer = 1;
    // Whether the add-on's own creations notify it at once (host/scenario_place.h); off.
    bool notify_own_placements = false;

    // ---- Codes a test makes a slot answer (0: the slot works). Once only when `times` is 1.
    void inject(std::size_t slot, Host_result code, int times = -1);
    void clear_injections() { injected.clear(); }
    // The code to answer now for the slot; 0 to work.
    Host_result injected_code(std::size_t slot);

    // ---- The scenario's element ids.
    std::map<std::string, platform::api::Host_guid> named;
    // The elements each played scenario step made (index 0 for step 1), for later selections.
    std::vector<std::vector<platform::api::Host_guid>> made_by_step;

    // ---- The journal. Marks are positions in it.
    // Forgets every change so far (the project as it was opened).
    void forget_journal() { journal.clear(); }
    std::size_t journal_mark() const { return journal.size(); }
    Element_changes changes_since(std::size_t mark) const;
    // Whether a change from the mark on touched the element; the element as it stood at the
    // mark (null: it did not stand then).
    bool changed_since(const platform::api::Host_guid& guid, std::size_t mark) const;
    const Stored_element* stood_at(const platform::api::Host_guid& guid, std::size_t mark) const;
    // Rolls back the element changes of the last step not yet undone; its number (1-based), or
    // none when every step is undone.
    std::optional<std::size_t> undo_last();

  private:
    struct Slot_code
    {
        Host_result code = 0;
        int times = -1;
    };

    Stored_element* find_mutable(const platform::api::Host_guid& guid);
    bool layer_locked(std::int16_t layer) const;
    std::size_t current_step() const;
    void put(std::uint32_t type, std::int32_t index, std::optional<Stored_element> element);
    void journal_change(std::uint32_t type, std::int32_t index,
                        std::optional<Stored_element> before);
    platform::api::Host_guid new_guid();

    Host& host;
    // By type: index - 1 -> the GUID of the element there (none: a hole).
    std::map<std::uint32_t, std::vector<std::optional<platform::api::Host_guid>>> slots;
    std::unordered_map<platform::api::Host_guid, Stored_element, Guid_hash> elements;
    std::map<std::pair<std::uint32_t, std::uint32_t>, Stored_element> defaults;
    std::map<std::size_t, Slot_code> injected;
    std::vector<Journal_entry> journal;
    std::vector<std::size_t> undone_steps;
    std::uint64_t guid_counter = 0;
};

// The store of that host (made on first use, fresh when the host installs its slots).
Element_store& element_store(Host& host);
void reset_element_store(Host& host);

// Kills every handle of the memo (the parameter records' array values first, not the pointer at
// 192) and zeroes it; a second call finds nothing to kill.
void dispose_memo_record(el::Memo_record& memo);

// Checks a memo against the counts its record gives (polygon outline, mesh levels): false with
// why when a handle cannot hold what the counts say.
bool memo_holds_counts(const el::Element_record& record, const el::Memo_record* memo,
                       std::string& why);

// The element slots (113-131, 289, 290, 301-307) and dispatcher codes ('NTOE', 'GZOM', 'SZOM',
// 'GSCL', 'CDRS', 'DOOM', the database lists) of a host.
void install_element_slots(Host& host);

} // namespace host
