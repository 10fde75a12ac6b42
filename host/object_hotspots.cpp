// 'NTOC' kind 13: the hotspots of placed objects and lamps.

#include "host/element_store.h"
#include "host/node_coordinates.h"
#include "host/object_slots.h"

#include "platform/api/result_codes.h"

namespace host
{

namespace api = platform::api;

namespace
{

constexpr std::uint32_t hotspot_kind = 13;

Host_result hotspot(Host& host, const Stored_element& element, std::uint16_t node,
                    api::Coord_2d& at)
{
    // None for an element that is not an object or lamp.
    const std::vector<api::Coord_2d> points = object_hotspots(host, element.record);
    if (node == 0 || node > points.size())
        return api::err_bad_argument;
    at = points[node - 1];
    return api::err_ok;
}

} // namespace

void install_object_hotspots(Host& host)
{
    Host* self = &host;
    serve_node_kind(host, hotspot_kind,
                    [self](const Stored_element& element, std::uint16_t node, api::Coord_2d& at)
                    { return hotspot(*self, element, node, at); });
}

} // namespace host
