// The slab element through the stand-in: a new slab from the defaults, its outline memo, one
// object creating two slabs or replacing its first, placed slabs read back, the attribute
// fields, the identifier and the direction.

#include "framework/database/slab.h"

#include "framework/database/attribute_classes.h"
#include "framework/database/attribute_comp_wall.h"
#include "framework/database/attribute_material.h"
#include "framework/database/memo.h"
#include "framework/database/plan.h"
#include "framework/elements/column.h"
#include "framework/geometry/poly_collection.h"

#include "plan_fixture.h"
#include "support/attribute_setters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace
{

using Archi_frame::Archi_path;
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using Archi_frame::Archi_slab;
namespace api = platform::api;

class Slab : public Plan_fixture
{
  protected:
    void SetUp() override
    {
        Plan_fixture::SetUp();
        // The plan is made after the base fixture is set up and dropped before the base is torn
        // down, so it lives only while the fixture's host is in place.
        plan = std::make_unique<Archi_frame::Archi_plan>(nullptr, 0, true);
    }
    void TearDown() override
    {
        plan.reset();
        Plan_fixture::TearDown();
    }

    // Gives the four corners in counterclockwise order from (x, y), with width along x and depth
    // along y. The first corner is not repeated at the end.
    static Archi_polygon rectangle(double x, double y, double width, double depth)
    {
        Archi_path path;
        path.add_vertex(Archi_path_point(x, y, 0, 0));
        path.add_vertex(Archi_path_point(x + width, y, 0, 0));
        path.add_vertex(Archi_path_point(x + width, y + depth, 0, 0));
        path.add_vertex(Archi_path_point(x, y + depth, 0, 0));
        return Archi_polygon(path);
    }

    // Fetches an element through the plan as a separate object, so that a test sees what the host
    // stored and not what the creating slab still holds. Null means that the object found is not a
    // slab.
    std::unique_ptr<Archi_slab> placed(const api::Host_guid& guid)
    {
        std::unique_ptr<Archi_frame::Archi_element> element = plan->element_by_guid(guid, 8);
        Archi_slab* slab = Archi_slab::cast(element.get());
        // On this path the element pointer still owns the object and deletes it.
        if (slab == nullptr)
            return nullptr;
        // The cast gave a second pointer to the same object, so the first owner lets go before the
        // new one takes it. Otherwise both would delete it.
        element.release();
        return std::unique_ptr<Archi_slab>(slab);
    }

    std::unique_ptr<Archi_frame::Archi_plan> plan;
};

TEST_F(Slab, ANewSlabTakesTheDefaultsAndWritesItsSquareWithCountsInTheRecord)
{
    el::Element_record defaults;
    defaults.header.type = 8;
    put<double>(defaults, offsetof(el::Slab_record, thickness), 0.3);
    // The defaults have to be in the host before the slab is constructed, because the constructor
    // takes them: the thickness is already 0.3 with no further call.
    store().set_default(8, 0, defaults, host::Stored_memo{});

    Archi_slab slab;
    EXPECT_FALSE(slab.is_loaded());
    EXPECT_EQ(slab.get_thickness(), 0.3);
    slab.set_polygon(rectangle(0, 0, 10, 10));
    ASSERT_TRUE(slab.create(plan.get()));
    // The record counts five points, one more than the four corners handed over, in one contour
    // without arcs.
    EXPECT_EQ(slab.get_record().counts.points, 5);
    EXPECT_EQ(slab.get_record().counts.contours, 1);
    EXPECT_EQ(slab.get_record().counts.arcs, 0);
    const host::Stored_element* stored_slab = store().find(slab.get_guid());
    ASSERT_NE(stored_slab, nullptr);
    // Reads the first 32-bit number of counts from the stored record, which is the point count, to
    // show that the counts reached the host and not only the slab's own record.
    EXPECT_EQ(get<std::int32_t>(stored_slab->record, offsetof(el::Slab_record, counts)), 5);
    EXPECT_EQ(get<double>(stored_slab->record, offsetof(el::Slab_record, thickness)), 0.3);
    EXPECT_FALSE(stored_slab->memo.fields[3]) << "no vertex ids";
    EXPECT_FALSE(stored_slab->memo.fields[7]) << "no heights";
}

TEST_F(Slab, ANewSlabWithoutAnOutlineIsNotLoadedAndIsNotCreated)
{
    Archi_slab slab;
    EXPECT_FALSE(slab.ensure_loaded());
    el::Memo_record memo;
    EXPECT_FALSE(slab.export_memo(memo));
    // The memo is the caller's to dispose of even when the export answers false.
    Archi_frame::host_dispose_memo(memo);
    EXPECT_FALSE(slab.create(plan.get()));
    // create gave up before anything was placed, so the host holds no half-made slab.
    EXPECT_EQ(live_count(), 0u);
}

TEST_F(Slab, CreatingTwiceMakesTwoSlabsWithTheGuidResetAndOneWithout)
{
    for (const bool reset : {true, false})
    {
        // The store is emptied for each round, so the counts below take in only the slabs of that
        // round.
        host::reset_element_store(host());
        Archi_slab slab;
        slab.set_polygon(rectangle(0, 0, 4, 2));
        ASSERT_TRUE(slab.create(plan.get()));
        const api::Host_guid first = slab.get_guid();
        // The guid decides what the second create does. Cleared, it adds a slab beside the first:
        // two slabs, and the first is still found. Kept, it replaces the first: one slab, and the
        // old guid is gone. The slab ends with a new guid either way.
        if (reset)
            slab.clear_guid();
        slab.set_polygon(rectangle(10, 0, 4, 2));
        ASSERT_TRUE(slab.create(plan.get()));
        EXPECT_NE(slab.get_guid(), first);
        EXPECT_EQ(store().guids_of_type(8).size(), reset ? 2u : 1u) << "reset " << reset;
        EXPECT_EQ(store().find(first) != nullptr, reset);
    }
}

TEST_F(Slab, APlacedSlabReadsItsOutlineOnFirstUseAndStoresInPlace)
{
    Archi_slab slab;
    slab.set_polygon(rectangle(1, 1, 4, 2));
    ASSERT_TRUE(slab.create(plan.get()));
    auto read = placed(slab.get_guid());
    ASSERT_NE(read, nullptr);
    // Fetching takes the record only. The first question about the outline, get_width below, loads
    // it.
    EXPECT_FALSE(read->is_loaded());
    double width = 0;
    double depth = 0;
    Archi_point centre;
    ASSERT_TRUE(read->get_width(width));
    ASSERT_TRUE(read->get_depth(depth));
    ASSERT_TRUE(read->get_centre(centre));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(depth, 2);
    // The rectangle starts at (1, 1) and measures 4 by 2, so its centre is 1 + 4/2 = 3 along x and
    // 1 + 2/2 = 2 along y.
    EXPECT_EQ(centre.get_x(), 3);
    EXPECT_EQ(centre.get_y(), 2);
    Archi_frame::Archi_poly_collection polygons;
    EXPECT_TRUE(read->get_polygons(polygons));
    EXPECT_EQ(polygons.size(), 1);

    read->set_thickness(0.45);
    read->set_polygon(rectangle(0, 0, 8, 8));
    // store writes over the placed slab, where create would make a new one. The guid stays and the
    // host still holds a single element.
    ASSERT_TRUE(read->store());
    EXPECT_EQ(read->get_guid(), slab.get_guid());
    EXPECT_EQ(live_count(), 1u);
    EXPECT_EQ(get<double>(stored(slab.get_guid()), offsetof(el::Slab_record, thickness)), 0.45);
    double height = 0;
    EXPECT_TRUE(read->get_height(height));
    // The height of a slab is its thickness, here the value set just before.
    EXPECT_EQ(height, 0.45);

    // A read takes the record again and keeps the outline held.
    ASSERT_TRUE(read->read());
    EXPECT_TRUE(read->is_loaded());
    ASSERT_TRUE(read->get_width(width));
    // The width is that of the new 8 by 8 outline, not of the 4 by 2 one it was first loaded with.
    EXPECT_EQ(width, 8);
}

TEST_F(Slab, AnOutlineThatCannotBeLoadedAnswersFalseAndLeavesTheOutputAlone)
{
    Archi_slab slab;
    slab.set_polygon(rectangle(0, 0, 4, 2));
    ASSERT_TRUE(slab.create(plan.get()));
    auto read = placed(slab.get_guid());
    ASSERT_NE(read, nullptr);
    // Only this object's record is altered. The outline is not loaded yet, so the false count
    // meets the stored coordinates when the first question tries to load them.
    read->get_record().counts.points = 40; // more than the coordinates hold
    double width = -1;
    EXPECT_FALSE(read->get_width(width));
    // The same variable serves as output for both calls, so the check for -1 below covers the two
    // of them.
    EXPECT_FALSE(read->get_depth(width));
    EXPECT_EQ(width, -1);
    Archi_point centre(7, 7, 7);
    EXPECT_FALSE(read->get_centre(centre));
    EXPECT_EQ(centre.get_x(), 7);
    Archi_frame::Archi_poly_collection polygons;
    // get_polygons differs from the other questions: it answers true and leaves the collection
    // empty when the outline cannot be loaded.
    EXPECT_TRUE(read->get_polygons(polygons));
    EXPECT_EQ(polygons.size(), 0);
}

TEST_F(Slab, ASlabMadeWithItsMemoHasItsOutlineAtOnce)
{
    Archi_slab slab;
    slab.set_polygon(rectangle(0, 0, 3, 3));
    ASSERT_TRUE(slab.create(plan.get()));
    const host::Stored_element* stored_slab = store().find(slab.get_guid());
    el::Memo_record memo;
    ASSERT_TRUE(stored_slab->memo.to(memo));
    Archi_slab from_memo(stored_slab->record, memo, plan.get());
    // The memo goes before the slab is questioned, so the slab must have taken the outline over
    // into storage of its own.
    host::dispose_memo_record(memo);
    EXPECT_TRUE(from_memo.is_loaded());
    // With this host call taken away, the width can only come from the outline taken from the
    // memo.
    set_slot(api::slot_host_element_call_116, nullptr);
    double width = 0;
    EXPECT_TRUE(from_memo.get_width(width));
    EXPECT_EQ(width, 3);

    el::Memo_record empty;
    // Without an outline in the memo the constructor still makes a slab, but one that is not
    // loaded.
    Archi_slab broken(stored_slab->record, empty, plan.get());
    EXPECT_FALSE(broken.is_loaded());
}

TEST_F(Slab, ACompositeGoesIntoTheFillFieldNegated)
{
    Archi_slab slab;
    Archi_frame::Archi_comp_wall composite;
    composite.set_index(3);
    Archi_frame::Archi_fill_type fill;
    fill.set_index(3);
    slab.set_comp_wall(composite);
    // One field holds both kinds of attribute, told apart by sign: index 3 as a composite is
    // stored as -3, while fill 3 would be 3. This is why uses_fill answers false for a fill with
    // the same index.
    EXPECT_EQ(slab.get_record().fill, -3);
    EXPECT_EQ(slab.get_attribute_index(0), -3);
    EXPECT_TRUE(slab.uses_comp_wall(composite));
    EXPECT_FALSE(slab.uses_fill(fill));
    EXPECT_TRUE(slab.is_modified());
}

TEST_F(Slab, TheFillFieldNamesItsAttributeFromTheProject)
{
    const std::int16_t fill = project().add_attribute(4, "Brick", 0);
    const std::int16_t composite = project().add_attribute(5, "Floor Build-Up", 0);
    Archi_slab slab;
    slab.get_record().fill = fill;
    EXPECT_EQ(slab.get_fill_name(), "Brick");
    // The negated index sends the look-up to type 5, the composites, instead of type 4, the fills.
    slab.get_record().fill = std::int16_t(-composite);
    EXPECT_EQ(slab.get_fill_name(), "Floor Build-Up");
    ASSERT_NE(slab.get_attribute(0), nullptr);
    EXPECT_EQ(slab.get_attribute(0)->get_type(), 5u);
    // No fill has the index 77, so the attribute is null and the name is empty.
    slab.get_record().fill = 77;
    EXPECT_EQ(slab.get_attribute(0), nullptr);
    EXPECT_EQ(slab.get_fill_name(), "");
}

TEST_F(Slab, EachAssignWritesItsOwnFieldAndTheSettersWriteThemAll)
{
    // assign_fill and assign_composite share the number 108, since a slab keeps both in its single
    // fill field.
    const test_support::Attribute_setter<Archi_slab> cases[] = {
        {&Archi_slab::assign_fill, 108},       {&Archi_slab::assign_composite, 108},
        {&Archi_slab::assign_line_type, 106},  {&Archi_slab::assign_material_1, 118},
        {&Archi_slab::assign_material_2, 120}, {&Archi_slab::assign_material_3, 122},
        {&Archi_slab::assign_pen_1, 104},      {&Archi_slab::assign_pen_2, 110},
        {&Archi_slab::assign_pen_3, 112},      {&Archi_slab::assign_pen_4, 114},
    };
    Archi_frame::Archi_pen pen;
    pen.set_index(7);
    test_support::expect_setters_write_their_fields<Archi_slab>(cases, pen, 7);
    Archi_slab slab;
    // The plain setter writes all four pen fields in one call, where each assign writes one.
    slab.set_pen(pen);
    EXPECT_EQ(slab.get_record().pen, 7);
    EXPECT_EQ(slab.get_record().pen2, 7);
    EXPECT_EQ(slab.get_record().pen3, 7);
    EXPECT_EQ(slab.get_record().pen4, 7);
    EXPECT_TRUE(slab.uses_pen(pen));
    Archi_frame::Archi_material material;
    material.set_index(2);
    slab.set_material(material);
    EXPECT_TRUE(slab.uses_material(material));
    EXPECT_EQ(slab.get_record().material_side, 2);
}

TEST_F(Slab, TheIdentifierKeepsFifteenCharacters)
{
    Archi_slab slab;
    // The flag is set before the identifier is written, so a write running past the end of the
    // field would show up in it.
    slab.get_record().direction_flag = 1;
    slab.set_id_string("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(slab.get_id_string(), "ABCDEFGHIJKLMNO");
    // The field has 16 bytes: of the 20 letters, A to O fill bytes 0 to 14 and byte 15 holds the
    // terminating zero.
    EXPECT_EQ(slab.get_record().identifier[15], 0);
    EXPECT_EQ(slab.get_record().direction_flag, 1) << "the field ends before the flag";
}

TEST_F(Slab, TheDirectionIsAUnitVectorInPlan)
{
    struct Case
    {
        std::uint8_t flag;
        double a;
        double b;
        double x;
        double y;
    };
    // With the flag set, the direction is (-b, a) divided by its length. For a = 3 and b = 4 the
    // length is 5, which gives (-0.8, 0.6). With the flag at 0 the two numbers are ignored and the
    // direction is (1, 0), which also stands in when the length is zero and no division is
    // possible.
    const Case cases[] = {
        {0, 3, 4, 1, 0},
        {1, 3, 4, -0.8, 0.6},
        {1, 0, 2, -1, 0},
        {1, 0, 0, 1, 0}, // no direction to take
    };
    for (const Case& c : cases)
    {
        Archi_slab slab;
        slab.get_record().direction_flag = c.flag;
        slab.get_record().direction_a = c.a;
        slab.get_record().direction_b = c.b;
        const Archi_point direction = slab.get_direction();
        EXPECT_NEAR(direction.get_x(), c.x, 1e-12) << c.a << ", " << c.b;
        EXPECT_NEAR(direction.get_y(), c.y, 1e-12) << c.a << ", " << c.b;
        EXPECT_EQ(direction.get_z(), 0.0);
    }
}

TEST_F(Slab, ThePlanCursorMakesSlabsAndCastFindsThem)
{
    Archi_slab slab;
    slab.set_polygon(rectangle(0, 0, 2, 2));
    ASSERT_TRUE(slab.create(plan.get()));
    ASSERT_NE(placed(slab.get_guid()), nullptr);
    Archi_frame::Archi_column column(false);
    // The cast goes by the kind of element and gives null for a column, so its result has to be
    // tested before use.
    EXPECT_EQ(Archi_slab::cast(&column), nullptr);
}

} // namespace

// A write whose host call throws frees the memo it built: the fixture's leak check fails the test
// otherwise.
namespace
{

// Stands in for the host's create call and never returns normally, so the slab's write is left by
// an exception while its memo is still alive.
platform::api::Host_result throwing_create(platform::api::element::Element_record*,
                                           const platform::api::element::Memo_record*)
{
    throw std::runtime_error("the host gave way");
}

} // namespace

TEST_F(Slab, AWriteWhoseHostCallThrowsFreesTheMemoItBuilt)
{
    using Create = platform::api::slot_function_t<platform::api::slot_host_element_create>;
    // Checks at compile time that the function has the very signature of the slot, so a change to
    // the slot stops the build here.
    static_assert(std::is_same_v<Create, decltype(&throwing_create)>);
    Archi_frame::Archi_slab slab;
    slab.set_polygon(rectangle(0, 0, 4, 2));
    set_slot_typed<platform::api::slot_host_element_create>(&throwing_create);
    // The exception passes through create to the caller. The memo must be freed on the way out,
    // not just after a normal return of the host call.
    EXPECT_THROW(slab.create(plan.get()), std::runtime_error);
}
