#pragma once

// What an element asks of the host beyond reading and writing itself: the check of the layer a
// tool is about to place it on, repeating a user's edit on it, edit notifications (watches),
// locks, whether it is selected or grouped, its list data and three yes/no questions. Host
// refusals answer false; every handle taken is given back on every path.

#include "framework/base/event.h"
#include "framework/database/element.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Archi_frame
{

// The answers of the layer check.
inline constexpr std::int16_t layer_choose_other = 1;
inline constexpr std::int16_t layer_cancel = 2;
inline constexpr std::int16_t layer_go_on = 3;

// Layer flags the check reads.
inline constexpr std::uint16_t layer_flag_hidden = 0x1;
inline constexpr std::uint16_t layer_flag_locked = 0x2;
inline constexpr std::uint16_t layer_flag_missing = 0x4;

// Checks the element's layer before a tool places it, asking the user when the layer is gone,
// missing from the workspace, locked or hidden. 1: choose another layer, 2: cancel, 3: go on.
// The first answer other than 3 ends the check; on 3 only the locked and hidden bits the user
// agreed to clear are cleared (and written back); other bits are left alone.
std::int16_t check_layer(const Archi_element& element);

// The edit request that repeats a notification's edit operation on another element.
Archi_edit_record edit_record_repeating(const platform::api::Notification_edit_record& host);

// Repeats on the element the edit an element-edit notification (code 4) reports; false without
// any host call for other codes. A failed edit is written to the host's report.
bool apply_edit(const Archi_element& element, const Archi_notification_event& event);
// Runs the edit request on the element; nothing is reported.
bool apply_edit_record(const Archi_element& element, const Archi_edit_record& record);

// Asks for edit notifications of the element; with check_first nothing is asked for an element
// already watched.
bool watch(const Archi_element& element, bool check_first);
bool is_watched(const Archi_element& element);
bool lock(const Archi_element& element);
bool unlock(const Archi_element& element);
bool is_selected(const Archi_element& element);
bool is_grouped(const Archi_element& element);

// The three yes/no questions of the host (slots 134, 133 and 306); true when the host says yes.
bool host_query_134(const Archi_element& element, std::uint32_t value);
bool host_query_133(const Archi_element& element, std::uint32_t value);
bool host_query_134b(const Archi_element& element);

// One line of an element's list data.
struct Archi_list_entry
{
    std::int32_t type = 0;
    Host_guid guid;
    std::uint32_t word_8 = 0;
    std::uint32_t word_4 = 0;
    std::string texts[5];
    double value = 0.0;
};

// Appends the element's list entries; false when the host refuses the list or an entry's data.
bool get_list_entries(const Archi_element& element, std::vector<Archi_list_entry>& list);

} // namespace Archi_frame
