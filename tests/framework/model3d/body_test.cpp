// 3D bodies read through the stand-in: the linked topology of a prism, separators, reversed
// edges and negated normals, the clean-up passes, refusals mid-build and what later uses of
// such a body answer, and deep copies.

#include "framework/base/exception.h"
#include "framework/geometry/matrix.h"
#include "framework/model3d/3d_body.h"
#include "framework/model3d/model3d_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace
{

using namespace Archi_frame;
using namespace model3d_test;

class Body3d : public Model3d_fixture
{
};

TEST_F(Body3d, ACubeHasSixPolygonsTwelveEdgesAndEightVertices)
{
    const auto slab = place_slab(host(), {square(0, 0, 1, 1)}, 1.0, 1.0);
    Archi_3d_body body;
    ASSERT_TRUE(build_first(slab, body));
    EXPECT_EQ(body.get_polygons().size(), 6u);
    ASSERT_EQ(body.get_edges().size(), 12u);
    ASSERT_EQ(body.get_vertices().size(), 8u);
    for (const auto& edge : body.get_edges())
    {
        EXPECT_EQ(edge->get_polygons().size(), 2u);
        EXPECT_EQ(edge->get_vertices().size(), 2u);
    }
    for (const auto& vertex : body.get_vertices())
        EXPECT_EQ(vertex->edge_count(), 3u);
    EXPECT_EQ(body.get_index(), 1u);
    EXPECT_EQ(body.get_max().z, 1.0);
    EXPECT_EQ(body.get_min().z, 0.0);
    // Every face runs round: each handle ends where the next begins, so the reversed flags
    // follow the host's negative edge indices.
    std::size_t reversed = 0;
    for (const auto& polygon : body.get_polygons())
    {
        const auto& handles = polygon->get_edges();
        for (std::size_t i = 0; i < handles.size(); ++i)
        {
            EXPECT_EQ(handles[i].get_end_vertex(),
                      handles[(i + 1) % handles.size()].get_origin_vertex());
            reversed += handles[i].is_reversed() ? 1 : 0;
        }
    }
    EXPECT_EQ(reversed, 12u);
    // The bottom's vector index is negative: its normal is the top's reversed.
    EXPECT_EQ(body.get_polygons()[0]->get_normal(), Archi_point(0, 0, 1));
    EXPECT_EQ(body.get_polygons()[1]->get_normal(), Archi_point(0, 0, -1));
}

TEST_F(Body3d, ASeparatorJoinsTheContoursOfAFace)
{
    const auto slab = place_slab(host(), {square(0, 0, 4, 4), square(1, 1, 2, 2)}, 1.0, 1.0);
    Archi_3d_body body;
    ASSERT_TRUE(build_first(slab, body));
    const auto& top = body.get_polygons()[0]->get_edges();
    ASSERT_EQ(top.size(), 8u);
    for (const Archi_3d_edge_ptr& handle : top)
        EXPECT_NE(handle.get_edge(), nullptr);
    // The hole's handles follow the outline's: the fifth starts a new loop.
    EXPECT_NE(top[3].get_end_vertex(), top[4].get_origin_vertex());
    EXPECT_EQ(top[7].get_end_vertex(), top[4].get_origin_vertex());
}

TEST_F(Body3d, AShortEdgeAndATwoEdgePolygonAreGoneAfterTheBuild)
{
    // Face 1: a square with a corner doubled 1e-9 away; face 2 a triangle, face 3 a two-edge
    // face on the triangle's first edge and a loose edge 6.
    const auto element =
        pinned({hand_body({{0, 0, 0},
                           {1, 0, 0},
                           {1, 1e-9, 0},
                           {1, 1, 0},
                           {0, 1, 0},
                           {5, 5, 0},
                           {6, 5, 0},
                           {5, 6, 0},
                           {5, 5, 1}},
                          {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {6, 7}, {7, 8}, {8, 6}, {7, 9}},
                          {1, 2, 3, 4, 5, 6, 7, 8, -6, 9}, {{1, 5}, {6, 8}, {9, 10}})});
    Archi_3d_body body;
    ASSERT_TRUE(build_first(element, body));
    ASSERT_EQ(body.get_polygons().size(), 2u);
    const auto& square_face = body.get_polygons()[0]->get_edges();
    EXPECT_EQ(square_face.size(), 4u);
    for (const auto& edge : body.get_edges())
        EXPECT_GT(edge->get_length(), 1e-8);
    // The triangle, the first polygon with a handle to edge 6, took edge 9 in its place.
    const Archi_3d_polygon& triangle = *body.get_polygons()[1];
    ASSERT_EQ(triangle.get_edges().size(), 3u);
    EXPECT_EQ(triangle.get_edges()[2].get_edge()->get_index(), 9u);
    for (const Archi_3d_edge_ptr& handle : triangle.get_edges())
        EXPECT_NE(handle.get_edge()->get_index(), 6u);
    // Edge 6 went with its last handle; the loose vertex 3 stays on edge 3: 5 + 4 vertices.
    EXPECT_EQ(body.get_edges().size(), 7u);
    EXPECT_EQ(body.get_vertices().size(), 9u);
    // Edge 9 lists the triangle that now runs along it.
    EXPECT_EQ(triangle.get_edges()[2].get_edge()->get_polygons().size(), 1u);
    for (const auto& edge : body.get_edges())
        for (const Archi_3d_polygon* polygon : edge->get_polygons())
            EXPECT_TRUE(polygon == body.get_polygons()[0] ||
                        polygon == body.get_polygons()[1]);
}

TEST_F(Body3d, ARefusedPolygonEndsTheBuildWithWhatWasBuilt)
{
    const auto slab = place_slab(host(), {square(0, 0, 1, 1)}, 1.0, 1.0);
    store().refuse_component(2, 3, refused_code, 1, slab.header.guid);
    Archi_3d_body body;
    EXPECT_FALSE(build_first(slab, body));
    EXPECT_EQ(body.get_polygons().size(), 2u);
    EXPECT_EQ(body.get_edges().size(), 8u);
    // Built again it is whole, with nothing left of the first attempt.
    ASSERT_TRUE(build_first(slab, body));
    EXPECT_EQ(body.get_polygons().size(), 6u);
    EXPECT_EQ(body.get_edges().size(), 12u);
}

TEST_F(Body3d, ARefusalBetweenAnEdgesVerticesLeavesAnEdgeThatNoUseReadsPast)
{
    const auto slab = place_slab(host(), {square(0, 0, 1, 1)}, 1.0, 1.0);
    m3::Info_record info;
    ASSERT_EQ(store().info(8, slab.header.index, &info), 0u);
    const host::Model_body& model = *store().body(info.first_body);
    // The first edge of the first face: its first vertex reads, its second is refused.
    store().refuse_component(5, model.edges[0].second, refused_code, 1);
    Archi_3d_body body;
    EXPECT_FALSE(build_first(slab, body));
    ASSERT_EQ(body.get_edges().size(), 1u);
    const Archi_3d_edge& edge = *body.get_edges()[0];
    ASSERT_EQ(edge.get_vertices().size(), 1u);
    const Archi_3d_edge_ptr& handle = body.get_polygons()[0]->get_edges()[0];
    EXPECT_EQ(handle.get_origin_vertex(), handle.get_end_vertex());
    EXPECT_EQ(edge.classify(), 0);
    EXPECT_EQ(edge.get_crossing(), Archi_point());
    // A copy keeps the lone vertex.
    const Archi_3d_body copy(body);
    ASSERT_EQ(copy.get_edges().size(), 1u);
    EXPECT_EQ(copy.get_edges()[0]->get_vertices().size(), 1u);

    // Refused at the first vertex, the edge has none: the handle throws, its points are zero.
    store().refuse_component(5, model.edges[0].first, refused_code, 1);
    Archi_3d_body bare;
    EXPECT_FALSE(build_first(slab, bare));
    const Archi_3d_edge_ptr& none = bare.get_polygons()[0]->get_edges()[0];
    EXPECT_THROW(none.get_origin_vertex(), Archi_except_badindex);
    EXPECT_EQ(none.get_end_point(), Archi_point());
    EXPECT_EQ(bare.get_edges()[0]->get_length(), 0.0);
}

TEST_F(Body3d, AFirstEdgePastTheLastGivesNoHandlesAndANegativeCountNoPolygons)
{
    const auto element = pinned({hand_body({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                           {{1, 2}, {2, 3}, {3, 1}}, {1, 2, 3}, {{3, 1}, {1, 3}})});
    Archi_3d_body body;
    ASSERT_TRUE(build_first(element, body));
    ASSERT_EQ(body.get_polygons().size(), 2u);
    EXPECT_TRUE(body.get_polygons()[0]->get_edges().empty());
    EXPECT_EQ(body.get_polygons()[1]->get_edges().size(), 3u);

    m3::Body_component negative;
    negative.index = 4;
    negative.polygon_count = -3;
    negative.min_x = 1.5f;
    m3::Component_record record;
    m3::component_from(record, negative);
    host().clear_calls();
    Archi_3d_body empty;
    ASSERT_TRUE(empty.build(record));
    EXPECT_TRUE(empty.get_polygons().empty());
    EXPECT_EQ(empty.get_index(), 4u);
    EXPECT_EQ(empty.get_min().x, 1.5);
    EXPECT_EQ(host().count_calls(platform::api::slot_host_3d_call_184), 0u);
}

TEST_F(Body3d, ACopySharesNothingAndMovesApart)
{
    const auto slab = place_slab(host(), {square(0, 0, 4, 4), square(1, 1, 2, 2)}, 1.0, 1.0);
    Archi_3d_body body;
    ASSERT_TRUE(build_first(slab, body));
    Archi_3d_body copy;
    copy = body;
    copy = copy;
    ASSERT_EQ(copy.get_polygons().size(), body.get_polygons().size());
    ASSERT_EQ(copy.get_edges().size(), body.get_edges().size());
    ASSERT_EQ(copy.get_vertices().size(), body.get_vertices().size());
    std::set<const void*> source;
    for (const auto& p : body.get_polygons())
        source.insert(p);
    for (const auto& e : body.get_edges())
        source.insert(e);
    for (const auto& v : body.get_vertices())
        source.insert(v);
    for (const auto& p : copy.get_polygons())
    {
        EXPECT_EQ(source.count(p), 0u);
        for (const Archi_3d_edge_ptr& handle : p->get_edges())
        {
            EXPECT_EQ(source.count(handle.get_edge()), 0u);
            for (const Archi_3d_vertex* v : handle.get_edge()->get_vertices())
                EXPECT_EQ(source.count(v), 0u);
            for (const Archi_3d_polygon* q : handle.get_edge()->get_polygons())
                EXPECT_EQ(source.count(q), 0u);
        }
    }
    for (const auto& v : copy.get_vertices())
        for (const Archi_3d_edge* e : v->get_edges())
            EXPECT_EQ(source.count(e), 0u);
    EXPECT_EQ(copy.get_block(), body.get_block());
    EXPECT_EQ(copy.get_max(), body.get_max());

    copy += Archi_point(10, 0, 0);
    copy *= Archi_matrix::rotation(0.0);
    copy -= Archi_point(0, 0, 1);
    EXPECT_EQ(copy.get_vertices()[0]->get_point(),
              body.get_vertices()[0]->get_point() + Archi_point(10, 0, -1));
    // Bounds and normals are not moved.
    EXPECT_EQ(copy.get_max(), body.get_max());

    Archi_3d_body moved(std::move(copy));
    EXPECT_EQ(moved.get_polygons().size(), body.get_polygons().size());
    moved.clear();
    EXPECT_TRUE(moved.get_edges().empty());
    EXPECT_EQ(moved.get_index(), body.get_index());
}

// The whole linked topology in host indices and sequence positions: every polygon's handles,
// every edge's vertices and polygons, every vertex's edges, in the body's orders.
std::vector<std::int64_t> topology(const Archi_3d_body& body)
{
    std::vector<std::int64_t> out;
    const auto position = [&body](const Archi_3d_polygon* polygon)
    {
        const auto& polygons = body.get_polygons();
        return std::int64_t(std::find(polygons.begin(), polygons.end(), polygon) - polygons.begin());
    };
    for (const auto& p : body.get_polygons())
    {
        out.push_back(-1);
        out.push_back(p->get_index());
        for (const Archi_3d_edge_ptr& handle : p->get_edges())
            out.insert(out.end(), {handle.get_edge()->get_index(), handle.is_reversed() ? 1 : 0});
    }
    for (const auto& e : body.get_edges())
    {
        out.push_back(-2);
        out.push_back(e->get_index());
        for (const Archi_3d_vertex* v : e->get_vertices())
            out.push_back(v->get_index());
        for (const Archi_3d_polygon* p : e->get_polygons())
            out.push_back(position(p));
    }
    for (const auto& v : body.get_vertices())
    {
        out.push_back(-3);
        out.push_back(v->get_index());
        for (const Archi_3d_edge* e : v->get_edges())
            out.push_back(e->get_index());
    }
    return out;
}

TEST_F(Body3d, ACopyHasTheTopologyOfARebuildFromThePolygons)
{
    // A slab with a hole, which no clean-up pass changes, is copied as it is; the body the
    // clean-up passes changed is rebuilt, and a copy of that copy is the same again.
    const auto slab = place_slab(host(), {square(0, 0, 4, 4), square(1, 1, 2, 2)}, 1.0, 1.0);
    Archi_3d_body body;
    ASSERT_TRUE(build_first(slab, body));
    const Archi_3d_body copy(body);
    EXPECT_EQ(topology(copy), topology(body));
    const Archi_3d_body second(copy);
    EXPECT_EQ(topology(second), topology(body));

    const auto cleaned_element =
        pinned({hand_body({{0, 0, 0}, {1, 0, 0}, {1, 1e-9, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 0},
                           {6, 5, 0}, {5, 6, 0}, {5, 5, 1}},
                          {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {6, 7}, {7, 8}, {8, 6}, {7, 9}},
                          {1, 2, 3, 4, 5, 6, 7, 8, -6, 9}, {{1, 5}, {6, 8}, {9, 10}})});
    Archi_3d_body cleaned;
    ASSERT_TRUE(build_first(cleaned_element, cleaned));
    const Archi_3d_body rebuilt(cleaned);
    ASSERT_EQ(rebuilt.get_edges().size(), cleaned.get_edges().size());
    const Archi_3d_body again(rebuilt);
    EXPECT_EQ(topology(again), topology(rebuilt));
    // The rebuild holds the same links, in its own order.
    EXPECT_EQ(topology(rebuilt).size(), topology(cleaned).size());
}

// Two triangles on a shared edge, the host's indices of their edges and vertices scattered up
// to the largest a record holds: the body finds each again by its index however far beyond
// the body's size it lies, and its copy does too.
namespace far_indices
{

namespace m3 = platform::api::model3d;

const std::uint32_t vertex_index[] = {3000000001u, 5u, 3000000002u, 4294967295u};
const double vertex_at[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
const std::uint32_t edge_index[] = {2000000000u, 2u, 4294967294u, 9u, 2000000001u};
const std::int32_t edge_ends[][2] = {{1, 2}, {2, 3}, {3, 1}, {2, 4}, {4, 3}};
const std::int32_t polygon_edges[] = {1, 2, 3, 4, 5, -2};

m3::Edge_component edge_record(std::uint32_t n)
{
    return {.index = edge_index[n - 1],
            .first_vertex = edge_ends[n - 1][0],
            .second_vertex = edge_ends[n - 1][1]};
}

m3::Point_component vertex_record(std::uint32_t n)
{
    return {.index = vertex_index[n - 1], .x = vertex_at[n - 1][0], .y = vertex_at[n - 1][1]};
}

platform::api::Host_result answer(m3::Component_record* record)
{
    const std::uint32_t n = record->index;
    switch (record->type)
    {
    case m3::component_polygon:
    {
        m3::Polygon_component face;
        face.index = n;
        face.vector = 1;
        face.first_edge = std::int32_t(3 * n - 2);
        face.last_edge = std::int32_t(3 * n);
        m3::component_from(*record, face);
        return 0;
    }
    case m3::component_polygon_edge:
    {
        m3::Polygon_edge_component entry;
        entry.edge = polygon_edges[n - 1];
        m3::component_from(*record, entry);
        return 0;
    }
    case m3::component_edge:
        m3::component_from(*record, edge_record(n));
        return 0;
    case m3::component_vertex:
        m3::component_from(*record, vertex_record(n));
        return 0;
    case m3::component_vector:
    {
        m3::Point_component vector;
        vector.type = m3::component_vector;
        vector.z = 1;
        m3::component_from(*record, vector);
        return 0;
    }
    case m3::component_material:
    {
        m3::Material_component material;
        m3::component_from(*record, material);
        return 0;
    }
    default:
        return platform::api::err_bad_argument;
    }
}

void expect_linked(const Archi_3d_body& body)
{
    ASSERT_EQ(body.get_polygons().size(), 2u);
    ASSERT_EQ(body.get_edges().size(), 5u);
    ASSERT_EQ(body.get_vertices().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(body.get_vertices()[i]->get_index(), vertex_index[i]);
    const Archi_3d_edge& shared = *body.get_edges()[1];
    EXPECT_EQ(shared.get_index(), 2u);
    EXPECT_EQ(shared.get_polygons().size(), 2u);
    // Vertex 5 meets the edges 2000000000, 2 and 9; the others two each.
    EXPECT_EQ(body.get_vertices()[1]->edge_count(), 3u);
    EXPECT_EQ(body.get_vertices()[0]->edge_count(), 2u);
    EXPECT_EQ(body.get_vertices()[3]->edge_count(), 2u);
    const auto& second = body.get_polygons()[1]->get_edges();
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[2].get_edge(), &shared);
    EXPECT_TRUE(second[2].is_reversed());
    EXPECT_EQ(second[1].get_end_vertex(), second[2].get_origin_vertex());
}

} // namespace far_indices

TEST_F(Body3d, HostIndicesFarBeyondTheBodysSizeFindTheirObjectsAgain)
{
    set_slot(platform::api::slot_host_3d_call_184,
             platform::api::slot_from(&far_indices::answer));
    platform::api::model3d::Body_component record;
    record.index = 1;
    record.polygon_count = 2;
    platform::api::model3d::Component_record body_record;
    platform::api::model3d::component_from(body_record, record);
    Archi_3d_body body;
    ASSERT_TRUE(body.build(body_record));
    far_indices::expect_linked(body);
    const Archi_3d_body copy(body);
    far_indices::expect_linked(copy);
}

} // namespace
