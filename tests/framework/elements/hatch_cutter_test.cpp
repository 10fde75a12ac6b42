// The hatch cutter through the stand-in: a placed hatch hands out a cutter that makes new,
// unplaced hatches of its pieces, which store as new elements and leave the cut hatch alone.

#include "framework/database/attribute_classes.h"
#include "framework/elements/hatch.h"
#include "framework/elements/hatch_cutter.h"
#include "framework/elements/hotspot.h"

#include "cutter_paths.h"
#include "outline_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace
{

using namespace Archi_frame;
using namespace cutter_test;

// Cuts hatches in two along a path and checks the hatches that come out. A test gives a cutter its
// path, attaches a hatch, and then asks for pieces by side, 1 or 2, and by an index that starts at
// 0. A piece comes back as a hatch the caller owns, and it enters the project only when it is
// stored. Results are compared by area, holes and arcs, both in memory and after being read back,
// and the refused cases must give null or a count of 0.
class Hatch_cutter : public Outline_fixture
{
  protected:
    // A placed hatch over 0..6 x 0..4 with a hole 1..2 x 1..2, its pen fields 7.
    std::unique_ptr<Archi_hatch> placed_hatch()
    {
        Archi_polygon shape = rectangle(6.0, 4.0);
        // The hole is a unit square moved by (1, 1), which puts it wholly below the level line, so
        // only the lower piece may carry it. It is passed as a heap copy that nothing here
        // deletes.
        Archi_polygon hole = rectangle(1.0, 1.0) + Archi_point(1, 1, 0);
        shape.add_hole(new Archi_polygon(hole));
        Archi_hatch hatch;
        hatch.set_polygon(shape);
        Archi_pen pen;
        pen.set_index(7);
        hatch.set_pen_1(pen);
        EXPECT_TRUE(hatch.create(plan.get()));
        // Tests start from a hatch fetched by its guid and not from the local one, which ends with
        // this method.
        return placed<Archi_hatch>(hatch.get_guid());
    }

    // Narrows the owner's type without copying the element. The result is null when the element is
    // null or is no hatch.
    static std::unique_ptr<Archi_hatch> as_hatch(std::unique_ptr<Archi_element> element)
    {
        // The element is released only after the cast has succeeded, so exactly one pointer owns
        // it at the end. When the cast fails, the parameter still owns the element and destroys it
        // on return.
        Archi_hatch* hatch = Archi_hatch::cast(element.get());
        if (hatch != nullptr)
            element.release();
        return std::unique_ptr<Archi_hatch>(hatch);
    }

    // The level line y = 3, above the hole.
    Polyline_path level{{Archi_point(-1, 3, 0), Archi_point(7, 3, 0)}};
};

// Follows one cut from the placed hatch to the stored pieces. The outline of 6 x 4 less its unit
// hole has area 23, and the line y = 3 parts it into 17 below and 6 above.
TEST_F(Hatch_cutter, AHatchCutsIntoNewHatchesOfItsPieces)
{
    std::unique_ptr<Archi_hatch> hatch = placed_hatch();
    ASSERT_NE(hatch, nullptr);
    const std::size_t before = live_count();
    std::unique_ptr<Archi_elem_cutter> cutter(hatch->make_cutter());
    ASSERT_NE(dynamic_cast<Archi_hatch_cutter*>(cutter.get()), nullptr);
    cutter->set_cutting_path(&level);
    ASSERT_TRUE(cutter->attach(hatch.get()));
    ASSERT_EQ(cutter->piece_count(1), 1);
    ASSERT_EQ(cutter->piece_count(2), 1);

    // The same piece is asked for twice on purpose: a cut does not use the piece up, and the two
    // results must be separate objects.
    std::unique_ptr<Archi_hatch> below = as_hatch(cutter->cut(1, 0));
    std::unique_ptr<Archi_hatch> again = as_hatch(cutter->cut(1, 0));
    std::unique_ptr<Archi_hatch> above = as_hatch(cutter->cut(2, 0));
    ASSERT_NE(below, nullptr);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(above, nullptr);
    EXPECT_NE(below.get(), again.get());
    EXPECT_FALSE(below->is_placed());
    EXPECT_EQ(below->get_guid(), Host_guid{});
    EXPECT_EQ(below->get_record().pen1, 7);
    EXPECT_EQ(below->get_polygon()->hole_count(), 1);
    // The lower piece is 6 x 3 = 18 less the hole's 1, and the upper one is 6 x 1 with no hole.
    EXPECT_NEAR(below->get_polygon()->area(-1), 18.0 - 1.0, 1e-9);
    EXPECT_NEAR(above->get_polygon()->area(-1), 6.0, 1e-9);
    EXPECT_EQ(above->get_polygon()->hole_count(), 0);

    // The two hatches of one piece are independent of each other and of the cutter.
    again->set_polygon(rectangle(1.0, 1.0));
    EXPECT_NEAR(below->get_polygon()->area(-1), 17.0, 1e-9);
    std::unique_ptr<Archi_hatch> third = as_hatch(cutter->cut(1, 0));
    ASSERT_NE(third, nullptr);
    EXPECT_NEAR(third->get_polygon()->area(-1), 17.0, 1e-9);

    ASSERT_TRUE(below->store());
    ASSERT_TRUE(above->store());
    // Only the two stored pieces count. The hatches again and third are never stored, so they add
    // nothing to the project.
    EXPECT_EQ(live_count(), before + 2);
    EXPECT_NE(below->get_guid(), hatch->get_guid());
    std::unique_ptr<Archi_hatch> stored_below = placed<Archi_hatch>(below->get_guid());
    ASSERT_NE(stored_below, nullptr);
    ASSERT_NE(stored_below->get_polygon(), nullptr);
    EXPECT_NEAR(stored_below->get_polygon()->area(-1), 17.0, 1e-9);

    // The cut hatch keeps its outline, in memory and in the project.
    EXPECT_NEAR(hatch->get_polygon()->area(-1), 23.0, 1e-9);
    std::unique_ptr<Archi_hatch> original = placed<Archi_hatch>(hatch->get_guid());
    ASSERT_NE(original, nullptr);
    EXPECT_NEAR(original->get_polygon()->area(-1), 23.0, 1e-9);

    // Each side has one piece, so index 1 is already past the end, and sides other than 1 and 2
    // have no pieces.
    EXPECT_EQ(cutter->cut(1, 1), nullptr);
    EXPECT_EQ(cutter->cut(0, 0), nullptr);
    EXPECT_EQ(cutter->cut(3, 0), nullptr);
}

TEST_F(Hatch_cutter, PiecesOfAnArcEdgeKeepItsCircleThroughTheProject)
{
    // The top edge bulges up as a quarter turn about (2, 2); the steep line cuts it.
    Archi_hatch drawn;
    // The arc spans the chord from (4, 4) to (0, 4). Its radius is the distance from (2, 2) to a
    // corner, the root of 2 * 2 + 2 * 2, or 2 * sqrt(2).
    drawn.set_polygon(outline({at(0, 0), at(4, 0), at(4, 4, std::numbers::pi / 2), at(0, 4)}));
    ASSERT_TRUE(drawn.create(plan.get()));
    std::unique_ptr<Archi_hatch> hatch = placed<Archi_hatch>(drawn.get_guid());
    ASSERT_NE(hatch, nullptr);
    const double whole = hatch->get_polygon()->area(-1);
    // The line follows x = 2 + y / 20, so it enters through the bottom edge at (2, 0) and leaves
    // through the arc. Each piece therefore keeps one part of the arc, with the radius unchanged.
    Polyline_path steep({Archi_point(1.5, -10, 0), Archi_point(2.5, 10, 0)});
    Archi_hatch_cutter cutter;
    cutter.set_cutting_path(&steep);
    ASSERT_TRUE(cutter.attach(hatch.get()));
    double area = 0;
    for (const std::int32_t side : {1, 2})
    {
        SCOPED_TRACE(side);
        std::unique_ptr<Archi_hatch> piece = as_hatch(cutter.cut(side, 0));
        ASSERT_NE(piece, nullptr);
        ASSERT_TRUE(piece->store());
        std::unique_ptr<Archi_hatch> stored_piece = placed<Archi_hatch>(piece->get_guid());
        ASSERT_NE(stored_piece, nullptr);
        const Archi_polygon* read = stored_piece->get_polygon();
        ASSERT_NE(read, nullptr);
        area += read->area(-1);
        EXPECT_EQ(read->arc_count(), 1);
        for (std::int32_t e = 0; e < read->vertex_count(0); ++e)
        {
            const Archi_arc_edge edge = read->get_edge(e, false);
            if (edge.is_arc())
            {
                EXPECT_NEAR(edge.radius(true), 2.0 * std::sqrt(2.0), 1e-6);
            }
        }
    }
    // The pieces read back must add up to the whole, so neither the cut nor the storing may
    // flatten the arc into its chord.
    EXPECT_NEAR(area, whole, 1e-6);
}

TEST_F(Hatch_cutter, OnlyAHatchWithAnOutlineIsAttached)
{
    // One cutter goes through all the attempts, so the last one also shows that earlier refusals
    // do not stop a later attach.
    Archi_hatch_cutter cutter;
    cutter.set_cutting_path(&level);
    EXPECT_FALSE(cutter.attach(nullptr));
    Archi_hotspot hotspot;
    EXPECT_FALSE(cutter.attach(&hotspot));
    EXPECT_EQ(cutter.get_hatch(), nullptr);
    EXPECT_EQ(cutter.cut(1, 0), nullptr);

    Archi_hatch empty;
    EXPECT_FALSE(cutter.attach(&empty));
    EXPECT_EQ(cutter.contour_count(), 0);
    EXPECT_EQ(cutter.piece_count(1), 0);

    // An unplaced hatch takes its outline as it is held.
    Archi_hatch drawn;
    drawn.set_polygon(rectangle(6.0, 4.0));
    ASSERT_TRUE(cutter.attach(&drawn));
    // The cutter refers to the very hatch it was given, not to a copy.
    EXPECT_EQ(cutter.get_hatch(), &drawn);
    EXPECT_EQ(cutter.piece_count(2), 1);
}

// A crossing that names a contour the hatch lacks does not make attach fail. It shows up at the
// cut, which gives null on both sides, and in a piece count of 0.
TEST_F(Hatch_cutter, CrossingsOffTheOutlineGiveNoHatch)
{
    std::unique_ptr<Archi_hatch> hatch = placed_hatch();
    ASSERT_NE(hatch, nullptr);
    // The outline, then its hole: contour 2 does not exist.
    Scripted_path path({Archi_point(-1, 3, 0), Archi_point(7, 3, 0)},
                       {crossing(0, 3, 0.25, 0, 1.0, Archi_point(0, 3, 0)),
                        crossing(2, 0, 0.5, 0, 3.0, Archi_point(3, 3, 0)),
                        crossing(0, 1, 0.75, 0, 7.0, Archi_point(6, 3, 0))});
    Archi_hatch_cutter cutter;
    cutter.set_cutting_path(&path);
    ASSERT_TRUE(cutter.attach(hatch.get()));
    EXPECT_EQ(cutter.contour_count(), 2);
    EXPECT_EQ(cutter.cut(1, 0), nullptr);
    EXPECT_EQ(cutter.cut(2, 0), nullptr);
    EXPECT_EQ(cutter.piece_count(1), 0);
}

} // namespace
