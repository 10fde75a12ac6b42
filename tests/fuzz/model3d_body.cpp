// The 3D description read from arbitrary host answers: slot 143 gives bodies 1 to n and slot 184
// answers the component records the input holds (any other request is refused). Input: the body
// count and the element type (u8 each), then records, each a type (u8, 1 to 7), an index (u16)
// and 160 bytes laid over the record from offset 8; coordinates that are not finite read as 0.
// The plane's point (x and y, i8 in eighths) and the shift (i8) come after the body count and type.
// Whatever the answers, the built bodies hold no pointer to an object they do not own, a copy has
// their counts, and the cuts, the extent, the contact test and the dump answer without reading past
// a list.

#include "framework/base/host_api.h"
#include "framework/geometry/box.h"
#include "framework/geometry/plane.h"
#include "framework/geometry/poly_collection.h"
#include "framework/model3d/3d_description.h"
#include "fuzz/support/fuzz_support.h"
#include "host/host.h"
#include "platform/api/model3d_records.h"

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace
{

namespace api = platform::api;
namespace m3 = platform::api::model3d;

std::map<std::pair<std::uint32_t, std::uint32_t>, m3::Component_record> answers;
std::int32_t body_count = 0;

api::Host_result fake_143(std::uint32_t, std::int32_t, m3::Info_record* info)
{
    *info = m3::Info_record{};
    info->first_body = 1;
    info->last_body = body_count;
    return 0;
}

api::Host_result fake_184(m3::Component_record* record)
{
    const auto found = answers.find({record->type, record->index});
    if (found == answers.end())
        return api::err_not_found;
    *record = found->second;
    return 0;
}

void sanitise(m3::Component_record& record)
{
    if (record.type != m3::component_vertex && record.type != m3::component_vector)
        return;
    auto point = m3::component_as<m3::Point_component>(record);
    for (double* c : {&point.x, &point.y, &point.z})
        if (!std::isfinite(*c) || std::fabs(*c) > 1e9)
            *c = 0.0;
    m3::component_from(record, point);
}

// No list of the body points at an object the body does not own.
void check_owned(const Archi_frame::Archi_3d_body& body)
{
    std::set<const void*> polygons;
    std::set<const void*> edges;
    std::set<const void*> vertices;
    for (const auto& p : body.get_polygons())
        polygons.insert(p);
    for (const auto& e : body.get_edges())
        edges.insert(e);
    for (const auto& v : body.get_vertices())
        vertices.insert(v);
    for (const auto& p : body.get_polygons())
        for (const auto& handle : p->get_edges())
            FUZZ_CHECK(edges.count(handle.get_edge()) == 1);
    for (const auto& e : body.get_edges())
    {
        for (const auto* p : e->get_polygons())
            FUZZ_CHECK(polygons.count(p) == 1);
        for (const auto* v : e->get_vertices())
            FUZZ_CHECK(vertices.count(v) == 1);
    }
    for (const auto& v : body.get_vertices())
        for (const auto* e : v->get_edges())
            FUZZ_CHECK(edges.count(e) == 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::Host_environment environment;
    environment.fresh_host();
    fuzz::No_leak no_leak;
    environment.host().set_slot_typed<api::slot_host_call_143>(fake_143);
    environment.host().set_slot_typed<api::slot_host_3d_call_184>(fake_184);
    Archi_frame::reset_function_table_for_tests();
    Archi_frame::set_imported_function_table(&environment.host().table());

    fuzz::Byte_reader bytes(data, size);
    body_count = bytes.take<std::uint8_t>() % 8;
    const std::uint32_t type = bytes.take<std::uint8_t>() % 12;
    const double plane_x = bytes.take<std::int8_t>() / 8.0;
    const double plane_y = bytes.take<std::int8_t>() / 8.0;
    const double shift = bytes.take<std::int8_t>();
    answers.clear();
    while (bytes.left() > 4)
    {
        m3::Component_record record;
        record.type = 1 + bytes.take_below(7);
        record.index = bytes.take<std::uint16_t>();
        const std::string_view payload = bytes.take_bytes(160);
        std::memcpy(record.data, payload.data(), payload.size());
        sanitise(record);
        answers[{record.type, record.index}] = record;
    }

    Archi_frame::Archi_3d_description description;
    const bool loaded = description.load(1, type);
    FUZZ_CHECK(description.is_loaded() == loaded);
    for (const Archi_frame::Archi_3d_body& body : description.get_bodies())
    {
        check_owned(body);
        const Archi_frame::Archi_3d_body copy(body);
        check_owned(copy);
        for (const auto& polygon : body.get_polygons())
            for (const auto& handle : polygon->get_edges())
            {
                (void)handle.get_origin_point();
                (void)handle.get_end_point();
            }
    }

    const Archi_frame::Archi_plane plane(Archi_frame::Archi_point(plane_x, plane_y, 0.0),
                                         Archi_frame::Archi_point(plane_x + 3.0, 1.0, 0.0), 2);
    Archi_frame::Archi_poly_collection cut;
    description.cut_by_plane(plane, cut, shift);
    description.cut_by_plane_nested(plane, cut, 0.0);
    Archi_frame::Archi_box box;
    description.cut_bounds(plane, box, 0.0);
    description.is_cut_by(plane);
    Archi_frame::Archi_3d_description copy;
    copy = description;
    FUZZ_CHECK(copy.get_bodies().size() == description.get_bodies().size());
    description.dump(0);
    return 0;
}
