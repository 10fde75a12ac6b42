// Contours whose arc meets its neighbour at a cusp (the arc tangent to the next edge at the
// highest vertex): the unit square with its top edge bent inward as a half circle. The
// tangents at the top vertex point the same way there, so the orientation comes from the
// signed area; containment and normals follow it, whichever vertex the contour starts at,
// whichever way it runs, as outline and as hole.

#include "framework/geometry/polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{

using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

constexpr double pi = std::numbers::pi;

// The unit square at (x, y) whose top edge is a half circle bulging down into it, starting at
// vertex `first` of the four.
Archi_polygon bitten_square(bool counterclockwise, std::int32_t first, double x = 0, double y = 0,
                            bool hole = false)
{
    Archi_polygon polygon(hole);
    if (counterclockwise)
    {
        // The top edge runs towards -x; down lies on its left, which a negative angle bulges to.
        polygon.add_point(Archi_point(x, y, 0));
        polygon.add_point(Archi_point(x + 1, y, 0));
        polygon.add_path_point(Archi_path_point(x + 1, y + 1, 0, -pi));
        polygon.add_point(Archi_point(x, y + 1, 0));
    }
    else
    {
        // The top edge runs towards +x; down lies on its right.
        polygon.add_point(Archi_point(x, y, 0));
        polygon.add_path_point(Archi_path_point(x, y + 1, 0, pi));
        polygon.add_point(Archi_point(x + 1, y + 1, 0));
        polygon.add_point(Archi_point(x + 1, y, 0));
    }
    polygon.set_first_vertex(first);
    return polygon;
}

TEST(PolygonCusp, OrientationContainmentAndNormalsOfACuspedOutline)
{
    for (bool counterclockwise : {true, false})
    {
        for (std::int32_t first = 0; first < 4; ++first)
        {
            SCOPED_TRACE(std::to_string(counterclockwise) + " from vertex " +
                         std::to_string(first));
            Archi_polygon polygon = bitten_square(counterclockwise, first);
            EXPECT_EQ(polygon.compute_orientation(), counterclockwise ? 2u : 1u);
            EXPECT_EQ(polygon.get_orientation(), counterclockwise ? 2u : 1u);
            EXPECT_NEAR(polygon.area(0), 1 - pi / 8, 1e-12);
            EXPECT_TRUE(polygon.contains(Archi_point(0.5, 0.25, 0)));
            EXPECT_FALSE(polygon.contains(Archi_point(0.5, 0.75, 0)));
            EXPECT_EQ(polygon.classify_point(Archi_point(0.5, 0.75, 0), true), 2);

            // The inside normal of the edge leaving the lower left corner points into the square.
            const std::int32_t corner = polygon.find_point(Archi_point(0, 0, 0));
            ASSERT_GE(corner, 0);
            Archi_point normal;
            polygon.edge_normal(normal, corner, 1, nullptr);
            const Archi_point inward =
                counterclockwise ? Archi_point(0, 1, 0) : Archi_point(1, 0, 0);
            EXPECT_NEAR(normal.get_x(), inward.get_x(), 1e-12);
            EXPECT_NEAR(normal.get_y(), inward.get_y(), 1e-12);

            // Turned the other way, it says so.
            polygon.set_orientation(counterclockwise ? 1 : 2);
            EXPECT_EQ(polygon.compute_orientation(), counterclockwise ? 1u : 2u);
            EXPECT_NEAR(polygon.area(0), 1 - pi / 8, 1e-12);
        }
    }
}

TEST(PolygonCusp, ACuspedHoleKeepsItsInsideOutOfThePolygon)
{
    for (bool counterclockwise : {true, false})
    {
        for (std::int32_t first = 0; first < 4; ++first)
        {
            SCOPED_TRACE(std::to_string(counterclockwise) + " from vertex " +
                         std::to_string(first));
            Archi_polygon outer(false);
            for (const Archi_point& p : {Archi_point(-1, -1, 0), Archi_point(3, -1, 0),
                                         Archi_point(3, 3, 0), Archi_point(-1, 3, 0)})
                outer.add_point(p);
            ASSERT_TRUE(outer.add_hole(
                new Archi_polygon(bitten_square(counterclockwise, first, 0, 0, true))));
            EXPECT_EQ(outer.get_orientation(1), counterclockwise ? 2u : 1u);
            EXPECT_FALSE(outer.is_inside(Archi_point(0.5, 0.25, 0), true));
            EXPECT_TRUE(outer.is_inside(Archi_point(0.5, 0.75, 0), true));
            EXPECT_TRUE(outer.is_inside(Archi_point(2, 2, 0), true));
            EXPECT_NEAR(outer.area(-1), 16 - (1 - pi / 8), 1e-12);
        }
    }
}

} // namespace
