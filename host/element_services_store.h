#pragma once

// What the stand-in keeps for the element services: the watched elements (slots 139 to 141),
// the locked ones (slot 130), the answers of the yes/no questions (slots 133, 134 and 306, 0 unless
// a test or the fixture sets one), the list entries of each element with their list data (slots
// 146, 200, 202), and the edit notifications waiting for delivery after the callback that
// caused them. Tests fill it through element_services_store(host).

#include "host/host.h"
#include "platform/api/records.h"
#include "platform/api/slot_types.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace host
{

// One list entry of an element and the data slot 200 or 202 answers for it.
struct Stored_list_entry
{
    platform::api::List_entry entry;
    platform::api::List_data_record data;
    platform::api::Host_result answer = 0; // what the data slot answers for it
};

// A notification waiting for delivery: the element's header, the operation as slot 219
// reports it, and the code (4 an edit, 3 a change of the element's settings, which slot 219
// reports no operation for).
struct Pending_edit
{
    platform::api::Element_header header;
    platform::api::Notification_edit_record operation;
    std::int32_t code = 4;
};

// Whether the add-on's own changes of watched elements notify it: not at all (the default),
// after the callback that made them (with the edits its handlers make while notifications are
// delivered), or at once, inside the change slot, before the change call returns.
enum class Own_store_notices
{
    none,
    after_callback,
    during_store,
};

// A chain of notifications caused by the add-on's own changes is cut off after this many rounds
// of delivery (or nested changes), so that an add-on answering its own changes with more of
// them cannot hang the host.
inline constexpr std::size_t own_notice_limit = 64;

struct Element_services_store
{
    std::vector<platform::api::Host_guid> watched;
    std::set<std::pair<std::uint64_t, std::uint64_t>> locked;
    std::map<std::pair<std::uint64_t, std::uint64_t>, platform::api::Host_result> answers_133;
    std::map<std::pair<std::uint64_t, std::uint64_t>, platform::api::Host_result> answers_134;
    std::map<std::pair<std::uint64_t, std::uint64_t>, platform::api::Host_result> answers_306;
    // By type and database index.
    std::map<std::pair<std::uint32_t, std::int32_t>, std::vector<Stored_list_entry>> list_entries;
    std::vector<Pending_edit> pending;
    // While notifications are delivered, the edits their handlers make notify no one (chosen:
    // an add-on following its own edits could otherwise never stop).
    bool delivering = false;
    // Every notification delivered: the code and the element's GUID (null without a record).
    std::vector<std::pair<std::int32_t, platform::api::Host_guid>> delivered;
    Own_store_notices own_stores = Own_store_notices::none;
    // How deep changes notified at once are nested now, and whether a chain was cut off.
    std::size_t own_notice_depth = 0;
    bool own_notices_cut_off = false;

    bool is_watched(const platform::api::Host_guid& guid) const;
    bool is_locked(const platform::api::Host_guid& guid) const;
    void forget(const platform::api::Host_guid& guid);
};

inline std::pair<std::uint64_t, std::uint64_t> guid_key(const platform::api::Host_guid& guid)
{
    return {guid.first, guid.second};
}

Element_services_store& element_services_store(Host& host);
void install_element_service_slots(Host& host);

// Applies an edit (slot 129's record) to the element of the GUID: line ends, placements,
// rotations, mirror flags and levels in the stored record, polygon outlines and a mesh's level
// points in its memo. Queues notification 4 when the
// element is watched. Refused: an unknown or locked element.
platform::api::Host_result apply_element_edit(Host& host, const platform::api::Host_guid& guid,
                                              const platform::api::Element_edit_record& edit,
                                              const platform::api::Notification_edit_record& told);

// Applies one edit to each element in turn (the first refusal ends it), as slot 129 and the
// scenario's "edit" step do.
platform::api::Host_result edit_elements(Host& host,
                                         const std::vector<platform::api::Host_guid>& guids,
                                         const platform::api::Element_edit_record& edit);

// Notes that the add-on changed the element (the change slot answered 0): under the switch a
// watched element is notified with code 3, at once or after the callback.
void note_own_change(Host& host, const platform::api::Host_guid& guid);

// Delivers the waiting edit notifications to the installed handler, each with its operation
// current for slot 219 (none for code 3), then one notification without a record; nothing when
// none wait or while a delivery runs. Under the own-store switch, what the handlers' changes
// queue is delivered in further rounds, at most own_notice_limit of them. The host calls it
// after every callback it makes.
void deliver_edit_notifications(Host& host);

// Whether a chain of the add-on's own notices was cut off since the last call: the message a
// step's result gives as its error (empty when none was), the switch cleared for the next one.
std::string take_own_notice_cut_off(Host& host);

} // namespace host
