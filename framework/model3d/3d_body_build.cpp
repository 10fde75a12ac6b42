// Reading a 3D body from the host's component records (slot 184).

#include "framework/model3d/3d_body.h"

#include "framework/base/host_api.h"

#include <algorithm>

namespace Archi_frame
{

namespace
{

namespace m3 = platform::api::model3d;

// Asks the host for one component; the record is zeroed first. 0 when the host answered.
Host_result request(m3::Component_record& record, std::uint32_t type, std::uint32_t index)
{
    record = m3::Component_record{};
    record.type = type;
    record.index = index;
    return host_call<platform::api::slot_host_3d_call_184>(&record);
}

// The edges a vertex of a triangulated surface meets on average.
constexpr std::size_t vertex_edge_room = 6;

// |value| as the host's unsigned index (the most negative value included).
std::uint32_t magnitude(std::int32_t value)
{
    return value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
}

} // namespace

bool Archi_3d_body::build(const Body_record& record)
{
    clear();
    in_rebuild_order = false;
    const auto body = m3::component_as<m3::Body_component>(record);
    index = static_cast<std::uint32_t>(body.index);
    carried_120 = body.carried_120;
    carried_124 = body.carried_124;
    carried_126 = body.carried_126;
    std::copy(std::begin(body.block), std::end(body.block), block.begin());
    min = Archi_point(body.min_x, body.min_y, body.min_z);
    max = Archi_point(body.max_x, body.max_y, body.max_z);

    // Room for a closed surface of triangles (the host's count bounds nothing, so the
    // reservation is capped).
    const std::size_t expected =
        std::size_t(std::clamp<std::int64_t>(body.polygon_count, 0, 1 << 20));
    Index_maps maps(expected * 3 / 2, expected / 2);
    polygons.reserve(expected);
    edges.reserve(expected * 3 / 2);
    vertices.reserve(expected / 2);
    // A negative count reads as no polygon.
    for (std::int64_t n = 1; n <= body.polygon_count; ++n)
        if (!read_polygon(maps, static_cast<std::uint32_t>(n)))
            return false;

    // A pass that drops something leaves the rest out of the order a rebuild would give.
    bool changed = drop_short_edges();
    changed = drop_two_edge_polygons() || changed;
    changed = drop_lone_edges() || changed;
    changed = drop_lone_vertices() || changed;
    in_rebuild_order = !changed;
    return true;
}

bool Archi_3d_body::read_polygon(Index_maps& maps, std::uint32_t number)
{
    m3::Component_record record;
    if (request(record, m3::component_polygon, number) != 0)
        return false;
    const auto face = m3::component_as<m3::Polygon_component>(record);

    if (request(record, m3::component_vector, magnitude(face.vector)) != 0)
        return false;
    const auto vector = m3::component_as<m3::Point_component>(record);
    Archi_point normal(vector.x, vector.y, vector.z);
    if (face.vector < 0)
        normal = Archi_point(-vector.x, -vector.y, -vector.z);

    const auto material = static_cast<std::uint16_t>(face.material);
    if (request(record, m3::component_material, material) != 0)
        return false;
    const auto material_record = m3::component_as<m3::Material_component>(record);

    Archi_3d_polygon& polygon = *polygon_store.make(face.index, face.carried_16, material, normal,
                                                    material_record.carried_20);
    polygons.push_back(&polygon);
    // The handle count bounds nothing the host says, so the room is capped.
    if (face.last_edge >= face.first_edge)
        polygon.reserve_handles(
            std::size_t(std::min<std::int64_t>(std::int64_t(face.last_edge) - face.first_edge + 1, 64)));

    // A first index past the last gives no handles.
    for (std::int64_t m = face.first_edge; m <= face.last_edge; ++m)
    {
        if (request(record, m3::component_polygon_edge, static_cast<std::uint32_t>(m)) != 0)
            return false;
        const std::int32_t k = m3::component_as<m3::Polygon_edge_component>(record).edge;
        if (k == 0)
            continue; // the end of a contour
        if (request(record, m3::component_edge, magnitude(k)) != 0)
            return false;
        const auto edge_record = m3::component_as<m3::Edge_component>(record);

        if (Archi_3d_edge* found = maps.edges.find(edge_record.index))
        {
            found->add_polygon(&polygon);
            polygon.add_edge(found, k < 0);
            continue;
        }
        Archi_3d_edge* edge = add_edge(
            maps, Archi_3d_edge(edge_record.index, edge_record.carried_16, edge_record.carried_22));
        edge->reserve_links(2, 2);
        edge->add_polygon(&polygon);
        polygon.add_edge(edge, k < 0);
        for (const std::int32_t vertex_index :
             {edge_record.first_vertex, edge_record.second_vertex})
        {
            if (request(record, m3::component_vertex, static_cast<std::uint32_t>(vertex_index)) !=
                0)
                return false;
            const auto vertex = m3::component_as<m3::Point_component>(record);
            attach_vertex(maps, *edge, vertex.index, Archi_point(vertex.x, vertex.y, vertex.z),
                          vertex_edge_room);
        }
    }
    return true;
}

} // namespace Archi_frame
