// A wall's openings from both sides. Input: a byte choosing the side. The add-on's side: an
// opening list handle (the rest of the input) read as GUIDs, one per whole 16 bytes, a trailing
// part ignored. The stand-in's side: the 408 bytes of a wall record (type 1), then up to eight
// openings, each a byte (even: door, odd: window) and the 360 bytes of its record, placed in the
// wall; the host lists exactly the openings standing in the wall, in order, each under its own
// part mask, keeps the wall's opening bytes from them, and a body it makes of a straight or
// curved wall, or of a polygonal one (its polygon after the wall record: a byte counting 3 to 12
// points, each two 16-bit centimetres), has finite vertices and is closed (every edge used once
// each way round), however its holes overlap or reach its ends. Deleting the wall deletes its
// openings. No handle outlives the input.

#include "framework/elements/wall.h"
#include "fuzz/support/fuzz_support.h"
#include "host/element_store.h"
#include "host/model3d.h"
#include "host/opening_slots.h"
#include "host/wall_model3d.h"
#include "host/wall_outline.h"
#include "platform/api/opening_record.h"
#include "platform/api/slots.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;

void read_list(fuzz::Byte_reader& bytes)
{
    const std::string_view data = bytes.rest();
    GSHandle handle = fuzz::handle_of(data);
    const std::vector<api::Host_guid> guids = Archi_frame::Archi_wall::opening_guids(handle);
    FUZZ_CHECK(guids.size() == data.size() / 16);
    for (std::size_t i = 0; i < guids.size(); ++i)
        FUZZ_CHECK(std::memcmp(&guids[i], data.data() + 16 * i, 16) == 0);
    BMKillHandle(&handle);
    FUZZ_CHECK(Archi_frame::Archi_wall::opening_guids(nullptr).empty());
}

std::vector<api::Host_guid> listed(host::Host& host, const api::Host_guid& wall, std::uint32_t mask,
                                   bool doors)
{
    el::Memo_record memo;
    const auto slot =
        api::slot_cast<el::host_element_call_116_fn>(host.slot(api::slot_host_element_call_116));
    FUZZ_CHECK(slot(&wall, &memo, mask) == 0);
    std::vector<api::Host_guid> guids =
        Archi_frame::Archi_wall::opening_guids(doors ? memo.door_guids : memo.window_guids);
    host::dispose_memo_record(memo);
    return guids;
}

el::Memo_record polygon_memo(fuzz::Byte_reader& bytes, el::Element_record& wall)
{
    const int n = 3 + bytes.take<std::uint8_t>() % 10;
    std::vector<el::Coord_2d> points(1);
    for (int i = 0; i < n; ++i)
    {
        const double x = bytes.take<std::int16_t>() / 100.0;
        const double y = bytes.take<std::int16_t>() / 100.0;
        points.push_back({x, y});
    }
    points.push_back(points[1]);
    const std::int32_t ends[2] = {0, n + 1};
    el::Memo_record memo;
    memo.coordinates = fuzz::handle_of(
        {reinterpret_cast<const char*>(points.data()), points.size() * sizeof(el::Coord_2d)});
    memo.contour_ends = fuzz::handle_of({reinterpret_cast<const char*>(ends), sizeof ends});
    el::Polygon_counts counts;
    counts.points = n + 1;
    counts.contours = 1;
    std::memcpy(reinterpret_cast<char*>(&wall) + offsetof(el::Wall_record, outline_points), &counts,
                sizeof counts);
    wall.header.has_memo = 1;
    return memo;
}

void place_in_wall(fuzz::Byte_reader& bytes, host::Host& host)
{
    host::Element_store& store = host::element_store(host);
    el::Element_record wall;
    const std::string_view data = bytes.take_bytes(el::wall_record_size);
    std::memcpy(static_cast<void*>(&wall), data.data(), data.size());
    wall.header = api::Element_header{};
    wall.header.type = 1;
    const auto create =
        api::slot_cast<el::host_element_create_fn>(host.slot(api::slot_host_element_create));
    // A polygonal wall comes with its polygon: a count byte, then points as 16-bit
    // centimetres.
    el::Memo_record outline;
    if (host::wall_of(wall).kind == 2)
        outline = polygon_memo(bytes, wall);
    const int made = create(&wall, host::wall_of(wall).kind == 2 ? &outline : nullptr);
    host::dispose_memo_record(outline);
    if (made != 0)
        return;
    const api::Host_guid guid = wall.header.guid;
    std::vector<api::Host_guid> doors;
    std::vector<api::Host_guid> windows;
    for (int i = 0; i < 8 && bytes.left() > 0; ++i)
    {
        const std::uint32_t type = bytes.take<std::uint8_t>() % 2 == 0 ? 5 : 4;
        el::Element_record record;
        const std::string_view part = bytes.take_bytes(el::opening_record_size);
        std::memcpy(static_cast<void*>(&record), part.data(), part.size());
        record.header = api::Element_header{};
        record.header.type = type;
        el::Opening_record opening;
        std::memcpy(static_cast<void*>(&opening), &record, sizeof opening);
        opening.owner = guid;
        std::memcpy(static_cast<void*>(&record), &opening, sizeof opening);
        if (create(&record, nullptr) == 0)
            (type == 5 ? doors : windows).push_back(record.header.guid);
    }
    FUZZ_CHECK(listed(host, guid, el::memo_part_doors, true) == doors);
    FUZZ_CHECK(listed(host, guid, el::memo_part_windows, false) == windows);
    FUZZ_CHECK(listed(host, guid, el::memo_part_doors, false).empty());
    const host::Stored_element* stored = store.find(guid);
    const auto* kept = reinterpret_cast<const std::uint8_t*>(&stored->record);
    FUZZ_CHECK(kept[offsetof(el::Wall_record, openings1)] == (doors.empty() ? 0 : 1));
    FUZZ_CHECK(kept[offsetof(el::Wall_record, openings2)] == (windows.empty() ? 0 : 1));

    if (const auto model = host::wall_model(host, *stored, 0.0))
    {
        for (const host::Model_body& body : *model)
            for (const api::Coord_3d& v : body.vertices)
                FUZZ_CHECK(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        // Openings that cover the whole wall (within the grid's rounding) leave nothing of it;
        // else a box has six faces at least, a polygonal wall's prism of a triangle five.
        const std::size_t fewest = host::wall_of(stored->record).kind == 2 ? 5 : 6;
        for (const host::Model_body& body : *model)
            FUZZ_CHECK(host::is_closed_shell(body) &&
                       (body.polygons.empty() || body.polygons.size() >= fewest));
    }

    api::Element_header header = stored->record.header;
    api::Element_header* headers = &header;
    const auto remove =
        api::slot_cast<el::host_element_call_128_fn>(host.slot(api::slot_host_element_call_128));
    FUZZ_CHECK(remove(&headers, 1) == 0);
    FUZZ_CHECK(store.guids_of_type(4).empty() && store.guids_of_type(5).empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment;
    environment.fresh_host();
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    if (bytes.take<std::uint8_t>() % 2 == 0)
        read_list(bytes);
    else
        place_in_wall(bytes, environment.host());
    return 0;
}
