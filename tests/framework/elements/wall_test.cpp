// The wall's life cycle through the stand-in: defaults, create, store, read, copies, gables,
// the factory, attribute values and the host element calls it makes.

#include "framework/database/attribute_classes.h"
#include "framework/database/attribute_comp_wall.h"
#include "framework/database/memo.h"
#include "framework/database/spec_cache.h"
#include "framework/elements/host_element_calls.h"

#include "platform/api/result_codes.h"
#include "platform/api/slots.h"
#include "wall_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Archi_frame::Archi_element;
using Archi_frame::Archi_point;
using Archi_frame::Archi_wall;
namespace api = platform::api;
namespace el = platform::api::element;

class Wall : public Wall_fixture
{
  protected:
    // Returns a copy of the stored bytes, taken at the time of the call, so it does not follow
    // later changes. An unknown guid gives a default-constructed record and no failure, which then
    // shows in the caller's comparisons.
    el::Wall_record stored_wall(const api::Host_guid& guid)
    {
        el::Wall_record wall;
        if (const host::Stored_element* element = store().find(guid))
            std::memcpy(static_cast<void*>(&wall), &element->record, sizeof wall);
        return wall;
    }
    // The count is the size of the memo field divided by 88 bytes a gable. An element that does
    // not exist and one without gables both answer 0, so a test that expects 0 should also know
    // that the wall is there.
    std::size_t stored_gables(const api::Host_guid& guid)
    {
        const host::Stored_element* element = store().find(guid);
        if (element == nullptr || !element->memo.fields[5])
            return 0;
        return element->memo.fields[5]->size() / 88;
    }
    // Checks nothing: the element must exist and have at least one gable, so call it only where
    // gables are known to be stored. The byte is the mark that was handed to put_gables.
    std::uint8_t first_gable_mark(const api::Host_guid& guid)
    {
        const host::Stored_element* element = store().find(guid);
        return static_cast<std::uint8_t>((*element->memo.fields[5])[0]);
    }
};

TEST_F(Wall, ANewWallTakesTheHostsDefaultsAndIsCreatedWithoutGables)
{
    // The plain constructor asks the host for its default wall, which is where the height,
    // thickness, fill and layer below come from. The wall counts as modified from the start
    // because nothing of it has been written yet.
    Archi_wall wall;
    EXPECT_FALSE(wall.is_placed());
    EXPECT_TRUE(wall.is_modified());
    EXPECT_FALSE(wall.is_loaded());
    EXPECT_DOUBLE_EQ(wall.get_wall_height(), 3.0);
    EXPECT_DOUBLE_EQ(wall.get_thickness(), 0.3);
    EXPECT_EQ(wall.get_record().fill, 1);
    EXPECT_EQ(wall.get_layer(), 1) << "the default layer";
    EXPECT_FALSE(wall.store()) << "no drawing: nothing written";
    EXPECT_EQ(walls_in_project(), 0u);

    wall.set_begin(Archi_point(0, 0, 0));
    wall.set_end(Archi_point(4, 0, 0));
    ASSERT_TRUE(wall.create(plan()));
    EXPECT_TRUE(wall.is_placed());
    EXPECT_FALSE(wall.is_modified());
    EXPECT_EQ(wall.get_drawing(), plan()) << "the drawing given is kept";
    EXPECT_EQ(stored_gables(wall.get_guid()), 0u);
    // This snapshot is the host's side; the checks after it compare it with the wall's own record,
    // which create must refresh with the values the host worked out.
    const el::Wall_record stored = stored_wall(wall.get_guid());
    EXPECT_DOUBLE_EQ(stored.end_x, 4.0);
    EXPECT_EQ(stored.outline_contours, 1) << "the host keeps the outline's counts";
    EXPECT_EQ(wall.get_record().outline_contours, 1) << "and the wall takes them back";
    EXPECT_EQ(wall.get_record().header.guid, wall.get_guid()) << "both headers in step";
}

TEST_F(Wall, TheHostRefusingDefaultsLeavesAZeroedWallOfTheType)
{
    // Injected before the wall exists, because the constructor itself makes the call, and for one
    // call only. The type must still be set in both headers, or a later create would not know that
    // this is a wall.
    store().inject(api::slot_host_element_read_defaults, api::err_not_found, 1);
    Archi_wall wall;
    EXPECT_EQ(wall.get_type(), 1u);
    EXPECT_EQ(wall.get_record().header.type, 1u);
    EXPECT_DOUBLE_EQ(wall.get_thickness(), 0.0);
}

TEST_F(Wall, APlacedWallIsReadChangedAndStoredInPlaceWithItsLayer)
{
    auto made = placed_wall(Archi_point(0, 0, 0), Archi_point(5, 0, 0));
    // A second object for the same stored wall; changes are made through it, and the first one
    // serves later to show that they reached the project.
    std::unique_ptr<Archi_element> element = plan()->element_by_guid(made->get_guid(), 1);
    Archi_wall* wall = Archi_wall::cast(element.get());
    ASSERT_NE(wall, nullptr);
    EXPECT_FALSE(wall->is_modified());
    EXPECT_DOUBLE_EQ(wall->get_end().x, 5.0);

    wall->set_thickness(0.45);
    // The layer is kept in the element's own header and the thickness in the wall record, so the
    // two setters cover both parts that a store has to bring together.
    wall->set_layer(3);
    EXPECT_TRUE(wall->is_modified());
    ASSERT_TRUE(wall->store());
    EXPECT_FALSE(wall->is_modified());
    EXPECT_EQ(wall->get_guid(), made->get_guid());
    EXPECT_EQ(walls_in_project(), 1u);
    const el::Wall_record stored = stored_wall(made->get_guid());
    EXPECT_DOUBLE_EQ(stored.thickness, 0.45);
    EXPECT_EQ(stored.header.layer, 3) << "the element's header goes over the record's";

    // The first object still holds the old record until it is read again.
    ASSERT_TRUE(made->read());
    EXPECT_DOUBLE_EQ(made->get_thickness(), 0.45);
    EXPECT_EQ(made->get_layer(), 3);
}

TEST_F(Wall, AStoreTheHostRefusesAnswersFalseAndLeavesNoHandle)
{
    auto wall = placed_wall(Archi_point(0, 0, 0), Archi_point(5, 0, 0));
    // The refusal is limited to one call. Although the store fails, the object keeps 0.5 in memory
    // while the project stays at 0.3.
    store().inject(api::slot_host_element_change, api::err_bad_argument, 1);
    wall->set_thickness(0.5);
    EXPECT_FALSE(wall->store());
    EXPECT_DOUBLE_EQ(stored_wall(wall->get_guid()).thickness, 0.3);
    // The fixture's leak check covers the memo built for the store.
}

TEST_F(Wall, AWallTheHostCannotHoldIsRefusedAndNothingIsPlaced)
{
    Archi_wall wall;
    // Begin and end coincide, so the wall has no length. The refusal must leave the object without
    // a placement, as if create had not been called.
    wall.set_begin(Archi_point(1, 1, 0));
    wall.set_end(Archi_point(1, 1, 0));
    EXPECT_FALSE(wall.create(plan()));
    EXPECT_FALSE(wall.is_placed());
    EXPECT_EQ(walls_in_project(), 0u);
}

TEST_F(Wall, GablesAreLoadedOnFirstUseAndReadDropsChangesInMemory)
{
    auto made = placed_wall(Archi_point(0, 0, 0), Archi_point(5, 0, 0));
    // The gables go into the project before the second object is made, so that object can only get
    // them through its own memo load.
    put_gables(made->get_guid(), 2, 7);
    std::unique_ptr<Archi_element> element = plan()->element_by_guid(made->get_guid(), 1);
    Archi_wall& wall = *Archi_wall::cast(element.get());
    EXPECT_FALSE(wall.is_loaded());
    EXPECT_TRUE(wall.get_gables().empty()) << "nothing read before a memo operation asks";
    ASSERT_TRUE(wall.ensure_loaded());
    EXPECT_EQ(wall.get_gables().size(), 2u);

    // Empties the list in memory only. The read that follows marks the memo as not loaded, and the
    // next ensure_loaded fetches the project's two gables again.
    wall.clear_gables();
    ASSERT_TRUE(wall.read());
    EXPECT_FALSE(wall.is_loaded());
    ASSERT_TRUE(wall.ensure_loaded());
    EXPECT_EQ(wall.get_gables().size(), 2u) << "the change in memory is gone";

    // A project memo without gables empties the list too.
    put_gables(made->get_guid(), 0, 0);
    // The wall holds two gables at this point, so an empty result shows that the reload replaces
    // the list even when the project has none to give.
    ASSERT_TRUE(wall.reload());
    EXPECT_TRUE(wall.get_gables().empty());
}

TEST_F(Wall, AStoreWritesTheGablesItLoaded)
{
    auto made = placed_wall(Archi_point(0, 0, 0), Archi_point(5, 0, 0));
    put_gables(made->get_guid(), 3, 9);
    // The object was created before the gables were put into the project. The read leaves its memo
    // unloaded, so the store has to fetch the three gables first; otherwise it would write the
    // wall without them.
    ASSERT_TRUE(made->read());
    made->set_thickness(0.2);
    ASSERT_TRUE(made->store());
    EXPECT_EQ(stored_gables(made->get_guid()), 3u);
    // The mark shows that the contents came through the store and not just the right number of
    // bytes.
    EXPECT_EQ(first_gable_mark(made->get_guid()), 9);
}

TEST_F(Wall, ACopyStartsUnloadedAndWritesTheProjectsGables)
{
    auto made = placed_wall(Archi_point(0, 0, 0), Archi_point(5, 0, 0));
    put_gables(made->get_guid(), 2, 4);
    ASSERT_TRUE(made->read());
    ASSERT_TRUE(made->ensure_loaded());
    made->clear_gables(); // a change in memory, not stored

    // The original is loaded with an emptied list, the project has two gables. If the copy took
    // the list over, the store below would wipe the project's gables.
    Archi_wall copy(*made);
    EXPECT_FALSE(copy.is_loaded());
    EXPECT_TRUE(copy.get_gables().empty());
    EXPECT_EQ(copy.get_guid(), made->get_guid());
    copy.set_thickness(0.25);
    // The copy still has the original's guid, so this changes the existing wall and does not add
    // one.
    ASSERT_TRUE(copy.store());
    EXPECT_TRUE(copy.is_loaded()) << "reloaded for the store";
    EXPECT_EQ(stored_gables(made->get_guid()), 2u) << "the project's gables, not the changed list";
    EXPECT_EQ(walls_in_project(), 1u);

    // A copy whose placement is cleared before its memo is loaded starts without gables.
    Archi_wall fresh(*made);
    // Once the guid is cleared there is no stored element to load a memo from, so the new wall
    // gets no gables although the original has two in the project. Loading before this call would
    // be a different case.
    fresh.clear_guid();
    ASSERT_TRUE(fresh.create());
    EXPECT_EQ(stored_gables(fresh.get_guid()), 0u);
}

TEST_F(Wall, TwoCreatesWithoutClearingThePlacementLeaveOneWall)
{
    auto wall = placed_wall(Archi_point(0, 0, 0), Archi_point(5, 0, 0));
    const api::Host_guid first = wall->get_guid();
    // With the guid still set, create replaces the old placement: the new wall has another guid
    // and the count stays at one. Clearing the guid first cuts that tie, so the next create adds a
    // wall.
    ASSERT_TRUE(wall->create());
    EXPECT_EQ(walls_in_project(), 1u);
    EXPECT_NE(wall->get_guid(), first);
    wall->clear_guid();
    wall->set_begin(Archi_point(0, 3, 0));
    wall->set_end(Archi_point(5, 3, 0));
    ASSERT_TRUE(wall->create());
    EXPECT_EQ(walls_in_project(), 2u);
}

TEST_F(Wall, CopyPlacedCreatesACopyWithoutOpeningsAndAsksTheHostForThem)
{
    auto wall = placed_wall(Archi_point(0, 0, 0), Archi_point(5, 0, 0));
    put_gables(wall->get_guid(), 1, 5);
    // The gable was put into the project behind the object's back, and the copy still has to carry
    // it.
    std::unique_ptr<Archi_wall> copy = wall->copy_placed(false);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->get_guid(), wall->get_guid());
    EXPECT_EQ(stored_gables(copy->get_guid()), 1u);
    EXPECT_EQ(walls_in_project(), 2u);

    // Bytes the add-on set without openings: the host lists none, so the copy holds none.
    wall->set_openings_1(1);
    std::unique_ptr<Archi_wall> listed = wall->copy_placed(true);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(walls_in_project(), 3u);
    EXPECT_EQ(store().guids_of_type(5).size(), 0u);
    // The original still has the byte set in memory, so a copy asked for without openings must
    // clear it rather than take it over with the record.
    std::unique_ptr<Archi_wall> without = wall->copy_placed(false);
    ASSERT_NE(without, nullptr);
    EXPECT_FALSE(without->has_openings_1());

    Archi_wall unplaced;
    EXPECT_EQ(unplaced.copy_placed(false), nullptr) << "no drawing to create it in";
}

TEST_F(Wall, TheFactoryMakesAWrapperForWallKindsZeroToTwoOnly)
{
    struct Case
    {
        std::uint32_t kind;
        bool trapezoid;
        bool polygon;
        bool made;
    };
    // The kind alone decides the class: 0 gives a plain wall, 1 a trapezoid, 2 a polygon wall, and
    // 3 gives null. A null result also has to pass through the casts below without trouble.
    for (const Case c : {Case{0, false, false, true}, Case{1, true, false, true},
                         Case{2, false, true, true}, Case{3, false, false, false}})
    {
        // Starts from the host's default wall, so that the kind is the only thing that differs
        // between the cases.
        el::Wall_record wall = host::default_wall();
        wall.kind = c.kind;
        el::Element_record record;
        std::memcpy(static_cast<void*>(&record), &wall, sizeof wall);
        std::unique_ptr<Archi_element> made = Archi_wall::make(record, plan(), nullptr);
        EXPECT_EQ(made != nullptr, c.made) << "kind " << c.kind;
        EXPECT_EQ(Archi_wall::cast(made.get()) != nullptr, c.made) << "kind " << c.kind;
        EXPECT_EQ(dynamic_cast<Archi_frame::Archi_trapezoid_wall*>(made.get()) != nullptr,
                  c.trapezoid)
            << "kind " << c.kind;
        EXPECT_EQ(dynamic_cast<Archi_frame::Archi_polygon_wall*>(made.get()) != nullptr, c.polygon)
            << "kind " << c.kind;
        EXPECT_EQ(Archi_frame::Archi_drawing::factory_of(1), &Archi_wall::make);
    }
    el::Element_record column;
    // Here the header's type is what rules the record out, before the kind could matter.
    column.header.type = 2;
    EXPECT_EQ(Archi_wall::make(column, plan(), nullptr), nullptr) << "type 1 only";
    EXPECT_EQ(Archi_wall::cast(nullptr), nullptr);
}

TEST_F(Wall, ACompositeIsStoredAsItsNegativeIndexAndTestedBySign)
{
    Archi_frame::Archi_spec_cache& cache = *context().get_spec_cache();
    // Three composites, so the cavity wall is not the only one; and three fills.
    project().add_attribute(5, "Second");
    // The composite must get index 3, the same number as the fill fetched below. With equal
    // numbers only the sign in the wall's fill field can tell the two apart: -3 is the composite,
    // 3 the fill.
    const std::int16_t third = project().add_attribute(5, "Third");
    project().add_attribute(4, "Hatch");
    ASSERT_EQ(third, 3);
    Archi_frame::Archi_attribute* composite = cache.get_cached(3, 5);
    Archi_frame::Archi_attribute* fill = cache.get_cached(3, 4);
    ASSERT_NE(composite, nullptr);
    ASSERT_NE(fill, nullptr);

    Archi_wall wall;
    wall.set_comp_wall(*composite);
    EXPECT_EQ(wall.get_attribute_index(0), -3);
    EXPECT_FALSE(wall.uses_fill(*fill));
    EXPECT_TRUE(wall.uses_comp_wall(*composite));
    EXPECT_EQ(wall.get_attribute(0), composite) << "the cache's own object";
    // Both share one field, so setting the fill replaces the composite and both tests change their
    // answer.
    wall.set_fill(*fill);
    EXPECT_EQ(wall.get_attribute_index(0), 3);
    EXPECT_TRUE(wall.uses_fill(*fill));
    EXPECT_FALSE(wall.uses_comp_wall(*composite));
    EXPECT_EQ(wall.get_attribute(0), fill);

    // The smallest 16-bit value is the edge case: negated it is 32768, one more than a 16-bit
    // index can hold, so the lookup must answer null and not wrap round to some other attribute.
    wall.set_fill_index(-32768);
    EXPECT_EQ(wall.get_attribute(0), nullptr) << "no index names that composite";
}

TEST_F(Wall, SettersWriteEveryFieldOfTheirKindAndTestsFindAnyOfThem)
{
    Archi_frame::Archi_spec_cache& cache = *context().get_spec_cache();
    // Pen 6 and line type 5 have to exist before the cache can hand them out, so six of each are
    // added.
    for (int i = 0; i < 6; ++i)
    {
        project().add_attribute(1, "Pen " + std::to_string(i));
        project().add_attribute(3, "Line " + std::to_string(i));
    }
    Archi_frame::Archi_attribute* pen = cache.get_cached(6, 1);
    Archi_frame::Archi_attribute* material = cache.get_cached(2, 6);
    Archi_frame::Archi_attribute* line = cache.get_cached(5, 3);
    ASSERT_TRUE(pen && material && line);

    Archi_wall wall;
    wall.set_pen(*pen);
    wall.set_material(*material);
    wall.set_line_type(*line);
    const el::Wall_record& r = wall.get_record();
    EXPECT_EQ((std::vector<int>{r.pen1, r.pen2, r.pen3, r.pen4}), (std::vector<int>{6, 6, 6, 6}));
    EXPECT_EQ((std::vector<int>{r.material1, r.material2, r.material3}),
              (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(r.line_type, 5);

    // Each own setter writes its one field; each test answers for any field of its kind.
    Archi_wall one;
    // Only the third pen changes; the first keeps the default 1. One matching field out of four is
    // enough for uses_pen.
    one.set_pen_attribute_3(*pen);
    one.set_material_attribute_2(*material);
    EXPECT_EQ((std::vector<int>{one.get_record().pen1, one.get_record().pen3}),
              (std::vector<int>{1, 6}));
    EXPECT_TRUE(one.uses_pen(*pen));
    EXPECT_TRUE(one.uses_material(*material));
    EXPECT_TRUE(one.uses_attribute(pen)) << "through the element's dispatch";
    EXPECT_FALSE(one.uses_line_type(*line));
}

TEST_F(Wall, TheIdentifierKeepsFifteenCharactersAndTheCentreKeepsItsHeight)
{
    Archi_wall wall;
    // Twenty letters go in. The field holds 16 bytes, and the last one is kept for the terminator,
    // so the text ends at the fifteenth letter, O.
    wall.set_id_string("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(wall.get_id_string(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(wall.get_record().identifier[15], '\0');

    wall.set_begin(Archi_point(0, 0, 0));
    wall.set_end(Archi_point(4, 2, 0));
    // The point goes in with values of its own: x and y are replaced by the middle of the
    // reference line, (2, 1), while the 7 stays because get_centre does not write the height.
    Archi_point centre(5, 5, 7);
    EXPECT_TRUE(wall.get_centre(centre));
    EXPECT_EQ(centre, Archi_point(2, 1, 7));
    double width = 0;
    EXPECT_TRUE(wall.get_width(width));
    EXPECT_DOUBLE_EQ(width, std::sqrt(20.0));
}

TEST_F(Wall, TheFillNameAndCoreThicknessFollowTheFillField)
{
    Archi_wall wall;
    EXPECT_EQ(wall.get_fill_name(), "Solid");
    EXPECT_DOUBLE_EQ(wall.get_core_thickness(), 0.3) << "a fill: the wall's thickness";
    // Unary minus widens the index to int, so it is cast back for the setter. With the composite
    // the core thickness is 0.2, less than the wall's 0.3.
    wall.set_fill_index(static_cast<std::int16_t>(-composite));
    EXPECT_EQ(wall.get_fill_name(), "Cavity Wall");
    EXPECT_DOUBLE_EQ(wall.get_core_thickness(), 0.2);
    // No fill has index 40, and the name is then empty rather than an error.
    wall.set_fill_index(40);
    EXPECT_EQ(wall.get_fill_name(), "");
}

TEST(HostElementCalls, DisposingAMemoTwiceIsHarmlessAndEmptySlotsAnswerTheirCode)
{
    el::Memo_record memo;
    // Allocated by hand, since this test runs without the wall fixture and sets up the function
    // table itself.
    memo.gables = BMAllocateHandle(88, 2, 0);
    {
        host::Host host;
        Archi_frame::set_imported_function_table(&host.table());
        Archi_frame::host_dispose_memo(memo);
        EXPECT_EQ(memo.gables, nullptr);
        // The first call has set the handle to null, which is what lets this second one pass
        // without freeing the same memory again.
        Archi_frame::host_dispose_memo(memo);
        // The table belongs to the local host, so it must be taken out before the block ends and
        // the host is destroyed. It also leaves the slots empty for the checks below.
        Archi_frame::reset_function_table_for_tests();
    }
    // From here on no function table is set, and each wrapper has to answer the empty-slot code
    // rather than call through a null pointer.
    el::Element_record record;
    EXPECT_EQ(Archi_frame::host_element_get(record), api::err_empty_slot);
    EXPECT_EQ(Archi_frame::host_element_default_settings(record, memo), api::err_empty_slot);
    EXPECT_EQ(Archi_frame::host_element_call_116(record.header.guid, memo, 0x10000),
              api::err_empty_slot);
    double a = 0, b = 0;
    std::int32_t count = 0;
    GSHandle parameters = nullptr;
    EXPECT_EQ(Archi_frame::host_libpart_get_params(1, a, b, count, parameters),
              api::err_empty_slot);
}

} // namespace
