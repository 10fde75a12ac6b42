// The envelope engine over a terrain mesh of the stand-in: the top surface read from the mesh's
// 3D model and measured from its reference plane (story level plus the mesh's level), the
// heights on it, and the boundary draped over it with the level points carried over.

#include "tools/boundary/envelope_builder.h"

#include "framework/app/application.h"
#include "framework/database/mesh.h"
#include "framework/database/plan.h"
#include "framework/geometry/path.h"
#include "framework/geometry/path_point.h"
#include "host/project_store.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using Archi_frame::Archi_mesh;
using Archi_frame::Archi_path;
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

// Makes a one-contour polygon from the corners in the order given. Each corner keeps its z, so a
// sloped outline can be passed in, and the first corner is not repeated at the end.
Archi_polygon polygon_of(const std::vector<Archi_point>& points)
{
    Archi_path path;
    for (const Archi_point& p : points)
        path.add_vertex(Archi_path_point(p.get_x(), p.get_y(), p.get_z(), 0.0));
    return Archi_polygon(path);
}

class EnvelopeTerrain : public Host_fixture
{
  protected:
    void SetUp() override
    {
        Host_fixture::SetUp();
        // The application object is one shared instance, so its context is dropped before the plan
        // is made and again in TearDown once the plan is gone.
        Archi_frame::Archi_application::instance().drop_context();
        host::project_store(host()).add_attribute(2, "Plan");
        host::project_store(host()).set_stories({{0, 0.0, "Ground"}, {1, 3.0, "First"}}, 0);
        plan = std::make_unique<Archi_frame::Archi_plan>(nullptr, 0, true);
    }
    void TearDown() override
    {
        // The plan goes first, while the application context and the host it was made under still
        // stand.
        plan.reset();
        Archi_frame::Archi_application::instance().drop_context();
        Host_fixture::TearDown();
    }

    // A 10 by 10 mesh on the first story, 0.5 above it, rising by 0.2 per metre along x, with
    // a level point on that slope; read back from the project.
    std::unique_ptr<Archi_mesh> sloped_mesh()
    {
        Archi_mesh mesh;
        mesh.set_polygon(polygon_of({{0, 0, 0}, {10, 0, 2}, {10, 10, 2}, {0, 10, 0}}));
        mesh.add_level_point({5, 5, 1});
        mesh.set_level(0.5);
        Archi_frame::Element_header header = mesh.get_header();
        header.story = 1;
        header.layer = 1;
        mesh.set_header(header);
        EXPECT_TRUE(mesh.create(plan.get()));
        std::unique_ptr<Archi_frame::Archi_element> element =
            plan->element_by_guid(mesh.get_guid(), 10);
        // The cast pointer refers to the object that element still owns. Ownership is given up
        // only once the cast has succeeded, so after a failed cast element still deletes it.
        Archi_mesh* placed = Archi_mesh::cast(element.get());
        if (placed == nullptr)
            return nullptr;
        element.release();
        return std::unique_ptr<Archi_mesh>(placed);
    }

    std::unique_ptr<Archi_frame::Archi_plan> plan;
};

TEST_F(EnvelopeTerrain, TheTopSurfaceIsMeasuredFromTheMeshsReferencePlane)
{
    std::unique_ptr<Archi_mesh> mesh = sloped_mesh();
    ASSERT_NE(mesh, nullptr);
    envelope_builder builder;
    builder.init_from_mesh(*mesh);
    // The first story at 3.0 plus the mesh's own level of 0.5.
    EXPECT_DOUBLE_EQ(builder.get_base_level(), 3.5);
    ASSERT_GT(builder.get_top_face_count(), 0u);
    EXPECT_EQ(builder.get_vertex_set().size(), 5u) << "four corners and the level point";
    for (const Archi_point& v : builder.get_vertex_set())
        EXPECT_NEAR(v.get_z(), 0.2 * v.get_x(), 1e-9) << v.get_x() << ", " << v.get_y();
    // Four outline edges plus one from the level point to each corner make eight.
    EXPECT_GE(builder.get_terrain_edges().size(), 8u);
    // The query points carry z 0, so the expected heights can come only from the surface. The last
    // point lies 0.0005 inside the high edge.
    for (const Archi_point& p : {Archi_point(1, 2, 0), Archi_point(7.5, 9, 0), Archi_point(5, 5, 0),
                                 Archi_point(9.9995, 3, 0)})
        EXPECT_NEAR(builder.ground_height(p), 0.2 * p.get_x(), 1e-9) << p.get_x();
    // Half a metre outside, the height stays at the edge's 2.0; extending the slope would give
    // 2.1.
    EXPECT_NEAR(builder.ground_height({10.5, 3, 0}), 2.0, 1e-9) << "beyond the high side";
    // 10.002 is the side of 10 widened by 0.001 at both ends.
    EXPECT_NEAR(builder.get_search_outline().area(0), 10.002 * 10.002, 1e-6);
}

TEST_F(EnvelopeTerrain, TheBoundaryIsDrapedOverTheMeshWithItsLevelPoint)
{
    std::unique_ptr<Archi_mesh> mesh = sloped_mesh();
    ASSERT_NE(mesh, nullptr);
    envelope_builder builder;
    builder.init_from_mesh(*mesh);
    Archi_mesh envelope(*mesh);
    // The boundary is flat and runs the opposite way round to the mesh's outline, so any slope in
    // the result must come from the mesh.
    ASSERT_TRUE(
        builder.compute(polygon_of({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}), envelope));
    const Archi_polygon* outline = envelope.get_polygon();
    ASSERT_NE(outline, nullptr);
    ASSERT_GE(outline->vertex_count(0), 4);
    for (std::int32_t i = 0; i < outline->vertex_count(0); ++i)
    {
        // Heights stay relative to the reference plane: 2.0 at x = 10, not 5.5.
        const Archi_point& p = outline->get_vertex(i);
        EXPECT_NEAR(p.get_z(), 0.2 * p.get_x(), 1e-9) << i;
    }
    // The level point arrives as a level line whose vertex 0 is the point.
    ASSERT_EQ(envelope.get_level_line_count(), 1);
    EXPECT_EQ(envelope.get_level_line(0)->get_vertex(0), Archi_point(5, 5, 1));
}

} // namespace
