// The host core: the table, the current host, the call counts and log, and the scripted alert
// user.

#include "host/host.h"

#include "host/element_links.h"
#include "host/element_services_store.h"
#include "host/drawing_defaults.h"
#include "host/drawing_links.h"
#include "host/marker_defaults.h"
#include "host/element_store.h"
#include "host/element_type_defaults.h"
#include "host/environment_store.h"
#include "host/groups.h"
#include "host/hatch_defaults.h"
#include "host/view_marker_defaults.h"
#include "host/layer_combinations.h"
#include "host/model3d.h"
#include "host/object_slots.h"
#include "host/project_store.h"
#include "host/slab_defaults.h"
#include "host/slot_groups.h"
#include "host/slots_pickers.h"
#include "host/node_coordinates.h"
#include "host/site_settings.h"
#include "host/slots_pictures.h"
#include "host/story_commands.h"
#include "host/wall_slots.h"

namespace host
{

namespace
{

// The head of a chain: each host remembers the one it replaced in previous_host.
Host* current_host = nullptr;
bool full_call_logs_by_default = false;

} // namespace

// Fills the table first and makes the host current last, so while the installers run
// Host::current() still gives the previous host, or null. Installers therefore work on the table
// or host passed to them.
Host::Host() : full_call_log(full_call_logs_by_default), alert_user(*this)
{
    install_registration_slots(function_table);
    install_handler_slots(function_table);
    install_state_slots(function_table);
    install_undo_slots(function_table);
    install_report_slots(function_table);
    install_dispatcher_slots(function_table);
    install_project_slots(*this);
    install_environment_slots(*this);
    install_window_slots(*this);
    install_interface_slots(*this);
    install_teamwork_slots(*this);
    install_parameter_slots(*this);
    install_picker_slots(*this);
    install_picture_slots(*this);
    install_element_slots(*this);
    install_element_service_slots(*this);
    install_element_link_slots(*this);
    install_story_slots(*this);
    install_layer_combination_slots(*this);
    install_site_slots(*this);
    install_node_slots(*this);
    install_wall_slots(*this);
    install_slab_defaults(*this);
    install_element_type_defaults(*this);
    install_model3d_slots(*this);
    install_object_slots(*this);
    install_object_hotspots(*this);
    install_group_slots(*this);
    install_drawing_defaults(*this);
    install_drawing_links(*this);
    install_marker_defaults(*this);
    install_hatch_defaults(*this);
    install_view_marker_defaults(*this);

    previous_alert_user = DG_set_alert_user(&alert_user);
    // Must be saved before the next line overwrites it, or the destructor could not bring the
    // earlier host back.
    previous_host = current_host;
    current_host = this;
}

Host::~Host()
{
    kept_stores.clear();
    // Restores only what this host still has in place. With A made before B, destroying B makes A
    // current again, along with the alert user that B replaced.
    if (current_host == this)
        current_host = previous_host;
    if (DG_get_alert_user() == &alert_user)
        DG_set_alert_user(previous_alert_user);
}

Host* Host::current()
{
    return current_host;
}

Host_function Host::slot(std::size_t slot) const
{
    // Null stands both for an emptied slot and for a number outside the table.
    return slot < platform::api::slot_count ? function_table.slots[slot] : nullptr;
}

void Host::set_slot(std::size_t slot, Host_function fn)
{
    if (slot < platform::api::slot_count)
        function_table.slots[slot] = fn;
}

// The position map, last_count and the ring all hold indexes into counts, so they have to be reset
// together with it; one left behind would point at entries that are gone.
void Host::clear_calls()
{
    call_log.clear();
    counts.clear();
    count_positions.clear();
    last_count = 0;
    last_wrapper = nullptr;
    recent.clear();
    recent_next = 0;
}

void Host::keep_full_call_logs_by_default(bool keep)
{
    // Read only by the constructor, so hosts that already exist keep their setting.
    full_call_logs_by_default = keep;
}

void Host::keep_full_call_log(bool keep)
{
    // Switching the log off keeps the entries already logged, and the counts go on either way.
    full_call_log = keep;
}

std::size_t Host::count_calls(std::size_t slot) const
{
    std::size_t n = 0;
    // A slot has one entry for each pair of wrapper and code, so the total is summed over the
    // entries.
    for (const Call_count& entry : counts)
        if (entry.slot == slot)
            n += entry.count;
    return n;
}

std::size_t Host::count_calls(std::size_t slot, std::uint32_t code) const
{
    std::size_t n = 0;
    for (const Call_count& entry : counts)
        if (entry.slot == slot && entry.code == code)
            n += entry.count;
    return n;
}

void Host::record_call(std::size_t slot, const char* wrapper, std::uint32_t code,
                       std::vector<std::string> texts)
{
    const char* name = wrapper != nullptr ? wrapper : "";
    // A run of calls to one slot (a model read) finds its count without a search.
    std::size_t at = last_count;
    // The wrapper is compared by address, which is cheap. The same text at another address merely
    // falls through to the search below, which compares the text. A wrapper's text must not change
    // behind its pointer, so string literals suit.
    if (at >= counts.size() || counts[at].slot != slot || counts[at].code != code ||
        last_wrapper != name)
    {
        std::vector<std::size_t>& positions = count_positions[{slot, code}];
        // The size of counts marks "not found", and is also the index the new entry gets when it
        // is appended.
        at = counts.size();
        for (const std::size_t position : positions)
            if (counts[position].wrapper == name)
                at = position;
        if (at == counts.size())
        {
            // Starts at 0 because the increment below counts this call too.
            counts.push_back({slot, name, code, 0});
            positions.push_back(at);
        }
        last_count = at;
        last_wrapper = name;
    }
    ++counts[at].count;

    // Until the ring is full, entries are appended and recent_next stays 0. With the limit of 8,
    // the ninth call overwrites position 0 and moves recent_next to 1, now the oldest.
    if (recent.size() < recent_call_limit)
    {
        recent.push_back(at);
    }
    else
    {
        recent[recent_next] = at;
        recent_next = (recent_next + 1) % recent_call_limit;
    }

    if (full_call_log)
        call_log.push_back({slot, name, code, std::move(texts)});
}

std::vector<Slot_call> Host::recent_calls() const
{
    std::vector<Slot_call> out;
    for (std::size_t i = 0; i < recent.size(); ++i)
    {
        // Starting at recent_next gives oldest first in both states: 0, 1, 2 while filling, and 1
        // to 7, then 0, after nine calls. The texts stay empty because the ring keeps only
        // positions in counts.
        const Call_count& entry = counts[recent[(recent_next + i) % recent.size()]];
        out.push_back({entry.slot, entry.wrapper, entry.code, {}});
    }
    return out;
}

std::int16_t Host::Alert_user::answer(const DG_alert& alert)
{
    Alert_seen seen;
    seen.alert = alert;
    std::int16_t button = 1;
    if (!owner.alert_answers.empty())
    {
        button = owner.alert_answers.front();
        owner.alert_answers.pop_front();
        seen.scripted = true;
    }
    // The answer goes into the recorded copy, as the alert passed in is const.
    seen.alert.answer = button;
    owner.alerts_seen.push_back(seen);
    return button;
}

// The slot functions call this first, so a call is logged before its arguments are checked.
// Without a current host nothing is logged, and the null return tells the caller to answer an
// error of its own.
Host* record_slot_call(std::size_t slot, const char* wrapper, std::uint32_t code,
                       std::vector<std::string> texts)
{
    Host* host = Host::current();
    if (host == nullptr)
        return nullptr;
    host->record_call(slot, wrapper, code, std::move(texts));
    return host;
}

std::string logged_text(const char* text)
{
    // A std::string must not be built from a null pointer; the marker also keeps null apart from
    // an empty text.
    return text != nullptr ? std::string(text) : std::string("(null)");
}

std::string fourcc_text(std::uint32_t code)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
    {
        // Takes the highest byte first, so 0x52424442 gives "RBDB". Bytes outside printable ASCII
        // become '?', which keeps the text at four characters.
        const char c = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
        text[static_cast<std::size_t>(i)] = (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return text;
}

} // namespace host
