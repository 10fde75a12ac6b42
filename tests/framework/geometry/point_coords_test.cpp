/*
 * Checks that coordinates pass between the platform's records and Archi_point unchanged, and that
 * midpoints are halved in height too.
 */
#include "framework/geometry/point.h"

#include "platform/api/element_records.h"

#include <gtest/gtest.h>

namespace
{

using Archi_frame::Archi_point;

TEST(PointCoords, HostCoordinatesGoInAndOutWhole)
{
    const platform::api::Coord_2d plan{1.5, -2.25};
    // The plan record has no height, so the second argument supplies z.
    const Archi_point from_plan(plan, 7.0);
    EXPECT_EQ(from_plan, Archi_point(1.5, -2.25, 7.0));
    const platform::api::Coord_3d space{3.0, 4.0, 5.0};
    const Archi_point from_space(space);
    EXPECT_EQ(from_space, Archi_point(3.0, 4.0, 5.0));
    const platform::api::Coord_2d back = from_space.to_coord_2d();
    EXPECT_EQ(back.x, 3.0);
    EXPECT_EQ(back.y, 4.0);
    platform::api::Coord_3d whole;
    // The result is written into the caller's record, and the height given at construction must
    // reappear there.
    from_plan.to_coord_3d(whole);
    EXPECT_EQ(whole.z, 7.0);
}

TEST(PointCoords, TheMidPointLiesHalfWayInEveryAxis)
{
    EXPECT_EQ(Archi_point::mid_point(Archi_point(0, 0, 0), Archi_point(2, -4, 6)),
              Archi_point(1, -2, 3));
    EXPECT_EQ(Archi_point::mid_point(Archi_point(1, 1, 1), Archi_point(1, 1, 1)),
              Archi_point(1, 1, 1));
}

} // namespace
