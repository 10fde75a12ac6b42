// The plan cursor's databases and windows: switching to the floor plan and back, the database
// lists, the zoom and the cut line of the section or elevation window.

#include "framework/database/drawing.h"

#include "framework/base/host_api.h"
#include "framework/database/element.h"
#include "framework/database/window_marker.h"
#include "framework/geometry/box.h"
#include "framework/geometry/path.h"
#include "platform/api/fourcc.h"

#include <algorithm>
#include <cstring>

namespace Archi_frame
{

namespace api = platform::api;
namespace el = platform::api::element;

namespace
{

constexpr std::uint32_t floor_plan = 1;
constexpr std::uint32_t section_window = 2;
constexpr std::uint32_t elevation_window = 10;

// Goes to the host by address for both reading and setting the zoom, so the order and type of the
// four doubles are a fixed layout.
struct Zoom_record
{
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

Database_info plan_record()
{
    Database_info info;
    info.type = floor_plan;
    return info;
}

// The id is laid as raw bytes over bytes 8 to 15 of the record. get_window_cut_line reads the same
// stretch in smaller pieces: 16 bits at 10 and 32 bits at 12.
Database_info database_record(std::uint32_t kind, std::uint64_t id)
{
    Database_info info;
    info.type = kind;
    std::memcpy(reinterpret_cast<std::uint8_t*>(&info) + 8, &id, sizeof id);
    return info;
}

// Copies bytes instead of casting the pointer, so the offset needs no alignment. The offset plus
// the size of T must stay within the record; nothing checks it here.
template <class T> T info_field(const Database_info& info, std::size_t offset)
{
    T value{};
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&info) + offset, sizeof value);
    return value;
}

} // namespace

// The record is reset before the call, so nothing of the caller's earlier content survives, even
// when the host refuses.
bool Archi_drawing::get_database_info(Database_info& info)
{
    info = Database_info{};
    return host_database_call(api::fourcc("GDAT"), &info) == api::err_ok;
}

bool Archi_drawing::get_window_info(Database_info& info)
{
    info = Database_info{};
    return host_database_call(api::fourcc("GWIN"), &info) == api::err_ok;
}

// The host call takes a pointer it may write through, so it gets a copy and the caller's record
// stays as it was.
bool Archi_drawing::set_database(const Database_info& info)
{
    Database_info copy = info;
    return host_database_call(api::fourcc("CDAT"), &copy) == api::err_ok;
}

bool Archi_drawing::set_database(std::uint32_t kind, std::uint64_t id)
{
    return set_database(database_record(kind, id));
}

// Goes through the automation call, unlike set_database, which makes a database current by the
// database call.
bool Archi_drawing::change_window(const Database_info& info)
{
    Database_info copy = info;
    return host_automate_call(api::fourcc("CHWD"), &copy) == api::err_ok;
}

bool Archi_drawing::change_window(std::uint32_t kind, std::uint64_t id)
{
    return change_window(database_record(kind, id));
}

// Both switches leave the database as it is when the current one cannot be saved: restoring a
// record the host did not fill would make no database current.
bool Archi_drawing::switch_to_plan()
{
    // Cleared before the save, so that after a failed save restore_database does nothing instead
    // of using an earlier or empty record.
    restore = false;
    if (!get_database_info(saved_database))
        return false;
    // The answer of the switch is not looked at: the saved record is filled by now, and setting it
    // again is right whether or not the plan became current.
    set_database(plan_record());
    restore = true;
    return true;
}

bool Archi_drawing::switch_window_to_plan()
{
    restore = false;
    if (!get_database_info(saved_database))
        return false;
    // Here the flag follows the host's answer: if the window did not change, there is nothing to
    // restore.
    restore = change_window(plan_record());
    return restore;
}

// Answers true even when nothing was saved. The flag stays set, so a second call makes the same
// saved database current again.
bool Archi_drawing::restore_database()
{
    if (restore)
        set_database(saved_database);
    return true;
}

// The code selects which list the host returns. Ids are appended to what the vector already holds,
// and a refusal adds none.
bool Archi_drawing::database_list(std::uint32_t code, std::vector<std::uint64_t>& ids)
{
    GSPtr block = nullptr;
    if (host_database_call(code, &block) != api::err_ok)
    {
        // A block the host left behind with its refusal is still ours to give back.
        BMKillPtr(&block);
        return false;
    }
    // Success without a block is an empty list, not a failure.
    if (block != nullptr)
    {
        // The number of ids comes from the block's size alone: 24 bytes give 3 ids, and a
        // remainder shorter than 8 bytes is ignored.
        const std::size_t n = static_cast<std::size_t>(BMGetPtrSize(block)) / sizeof(std::uint64_t);
        for (std::size_t i = 0; i < n; ++i)
        {
            std::uint64_t id = 0;
            std::memcpy(&id, block + i * sizeof id, sizeof id);
            ids.push_back(id);
        }
        BMKillPtr(&block);
    }
    return true;
}

// This getter and the seven after it differ only in the code they pass to database_list. As ids
// are appended, one vector can gather several kinds.
bool Archi_drawing::get_3d_databases(std::vector<std::uint64_t>& ids)
{
    return database_list(api::fourcc("GD3D"), ids);
}

bool Archi_drawing::get_detail_databases(std::vector<std::uint64_t>& ids)
{
    return database_list(api::fourcc("GDDI"), ids);
}

bool Archi_drawing::get_elevation_databases(std::vector<std::uint64_t>& ids)
{
    return database_list(api::fourcc("GEDI"), ids);
}

bool Archi_drawing::get_interior_elevation_databases(std::vector<std::uint64_t>& ids)
{
    return database_list(api::fourcc("GIED"), ids);
}

bool Archi_drawing::get_section_databases(std::vector<std::uint64_t>& ids)
{
    return database_list(api::fourcc("GSDI"), ids);
}

bool Archi_drawing::get_layout_databases(std::vector<std::uint64_t>& ids)
{
    return database_list(api::fourcc("GLDI"), ids);
}

bool Archi_drawing::get_master_databases(std::vector<std::uint64_t>& ids)
{
    return database_list(api::fourcc("GMDI"), ids);
}

bool Archi_drawing::get_worksheet_databases(std::vector<std::uint64_t>& ids)
{
    return database_list(api::fourcc("GWDI"), ids);
}

// On a refusal the box keeps its old corners and the caller gets no sign of it. Both corners are
// set at height 0.
void Archi_drawing::get_zoom(Archi_box& box)
{
    Zoom_record zoom;
    if (host_database_call(api::fourcc("GZOM"), &zoom) != api::err_ok)
        return;
    box.set_first(Archi_point(zoom.x1, zoom.y1, 0.0));
    box.set_second(Archi_point(zoom.x2, zoom.y2, 0.0));
}

// Sends the lower values of both axes first and then the upper ones, the order of Zoom_record.
// Heights are not sent.
bool Archi_drawing::set_zoom(const Archi_box& box)
{
    Zoom_record zoom{box.get_min(0), box.get_min(1), box.get_max(0), box.get_max(1)};
    return host_database_call(api::fourcc("SZOM"), &zoom) == api::err_ok;
}

// The same code as set_zoom but without a record, which is what tells a reset from a new zoom.
bool Archi_drawing::reset_zoom()
{
    return host_database_call(api::fourcc("SZOM")) == api::err_ok;
}

// Finds the marker on the floor plan that is linked to the current window and returns its cut
// line, or null. The path stays owned by the marker kept in cut_line_marker, so use it only until
// the next call replaces that marker.
const Archi_path* Archi_drawing::get_window_cut_line()
{
    Database_info database;
    Database_info window;
    // Without the current database the floor plan is not made current: nothing could make the
    // database current again that the window shows.
    if (!get_database_info(database) || !get_window_info(window))
        return nullptr;
    std::uint32_t marker_type = 0;
    if (window.type == section_window)
        marker_type = Archi_window_marker::section_type;
    else if (window.type == elevation_window)
        marker_type = Archi_window_marker::elevation_type;
    else
        return nullptr;

    // From here on there is no early return, so that the database is put back at the end on every
    // path.
    set_database(plan_record());
    el::Guid_list guids;
    const Archi_path* path = nullptr;
    // Drops the marker of the previous call, and with it the path that call returned.
    cut_line_marker.reset();
    if (host_call<api::slot_host_element_call_117>(marker_type, &guids) == api::err_ok &&
        guids.guids != nullptr)
    {
        const std::size_t room =
            static_cast<std::size_t>(BMGetHandleSize(guids.guids)) / sizeof(Host_guid);
        const std::size_t n = std::min<std::size_t>(guids.count, room);
        // Both values must match a marker's link; the kind is compared as a signed 16-bit number.
        const auto window_kind = info_field<std::int16_t>(window, 10);
        const auto window_id = info_field<std::uint32_t>(window, 12);
        for (std::size_t i = 0; i < n && path == nullptr; ++i)
        {
            Host_guid guid;
            std::memcpy(&guid, *guids.guids + i * sizeof guid, sizeof guid);
            std::unique_ptr<Archi_element> element = element_by_guid(guid, marker_type);
            auto* marker = dynamic_cast<Archi_window_marker*>(element.get());
            if (marker == nullptr || marker->get_linked_kind() != window_kind ||
                marker->get_linked_id() != window_id)
                continue;
            Archi_path* line = marker->get_cut_line();
            if (line == nullptr)
                continue;
            // A direction flag of 0 turns the line round, so the caller gets the points in reverse
            // order. This changes the marker object's own path, not a copy.
            if (marker->get_direction_flag() == 0)
                line->reverse();
            path = line;
            // Without this the marker would be deleted at the end of the pass and the path would
            // dangle. Moving the owner does not move the object, so the pointer stays good.
            cut_line_marker = std::move(element);
        }
    }
    BMKillHandle(&guids.guids);
    set_database(database);
    return path;
}

} // namespace Archi_frame
