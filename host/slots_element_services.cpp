// The element services of the stand-in: edits (slot 129) with their notifications, watches
// (139 to 141), locks (130, wrapped around the environment's 'SUSP'), the yes/no questions (133,
// 134, 306) and list entries (146, 200, 202). Locked elements refuse changes and deletes, and a
// deleted element leaves the watch list: the element slots 128 and 304 are wrapped for that.

#include "host/element_services_store.h"
#include "host/element_store.h"
#include "host/slot_groups.h"
#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"
#include "platform/api/slot_functions.h"
#include "platform/gsroot/memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <unordered_map>

namespace host
{

namespace api = platform::api;
namespace el = platform::api::element;
using api::Element_header;
using api::Host_guid;
using api::Host_result;

namespace
{

// The element slots as the element store installed them, called through after the checks.
api::slot_function_t<api::slot_host_element_call_128> element_delete = nullptr;
// Like element_delete, filled once by install_element_service_slots and called by the wrapper that
// replaces it.
api::slot_function_t<api::slot_host_element_change> element_change = nullptr;
// The handler behind slot 130 for commands other than locking; lock_slot copes with it being null.
api::slot_function_t<api::slot_host_element_call_130> environment_130 = nullptr;

// Copies bytes instead of casting a pointer, so alignment does not matter. Nothing checks the
// offset: it must suit the element type in the record.
template <class T> T read_at(const el::Element_record& record, std::size_t offset)
{
    T value{};
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof value);
    return value;
}

template <class T> void write_at(el::Element_record& record, std::size_t offset, T value)
{
    std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + offset, &value, sizeof value);
}

// The plan map and level change of an edit record.
struct Edit_map
{
    enum class Kind
    {
        none,
        translate,
        elevate,
        mirror,
        rotate,
        resize
    } kind = Kind::none;
    // The starting values describe a map that changes nothing, so told_of can report every field
    // whatever the kind of edit.
    double dx = 0, dy = 0, dz = 0;
    double ax = 0, ay = 0, ux = 1, uy = 0; // mirror line point and unit direction
    double ox = 0, oy = 0, angle = 0;      // rotation origin and angle
    double factor = 1;                     // resize about (ox, oy)

    // Kinds none and elevate fall to the default branch and leave plan points alone.
    void point(double& x, double& y) const
    {
        switch (kind)
        {
        case Kind::translate:
            x += dx;
            y += dy;
            break;
        case Kind::mirror:
        {
            const double px = x - ax, py = y - ay;
            // The length of the point's offset along the line. Twice that part minus the offset is
            // the mirror image: for a line through (0, 0) along (1, 0), the point (2, 3) has along
            // 2 and becomes (2, -3). This needs (ux, uy) to be of length 1.
            const double along = px * ux + py * uy;
            x = ax + 2 * along * ux - px;
            y = ay + 2 * along * uy - py;
            break;
        }
        case Kind::rotate:
        {
            // Both offsets are taken before x and y are written. A quarter turn about (1, 0) takes
            // (2, 0), with offset (1, 0), to (1, 1).
            const double px = x - ox, py = y - oy;
            const double c = std::cos(angle), s = std::sin(angle);
            x = ox + c * px - s * py;
            y = oy + s * px + c * py;
            break;
        }
        case Kind::resize:
            x = ox + (x - ox) * factor;
            y = oy + (y - oy) * factor;
            break;
        default:
            break;
        }
    }
    // A direction angle (counter-clockwise) after the map.
    double direction(double rotation) const
    {
        // A mirror turns an angle into twice the line's angle minus it. Across the x axis, 30
        // degrees becomes -30, which the lines below bring to 330. Values are in radians.
        if (kind == Kind::rotate)
            rotation += angle;
        else if (kind == Kind::mirror)
            rotation = 2 * std::atan2(uy, ux) - rotation;
        const double turn = 2 * std::numbers::pi;
        // fmod keeps the sign of its argument, so a negative rest is lifted by one turn to end in
        // the range from 0 to a full turn.
        rotation = std::fmod(rotation, turn);
        return rotation < 0 ? rotation + turn : rotation;
    }
};

// Turns the edit's begin, end and third points into one map. False means an unknown operation or
// points that define no map, which callers answer as a bad argument.
bool edit_map_of(const api::Element_edit_record& edit, Edit_map& map)
{
    const double bx = edit.begin_x, by = edit.begin_y, bz = edit.begin_z;
    const double ex = edit.end_x, ey = edit.end_y, ez = edit.end_z;
    switch (edit.operation)
    {
    case 0:
        map.kind = Edit_map::Kind::none;
        return true;
    case api::fourcc("DRAG"):
    case api::fourcc("STRE"):
    case api::fourcc("PHST"):
    case api::fourcc("PDST"):
        map.kind = Edit_map::Kind::translate;
        // The move is the way from begin to end: from (1, 2) to (4, 2) gives dx 3 and dy 0.
        map.dx = ex - bx;
        map.dy = ey - by;
        map.dz = ez - bz;
        return true;
    case api::fourcc("ELEV"):
    case api::fourcc("VSTR"):
        map.kind = Edit_map::Kind::elevate;
        map.dz = ez - bz;
        return true;
    case api::fourcc("MIRR"):
    {
        const double length = std::hypot(ex - bx, ey - by);
        // Coinciding points give no line, and dividing by the length would fail. Written with a
        // negation so that NaN is refused too.
        if (!(length > 0))
            return false;
        map.kind = Edit_map::Kind::mirror;
        map.ax = bx;
        map.ay = by;
        map.ux = (ex - bx) / length;
        map.uy = (ey - by) / length;
        return true;
    }
    case api::fourcc("ROTZ"):
    {
        const double px = bx - edit.origin_x, py = by - edit.origin_y;
        const double qx = ex - edit.origin_x, qy = ey - edit.origin_y;
        map.kind = Edit_map::Kind::rotate;
        map.ox = edit.origin_x;
        map.oy = edit.origin_y;
        // The signed angle from begin to end as seen from the origin, taken from cross and dot
        // product, so the distances need not match. From (1, 0) to (0, 1) about (0, 0) the
        // products are 1 and 0, a quarter turn counter-clockwise.
        map.angle = std::atan2(px * qy - py * qx, px * qx + py * qy);
        return true;
    }
    case api::fourcc("RSIZ"):
    {
        // The distance is the divisor of the factor below.
        if (!(ex - bx != 0))
            return false;
        map.kind = Edit_map::Kind::resize;
        map.ox = bx;
        map.oy = by;
        // The ratio of two x distances from begin: with begin at 0, end at 2 and the third point
        // at 3 the factor is 1.5.
        map.factor = (edit.third_x - bx) / (ex - bx);
        return std::isfinite(map.factor);
    }
    default:
        return false;
    }
}

// Applies the map to the plan points, directions and level of a record; false when the type
// has nothing the edit moves.
bool edit_record(el::Element_record& record, const Edit_map& map)
{
    // Reads two neighbouring doubles at the offset as x and y, maps them and writes them back.
    auto point = [&](std::size_t at)
    {
        double x = read_at<double>(record, at), y = read_at<double>(record, at + 8);
        map.point(x, y);
        write_at(record, at, x);
        write_at(record, at + 8, y);
    };
    // A plan direction kept as (a, b) with the direction (-b, a): turned by a rotation, reflected
    // by a mirror; moves and resizes leave it.
    auto direction_vector = [&](std::size_t at)
    {
        const double a = read_at<double>(record, at), b = read_at<double>(record, at + 8);
        // Unpacks the stored pair into a real direction, which the end of the lambda packs again.
        // Stored (1, 0) is direction (0, 1); a quarter turn makes it (-1, 0), stored as (0, 1).
        double dx = -b, dy = a;
        if (map.kind == Edit_map::Kind::rotate)
        {
            const double c = std::cos(map.angle), s = std::sin(map.angle);
            // Kept aside because the next line still needs the old dx.
            const double x = c * dx - s * dy;
            dy = s * dx + c * dy;
            dx = x;
        }
        else if (map.kind == Edit_map::Kind::mirror)
        {
            const double along = dx * map.ux + dy * map.uy;
            dx = 2 * along * map.ux - dx;
            dy = 2 * along * map.uy - dy;
        }
        else
        {
            return;
        }
        write_at(record, at, dy);
        write_at(record, at + 8, -dx);
    };
    auto level = [&](std::size_t at)
    {
        // Turning, mirroring and resizing happen in the plan and leave heights as they are.
        if (map.kind == Edit_map::Kind::translate || map.kind == Edit_map::Kind::elevate)
            write_at(record, at, read_at<double>(record, at) + map.dz);
    };
    // The offsets belong to the record layout of each type, so a case must use only those of its
    // own record. True means the type has something an edit can touch, even if this particular
    // edit left the values equal.
    switch (record.header.type)
    {
    case 1: // wall
        point(248);
        point(264);
        level(152);
        return true;
    case 2: // column
        point(240);
        return true;
    case 3: // beam
        point(240);
        point(256);
        return true;
    case 6: // object
    case 7: // lamp
        point(272);
        write_at(record, 128, map.direction(read_at<double>(record, 128)));
        // A mirrored object also changes its handedness: the byte flips between 0 and 1, and any
        // other value becomes 0.
        if (map.kind == Edit_map::Kind::mirror)
            write_at<std::uint8_t>(record, 123, read_at<std::uint8_t>(record, 123) == 0 ? 1 : 0);
        level(136);
        return true;
    case 8: // slab
        direction_vector(264);
        level(136);
        return true;
    case 10: // mesh
        level(136);
        return true;
    case 9: // roof: the pivot line and its level
        point(240);
        point(256);
        level(128);
        return true;
    case 17: // zone: the stamp and the base
        point(512);
        level(528);
        return true;
    case 15: // text
        point(184);
        return true;
    case 18: // hatch: its outline lies in the memo
        direction_vector(400);
        return true;
    case 19: // line
        point(168);
        point(184);
        return true;
    case 21: // arc
        point(184);
        return true;
    case 22: // circle
        point(168);
        return true;
    case 24: // hotspot
        point(112);
        return true;
    // A polyline lands here as well: it has no plan points in the record and moves through its
    // memo alone.
    default:
        return false;
    }
}

// The memo handles an edit moves: polygon outlines (points from entry 1 on; entry 0 is unused)
// with their arcs, whose turn changes sense in a mirror, and a mesh's level points (their
// heights are relative to the mesh's level and stay). False when none of them is there.
bool edit_memo(std::uint32_t type, Stored_memo& memo, const Edit_map& map)
{
    // The memo's fields are indexed by the 8-byte pointer slots of the memo record, so a byte
    // offset divided by 8 gives the index.
    constexpr std::size_t coordinates = offsetof(el::Memo_record, coordinates) / 8;
    constexpr std::size_t arcs = offsetof(el::Memo_record, arcs) / 8;
    constexpr std::size_t levels = offsetof(el::Memo_record, mesh_levels) / 8;
    bool moved = false;
    // Moves the first two doubles of each entry and skips whatever else the entry holds. An absent
    // field is left absent, and a rest too short for two doubles is not touched.
    auto points = [&](std::size_t field, std::size_t stride, std::size_t first)
    {
        std::optional<std::string>& bytes = memo.fields[field];
        if (!bytes)
            return;
        for (std::size_t at = first * stride; at + 16 <= bytes->size(); at += stride)
        {
            double xy[2];
            std::memcpy(xy, bytes->data() + at, sizeof xy);
            map.point(xy[0], xy[1]);
            std::memcpy(bytes->data() + at, xy, sizeof xy);
        }
        moved = true;
    };
    // Types without a polygon in their memo stop here, before any field is looked at.
    switch (type)
    {
    case 8:  // slab
    case 9:  // roof
    case 10: // mesh
    case 17: // zone
    case 18: // hatch
    case 20: // polyline
        break;
    default:
        return false;
    }
    if (map.kind == Edit_map::Kind::elevate)
        return false; // plan points stay; the level is in the record
    points(coordinates, sizeof(el::Coord_2d), 1);
    // Level points are moved from entry 0 on, unlike the outline.
    if (type == 10)
        points(levels, sizeof(el::Mesh_level_point), 0);
    if (map.kind == Edit_map::Kind::mirror && memo.fields[arcs])
    {
        std::string& bytes = *memo.fields[arcs];
        for (std::size_t at = 0; at + sizeof(el::Memo_arc) <= bytes.size();
             at += sizeof(el::Memo_arc))
        {
            el::Memo_arc arc;
            std::memcpy(&arc, bytes.data() + at, sizeof arc);
            // A mirror reverses the sense of turning, so an arc that bulged to one side of its
            // edge must have its angle negated to keep its shape in the image.
            arc.angle = -arc.angle;
            std::memcpy(bytes.data() + at, &arc, sizeof arc);
        }
    }
    return moved;
}

// What slot 219 reports for an edit the add-on asked for.
api::Notification_edit_record told_of(const api::Element_edit_record& edit, const Edit_map& map)
{
    api::Notification_edit_record told;
    told.operation = edit.operation;
    told.dx = map.dx;
    told.dy = map.dy;
    told.height = map.dz;
    // For a mirror this is the direction of the line, not brought to length 1 as it is in the map.
    told.axis_x = edit.end_x - edit.begin_x;
    told.axis_y = edit.end_y - edit.begin_y;
    // A rotation is told with its centre, every other edit with its begin point.
    told.origin_x = map.kind == Edit_map::Kind::rotate ? edit.origin_x : edit.begin_x;
    told.origin_y = map.kind == Edit_map::Kind::rotate ? edit.origin_y : edit.begin_y;
    // An edit that is not a rotation has angle 0 and so reports cosine 1 and sine 0.
    told.rotation_cos = std::cos(map.angle);
    told.rotation_sin = std::sin(map.angle);
    told.ratio = map.factor;
    return told;
}

Element_services_store* services_of(Host* host)
{
    return host == nullptr ? nullptr : &element_services_store(*host);
}

// The headers of a header list: a real handle says how long it is, a one-pointer list of a
// header is taken at its word (as the element slots take it). Empty when missing or shorter.
std::vector<Element_header> header_list(Element_header** list, std::int64_t count)
{
    std::vector<Element_header> headers;
    if (list == nullptr || *list == nullptr || count <= 0)
        return headers;
    // Only a real handle has a size to compare with the count; for a plain pointer the caller's
    // count is all there is.
    const auto handle = reinterpret_cast<GSConstHandle>(list);
    if (BMIsValidHandle(handle) &&
        std::size_t(BMGetHandleSize(handle)) < std::size_t(count) * sizeof(Element_header))
        return headers;
    headers.resize(std::size_t(count));
    std::memcpy(headers.data(), *list, headers.size() * sizeof(Element_header));
    return headers;
}

Host_result edit_slot(GSHandle references, std::uint32_t count,
                      const api::Element_edit_record* edit)
{
    Host* host = record_slot_call(api::slot_ACAPI_Element_Edit, "ACAPI_Element_Edit");
    if (host == nullptr)
        return api::err_no_host;
    // An injected code is answered before the arguments are looked at, so a test can make the call
    // fail whatever it is given. The other slots here that ask for one do so in the same order.
    if (Host_result code = element_store(*host).injected_code(api::slot_ACAPI_Element_Edit))
        return code;
    // The handle must hold 32 bytes for each counted reference, since the loop below reads that
    // far.
    if (edit == nullptr || references == nullptr || count == 0 ||
        std::size_t(BMGetHandleSize(references)) < std::size_t(count) * 32)
        return api::err_bad_argument;
    std::vector<Host_guid> guids(count);
    for (std::uint32_t i = 0; i < count; ++i)
        std::memcpy(&guids[i], *references + i * 32 + 8, sizeof(Host_guid));
    return edit_elements(*host, guids, *edit);
}

Host_result observe(const Element_header* header, std::uint32_t)
{
    Element_services_store* store =
        services_of(record_slot_call(api::slot_host_observe_element, "host_observe_element"));
    if (store == nullptr)
        return api::err_no_host;
    // The store was found through the current host, so there is one here.
    Host& host = *Host::current();
    if (Host_result code = element_store(host).injected_code(api::slot_host_observe_element))
        return code;
    if (header == nullptr || element_store(host).find(header->guid) == nullptr)
        return api::err_not_found;
    // Observing an element twice keeps a single entry, so it is listed only once.
    if (!store->is_watched(header->guid))
        store->watched.push_back(header->guid);
    return api::err_ok;
}

Host_result guid_140(const Element_header* header, std::uint32_t, std::uint32_t)
{
    Host* host = record_slot_call(api::slot_host_element_guid_140, "host_element_guid_140");
    if (host == nullptr)
        return api::err_no_host;
    if (Host_result code = element_store(*host).injected_code(api::slot_host_element_guid_140))
        return code;
    // Succeeds for any element the store holds, watched or not.
    return header != nullptr && element_store(*host).find(header->guid) != nullptr
               ? api::err_ok
               : api::err_not_found;
}

Host_result watched_list(GSHandle* headers, std::int32_t* count)
{
    Host* host = record_slot_call(api::slot_host_element_guid_141, "host_element_guid_141");
    if (host == nullptr)
        return api::err_no_host;
    if (Host_result code = element_store(*host).injected_code(api::slot_host_element_guid_141))
        return code;
    if (headers == nullptr || count == nullptr)
        return api::err_bad_argument;
    const std::vector<Host_guid>& watched = element_services_store(*host).watched;
    *headers = BMAllocateHandle(GSSize(watched.size() * sizeof(Element_header)), 2, 0);
    if (*headers == nullptr)
        return api::err_memory;
    for (std::size_t i = 0; i < watched.size(); ++i)
    {
        Element_header header;
        // A watched GUID whose element is not found still gets an entry, with nothing but the GUID
        // filled in, so the count matches the watch list.
        if (const Stored_element* element = element_store(*host).find(watched[i]))
            header = element->record.header;
        header.guid = watched[i];
        std::memcpy(**headers + i * sizeof header, &header, sizeof header);
    }
    *count = std::int32_t(watched.size());
    return api::err_ok;
}

Host_result lock_slot(Element_header** headers, std::int32_t count, std::uint32_t command,
                      std::uint32_t value)
{
    // Slot 130 carries other commands besides the two locking ones. These go on to the handler
    // that was there before, and are not recorded here.
    if (command != api::fourcc("LOCK") && command != api::fourcc("ULCK"))
        return environment_130 != nullptr ? environment_130(headers, count, command, value)
                                          : api::err_bad_argument;
    Host* host =
        record_slot_call(api::slot_host_element_call_130, "host_element_call_130", command);
    if (host == nullptr)
        return api::err_no_host;
    if (Host_result code = element_store(*host).injected_code(api::slot_host_element_call_130))
        return code;
    const std::vector<Element_header> list = header_list(headers, count);
    if (list.empty())
        return api::err_bad_argument;
    Element_services_store& store = element_services_store(*host);
    for (const Element_header& header : list)
    {
        // The element is looked up by type and index, but the lock is kept under its stored GUID,
        // which is what is_locked asks for.
        const Stored_element* element = element_store(*host).find(header.type, header.index);
        // The list is worked through in order, so headers ahead of a missing element keep the
        // state they were just given.
        if (element == nullptr)
            return api::err_not_found;
        if (command == api::fourcc("LOCK"))
            store.locked.insert(guid_key(element->record.header.guid));
        else
            store.locked.erase(guid_key(element->record.header.guid));
    }
    return api::err_ok;
}

// The answer set for the header's GUID. An element without one is answered with err_ok, so only
// other answers need to be set up.
Host_result answer_of(const std::map<std::pair<std::uint64_t, std::uint64_t>, Host_result>& answers,
                      const Element_header* header)
{
    if (header == nullptr)
        return api::err_bad_argument;
    auto found = answers.find(guid_key(header->guid));
    return found == answers.end() ? api::err_ok : found->second;
}

Host_result query_133(const Element_header* header, std::uint32_t, std::uint32_t)
{
    Element_services_store* store =
        services_of(record_slot_call(api::slot_host_element_call_133, "host_element_call_133"));
    return store == nullptr ? api::err_no_host : answer_of(store->answers_133, header);
}

Host_result query_134(const Element_header* header, std::uint32_t, std::uint32_t)
{
    Element_services_store* store =
        services_of(record_slot_call(api::slot_host_element_call_134, "host_element_call_134"));
    return store == nullptr ? api::err_no_host : answer_of(store->answers_134, header);
}

Host_result query_134b(const Element_header* header)
{
    Host* host = record_slot_call(api::slot_host_element_call_134b, "host_element_call_134b");
    if (host == nullptr)
        return api::err_no_host;
    if (Host_result code = element_store(*host).injected_code(api::slot_host_element_call_134b))
        return code;
    return answer_of(element_services_store(*host).answers_306, header);
}

// Null when nothing was stored for this type and index; callers treat that as having no entries.
const std::vector<Stored_list_entry>* entries_of(Host& host, std::uint32_t type, std::int32_t index)
{
    const auto& all = element_services_store(host).list_entries;
    auto found = all.find({type, index});
    return found == all.end() ? nullptr : &found->second;
}

Host_result list_entries(std::uint32_t type, std::int32_t index, GSHandle* entries,
                         std::int32_t* count)
{
    Host* host = record_slot_call(api::slot_host_call_146, "host_call_146");
    if (host == nullptr)
        return api::err_no_host;
    if (Host_result code = element_store(*host).injected_code(api::slot_host_call_146))
        return code;
    if (entries == nullptr || count == nullptr)
        return api::err_bad_argument;
    // A missing element is an error, whereas an existing one without entries gets an empty handle
    // and a count of 0.
    if (element_store(*host).find(type, index) == nullptr)
        return api::err_not_found;
    const std::vector<Stored_list_entry>* stored = entries_of(*host, type, index);
    const std::size_t n = stored == nullptr ? 0 : stored->size();
    *entries = BMAllocateHandle(GSSize(n * sizeof(api::List_entry)), 2, 0);
    if (*entries == nullptr)
        return api::err_memory;
    for (std::size_t i = 0; i < n; ++i)
        std::memcpy(**entries + i * sizeof(api::List_entry), &(*stored)[i].entry,
                    sizeof(api::List_entry));
    *count = std::int32_t(n);
    return api::err_ok;
}

// The stored data of the entry whose words the record carries (any element's for slot 200).
Host_result fill_list_data(Host& host, const std::vector<Stored_list_entry>* entries,
                           api::List_data_record* record)
{
    if (record == nullptr || record->kind != 3)
        return api::err_bad_argument;
    // An entry is recognised by both words together. The first match decides, and the record is
    // not written unless its data is really answered.
    if (entries != nullptr)
        for (const Stored_list_entry& stored : *entries)
            if (stored.entry.word_4 == record->word_4 && stored.entry.word_8 == record->word_8)
            {
                // An entry can be set up to fail; its code is then returned with the record
                // unchanged.
                if (stored.answer != 0)
                    return stored.answer;
                *record = stored.data;
                // The stored data has just replaced the whole record, so the kind and the words
                // that identify the entry are set again.
                record->kind = 3;
                record->word_4 = stored.entry.word_4;
                record->word_8 = stored.entry.word_8;
                return api::err_ok;
            }
    (void)host;
    return api::err_not_found;
}

Host_result list_data_200(api::List_data_record* record)
{
    Host* host = record_slot_call(api::slot_host_call_200, "host_call_200");
    if (host == nullptr)
        return api::err_no_host;
    if (record == nullptr)
        return api::err_bad_argument;
    // No element is named here, so the entries of all elements are searched. Not found means
    // trying the next element; success, a set failure or a bad argument ends the search.
    for (const auto& [key, entries] : element_services_store(*host).list_entries)
    {
        Host_result answer = fill_list_data(*host, &entries, record);
        if (answer != api::err_not_found)
            return answer;
    }
    return api::err_not_found;
}

Host_result list_data_202(std::uint32_t, std::uint32_t type, std::int32_t index,
                          api::List_data_record* record)
{
    Host* host = record_slot_call(api::slot_host_call_202, "host_call_202");
    if (host == nullptr)
        return api::err_no_host;
    return fill_list_data(*host, entries_of(*host, type, index), record);
}

// The element a header names: by GUID, or by type and index when the GUID is null.
const Stored_element* element_of(Host& host, const Element_header& header)
{
    return header.guid.is_null() ? element_store(host).find(header.type, header.index)
                                 : element_store(host).find(header.guid);
}

// Deletes refuse locked elements and drop the deleted ones from the watch list.
Host_result delete_checked(Element_header** headers, std::uint32_t count)
{
    Host* host = Host::current();
    // The GUIDs are collected before the delete, because a header with only type and index can no
    // longer be resolved once its element is gone.
    std::vector<Host_guid> gone;
    if (host != nullptr)
    {
        Element_services_store& services = element_services_store(*host);
        for (const Element_header& header : header_list(headers, count))
        {
            const Stored_element* element = element_of(*host, header);
            if (element == nullptr)
                continue;
            // One locked element refuses the whole call, and nothing has been deleted yet at this
            // point.
            if (services.is_locked(element->record.header.guid))
                return api::err_bad_argument;
            gone.push_back(element->record.header.guid);
        }
    }
    const Host_result answer = element_delete(headers, count);
    // Asks the store again for each element, since the delete may have failed or spared some; only
    // those really gone lose their watch and lock.
    if (host != nullptr)
        for (const Host_guid& guid : gone)
            if (element_store(*host).find(guid) == nullptr)
                element_services_store(*host).forget(guid);
    return answer;
}

Host_result change_checked(Element_header** headers, std::uint32_t count,
                           const el::Element_record* values, const el::Memo_record* memo,
                           const el::Element_mask* mask)
{
    Host* host = Host::current();
    // All headers are checked before the change goes through, so a locked element anywhere in the
    // list stops it entirely.
    if (host != nullptr)
        for (const Element_header& header : header_list(headers, count))
        {
            const Stored_element* element = element_of(*host, header);
            if (element != nullptr &&
                element_services_store(*host).is_locked(element->record.header.guid))
                return api::err_bad_argument;
        }
    const Host_result answer = element_change(headers, count, values, memo, mask);
    // Only a successful change counts as the add-on's own, and note_own_change then decides
    // whether a notification follows.
    if (host != nullptr && answer == api::err_ok)
        for (const Element_header& header : header_list(headers, count))
            if (const Stored_element* element = element_of(*host, header))
                note_own_change(*host, element->record.header.guid);
    return answer;
}

} // namespace

bool Element_services_store::is_watched(const Host_guid& guid) const
{
    return std::find(watched.begin(), watched.end(), guid) != watched.end();
}

bool Element_services_store::is_locked(const Host_guid& guid) const
{
    return locked.count(guid_key(guid)) != 0;
}

// Clears the lock as well as the watch, so nothing refers to an element that no longer exists.
void Element_services_store::forget(const Host_guid& guid)
{
    watched.erase(std::remove(watched.begin(), watched.end(), guid), watched.end());
    locked.erase(guid_key(guid));
}

Element_services_store& element_services_store(Host& host)
{
    return host.stores().get<Element_services_store>();
}

// Changes one element and queues the notification for it; deliver_edit_notifications sends what is
// queued. The map is worked out here again because this function can be called without
// edit_elements.
Host_result apply_element_edit(Host& host, const Host_guid& guid,
                               const api::Element_edit_record& edit,
                               const api::Notification_edit_record& told)
{
    Edit_map map;
    if (!edit_map_of(edit, map))
        return api::err_bad_argument;
    Element_store& store = element_store(host);
    const Stored_element* element = store.find(guid);
    if (element == nullptr)
        return api::err_not_found;
    Element_services_store& services = element_services_store(host);
    // Checked before the edit with operation 0, so a locked element refuses even an edit that
    // would change nothing.
    if (services.is_locked(guid))
        return api::err_bad_argument;
    if (map.kind == Edit_map::Kind::none)
        return api::err_ok;
    // Record and memo are edited as copies, and the stored element changes only through
    // store.change, which may still refuse.
    el::Element_record changed = element->record;
    const bool record_moved = edit_record(changed, map);
    Stored_memo memo = element->memo;
    // A memo is looked at only when the header says there is one.
    const bool memo_moved =
        changed.header.has_memo != 0 && edit_memo(changed.header.type, memo, map);
    if (!record_moved && !memo_moved)
        return api::err_ok; // nothing of this element moves with the edit
    el::Element_mask mask;
    // All bits set selects every field, so the whole edited record is taken over.
    std::memset(mask.bytes, 0xFF, sizeof mask.bytes);
    el::Memo_record sent;
    if (memo_moved && !memo.to(sent))
        return api::err_memory;
    // The memo is passed only if the edit moved something in it; otherwise null is passed.
    const Host_result refused =
        store.change(changed.header, changed, memo_moved ? &sent : nullptr, mask);
    // The handles made by memo.to belong to this function and are released whether the store
    // accepted the change or not.
    if (memo_moved)
        dispose_memo_record(sent);
    if (refused != 0)
        return refused;
    const bool own_noticed = services.own_stores != Own_store_notices::none;
    // An edit made while notifications are being delivered comes from a handler, and is queued
    // only if notices of the add-on's own changes are switched on. The element is looked up again
    // so that the header is the one after the change.
    if (services.is_watched(guid) && (!services.delivering || own_noticed))
        services.pending.push_back({store.find(guid)->record.header, told, 4});
    return api::err_ok;
}

// Checks the operation once up front, so an unknown one is refused even for an empty list.
// Elements are then edited in order up to the first refusal, and those already edited stay edited.
Host_result edit_elements(Host& host, const std::vector<Host_guid>& guids,
                          const api::Element_edit_record& edit)
{
    Edit_map map;
    if (!edit_map_of(edit, map))
        return api::err_bad_argument;
    const api::Notification_edit_record told = told_of(edit, map);
    for (const Host_guid& guid : guids)
        if (Host_result refused = apply_element_edit(host, guid, edit, told))
            return refused;
    return api::err_ok;
}

void deliver_edit_notifications(Host& host)
{
    Element_services_store& services = element_services_store(host);
    // A call from within a handler returns at once; the outer loop picks up what was queued
    // meanwhile.
    if (services.pending.empty() || services.delivering)
        return;
    services.delivering = true;
    for (std::size_t round = 0; !services.pending.empty(); ++round)
    {
        // With a limit of n, rounds 0 to n - 1 are delivered. Handlers that change elements on
        // every notice would otherwise keep the loop running forever. What is left is dropped and
        // the cut-off noted.
        if (round == own_notice_limit)
        {
            services.own_notices_cut_off = true;
            services.pending.clear();
            break;
        }
        std::vector<Pending_edit> batch;
        // The queue is emptied into a batch first, because handlers may add to it while the batch
        // is walked. Their additions form the next round.
        batch.swap(services.pending);
        for (const Pending_edit& edit : batch)
        {
            api::Notification_record record;
            record.code = edit.code;
            record.header = edit.header;
            // Only code 4 has an edit operation to tell; for other codes the one from an earlier
            // edit must not remain readable.
            if (edit.code == 4)
                host.set_edit_operation(edit.operation);
            else
                host.clear_edit_operation();
            // Recorded before the handler runs, so the last entry names the element being notified
            // while the handler asks about it.
            services.delivered.emplace_back(edit.code, edit.header.guid);
            host.run_notification(&record);
        }
    }
    host.clear_edit_operation();
    // The closing call without a record comes once after all rounds, and its entry of -1 shows
    // that no element is being notified any more.
    services.delivered.emplace_back(-1, Host_guid{});
    host.run_notification(nullptr);
    services.delivering = false;
}

// Gives the message once: reading it resets the mark, so the next call answers an empty text until
// another cut-off happens.
std::string take_own_notice_cut_off(Host& host)
{
    Element_services_store& services = element_services_store(host);
    if (!services.own_notices_cut_off)
        return {};
    services.own_notices_cut_off = false;
    return "the add-on's own changes were still raising notifications after " +
           std::to_string(own_notice_limit) + " rounds; the host delivered no more of them";
}

// Raises a notice of code 3 for a change the add-on made itself, either queued until after the
// callback or sent at once, depending on own_stores. Elements that are not watched raise none.
void note_own_change(Host& host, const Host_guid& guid)
{
    Element_services_store& services = element_services_store(host);
    if (services.own_stores == Own_store_notices::none || !services.is_watched(guid))
        return;
    const Stored_element* element = element_store(host).find(guid);
    if (element == nullptr)
        return;
    if (services.own_stores == Own_store_notices::after_callback)
    {
        // One change notice per element and round: a store in two writes is one change.
        for (const Pending_edit& waiting : services.pending)
            if (waiting.code == 3 && waiting.header.guid == guid)
                return;
        // Code 3 carries no edit operation, so that part stays empty.
        services.pending.push_back({element->record.header, {}, 3});
        return;
    }
    // A notice sent at once can make the handler change an element again, which comes back here
    // through change_checked. The depth counts these nested calls and ends them at the limit.
    if (services.own_notice_depth >= own_notice_limit)
    {
        services.own_notices_cut_off = true;
        return;
    }
    api::Notification_record record;
    record.code = 3;
    record.header = element->record.header;
    // Only this notice goes out now: what waits is delivered after the callback, as ever.
    const bool was_delivering = services.delivering;
    // While this is set, deliver_edit_notifications returns at once if the handler causes it to be
    // called. The earlier value is put back afterwards, since this may itself run inside a
    // delivery.
    services.delivering = true;
    ++services.own_notice_depth;
    services.delivered.emplace_back(3, guid);
    host.run_notification(&record);
    --services.own_notice_depth;
    services.delivering = was_delivering;
}

// Must run after the element slots and the environment's slot 130 are in place, because it keeps
// those functions and puts its own in front of them.
void install_element_service_slots(Host& host)
{
    host.stores().renew<Element_services_store>();
    // The pointers outlive a single host and are taken only once. Taking them again from a table
    // that already holds the wrappers would make each wrapper call itself without end.
    if (element_delete == nullptr)
        element_delete = api::slot_cast<api::slot_function_t<api::slot_host_element_call_128>>(
            host.slot(api::slot_host_element_call_128));
    if (element_change == nullptr)
        element_change = api::slot_cast<api::slot_function_t<api::slot_host_element_change>>(
            host.slot(api::slot_host_element_change));
    if (environment_130 == nullptr)
        environment_130 = api::slot_cast<api::slot_function_t<api::slot_host_element_call_130>>(
            host.slot(api::slot_host_element_call_130));
    host.set_slot_typed<api::slot_host_element_call_128>(&delete_checked);
    host.set_slot_typed<api::slot_host_element_change>(&change_checked);
    host.set_slot_typed<api::slot_host_element_call_130>(&lock_slot);
    host.set_slot_typed<api::slot_ACAPI_Element_Edit>(&edit_slot);
    host.set_slot_typed<api::slot_host_observe_element>(&observe);
    host.set_slot_typed<api::slot_host_element_guid_140>(&guid_140);
    host.set_slot_typed<api::slot_host_element_guid_141>(&watched_list);
    host.set_slot_typed<api::slot_host_element_call_133>(&query_133);
    host.set_slot_typed<api::slot_host_element_call_134>(&query_134);
    host.set_slot_typed<api::slot_host_element_call_134b>(&query_134b);
    host.set_slot_typed<api::slot_host_call_146>(&list_entries);
    host.set_slot_typed<api::slot_host_call_200>(&list_data_200);
    host.set_slot_typed<api::slot_host_call_202>(&list_data_202);
}

} // namespace host
