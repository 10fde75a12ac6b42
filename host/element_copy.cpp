// The host's own copy of a wall with its openings, or of a placed drawing with its boundary.

#include "host/element_copy.h"

#include "host/element_store.h"
#include "host/opening_slots.h"
#include "host/wall_outline.h"
#include "platform/api/opening_record.h"
#include "platform/api/placed_drawing_records.h"
#include "platform/api/result_codes.h"

#include <cstring>
#include <vector>

namespace host
{

namespace api = platform::api;
namespace el = platform::api::element;

namespace
{

constexpr std::uint32_t wall_type = 1;
constexpr std::uint32_t drawing_type = 30;

// A stored element placed again as a new one: the record given (moved, or in another wall)
// with the memo given.
Host_result place_copy(Element_store& store, const Stored_memo& stored, el::Element_record& record)
{
    record.header.guid = api::Host_guid{};
    record.header.index = 0;
    el::Memo_record memo;
    if (!stored.to(memo))
        return api::err_memory;
    const Host_result answer =
        store.create(record, record.header.has_memo != 0 ? &memo : nullptr);
    dispose_memo_record(memo);
    return answer;
}

// The memo with its polygon's coordinates moved (entry 0, unused, stays as it is).
Stored_memo moved_polygon(Stored_memo memo, double dx, double dy)
{
    std::optional<std::string>& bytes = memo.fields[offsetof(el::Memo_record, coordinates) / 8];
    if (!bytes)
        return memo;
    const std::size_t count = bytes->size() / sizeof(el::Coord_2d);
    for (std::size_t k = 1; k < count; ++k)
    {
        el::Coord_2d p;
        char* at = bytes->data() + k * sizeof p;
        std::memcpy(&p, at, sizeof p);
        p.x += dx;
        p.y += dy;
        std::memcpy(at, &p, sizeof p);
    }
    return memo;
}

Host_result copy_wall(Host& host, const Stored_element& original, double dx, double dy,
                      api::Host_guid& made)
{
    Element_store& store = element_store(host);
    el::Element_record record = original.record;
    el::Wall_record moved = wall_of(record);
    moved.begin_x += dx;
    moved.begin_y += dy;
    moved.end_x += dx;
    moved.end_y += dy;
    put_wall(record, moved);
    // A polygonal wall's plan is its memo's polygon; the other walls' memo holds no points.
    const Stored_memo memo = moved.kind == 2 ? moved_polygon(original.memo, dx, dy) : original.memo;
    Host_result answer = place_copy(store, memo, record);
    if (answer != api::err_ok)
        return answer;
    made = record.header.guid;
    for (const std::uint32_t type : {el::door_element_type, el::window_element_type})
        for (const api::Host_guid& guid : openings_of(host, original.record.header.guid, type))
        {
            const Stored_element opening = *store.find(guid);
            el::Element_record placed = opening.record;
            el::Opening_record fields;
            std::memcpy(static_cast<void*>(&fields), &placed, sizeof fields);
            fields.owner = made;
            std::memcpy(static_cast<void*>(&placed), &fields, sizeof fields);
            if (Host_result refused = place_copy(store, opening.memo, placed))
                answer = refused;
        }
    return answer;
}

Host_result copy_drawing(Host& host, const Stored_element& original, double dx, double dy,
                         api::Host_guid& made)
{
    el::Element_record record = original.record;
    el::Placed_drawing_record drawing;
    std::memcpy(static_cast<void*>(&drawing), &record, sizeof drawing);
    drawing.origin_x += dx;
    drawing.origin_y += dy;
    std::memcpy(static_cast<void*>(&record), &drawing, sizeof drawing);
    const Host_result answer =
        place_copy(element_store(host), moved_polygon(original.memo, dx, dy), record);
    if (answer == api::err_ok)
        made = record.header.guid;
    return answer;
}

} // namespace

bool copies_elements_of_type(std::uint32_t type)
{
    return type == wall_type || type == drawing_type;
}

Host_result copy_element(Host& host, const api::Host_guid& original, double dx, double dy,
                         api::Host_guid& made)
{
    const Stored_element* found = element_store(host).find(original);
    if (found == nullptr || !copies_elements_of_type(found->record.header.type))
        return api::err_bad_argument;
    // The store may move its elements while the copies go in.
    const Stored_element kept = *found;
    return kept.record.header.type == wall_type ? copy_wall(host, kept, dx, dy, made)
                                                : copy_drawing(host, kept, dx, dy, made);
}

} // namespace host
