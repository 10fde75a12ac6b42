/*
 * Gives new hatches their default record and answers where an outline vertex of a placed hatch
 * lies. Installing stores the default in the host's element store and registers the vertex
 * function under its node kind. That function later works from the stored element it is passed and
 * keeps no state of its own.
 */
#include "host/hatch_defaults.h"

#include "host/element_store.h"
#include "host/node_coordinates.h"
#include "platform/api/result_codes.h"
#include "platform/api/roof_records.h"

#include <algorithm>
#include <cstring>

namespace host
{

namespace api = platform::api;
namespace el = platform::api::element;

namespace
{

constexpr std::uint32_t hatch_type = 18;
constexpr std::uint32_t hatch_vertex_kind = 37;

Host_result hatch_vertex(const Stored_element& element, std::uint16_t node, api::Coord_2d& at)
{
    if (element.record.header.type != hatch_type)
        return api::err_bad_argument;
    el::Hatch_record hatch;
    // Reads the element's generic record as a hatch record, which makes sense only after the type
    // check above.
    std::memcpy(static_cast<void*>(&hatch), &element.record, sizeof hatch);
    const std::optional<std::string>& coordinates = element.memo.fields[0];
    if (!coordinates)
        return api::err_bad_argument;
    // Entry 0 of the coordinates is not a point; the points are 1 ... the count the record
    // gives, as far as the memo holds them.
    const std::int64_t held = static_cast<std::int64_t>(coordinates->size() / sizeof at) - 1;
    // With 5 stored entries and a record count of 6, nodes 1 to 4 are accepted. Empty coordinates
    // give -1, so every node is refused.
    const std::int64_t points = std::min<std::int64_t>(hatch.counts.points, held);
    if (node < 1 || node > points)
        return api::err_bad_argument;
    std::memcpy(&at, coordinates->data() + node * sizeof at, sizeof at);
    return api::err_ok;
}

} // namespace

void install_hatch_defaults(Host& host)
{
    el::Hatch_record hatch;
    hatch.header.type = hatch_type;
    hatch.pen1 = 1;
    hatch.pen2 = 2;
    hatch.pen3 = 3;
    hatch.pen4 = 4;
    hatch.fill = 1;
    hatch.line_type = 1;
    element_store(host).set_default(hatch_type, 0, whole_record(hatch));
    serve_node_kind(host, hatch_vertex_kind, &hatch_vertex);
}

} // namespace host
