// The element base through the stand-in: defaults, reads, creates, stores in place, deletes,
// memos carried along, refusals, and the type and part-reference tables.

#include "framework/database/attribute.h"
#include "framework/database/attribute_classes.h"
#include "framework/database/memo.h"
#include "framework/database/plan.h"
#include "framework/elements/circle.h"
#include "framework/elements/column.h"
#include "framework/elements/hatch.h"

#include "plan_fixture.h"
#include "platform/api/result_codes.h"
#include "platform/api/slots.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using Archi_frame::Archi_attribute;
using Archi_frame::Archi_circle;
using Archi_frame::Archi_column;
using Archi_frame::Archi_element;
using Archi_frame::Archi_hatch;
using Archi_frame::Archi_plan;
namespace api = platform::api;

// Offset of the 16-bit pen index in an element record. Columns and the circle types 21 and 22 are
// tested with it at the same place.
constexpr std::size_t pen_at = 104;

// The drawing lives inside the base fixture's span: it is made after the base has set up and
// released before the base tears down.
class Element : public Plan_fixture
{
  protected:
    void SetUp() override
    {
        Plan_fixture::SetUp();
        plan = std::make_unique<Archi_plan>(nullptr, 0, true);
    }
    void TearDown() override
    {
        // Left alone, the member would last until the fixture object is destroyed, which gtest
        // does after TearDown and so after the base has been torn down.
        plan.reset();
        Plan_fixture::TearDown();
    }

    // A new column with its pen, placed through the cursor.
    std::unique_ptr<Archi_column> new_column(std::int16_t pen)
    {
        auto column = std::make_unique<Archi_column>(false);
        column->set_field<std::int16_t>(pen_at, pen);
        el::Element_record record;
        column->to_record(record);
        // The cast reaches the base's create, which takes a record and a drawing. This is EXPECT
        // and not ASSERT because gtest's fatal assertions need a function that returns void, and
        // this one returns the column.
        EXPECT_TRUE(static_cast<Archi_element&>(*column).create(record, nullptr, plan.get()));
        column->read();
        return column;
    }

    std::unique_ptr<Archi_plan> plan;
};

TEST_F(Element, StoreOfANewElementCreatesItAndItTakesTheNewGuidAndIndex)
{
    Archi_column column(false);
    // A column built with false has no drawing yet, so the plain store has nowhere to create it
    // and answers false.
    EXPECT_FALSE(column.store()) << "no drawing yet";
    el::Element_record record;
    column.to_record(record);
    ASSERT_TRUE(static_cast<Archi_element&>(column).create(record, nullptr, plan.get()));
    EXPECT_TRUE(column.is_placed());
    EXPECT_FALSE(column.get_guid().is_null());
    // A successful create clears the modified mark, so the element counts as equal to what the
    // project holds.
    EXPECT_FALSE(column.is_modified());
    EXPECT_EQ(column.get_drawing(), plan.get()) << "the element keeps the drawing given";

    Archi_column second(false);
    second.set_field<std::int16_t>(pen_at, 3);
    // The third argument here is the memo, not a drawing. The drawing has to be the element's own,
    // and this column has none until create is given one.
    EXPECT_FALSE(static_cast<Archi_element&>(second).store(record, nullptr, nullptr))
        << "store needs its own drawing";
    second.to_record(record);
    ASSERT_TRUE(static_cast<Archi_element&>(second).create(record, nullptr, plan.get()));
    // The first column took index 1 in the fresh store, so the second gets 2.
    EXPECT_EQ(second.get_index(), 2);
}

// With a guid already set, store changes the record in place: same guid, still one element, and
// the pen goes from 1 to 7.
TEST_F(Element, StoreOfAPlacedElementChangesItInPlace)
{
    auto column = new_column(1);
    const api::Host_guid guid = column->get_guid();
    column->set_field<std::int16_t>(pen_at, 7);
    EXPECT_TRUE(column->is_modified());
    ASSERT_TRUE(column->store());
    EXPECT_EQ(column->get_guid(), guid);
    EXPECT_EQ(live_count(), 1u);
    EXPECT_EQ(get<std::int16_t>(stored(guid), pen_at), 7);
}

TEST_F(Element, StoringACircleAfterAPenChangeKeepsOneCircleWithTheSameGuid)
{
    // Both passes share one store, so the circle of type 21 is still there during the second pass.
    // Counting by type gives 1 each time where a total count would give 2.
    for (const std::uint32_t type : {21u, 22u})
    {
        el::Element_record record;
        record.header.type = type;
        // The two types keep this double at different offsets, hence the choice between 216 and
        // 200.
        put<double>(record, type == 21 ? 216 : 200, 1.0);
        put<std::int16_t>(record, pen_at, 1);
        // The host writes the new guid into the record's header, and the lookup on the next line
        // depends on it.
        ASSERT_EQ(store().create(record, nullptr), 0u);
        std::unique_ptr<Archi_element> element = plan->element_by_guid(record.header.guid, type);
        ASSERT_NE(element, nullptr);
        api::project::Attribute_record pen;
        pen.type = 1;
        pen.index = 9;
        // Only the index of the pen reaches the record: 9 replaces the 1 put in above, and the
        // stored record shows it after the store.
        element->set_pen(Archi_frame::Archi_pen(pen, nullptr));
        ASSERT_TRUE(element->store());
        EXPECT_EQ(element->get_guid(), record.header.guid) << "type " << type;
        EXPECT_EQ(get<std::int16_t>(stored(record.header.guid), pen_at), 9);
        EXPECT_EQ(store().guids_of_type(type).size(), 1u) << "type " << type;
    }
}

// On an element that is already placed, create acts as a replacement: a second record is made
// under a new guid and the old one is deleted, so the count stays at 1.
TEST_F(Element, CreateOfAPlacedElementGivesANewGuidAndRemovesTheOld)
{
    auto column = new_column(1);
    const api::Host_guid old = column->get_guid();
    ASSERT_TRUE(column->create());
    EXPECT_NE(column->get_guid(), old);
    EXPECT_EQ(store().find(old), nullptr);
    EXPECT_NE(store().find(column->get_guid()), nullptr);
    EXPECT_EQ(live_count(), 1u);
}

TEST_F(Element, ARefusedReplacementLeavesTheOldElementStanding)
{
    // The host refuses the new record: the old one stays, nothing is lost.
    auto column = new_column(1);
    const api::Host_guid old = column->get_guid();
    // The injected refusal holds for one call. The replacement creates before it deletes; in the
    // opposite order this refusal would cost the project its element.
    store().inject(api::slot_host_element_create, api::err_bad_argument, 1);
    EXPECT_FALSE(column->create());
    EXPECT_EQ(column->get_guid(), old);
    EXPECT_FALSE(column->is_modified()) << "cleared even when the host refuses";
    EXPECT_NE(store().find(old), nullptr);
    EXPECT_EQ(live_count(), 1u);

    // The old one cannot be deleted: the new one goes again, never both.
    store().inject(api::slot_host_element_call_128, api::err_bad_argument, 1);
    // Creating works this time and deleting the old element is refused. That uses up the injected
    // refusal, so taking the new element back goes through and the count returns to 1.
    EXPECT_FALSE(column->create());
    // The guid moves to the new record only once the whole replacement has succeeded.
    EXPECT_EQ(column->get_guid(), old);
    EXPECT_NE(store().find(old), nullptr);
    EXPECT_EQ(live_count(), 1u);
}

TEST_F(Element, ReplacingAPlacedElementCarriesItsPlacedMemo)
{
    // A hatch with a one-square outline in its memo.
    el::Element_record record;
    record.header.type = 18;
    record.header.has_memo = 1;
    // Five coordinates, one contour, no arcs. The closing corner is counted, so a square has five
    // and not four.
    put<el::Polygon_counts>(record, 320, el::Polygon_counts{5, 1, 0});
    el::Memo_record memo;
    // Entry 0 of the coordinates and of the contour ends is a filler and the real entries start at
    // 1. Five coordinates therefore need room for 6, and one contour needs room for 2 ends.
    memo.coordinates = BMAllocateHandle(6 * sizeof(el::Coord_2d), 2, 0);
    memo.contour_ends = BMAllocateHandle(2 * 4, 2, 0);
    memo.arcs = BMAllocateHandle(0, 2, 0);
    const el::Coord_2d square[6] = {{}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    std::memcpy(*memo.coordinates, square, sizeof square);
    // The single contour ends at coordinate 5, which repeats coordinate 1 to close the outline.
    const std::int32_t ends[2] = {0, 5};
    std::memcpy(*memo.contour_ends, ends, sizeof ends);
    ASSERT_EQ(store().create(record, &memo), 0u);
    // The handles remain the test's to free after create. What follows works from the memo placed
    // with the element, not from these handles.
    Archi_frame::host_dispose_memo(memo);

    std::unique_ptr<Archi_element> hatch = plan->element_by_guid(record.header.guid, 18);
    ASSERT_NE(hatch, nullptr);
    // No memo is passed. The replacement has to fetch the placed one itself, while the old element
    // still stands, and send it with the new record.
    ASSERT_TRUE(hatch->create());
    const host::Stored_element* copy = store().find(hatch->get_guid());
    ASSERT_NE(copy, nullptr);
    // Field 0 of the stored memo holds the coordinates, filler entry included, so its size is that
    // of all 6 entries.
    ASSERT_TRUE(copy->memo.fields[0].has_value());
    EXPECT_EQ(copy->memo.fields[0]->size(), sizeof square);
    EXPECT_EQ(std::memcmp(copy->memo.fields[0]->data(), square, sizeof square), 0);
    EXPECT_EQ(live_count(), 1u);
}

TEST_F(Element, StoreOfANewElementWithAMemoPlacesItWithItsMemo)
{
    // Read literally, the store of an unplaced element sends no memo, and the host cannot
    // create a record that says it has one: the element could never be placed.
    el::Element_record record;
    record.header.type = 18;
    record.header.has_memo = 1;
    // The header carries no guid, so the hatch belongs to a drawing but is not placed, and the
    // store below takes the creating path.
    Archi_hatch hatch(record, plan.get(), nullptr);
    el::Memo_record memo;
    memo.text = BMAllocateHandle(4, 2, 0);
    // Four bytes take in the closing zero of the text. The comparison at the end uses a string of
    // length 4 for the same reason.
    std::memcpy(*memo.text, "abc", 4);
    Archi_element& element = hatch;
    // The memo has to be passed on to the create inside. The has_memo mark in the record would
    // otherwise promise a memo that is not sent.
    ASSERT_TRUE(element.store(record, nullptr, &memo));
    Archi_frame::host_dispose_memo(memo);
    ASSERT_TRUE(hatch.is_placed());
    const host::Stored_element* placed = store().find(hatch.get_guid());
    ASSERT_NE(placed, nullptr);
    ASSERT_TRUE(placed->memo.fields[12].has_value());
    EXPECT_EQ(*placed->memo.fields[12], std::string("abc", 4));
}

TEST_F(Element, StoreOfARecordThatHasAMemoRefusesToGoWithoutOne)
{
    auto column = new_column(1);
    el::Element_record record;
    column->to_record(record);
    api::Element_header header = column->get_header();
    header.has_memo = 1;
    // The record was filled before the mark was set, so it is the element's own header that says
    // there is a memo.
    column->set_header(header);
    // Drops the calls made while placing the column, so that the count below covers the refused
    // store alone.
    host().clear_calls();
    EXPECT_FALSE(static_cast<Archi_element&>(*column).store(record, nullptr, nullptr));
    // The refusal comes before the host is asked: a count of 0 means the change was not even
    // tried.
    EXPECT_EQ(host().count_calls(api::slot_host_element_change), 0u);
}

TEST_F(Element, RemoveLeavesTheSettingsSoAStoreCreatesACopy)
{
    Archi_column unplaced(false);
    host().clear_calls();
    // Removing what is not placed counts as done, and it makes no host call at all.
    EXPECT_TRUE(unplaced.remove());
    EXPECT_TRUE(host().calls().empty());

    auto column = new_column(4);
    const api::Host_guid old = column->get_guid();
    store().inject(api::slot_host_element_call_128, api::err_bad_argument, 1);
    // A refused deletion leaves the guid in place, so the element still counts as placed and the
    // removal can be tried again, as two lines below.
    EXPECT_FALSE(column->remove());
    EXPECT_TRUE(column->is_placed());
    ASSERT_TRUE(column->remove());
    EXPECT_FALSE(column->is_placed());
    EXPECT_TRUE(column->get_guid().is_null());
    EXPECT_EQ(live_count(), 0u);
    // The cleared guid makes this store a create, and the drawing and fields kept by the removal
    // supply the rest. The copy therefore has a new guid and still pen 4.
    ASSERT_TRUE(column->store());
    EXPECT_NE(column->get_guid(), old);
    EXPECT_EQ(get<std::int16_t>(stored(column->get_guid()), pen_at), 4);
}

TEST_F(Element, ReadAndRefreshFollowTheProject)
{
    auto column = new_column(1);
    el::Element_record changed = stored(column->get_guid());
    put<std::int16_t>(changed, pen_at, 12);
    el::Element_mask all;
    // With every bit of the mask set, the whole record is taken over, the pen at its offset among
    // the rest.
    std::memset(all.bytes, 0xFF, sizeof all.bytes);
    // The change goes straight to the store, past the column, which still holds pen 1 until it
    // reads.
    ASSERT_EQ(store().change(column->get_header(), changed, nullptr, all), 0u);
    ASSERT_TRUE(column->read());
    EXPECT_EQ(column->field<std::int16_t>(pen_at), 12);
    EXPECT_TRUE(column->refresh());
    store().remove(column->get_header());
    // With the element gone both calls fail. The fields must not be cleared on the way, hence the
    // pen of 12 checked last.
    EXPECT_FALSE(column->read());
    EXPECT_FALSE(column->refresh());
    EXPECT_EQ(column->field<std::int16_t>(pen_at), 12) << "a failed read changes nothing";
}

TEST_F(Element, DefaultsComeWithTheCurrentStoryAndLayer)
{
    // The second argument names the current story, 1, which differs from the ground story 0 so
    // that a column left at zero would fail.
    project().set_stories({{0, 0.0, "Ground"}, {1, 3.0, "First"}}, 1);
    store().default_layer = 3;
    Archi_column column(true);
    EXPECT_EQ(column.get_story(), 1);
    EXPECT_EQ(column.get_layer(), 3);
    // Loading the defaults marks the column modified although no setter was called.
    EXPECT_TRUE(column.is_modified());
    el::Element_record record;
    column.to_record(record);
    EXPECT_TRUE(column.store_as_default(record, nullptr, plan.get()));
}

TEST(ElementTables, NamesIgnoreCaseAndKeepTheirGaps)
{
    EXPECT_EQ(Archi_element::type_id_by_name("wall"), 1u);
    EXPECT_EQ(Archi_element::type_id_by_name("placeddrawing"), 30u);
    // Unused type numbers such as 3 have an empty name. Looking up an empty name must still give 0
    // and not the first such gap.
    EXPECT_EQ(Archi_element::type_id_by_name(""), 0u);
    EXPECT_EQ(Archi_element::type_id_by_name("Beam"), 0u);
    EXPECT_EQ(Archi_element::type_name_of(3), "");
    EXPECT_EQ(Archi_element::type_name_of(33), "");
    EXPECT_EQ(Archi_element::type_name_of(30), "PlacedDrawing");
    EXPECT_EQ(Archi_element::type_name_of(29), "Section");
    // A kind of 0 stands for no part reference. It is the answer for gaps inside the table and for
    // numbers such as 42.
    EXPECT_EQ(Archi_element::part_reference_kind(3), 0u);
    EXPECT_EQ(Archi_element::part_reference_kind(27), 0u);
    EXPECT_EQ(Archi_element::part_reference_kind(19), 40u);
    EXPECT_EQ(Archi_element::part_reference_kind(42), 0u);
    Archi_column column(false);
    EXPECT_TRUE(column.is_type_named("COLUMN"));
    EXPECT_EQ(column.type_name(), "Column");
}

TEST_F(Element, PartReferenceKindsTurnBackIntoTypesThroughTheHost)
{
    // Going there and back works only if no two types share a kind. Type 19, for example, gives
    // 40, and 40 must give 19 again. Types without a kind are passed over.
    for (std::uint32_t type = 1; type <= 26; ++type)
    {
        const std::uint32_t kind = Archi_element::part_reference_kind(type);
        if (kind != 0)
        {
            EXPECT_EQ(Archi_element::type_of_part_reference(kind), type) << kind;
        }
    }
    EXPECT_EQ(Archi_element::type_of_part_reference(0), 0u);
    EXPECT_EQ(Archi_element::type_of_part_reference(99), 0u);
}

TEST_F(Element, APartReferenceIsTheElementsOwnElseOneMadeFromItsType)
{
    auto column = new_column(1);
    api::project::Part_reference reference;
    column->make_part_reference(reference);
    EXPECT_EQ(reference.kind, 5u);
    EXPECT_EQ(reference.guid, column->get_guid());
    // Without a reference of its own the column builds one from its type: kind 5, its guid, and
    // this field set to 1.
    EXPECT_EQ(reference.from_type, 1u);

    api::project::Part_reference own;
    own.kind = 77;
    own.value_28 = 3;
    // The reference handed over has no guid set. Kind 77 and value 3 come back as given, while the
    // guid is filled in from the element.
    Archi_column picked(stored(column->get_guid()), plan.get(), &own);
    // Asking the copy and not the original shows that copying an element takes its own part
    // reference along.
    Archi_column copy = picked;
    copy.make_part_reference(reference);
    EXPECT_EQ(reference.kind, 77u);
    EXPECT_EQ(reference.value_28, 3u);
    EXPECT_EQ(reference.guid, column->get_guid());

    Archi_element* none = new Archi_column(false);
    api::Element_header header;
    // The default header replaces the column's type, so no kind can be derived. The answer must
    // overwrite the 77 left in the reference by the call before.
    none->set_header(header);
    none->make_part_reference(reference);
    EXPECT_EQ(reference.kind, 0u);
    // Deleting a column through a base pointer relies on the base having a virtual destructor.
    delete none;
}

// An attribute of any type with a sign, as the composite's -1.
class Test_attribute : public Archi_attribute
{
  public:
    Test_attribute(std::uint32_t type, std::int16_t index, std::int32_t sign)
        : Archi_attribute(type), sign(sign)
    {
        set_index(static_cast<std::uint16_t>(index));
    }
    bool store(Archi_frame::Archi_database*) override { return false; }
    // The factor put on the index when the attribute is applied to an element: index 3 with sign
    // -1 becomes layer -3.
    std::int32_t index_sign() const override { return sign; }
    // The copy is allocated with new and belongs to the caller.
    Archi_attribute* clone() const override { return new Test_attribute(*this); }
    bool refresh() override { return false; }

  private:
    std::int32_t sign;
};

TEST(ElementAttributes, TheBaseDispatchesLayersAndIgnoresTheRest)
{
    Archi_column column(false);
    EXPECT_FALSE(column.uses_attribute(nullptr));
    // A null attribute is passed over without effect, just as asking about one answers false.
    column.set_attribute(nullptr);
    const Test_attribute layer(2, 4, 1);
    const Test_attribute pen(1, 4, 1);
    const Test_attribute unknown(11, 4, 1);
    EXPECT_FALSE(column.uses_attribute(&layer));
    column.set_attribute(&layer);
    EXPECT_EQ(column.get_layer(), 4);
    EXPECT_TRUE(column.uses_attribute(&layer));
    // The pen has the same index 4 as the layer in use. The type has to be compared as well as the
    // index.
    EXPECT_FALSE(column.uses_attribute(&pen)) << "the base uses no pens";
    EXPECT_FALSE(column.uses_attribute(&unknown));
    column.set_attribute(&unknown);
    EXPECT_EQ(column.get_layer(), 4);
    const Test_attribute signed_layer(2, 3, -1);
    // The sign is applied here: 3 times -1 gives layer -3, so a layer number can be negative.
    column.apply_layer(signed_layer);
    EXPECT_EQ(column.get_layer(), -3);
}

TEST_F(Element, TeamworkQuestionsGoToTheHostWithTheElementsGuid)
{
    auto column = new_column(1);
    EXPECT_TRUE(column->exists());
    EXPECT_TRUE(column->slot7_query(2));
    // The column is still in the store. A refusal by the host is enough for exists to answer
    // false.
    store().inject(api::slot_host_teamwork_290, api::err_bad_argument, 1);
    EXPECT_FALSE(column->exists());
}

} // namespace
