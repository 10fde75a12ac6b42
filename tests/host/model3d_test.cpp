// The stand-in's 3D model: slabs, zones, meshes and openings as bodies of shared edges and
// vertices, the component records of slot 184 relative to the body asked for last, models made
// again when their element changes, and the refusals a test injects.

#include "host/element_store.h"
#include "host/model3d.h"
#include "host/project_store.h"
#include "platform/api/model3d_records.h"
#include "platform/api/result_codes.h"
#include "support/host_fixture.h"
#include "support/model3d_elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;
namespace m3 = platform::api::model3d;
using namespace model3d_test;

// The value only has to come back unchanged from the call that was told to refuse.
constexpr platform::api::Host_result refused_code = 0x81069999;

class Model3d : public Host_fixture
{
  protected:
    host::Model3d_store& store() { return host::model3d_store(host()); }

    // Asking for the info is also what makes an element's model, so a test has to come through
    // here, or through the slot, before it can ask for that element's bodies.
    m3::Info_record info_of(const el::Element_record& record,
                            api::Host_result expected = api::err_ok)
    {
        m3::Info_record info;
        EXPECT_EQ(store().info(record.header.type, record.header.index, &info), expected);
        return info;
    }

    const host::Model_body& only_body(const el::Element_record& record)
    {
        const m3::Info_record info = info_of(record);
        // Equal first and last numbers mean exactly one body. EXPECT is used because googletest's
        // ASSERT macros work only in functions that return nothing.
        EXPECT_EQ(info.first_body, info.last_body);
        const host::Model_body* body = store().body(info.first_body);
        EXPECT_NE(body, nullptr);
        return *body;
    }

    // The record goes in with a type and an index and comes back holding the component. A
    // successful question for type 1 also chooses the body that later questions for its parts
    // refer to, so the order of calls matters.
    m3::Component_record ask(std::uint32_t type, std::uint32_t index,
                             api::Host_result expected = api::err_ok)
    {
        m3::Component_record record;
        record.type = type;
        record.index = index;
        EXPECT_EQ(store().component(&record), expected) << type << " " << index;
        return record;
    }
};

// Vertex numbers in a body start at 1.
api::Coord_3d at(const host::Model_body& body, std::int32_t vertex)
{
    return body.vertices[std::size_t(vertex - 1)];
}

// The vertex loop of the polygon's contours, each edge taken in the polygon's direction.
std::vector<std::vector<std::int32_t>> loops_of(const host::Model_body& body,
                                                const host::Model_polygon& polygon)
{
    // One loop is open from the start, so the outer contour is always the first, and each
    // separator opens the loop of a hole.
    std::vector<std::vector<std::int32_t>> loops(1);
    // The two bounds count from 1 and both belong to the polygon.
    for (std::int32_t k = polygon.first_edge; k <= polygon.last_edge; ++k)
    {
        const std::int32_t e = body.polygon_edges[std::size_t(k - 1)];
        if (e == 0)
        {
            loops.emplace_back();
            continue;
        }
        // The sign tells the direction: 3 walks edge 3 from its first vertex to its second, -3
        // walks it back. Only the vertex where a step begins is noted, since the next step begins
        // where this one ends.
        const host::Model_edge& edge = body.edges[std::size_t(std::abs(e) - 1)];
        loops.back().push_back(e > 0 ? edge.first : edge.second);
    }
    return loops;
}

// Every edge bounds two faces, once in each direction, and every face runs counter-clockwise
// about its normal: the body is closed and its faces turn outwards.
void expect_closed_and_outward(const host::Model_body& body)
{
    // Counted by signed number, so the two directions of an edge are kept apart. A direction that
    // never occurs reads as 0 and fails, which is how a gap in the body shows.
    std::map<std::int32_t, int> uses;
    for (const std::int32_t e : body.polygon_edges)
        if (e != 0)
            uses[e] += 1;
    for (std::size_t e = 1; e <= body.edges.size(); ++e)
    {
        EXPECT_EQ(uses[std::int32_t(e)], 1) << "edge " << e;
        EXPECT_EQ(uses[-std::int32_t(e)], 1) << "edge " << e;
    }
    for (const host::Model_polygon& polygon : body.polygons)
    {
        // Only the outer contour is measured; a hole's own direction is not checked here.
        const auto loop = loops_of(body, polygon).front();
        // Newell's sum over the edges gives a vector along the face's normal, twice its area long.
        // It also works for concave faces, where the cross product at a single corner could point
        // the wrong way.
        double n[3] = {0, 0, 0};
        for (std::size_t i = 0; i < loop.size(); ++i)
        {
            const api::Coord_3d a = at(body, loop[i]);
            const api::Coord_3d b = at(body, loop[(i + 1) % loop.size()]);
            n[0] += (a.y - b.y) * (a.z + b.z);
            n[1] += (a.z - b.z) * (a.x + b.x);
            n[2] += (a.x - b.x) * (a.y + b.y);
        }
        api::Coord_3d v = body.vectors[std::size_t(std::abs(polygon.vector) - 1)];
        // A negative number refers to the same stored vector turned round, which lets opposite
        // faces share one entry.
        if (polygon.vector < 0)
            v = {-v.x, -v.y, -v.z};
        EXPECT_GT(n[0] * v.x + n[1] * v.y + n[2] * v.z, 0.0);
    }
}

TEST_F(Model3d, ASlabIsAClosedPrismOfSharedEdgesAndVertices)
{
    const auto slab = place_slab(host(), {square(0, 0, 2, 1)}, 0.5, 0.25);
    const host::Model_body& body = only_body(slab);
    // Four sides and two caps. Their 24 edge uses come down to 12 edges because each is shared by
    // two faces, and 8 vertices serve all of them.
    EXPECT_EQ(body.polygons.size(), 6u);
    EXPECT_EQ(body.edges.size(), 12u);
    EXPECT_EQ(body.vertices.size(), 8u);
    expect_closed_and_outward(body);
    // The top is given as 0.5 and the thickness as 0.25, so the slab reaches down to 0.25.
    EXPECT_FLOAT_EQ(body.min[2], 0.25f);
    EXPECT_FLOAT_EQ(body.max[2], 0.5f);
    EXPECT_FLOAT_EQ(body.max[0], 2.0f);
    // The bottom refers to the top's vector, reversed.
    EXPECT_EQ(body.polygons[0].vector, -body.polygons[1].vector);
}

TEST_F(Model3d, AHoleGoesThroughTheSlabAfterASeparator)
{
    const auto slab = place_slab(host(), {square(0, 0, 4, 4), square(1, 1, 2, 2)}, 0.0, 1.0);
    const host::Model_body& body = only_body(slab);
    // Top and bottom stay single polygons with a hole in them; the outer and the inner contour add
    // four sides each.
    EXPECT_EQ(body.polygons.size(), 2u + 4u + 4u);
    expect_closed_and_outward(body);
    const auto top = loops_of(body, body.polygons[0]);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[1].size(), 4u);
}

TEST_F(Model3d, AZoneRunsFromItsBaseOverTheStoryLevel)
{
    // The zone stands on story 1 at 3.0. Its base offset of 0.5 puts the bottom at 3.5, and its
    // height of 2.5 the top at 6.0.
    host::project_store(host()).set_stories({{0, 0.0, "Ground"}, {1, 3.0, "First"}}, 0);
    el::Element_record record;
    record.header.type = 17;
    record.header.story = 1;
    put(record, 528, 0.5);
    put(record, 536, 2.5);
    const auto memo = polygon_memo(record, 488, {square(0, 0, 1, 1)});
    const auto zone = place(host(), record, memo);
    const host::Model_body& body = only_body(zone);
    EXPECT_FLOAT_EQ(body.min[2], 3.5f);
    EXPECT_FLOAT_EQ(body.max[2], 6.0f);
    expect_closed_and_outward(body);
}

TEST_F(Model3d, ComponentsAreNumberedWithinTheBodyAskedForLast)
{
    const auto first = place_slab(host(), {square(0, 0, 1, 1)}, 0.0, 1.0);
    const auto second = place_slab(host(), {square(5, 5, 7, 6)}, 2.0, 1.0);
    const m3::Info_record a = info_of(first);
    const m3::Info_record b = info_of(second);
    // Body numbers run on across elements, so the second slab's only body is number 2.
    EXPECT_EQ(a.first_body, 1);
    EXPECT_EQ(b.first_body, 2);

    // This chooses body 2, and the vertex, polygon, edge and vector asked for below are counted
    // within it.
    const auto body = m3::component_as<m3::Body_component>(ask(1, 2));
    EXPECT_EQ(body.index, 2);
    EXPECT_EQ(body.polygon_count, 6);
    EXPECT_FLOAT_EQ(body.min_x, 5.0f);
    EXPECT_FLOAT_EQ(body.max_z, 2.0f);
    const auto vertex = m3::component_as<m3::Point_component>(ask(5, 1));
    EXPECT_GE(vertex.x, 5.0); // a vertex of the second slab, not the first
    const auto polygon = m3::component_as<m3::Polygon_component>(ask(2, 1));
    EXPECT_EQ(polygon.first_edge, 1);
    EXPECT_EQ(polygon.last_edge, 4);
    const auto edge = m3::component_as<m3::Edge_component>(ask(4, 1));
    EXPECT_EQ(edge.first_vertex, 2);
    const auto vector = m3::component_as<m3::Point_component>(ask(6, 1));
    // The first vector is the normal of the top and points straight up.
    EXPECT_DOUBLE_EQ(vector.z, 1.0);
    EXPECT_EQ(m3::component_as<m3::Material_component>(ask(7, 12)).carried_20, 12);

    // Polygons count from 1 to 6, so 0 and 7 lie just outside at either end. An index that does
    // not exist is answered differently from type 9, which is no type at all.
    ask(2, 0, api::err_not_found);
    ask(2, 7, api::err_not_found);
    ask(3, 1000, api::err_not_found);
    ask(1, 3, api::err_not_found);
    ask(9, 1, api::err_bad_argument);
    EXPECT_EQ(store().component(nullptr), api::err_bad_argument);
}

TEST_F(Model3d, AChangedElementGetsANewModelAndAnUnchangedOneKeepsItsOwn)
{
    const auto slab = place_slab(host(), {square(0, 0, 1, 1)}, 0.0, 1.0);
    EXPECT_EQ(info_of(slab).first_body, 1);
    EXPECT_EQ(info_of(slab).first_body, 1);
    // The second request found the first model, so only one was made.
    EXPECT_EQ(store().models_made(), 1u);

    el::Element_record values = slab;
    put(values, 136, 4.0);
    el::Element_mask mask;
    // Only the eight bytes of the number at offset 136 are marked, so the slab's level changes and
    // everything else stays as stored.
    std::memset(reinterpret_cast<std::uint8_t*>(&mask) + 136, 0xFF, 8);
    ASSERT_EQ(host::element_store(host()).change(slab.header, values, nullptr, mask), api::err_ok);
    const m3::Info_record changed = info_of(slab);
    // The new model takes the next free number and does not reuse 1, so a number remembered from
    // before the change cannot lead to the new body.
    EXPECT_EQ(changed.first_body, 2);
    EXPECT_EQ(store().models_made(), 2u);
    EXPECT_FLOAT_EQ(store().body(2)->max[2], 4.0f);
    // The old body is gone.
    ask(1, 1, api::err_not_found);
}

TEST_F(Model3d, ElementsWithoutAModelAndUnknownElementsAreRefused)
{
    el::Element_record line;
    line.header.type = 19;
    line = place(host(), line);
    info_of(line, api::err_not_found);
    m3::Info_record info;
    EXPECT_EQ(store().info(8, 99, &info), api::err_not_found);
    // No slab has been placed, yet the answer is not err_not_found: the missing target is noticed
    // before the element is looked up.
    EXPECT_EQ(store().info(8, 1, nullptr), api::err_bad_argument);
}

TEST_F(Model3d, InjectedRefusalsHitTheElementOrItsNthComponent)
{
    const auto slab = place_slab(host(), {square(0, 0, 1, 1)}, 0.0, 1.0);
    const auto other = place_slab(host(), {square(3, 0, 4, 1)}, 0.0, 1.0);
    // The last argument is how often to refuse, so the first request fails and the next goes
    // through.
    store().refuse_info(slab.header.guid, refused_code, 1);
    info_of(slab, refused_code);
    info_of(slab);
    // The slab's model was made by the request before this one, so the slab has body 1 and the
    // other has body 2, which the questions below rely on.
    info_of(other);

    // Polygon 3 of the slab's bodies only, once.
    store().refuse_component(2, 3, refused_code, 1, slab.header.guid);
    // The same polygon number in the other element's body passes and does not use up the single
    // refusal; nor does polygon 2 of the slab.
    ask(1, 2);
    ask(2, 3);
    ask(1, 1);
    ask(2, 2);
    ask(2, 3, refused_code);
    ask(2, 3);

    // The first body of the other element, always.
    store().refuse_component(1, 1, refused_code, -1, other.header.guid);
    ask(1, 2, refused_code);
    ask(1, 2, refused_code);
    ask(1, 1);
    store().clear_refusals();
    ask(1, 2);
}

TEST_F(Model3d, AWindowIsABoxInItsOwnFrameAsDeepAsItsWall)
{
    const auto wall = place_wall(host(), {0, 0}, {10, 0}, 0.0, 0.4);
    // The box is centred on its width of 1.2, rises from 0 to its height of 1.5, and reaches half
    // the wall's 0.4 to either side. The position 3.0 and the sill 0.9 do not show, as they belong
    // to the wall's frame.
    const auto window = place_opening(host(), 4, wall.header.guid, 3.0, 1.2, 1.5, 0.9);
    const host::Model_body& body = only_body(window);
    EXPECT_EQ(body.polygons.size(), 6u);
    expect_closed_and_outward(body);
    EXPECT_FLOAT_EQ(body.min[0], -0.6f);
    EXPECT_FLOAT_EQ(body.max[0], 0.6f);
    EXPECT_FLOAT_EQ(body.min[1], 0.0f);
    EXPECT_FLOAT_EQ(body.max[1], 1.5f);
    EXPECT_FLOAT_EQ(body.min[2], -0.2f);
    EXPECT_FLOAT_EQ(body.max[2], 0.2f);
    // A door without a wall is still a box.
    const auto door = place_opening(host(), 5, api::Host_guid{}, 0.0, 1.0, 2.0, 0.0);
    expect_closed_and_outward(only_body(door));
}

TEST_F(Model3d, AMeshHasItsSurfaceOnTopSidesWhereItHasHeightAndOneBottom)
{
    // Heights 0 to 2 over the reference plane at 1 above the story; the bottom 3 below it.
    const auto mesh = place_mesh(host(), {{{0, 0, 0}, {10, 0, 1}, {10, 10, 2}, {0, 10, 1}}},
                                 {{5, 5, 1.5}}, 1.0, 3.0);
    const host::Model_body& body = only_body(mesh);
    expect_closed_and_outward(body);
    // The plane at 1 less the depth of 3 gives -2, and the highest corner, 2 above the plane,
    // gives 3.
    EXPECT_FLOAT_EQ(body.min[2], -2.0f);
    EXPECT_FLOAT_EQ(body.max[2], 3.0f);
    // The faces are sorted by which way their normals point: up for the surface, level for the
    // sides, down for the bottom.
    std::size_t up = 0;
    std::size_t sides = 0;
    std::size_t down = 0;
    for (const host::Model_polygon& polygon : body.polygons)
    {
        api::Coord_3d v = body.vectors[std::size_t(std::abs(polygon.vector) - 1)];
        if (polygon.vector < 0)
            v.z = -v.z;
        if (v.z > 0.0)
            ++up;
        else if (v.z < 0.0)
            ++down;
        else
            ++sides;
    }
    // The level point in the middle splits the surface into four triangles, each side has height
    // and gives one face, and the bottom is a single polygon.
    EXPECT_EQ(up, 4u);
    EXPECT_EQ(sides, 4u);
    EXPECT_EQ(down, 1u);

    // A mesh whose bottom lies at its lowest corner has no side face below that corner's height.
    const auto flat =
        place_mesh(host(), {{{0, 0, 0}, {4, 0, 0}, {4, 4, 1}, {0, 4, 0}}}, {}, 0.0, 0.0);
    const host::Model_body& flat_body = only_body(flat);
    expect_closed_and_outward(flat_body);
    std::size_t flat_sides = 0;
    for (const host::Model_polygon& polygon : flat_body.polygons)
        if (flat_body.vectors[std::size_t(std::abs(polygon.vector) - 1)].z == 0.0)
            ++flat_sides;
    // Only the corner (4, 4) rises above the bottom, so just the two sides that meet there have
    // height. Along the other two the surface and the bottom share an edge directly, and the body
    // is still closed.
    EXPECT_EQ(flat_sides, 2u);
}

TEST_F(Model3d, TheSlotsGoThroughTheTable)
{
    const auto slab = place_slab(host(), {square(0, 0, 1, 1)}, 0.0, 1.0);
    // The table holds untyped entries, so each has to be cast to the signature of its slot before
    // it can be called.
    auto info_slot = reinterpret_cast<m3::host_call_143_fn>(host().slot(api::slot_host_call_143));
    auto component_slot =
        reinterpret_cast<m3::host_3d_call_184_fn>(host().slot(api::slot_host_3d_call_184));
    m3::Info_record info;
    ASSERT_EQ(info_slot(8, slab.header.index, &info), api::err_ok);
    m3::Component_record record;
    record.type = 1;
    record.index = std::uint32_t(info.first_body);
    EXPECT_EQ(component_slot(&record), api::err_ok);
    EXPECT_EQ(host().count_calls(api::slot_host_call_143), 1u);
    EXPECT_EQ(host().count_calls(api::slot_host_3d_call_184), 1u);
}

TEST_F(Model3d, AnotherFileMakesTheModelsOfItsOwnType)
{
    // Columns stand for a type whose model another file makes.
    constexpr std::uint32_t column = 2;
    // Makers are registered by element type and not with a host, so a change here would outlast
    // the test. The earlier one is kept and put back at the end.
    const host::Model_maker previous = host::model_maker(column);
    host::set_model_maker(column,
                          [](host::Host&, const host::Stored_element&, double level)
                          {
                              // The level handed in is that of the element's story, so the prism
                              // runs from 2.0 to 5.0. The first of the three materials goes to the
                              // top, which is polygon 0.
                              return std::optional<std::vector<host::Model_body>>({host::prism_body(
                                  {square(0, 0, 0.3, 0.3)}, level, level + 3.0, 1, 2, 3)});
                          });
    host::project_store(host()).set_stories({{0, 2.0, "Ground"}}, 0);
    el::Element_record record;
    record.header.type = column;
    const auto made = place(host(), record);
    const host::Model_body& body = only_body(made);
    EXPECT_FLOAT_EQ(body.min[2], 2.0f);
    EXPECT_EQ(body.polygons[0].material, 1);
    expect_closed_and_outward(body);
    host::set_model_maker(column, nullptr);
    // A second column is placed because the first already had a model from the maker that has just
    // been removed.
    const auto plain = place(host(), record);
    info_of(plain, api::err_not_found);
    host::set_model_maker(column, previous);
}

} // namespace
