#pragma once

// The stand-in's 3D model for the framework's 3D model tests: elements placed in its project,
// models pinned to elements, and bodies read through slot 184.

#include "framework/base/host_api.h"
#include "framework/model3d/3d_body.h"
#include "host/model3d.h"
#include "platform/api/model3d_records.h"
#include "support/host_fixture.h"
#include "support/model3d_elements.h"

#include <gtest/gtest.h>

#include <vector>

namespace model3d_test
{

namespace m3 = platform::api::model3d;

// A refusal code of the tests' own.
inline constexpr platform::api::Host_result refused_code = 0x81069999;

class Model3d_fixture : public Host_fixture
{
  protected:
    host::Model3d_store& store() { return host::model3d_store(host()); }

    // The body record of a global number as the host answers it.
    m3::Component_record body_record(std::int32_t number)
    {
        m3::Component_record record;
        record.type = m3::component_body;
        record.index = std::uint32_t(number);
        EXPECT_EQ(Archi_frame::host_call<platform::api::slot_host_3d_call_184>(&record), 0u);
        return record;
    }

    // Builds the body of the element's first body.
    bool build_first(const el::Element_record& element, Archi_frame::Archi_3d_body& body)
    {
        m3::Info_record info;
        EXPECT_EQ(store().info(element.header.type, element.header.index, &info), 0u);
        return body.build(body_record(info.first_body));
    }

    // A slab standing in for an element whose model a test gives.
    el::Element_record pinned(std::vector<host::Model_body> model)
    {
        const auto slab = place_slab(host(), {square(0, 0, 1, 1)}, 0.0, 1.0);
        store().pin_model(slab.header.guid, std::move(model));
        return slab;
    }
};

// A prism of the plan contours turned upright: (x, y, z) -> (x, z, y), so the plan contours lie
// in the x-z plane, from y0 to y1.
inline host::Model_body upright_prism(const std::vector<Contour>& contours, double y0, double y1)
{
    host::Model_body body = host::prism_body(contours, y0, y1, 0, 0, 0);
    for (auto& v : body.vertices)
        v = {v.x, v.z, v.y};
    for (auto& v : body.vectors)
        v = {v.x, v.z, v.y};
    return body;
}

// A body written by hand: its vertices, edges (vertex pairs), polygon edges and polygons
// (first, last) with the vector 1 (0, 0, 1).
inline host::Model_body hand_body(const std::vector<platform::api::Coord_3d>& vertices,
                                  const std::vector<host::Model_edge>& edges,
                                  const std::vector<std::int32_t>& polygon_edges,
                                  const std::vector<std::pair<std::int32_t, std::int32_t>>& faces)
{
    host::Model_body body;
    body.vertices = vertices;
    body.edges = edges;
    body.polygon_edges = polygon_edges;
    for (const auto& [first, last] : faces)
    {
        host::Model_polygon polygon;
        polygon.vector = 1;
        polygon.first_edge = first;
        polygon.last_edge = last;
        body.polygons.push_back(polygon);
    }
    body.vectors = {{0, 0, 1}};
    return body;
}

} // namespace model3d_test
