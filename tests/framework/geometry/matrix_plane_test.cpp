/*
 * Tests the rotation matrices and the planes that use them to move points into a local frame and
 * back. Points are multiplied from the left as row vectors and positive angles turn clockwise, a
 * convention the polar angles share and the plane tests rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "expect_point.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/plane.h"
#include "framework/geometry/polar.h"
#include "framework/geometry/segment.h"

using namespace Archi_frame;
using geometry_test::near_point;

namespace
{

constexpr double pi = std::numbers::pi;

TEST(Matrix, RotationTurnsClockwiseAndAddsToThePolarAngle)
{
    EXPECT_TRUE(
        near_point(Archi_point(1, 0, 0) * Archi_matrix::rotation(pi / 2), Archi_point(0, -1, 0)));
    EXPECT_TRUE(near_point(Archi_point(1, 0, 5) * Archi_matrix(pi / 2), Archi_point(0, -1, 5)));
    const Archi_point v(3, 1, 0);
    const double turned = Archi_polar(v * Archi_matrix::rotation(0.5)).angle;
    // Polar angles grow clockwise, so (3, 1) lies at about 5.961. Adding 0.5 gives 6.461, which
    // passes a full turn and comes back as about 0.178.
    EXPECT_NEAR(turned, Archi_polar(v).angle + 0.5 - 2 * pi, 1e-12);
}

TEST(Matrix, ProductAndAccess)
{
    const Archi_matrix identity = Archi_matrix::rotation(pi / 2) * Archi_matrix::rotation(-pi / 2);
    const double expected[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (std::uint32_t i = 0; i < 9; ++i)
    {
        EXPECT_NEAR(identity.get(i), expected[i], 1e-15) << i;
    }
    const Archi_matrix a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const Archi_matrix square = a * a;
    // Indices run row by row: entry 0 is 1 * 1 + 2 * 4 + 3 * 7 = 30, and entry 5, row 1 and column
    // 2, is 4 * 3 + 5 * 6 + 6 * 9 = 96.
    EXPECT_EQ(square.get(0), 30);
    EXPECT_EQ(square.get(1), 36);
    EXPECT_EQ(square.get(5), 96);
    EXPECT_EQ(square.get(8), 150);
    EXPECT_EQ((a * 2.0).get(4), 10);
    // An index past the last entry reads as 0. A default matrix is all zeros, not the identity.
    EXPECT_EQ(a.get(9), 0);
    EXPECT_EQ(Archi_matrix().get(4), 0);
}

TEST(Plane, ThroughTwoPointsUprightOnZ)
{
    const Archi_plane plane(Archi_point(1, 2, 0), Archi_point(4, 6, 0), 2);
    EXPECT_TRUE(near_point(plane.get_point(), Archi_point(1, 2, 0)));
    // The direction (3, 4) has length 5, giving (0.6, 0.8), and the normal is that direction
    // turned a quarter clockwise.
    EXPECT_TRUE(near_point(plane.get_normal(), Archi_point(0.8, -0.6, 0)));
    EXPECT_TRUE(near_point(plane.horizontal_direction(), Archi_point(0.6, 0.8, 0)));
    // The offset must be added before rotating: (4, 6) becomes (3, 4), which the rotation lays on
    // the x axis at its length 5. The way back undoes the steps in reverse order.
    const Archi_point local =
        (Archi_point(4, 6, 0) + plane.origin_offset()) * plane.to_local_rotation();
    EXPECT_TRUE(near_point(local, Archi_point(5, 0, 0)));
    // The normal points along -y in the local frame, and the way back restores the point.
    EXPECT_TRUE(near_point(plane.get_normal() * plane.to_local_rotation(), Archi_point(0, -1, 0)));
    EXPECT_TRUE(near_point(local * plane.from_local_rotation() - plane.origin_offset(),
                           Archi_point(4, 6, 0)));
}

TEST(Plane, TheAxisChoosesTheProjectionAndTheNormal)
{
    // Axis 0 sets x to zero in both points, axis 1 below does so with y, so the same pair gives
    // different planes.
    const Archi_plane on_x(Archi_point(3, 0, 0), Archi_point(3, 0, 5), 0);
    EXPECT_TRUE(near_point(on_x.get_point(), Archi_point(0, 0, 0)));
    EXPECT_TRUE(near_point(on_x.get_normal(), Archi_point(0, 1, 0)));
    const Archi_plane on_y(Archi_segment(Archi_point(3, 0, 0), Archi_point(3, 0, 5)), 1);
    EXPECT_TRUE(near_point(on_y.get_point(), Archi_point(3, 0, 0)));
    EXPECT_TRUE(near_point(on_y.get_normal(), Archi_point(1, 0, 0)));
    // The height difference passes into the normal for axis 2.
    const Archi_plane sloped(Archi_point(0, 0, 0), Archi_point(0, 3, 4), 2);
    // The direction (0, 3, 4) has length 5, so 3 / 5 ends up in x and 4 / 5 stays in z.
    EXPECT_TRUE(near_point(sloped.get_normal(), Archi_point(0.6, 0, 0.8)));
}

TEST(Plane, DegenerateInputGivesNotANumber)
{
    const Archi_plane same(Archi_point(1, 2, 3), Archi_point(1, 2, 3), 2);
    // Equal points leave a direction of length 0, and dividing by it gives NaN rather than an
    // exception.
    EXPECT_TRUE(std::isnan(same.get_normal().get_x()));
    const Archi_plane bad_axis(Archi_point(1, 2, 3), Archi_point(4, 5, 6), 5);
    EXPECT_TRUE(near_point(bad_axis.get_point(), Archi_point(0, 0, 0)));
    EXPECT_TRUE(std::isnan(bad_axis.get_normal().get_y()));
    // A normal given directly is kept as passed.
    const Archi_plane given(Archi_point(0, 0, 0), Archi_point(0, 0, 2));
    EXPECT_EQ(given.get_normal(), Archi_point(0, 0, 2));
    // A vertical normal has no horizontal part from which a direction could be taken.
    EXPECT_TRUE(std::isnan(given.horizontal_direction().get_x()));
}

} // namespace
