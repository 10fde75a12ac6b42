#pragma once

// The project's site settings and the object settings dialog as the stand-in answers them:
// the project location with its north ('GPLA' reads it, 'CPLA' writes it back), the unit
// preferences with the angle unit ('GPRF'), the host's object settings dialog ('OBJS'), which
// the scripted user accepts, changes or cancels, and the state a notified element had before
// its edit (slot 220, value 4). Tests fill it through site_store(host).

#include "host/element_store.h"
#include "host/environment_store.h"
#include "host/host.h"
#include "platform/api/site_records.h"

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace host
{

// One answer of the scripted user to the object settings dialog: OK on the settings the
// dialog opened with, changed by what is given, or Cancel.
struct Object_settings_answer
{
    bool cancel = false;
    std::string part;  // the part chosen by name; empty: the one the dialog opened on
    std::string layer; // the layer chosen by name; empty: the one the settings hold
    // Values replacing those of the parameters of the same names (scalars: the number, or the
    // text of a string).
    std::vector<Host_parameter> parameters;
};

// One opening of the dialog as the add-on asked for it, and how it ended.
struct Object_settings_seen
{
    std::int32_t part = 0;  // the part the dialog ended on
    std::int16_t layer = 0; // the layer it answered
    bool scripted = false;  // an answer was queued for it
    Host_result answer = 0;
};

struct Site_store
{
    // 'GPLA' / 'CPLA'; the north is the record's field @8.
    platform::api::environment::Project_location location;
    // 'GPRF', kind 0.
    std::uint32_t angle_unit = 0;
    // The norths written by 'CPLA', in order.
    std::vector<double> written_norths;

    // 'OBJS': answers taken in order; a dialog finding none is cancelled.
    std::deque<Object_settings_answer> object_settings;
    std::vector<Object_settings_seen> object_settings_log;

    // Slot 220: each watched element as it was when last remembered (remember_watched_states),
    // by GUID.
    std::unordered_map<platform::api::Host_guid, Stored_element, Guid_hash> before_edit;

    // Where the scenario's current step began in the logs above and in the rebuild counts.
    struct Marks
    {
        std::size_t inputs = 0;
        std::size_t object_settings = 0;
        std::size_t norths = 0;
        std::size_t database_rebuilds = 0;
        std::size_t model_rebuilds = 0;
    } marks;

    double north() const { return location.north; }
    void set_north(double north) { location.north = north; }
};

Site_store& site_store(Host& host);
void install_site_slots(Host& host);

// Notes every watched element as it is now, as the state slot 220 answers for its next edit.
void remember_watched_states(Host& host);

// Sends the notification of the code for the element (its stored header in the record), as
// the host does for its own change kinds, then one without a record; the handler's answer.
Host_result notify_element(Host& host, std::uint32_t code, const platform::api::Host_guid& guid);

} // namespace host
