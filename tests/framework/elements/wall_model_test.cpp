// The wall's 3D model through the stand-in: section outlines and the outline of the wall body
// in its centre plane, with its two errors and a missing composite leaving no wall behind.

#include "framework/base/exception.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"

#include "wall_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{

using Archi_frame::Archi_exception;
using Archi_frame::Archi_point;
using Archi_frame::Archi_poly_collection;
using Archi_frame::Archi_wall;

// As the arc angle of a wall with a chord of 4 it gives a radius of 4 / (2 * sin 45°) = 2.83, with
// the arc's centre 2 away from the chord.
constexpr double quarter = std::numbers::pi / 2.0;

class WallModel : public Wall_fixture
{
  protected:
    // The message of the exception centre_plan throws; empty when it throws none.
    std::string centre_plan_error(Archi_wall& wall)
    {
        // An exception of a type not derived from Archi_exception passes through and fails the
        // calling test. The code and source are checked here, so each test only has to compare the
        // text.
        try
        {
            wall.centre_plan(false, true);
        }
        catch (const Archi_exception& error)
        {
            EXPECT_EQ(error.get_code(), 0u);
            EXPECT_EQ(error.get_source(), "");
            return error.get_message();
        }
        return std::string();
    }
};

TEST_F(WallModel, TheCentrePlaneOfAStraightWallIsItsLengthByItsHeight)
{
    // Code 0 offset 0.05 (the centre 0.1 in along the normal), code 1 (the reference line).
    for (const std::int32_t code : {0, 1, 2})
    {
        // For code 0 the band runs from -0.05 to 0.25 along the normal, so its centre lies at 0.1.
        // The outline must be 4 by 3 for each code, as moving a straight section sideways changes
        // neither its length nor its height.
        auto wall = placed_wall(Archi_point(0, 0, 0), Archi_point(4, 0, 0), code, 0.05, 0.3);
        const Archi_poly_collection plane = wall->centre_plan(false, true);
        ASSERT_EQ(plane.size(), 1) << "code " << code;
        const Archi_frame::Archi_polygon& outline = *plane.get_polygon(0);
        EXPECT_EQ(outline.vertex_count(0), 4) << "code " << code;
        EXPECT_NEAR(std::fabs(outline.area(0)), 4.0 * 3.0, 1e-9) << "code " << code;
        EXPECT_EQ(walls_in_project(), 1u) << "the temporary wall is gone";
        // Each round must start with an empty project, or the count of one wall above would fail
        // from the second code on.
        wall->remove();
    }
}

TEST_F(WallModel, TheCentrePlaneOfACurvedWallFollowsTheChordsAtTheCentreRadius)
{
    // About (2, 2): radius 2.83, the centre 0.1 inside it (code 0, offset 0.05).
    auto wall = placed_wall(Archi_point(0, 0, 0), Archi_point(4, 0, 0), 0, 0.05, 0.3, quarter);
    const Archi_poly_collection plane = wall->centre_plan(false, true);
    ASSERT_EQ(plane.size(), 1);
    const double radius = 2.0 * std::sqrt(2.0) - 0.1;
    // The quarter circle is split into nine chords of 10 degrees, and a chord is 2 * r * sin(5°),
    // hence quarter / 18. With r = 2.728 the chords add up to 4.280 and the area to 12.841; the
    // true arc would give 12.857, far outside the tolerance.
    const double chords = 9 * 2.0 * radius * std::sin(quarter / 18.0);
    EXPECT_NEAR(std::fabs(plane.get_polygon(0)->area(0)), chords * 3.0, 1e-6);
    EXPECT_EQ(walls_in_project(), 1u);
}

TEST_F(WallModel, TheCentrePlaneTakesTheStorysLevelAndTheBase)
{
    // The stories come first because the wall takes its story when it is constructed, as the check
    // on get_story shows.
    project().set_stories({{0, 0.0, "Ground"}, {1, 3.5, "First"}}, 1);
    auto wall = std::make_unique<Archi_wall>();
    EXPECT_EQ(wall->get_story(), 1);
    wall->set_begin(Archi_point(0, 0, 0.5));
    wall->set_end(Archi_point(2, 0, 0.5));
    ASSERT_TRUE(wall->create(plan()));
    const Archi_poly_collection plane = wall->centre_plan(false, false);
    ASSERT_EQ(plane.size(), 1);
    // Only the sizes are compared: the length of 2 on the first axis and the default height of 3
    // on the second. Neither the story's level of 3.5 nor the base of 0.5 may change them.
    Archi_frame::Archi_box box = plane.get_polygon(0)->get_path().get_bounds();
    EXPECT_NEAR(box.get_size(0), 2.0, 1e-9);
    EXPECT_NEAR(box.get_size(1), 3.0, 1e-9);
}

TEST_F(WallModel, SectionsThroughTheReferenceAndCentreLines)
{
    // With code 1 and no offset the section is the full 4 by 3 face, so its area is 12.
    auto wall = placed_wall(Archi_point(0, 0, 0), Archi_point(4, 0, 0), 1, 0.0, 0.3);
    Archi_poly_collection through;
    ASSERT_TRUE(wall->get_polygons(through));
    ASSERT_EQ(through.size(), 1);
    EXPECT_NEAR(std::fabs(through.get_polygon(0)->area(0)), 12.0, 1e-9);
    Archi_poly_collection nested;
    ASSERT_TRUE(wall->cut_at_reference_line(nested));
    EXPECT_EQ(nested.size(), 1);

    // The second wall lies at y = 5, clear of the first one. Its centre is off the reference line
    // by 0.1, yet the section has the same area.
    auto side = placed_wall(Archi_point(0, 5, 0), Archi_point(4, 5, 0), 0, 0.05, 0.3);
    Archi_poly_collection centre;
    ASSERT_TRUE(side->cut_at_centre_line(centre, false));
    ASSERT_EQ(centre.size(), 1);
    EXPECT_NEAR(std::fabs(centre.get_polygon(0)->area(0)), 12.0, 1e-9);

    // A negative fill index names a composite. Here the missing one is reported by the answer
    // false, whereas centre_plan throws for it.
    side->set_fill_index(-9);
    Archi_poly_collection none;
    EXPECT_FALSE(side->cut_at_centre_line(none, true)) << "no composite of index 9";
}

TEST_F(WallModel, AWallWithoutAModelHasNoSections)
{
    // The wall has both end points but was never created, so there is no element to take a model
    // from; both calls answer false and leave the collection as it was.
    Archi_wall unplaced;
    unplaced.set_begin(Archi_point(0, 0, 0));
    unplaced.set_end(Archi_point(4, 0, 0));
    Archi_poly_collection polygons;
    EXPECT_FALSE(unplaced.get_polygons(polygons));
    EXPECT_FALSE(unplaced.cut_at_reference_line(polygons));
    EXPECT_EQ(polygons.size(), 0);
}

TEST_F(WallModel, AMissingCompositeThrowsBeforeAnyWallIsPlaced)
{
    auto wall = placed_wall(Archi_point(0, 0, 0), Archi_point(4, 0, 0));
    // Set in memory only and not stored; centre_plan works from this object's own fields and so
    // looks for composite 12. The count of one afterwards is the original wall alone.
    wall->set_fill_index(-12);
    EXPECT_THROW(wall->centre_plan(true, true), Archi_frame::Archi_missing_attribute);
    EXPECT_EQ(walls_in_project(), 1u);
}

class WallModelOneMaterial : public WallModel
{
  protected:
    // The base constructor has already run when this body sets the flag, so the flag can only
    // steer what the fixture does after construction, such as its SetUp.
    WallModelOneMaterial() { one_material = true; }
};

TEST_F(WallModelOneMaterial, TheMaterialErrorLeavesNoWallBehind)
{
    auto wall = placed_wall(Archi_point(0, 0, 0), Archi_point(4, 0, 0));
    // The whole text is compared, with its double spaces, so any change to the wording in
    // centre_plan has to be made here too. An empty string would mean that nothing was thrown.
    EXPECT_EQ(centre_plan_error(*wall), "This process requires ArchiCAD to contain at least two "
                                        "material attributes.  Error reported by "
                                        "Archi_wall::centre_plan.");
    EXPECT_EQ(walls_in_project(), 1u);
}

class WallModelNoFills : public WallModel
{
  protected:
    WallModelNoFills() { with_fills = false; }
};

TEST_F(WallModelNoFills, TheFillErrorLeavesNoWallBehind)
{
    // Only the attributes differ from the ordinary fixture. The wall itself is placed normally,
    // and the error must come without adding a second one.
    auto wall = placed_wall(Archi_point(0, 0, 0), Archi_point(4, 0, 0));
    EXPECT_EQ(centre_plan_error(*wall), "This process requires ArchiCAD to contain at least one "
                                        "fill attribute.  Error reported by "
                                        "Archi_wall::centre_plan.");
    EXPECT_EQ(walls_in_project(), 1u);
}

} // namespace
