/*
 * Pins down how a box defined by two corners behaves when those corners come in either order. The
 * minimum, maximum and size queries sort out the order per axis, while the stored corners stay as
 * given until extending or uniting rewrites them as lowest and highest. Transforming and growing
 * for a rotation keep the stored order. Results that pass through a rotation are compared with a
 * tolerance, the others exactly. Each test builds its own boxes, so the tests do not depend on one
 * another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "expect_point.h"
#include "framework/geometry/box.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/segment.h"

using namespace Archi_frame;
using geometry_test::near_box;
using geometry_test::near_point;

namespace
{

constexpr double pi = std::numbers::pi;

TEST(Box, KeepsItsCornersUntilExtended)
{
    Archi_box box(Archi_point(5, 5, 0), Archi_point(1, 1, 0));
    EXPECT_EQ(box.get_min(0), 1);
    EXPECT_EQ(box.get_max(0), 5);
    EXPECT_TRUE(box.contains_2d(Archi_point(3, 3, 0)));
    EXPECT_EQ(box.get_first(), Archi_point(5, 5, 0));
    box.extend(Archi_point(3, 7, 0));
    EXPECT_EQ(box.get_first(), Archi_point(1, 1, 0));
    EXPECT_EQ(box.get_second(), Archi_point(5, 7, 0));
    box.extend(Archi_point(-1, 0, 2));
    EXPECT_EQ(box.get_first(), Archi_point(-1, 0, 0));
    EXPECT_EQ(box.get_second(), Archi_point(5, 7, 2));
}

TEST(Box, ContainmentIsInPlanAtSixDecimals)
{
    const Archi_box box(Archi_point(0, 0, 0), Archi_point(1, 1, 0));
    // Rounded to six decimals, 1.0000004 becomes 1 and counts as on the border, while 1.0000006
    // becomes 1.000001 and falls outside. The height of 9 plays no part.
    EXPECT_TRUE(box.contains_2d(Archi_point(1.0000004, 0.5, 9)));
    EXPECT_FALSE(box.contains_2d(Archi_point(1.0000006, 0.5, 0)));
    EXPECT_TRUE(box.contains_2d(Archi_point(0, 0, 0)));
    EXPECT_FALSE(box.contains_2d(Archi_point(-0.0000006, 0.5, 0)));
    EXPECT_TRUE(box.contains_2d(Archi_segment(Archi_point(0, 0, 0), Archi_point(1, 0.5, 0))));
    EXPECT_FALSE(box.contains_2d(Archi_segment(Archi_point(0, 0, 0), Archi_point(2, 0.5, 0))));
}

TEST(Box, SizesAndCentre)
{
    const Archi_box box(Archi_point(4, 0, 3), Archi_point(1, 2, 1));
    EXPECT_EQ(box.get_size(0), 3);
    EXPECT_EQ(box.get_size(1), 2);
    EXPECT_EQ(box.get_size(2), 2);
    // Axes run from 0 to 2; an index beyond them yields 0 instead of failing.
    EXPECT_EQ(box.get_size(3), 0);
    EXPECT_EQ(box.get_min(7), 0);
    EXPECT_EQ(box.get_max(7), 0);
    EXPECT_EQ(box.get_area(), 6);
    EXPECT_EQ(box.get_volume(), 12);
    EXPECT_EQ(box.get_centre(), Archi_point(2.5, 1, 2));
}

TEST(Box, UnionIsNormalised)
{
    const Archi_box a(Archi_point(0, 0, 0), Archi_point(1, 1, 1));
    const Archi_box b(Archi_point(3, -1, 0), Archi_point(2, 5, 0));
    const Archi_box u = a + b;
    EXPECT_EQ(u.get_first(), Archi_point(0, -1, 0));
    EXPECT_EQ(u.get_second(), Archi_point(3, 5, 1));
    Archi_box reversed(Archi_point(2, 2, 0), Archi_point(1, 1, 0));
    // The added box lies inside, so the extent stays the same, yet the corners still come out
    // sorted.
    reversed += Archi_box(Archi_point(1.5, 1.5, 0), Archi_point(1.5, 1.5, 0));
    EXPECT_EQ(reversed.get_first(), Archi_point(1, 1, 0));
    EXPECT_EQ(reversed.get_second(), Archi_point(2, 2, 0));
}

TEST(Box, MovingAndTransforming)
{
    Archi_box box(Archi_point(0, 0, 0), Archi_point(1, 1, 0));
    EXPECT_EQ((box + Archi_point(1, 2, 3)).get_second(), Archi_point(2, 3, 3));
    box *= Archi_matrix::rotation(pi);
    // The corners are transformed, not re-sorted.
    EXPECT_TRUE(near_box(box, Archi_point(0, 0, 0), Archi_point(-1, -1, 0)));
}

TEST(Box, RotationGrowthMovesEachSideByHalf)
{
    Archi_box box(Archi_point(0, 0, 0), Archi_point(4, 2, 0));
    // A quarter turn about the centre (2, 1) swaps the 4 by 2 extent to 2 by 4. Half of each
    // change goes to either side: x shrinks from 0..4 to 1..3, y grows from 0..2 to -1..3.
    box.expand_for_rotation(pi / 2);
    EXPECT_TRUE(near_box(box, Archi_point(1, -1, 0), Archi_point(3, 3, 0)));

    Archi_box unchanged(Archi_point(0, 0, 1), Archi_point(4, 2, 5));
    unchanged.expand_for_rotation(0);
    EXPECT_TRUE(near_box(unchanged, Archi_point(0, 0, 1), Archi_point(4, 2, 5)));

    // The corner order is kept; the lower coordinate still moves down.
    Archi_box reversed(Archi_point(4, 2, 0), Archi_point(0, 0, 0));
    reversed.expand_for_rotation(pi / 2);
    EXPECT_TRUE(near_box(reversed, Archi_point(3, 3, 0), Archi_point(1, -1, 0)));
}

TEST(Box, RotationGrowthGivesTheBoundsOfTheTurnedBox)
{
    // These angles give sines and cosines of both signs, so a growth formula that ignored the
    // signs would fail here.
    const double angles[] = {0.3, pi / 4, 1.2, 2.0, 3.5, -0.7};
    for (double angle : angles)
    {
        Archi_box box(Archi_point(1, 2, 0), Archi_point(6, 4, 0));
        const Archi_point centre = box.get_centre();
        const Archi_point corners[4] = {Archi_point(1, 2, 0), Archi_point(6, 2, 0),
                                        Archi_point(6, 4, 0), Archi_point(1, 4, 0)};
        // The centre lies within the turned box at any angle, so starting from it adds nothing to
        // the bounds.
        Archi_box turned(centre, centre);
        for (const Archi_point& corner : corners)
        {
            // The rotation is about the origin, hence the shift to the centre and back.
            turned.extend(centre + (corner - centre) * Archi_matrix::rotation(angle));
        }
        box.expand_for_rotation(angle);
        EXPECT_TRUE(near_box(box, turned.get_first(), turned.get_second(), 1e-12)) << angle;
    }
}

} // namespace
