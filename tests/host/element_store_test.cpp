// The stand-in's element database through its slots: indices with holes, reads by GUID or
// index, masks, memos, refusals, locks, injected codes, the selection and the undo journal.

#include "framework/base/host_api.h"

#include "host/element_store.h"
#include "host/project_store.h"
#include "platform/api/element_records.h"
#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;
using Archi_frame::host_call;
using Archi_frame::host_call_void;

// Drives the element database through the same slots the add-on calls, then looks into the store
// or the project to see what really changed. The fixture wraps placing, reading and deleting in
// short helpers; calls with masks, memos or handles are written out where they are tested. Refused
// calls are followed by a look at the store where something could have been left behind. Memory
// passed in handles stays with the test, which frees it after use.
class ElementSlots : public Host_fixture
{
  protected:
    host::Element_store& store() { return host::element_store(host()); }

    // Returns the record as the host filled it in, with its index and GUID. It is made without a
    // memo, so it suits the tests that need no outline.
    el::Element_record place(std::uint32_t type, std::int16_t layer = 0)
    {
        el::Element_record record;
        record.header.type = type;
        record.header.layer = layer;
        EXPECT_EQ(host_call<api::slot_host_element_create>(&record, nullptr), api::err_ok);
        return record;
    }
    // Reads by index when the GUID is left at its default and by GUID otherwise. Only the answer
    // is kept; the record that was read is dropped.
    api::Host_result get(std::uint32_t type, std::int32_t index, api::Host_guid guid = {})
    {
        el::Element_record record;
        record.header.type = type;
        record.header.index = index;
        record.header.guid = guid;
        return host_call<api::slot_host_element_get>(&record);
    }
    // Works on a copy of the header because the slot wants a pointer it could write through, and
    // the callers pass constant records.
    api::Host_result remove(const api::Element_header& header)
    {
        api::Element_header copy = header;
        api::Element_header* list = &copy;
        return host_call<api::slot_host_element_call_128>(&list, 1u);
    }
};

TEST_F(ElementSlots, IndicesKeepTheirHolesAndTheCountIsTheHighest)
{
    const el::Element_record first = place(8);
    const el::Element_record second = place(8);
    EXPECT_EQ(second.header.index, 2);
    EXPECT_NE(first.header.guid, second.header.guid);
    ASSERT_EQ(remove(first.header), api::err_ok);
    std::int32_t count = 0;
    ASSERT_EQ(host_call<api::slot_host_element_count>(8u, &count), api::err_ok);
    // One slab is left, but the count answers the highest index, 2. A caller can thus walk from 1
    // to the count and has to expect gaps, as the next read shows.
    EXPECT_EQ(count, 2);
    EXPECT_NE(get(8, 1), api::err_ok) << "a hole";
    EXPECT_EQ(get(8, 2), api::err_ok);
    EXPECT_EQ(get(8, 0, second.header.guid), api::err_ok) << "by GUID";
    // The type in the header must fit the element even when the GUID is right.
    EXPECT_NE(get(10, 0, second.header.guid), api::err_ok) << "the GUID of another type";
    EXPECT_NE(get(8, 0, first.header.guid), api::err_ok) << "a dead GUID";
    EXPECT_EQ(place(8).header.index, 3) << "holes are not filled";
    EXPECT_NE(remove(first.header), api::err_ok) << "deleted twice";
    ASSERT_EQ(host_call<api::slot_host_element_count>(19u, &count), api::err_ok);
    EXPECT_EQ(count, 0) << "types without elements answer 0";
}

TEST_F(ElementSlots, UnknownTypesAndShortListsAreRefused)
{
    el::Element_record record;
    record.header.type = 27;
    EXPECT_NE(host_call<api::slot_host_element_create>(&record, nullptr), api::err_ok);
    const el::Element_record slab = place(8);
    // A handle of one header that says two.
    GSHandle list = BMAllocateHandle(sizeof(api::Element_header), 2, 0);
    std::memcpy(*list, &slab.header, sizeof slab.header);
    EXPECT_NE(host_call<api::slot_host_element_call_128>(
                  reinterpret_cast<api::Element_header**>(list), 2u),
              api::err_ok);
    BMKillHandle(&list);
    // The first header in the list was valid, yet its slab is still there: a refused list deletes
    // nothing.
    EXPECT_EQ(store().all().size(), 1u);
}

TEST_F(ElementSlots, AChangeTakesTheMaskedBytesButKeepsWhatNamesTheElement)
{
    el::Element_record slab = place(8);
    el::Element_record values;
    // Type, index and GUID are given wrong values on purpose. The mask covers them, and the host
    // must still keep the element's own.
    values.header.type = 10;
    values.header.index = 99;
    values.header.guid = {5, 5};
    values.header.layer = 7;
    std::memset(values.data, 0x11, sizeof values.data);
    el::Element_mask mask;
    // The mask is laid out byte for byte like the record. Bytes 0 to 103 are taken over, and so is
    // byte 200 on its own.
    std::memset(mask.bytes, 0xFF, 104);
    mask.bytes[200] = 0xFF;
    api::Element_header* list = &slab.header;
    ASSERT_EQ(host_call<api::slot_host_element_change>(&list, 1u, &values, nullptr, &mask),
              api::err_ok);
    const el::Element_record& now = store().find(slab.header.guid)->record;
    EXPECT_EQ(now.header.type, 8u);
    EXPECT_EQ(now.header.index, slab.header.index);
    EXPECT_EQ(now.header.guid, slab.header.guid);
    EXPECT_EQ(now.header.layer, 7);
    // Both bytes were 0x11 in the new values. Only byte 200 was masked, so its neighbour keeps its
    // zero, which shows that the mask works by single bytes.
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&now)[200], 0x11);
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&now)[201], 0x00);
}

TEST_F(ElementSlots, MemosComeInFreshHandlesAndDisposingTwiceIsHarmless)
{
    el::Element_record record;
    record.header.type = 10;
    record.header.has_memo = 1;
    el::Mesh_record mesh;
    mesh.level_points = 2;
    // The host takes a mesh only with an outline: a unit square.
    mesh.counts = el::Polygon_counts{5, 1, 0};
    std::memcpy(static_cast<void*>(&record), &mesh, sizeof mesh);
    // The copy above starts at the first byte of the record and overwrites its header, so the type
    // and the memo flag have to be set again.
    record.header.type = 10;
    record.header.has_memo = 1;
    el::Memo_record memo;
    const el::Coord_2d square[] = {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    const std::int32_t ends[] = {0, 5};
    memo.coordinates = BMAllocateHandle(sizeof square, 2, 0);
    std::memcpy(*memo.coordinates, square, sizeof square);
    memo.contour_ends = BMAllocateHandle(sizeof ends, 2, 0);
    std::memcpy(*memo.contour_ends, ends, sizeof ends);
    // The contents are left unset, since the test compares only the handle's address and size.
    memo.mesh_levels = BMAllocateHandle(2 * sizeof(el::Mesh_level_point), 2, 0);
    ASSERT_EQ(host_call<api::slot_host_element_create>(&record, &memo), api::err_ok);

    el::Memo_record first;
    el::Memo_record second;
    ASSERT_EQ(
        host_call<api::slot_host_element_call_116>(&record.header.guid, &first, el::memo_all_parts),
        api::err_ok);
    ASSERT_EQ(host_call<api::slot_host_element_call_116>(&record.header.guid, &second,
                                                         el::memo_all_parts),
              api::err_ok);
    ASSERT_NE(first.mesh_levels, nullptr);
    // Neither the caller's handle nor one shared between two reads may come back. Whoever asks
    // owns the answer, and a shared handle would be freed twice by the loop below.
    EXPECT_NE(first.mesh_levels, memo.mesh_levels);
    EXPECT_NE(first.mesh_levels, second.mesh_levels);
    EXPECT_EQ(BMGetHandleSize(first.mesh_levels), GSSize(2 * sizeof(el::Mesh_level_point)));
    for (el::Memo_record* m : {&memo, &first, &second})
    {
        EXPECT_TRUE(host_call_void<api::slot_host_dispose_memo>(m));
        // The first call sets the handles to null, so the second finds nothing to free.
        EXPECT_TRUE(host_call_void<api::slot_host_dispose_memo>(m));
        EXPECT_EQ(m->mesh_levels, nullptr);
    }
}

TEST_F(ElementSlots, MemosThatCannotHoldTheirCountsAreRefused)
{
    el::Element_record record;
    record.header.type = 8;
    record.header.has_memo = 1;
    el::Slab_record slab;
    slab.counts = el::Polygon_counts{5, 1, 0};
    std::memcpy(static_cast<void*>(&record), &slab, sizeof slab);
    record.header.type = 8;
    record.header.has_memo = 1;
    el::Memo_record memo;
    // Five points need six entries with the filler, but this handle holds three. The contour ends
    // are long enough for one contour, two numbers of four bytes, so the coordinates alone are at
    // fault.
    memo.coordinates = BMAllocateHandle(3 * sizeof(el::Coord_2d), 2, 0);
    memo.contour_ends = BMAllocateHandle(8, 2, 0);
    EXPECT_NE(host_call<api::slot_host_element_create>(&record, &memo), api::err_ok);
    // The record still says that it has a memo, so passing none is refused too.
    EXPECT_NE(host_call<api::slot_host_element_create>(&record, nullptr), api::err_ok);
    host_call_void<api::slot_host_dispose_memo>(&memo);
    EXPECT_TRUE(store().all().empty());
}

TEST_F(ElementSlots, LockedLayersRefuseWritesAndTheFilterLeavesThemOut)
{
    host::Project_store& project = host::project_store(host());
    const std::int16_t open = project.add_attribute(2, "Open");
    // The last argument sets the layer's state: 0x2 makes it locked and 0x1 hidden. Without it the
    // layer is open.
    const std::int16_t locked = project.add_attribute(2, "Locked", 0x2);
    const std::int16_t hidden = project.add_attribute(2, "Hidden", 0x1);
    const el::Element_record visible = place(2, open);
    const el::Element_record unseen = place(2, hidden);
    el::Element_record record;
    record.header.type = 2;
    record.header.layer = locked;
    // The host checks the layer at creation, so a locked layer cannot get an element in the first
    // place.
    EXPECT_NE(host_call<api::slot_host_element_create>(&record, nullptr), api::err_ok);
    project.add_attribute(2, "Later");

    // The filter answers non-zero for an element that passes. With the value 6 the one on the
    // hidden layer is left out, while with 0 it passes; a GUID without an element fails even then.
    EXPECT_NE(host_call<api::slot_host_element_filter>(&visible.header.guid, 6u, 0u), 0u);
    EXPECT_EQ(host_call<api::slot_host_element_filter>(&unseen.header.guid, 6u, 0u), 0u);
    EXPECT_NE(host_call<api::slot_host_element_filter>(&unseen.header.guid, 0u, 0u), 0u);
    const api::Host_guid dead{1, 1};
    EXPECT_EQ(host_call<api::slot_host_element_filter>(&dead, 0u, 0u), 0u);
}

TEST_F(ElementSlots, AnyElementSlotAnswersAnInjectedCode)
{
    // The count 1 makes the code answer one call, after which the slot works normally and finds
    // nothing in the empty store. Without a count, as for the second slot below, the code keeps
    // answering.
    store().inject(api::slot_host_element_get, 0x81060555, 1);
    EXPECT_EQ(get(8, 1), 0x81060555u);
    EXPECT_EQ(get(8, 1), api::err_not_found) << "once only";
    store().inject(api::slot_host_element_count, 0x81060556);
    std::int32_t count = 0;
    EXPECT_EQ(host_call<api::slot_host_element_count>(8u, &count), 0x81060556u);
    EXPECT_EQ(host_call<api::slot_host_element_count>(8u, &count), 0x81060556u);
}

TEST_F(ElementSlots, TheSelectionTakesKnownElementsOnlyAndDeletesLeaveIt)
{
    const el::Element_record slab = place(8);
    auto& selection = host::project_store(host()).selection;
    // Room for two references, though only the first is filled. A count of 3 is then too large for
    // the handle, while a count of 1 fits.
    GSHandle references = BMAllocateHandle(2 * sizeof(api::project::Part_reference), 2, 0);
    api::project::Part_reference reference;
    // Kind 15 goes with elements of type 8, and the host checks it against the element that the
    // GUID names; kind 20 below is refused for the same slab.
    reference.kind = 15;
    reference.guid = slab.header.guid;
    std::memcpy(*references, &reference, sizeof reference);
    EXPECT_EQ(host_call<api::slot_host_selection_change>(references, 1u, 1u), api::err_ok);
    EXPECT_EQ(selection.size(), 1u);
    EXPECT_NE(host_call<api::slot_host_selection_change>(references, 3u, 1u), api::err_ok)
        << "a handle shorter than its count";
    reference.kind = 20;
    // The handle holds a copy of the bytes, so a change to the reference reaches the host only
    // after it is copied in again.
    std::memcpy(*references, &reference, sizeof reference);
    EXPECT_NE(host_call<api::slot_host_selection_change>(references, 1u, 1u), api::err_ok)
        << "the kind of another type";
    reference.kind = 15;
    std::memcpy(*references, &reference, sizeof reference);
    // The last argument chooses the direction: 1 adds the references to the selection and 0 takes
    // them out.
    EXPECT_EQ(host_call<api::slot_host_selection_change>(references, 1u, 0u), api::err_ok);
    EXPECT_TRUE(selection.empty());
    EXPECT_EQ(host_call<api::slot_host_selection_change>(references, 1u, 1u), api::err_ok);
    ASSERT_EQ(remove(slab.header), api::err_ok);
    EXPECT_EQ(selection.size(), 1u) << "a delete leaves the selection";
    // No references at all, with the argument for taking out, empties the whole selection,
    // including the entry of the deleted slab.
    EXPECT_EQ(host_call<api::slot_host_selection_change>(static_cast<GSHandle>(nullptr), 0u, 0u),
              api::err_ok);
    EXPECT_TRUE(selection.empty());
    BMKillHandle(&references);
}

TEST_F(ElementSlots, KindsTurnIntoTypesAndKindZeroIsAnError)
{
    // Kinds and types are numbered separately: kind 40 is type 19, the same type that the count
    // slot was asked for above.
    std::uint32_t kind = 40;
    std::uint32_t type = 0;
    EXPECT_EQ(Archi_frame::host_goodies_call(api::fourcc("NTOE"), &kind, &type), api::err_ok);
    EXPECT_EQ(type, 19u);
    kind = 0;
    EXPECT_NE(Archi_frame::host_goodies_call(api::fourcc("NTOE"), &kind, &type), api::err_ok);
    double scale = 0;
    EXPECT_EQ(Archi_frame::host_database_call(api::fourcc("GSCL"), &scale), api::err_ok);
    EXPECT_EQ(scale, 100.0);
}

TEST_F(ElementSlots, UndoRollsTheLastStepBack)
{
    // Placed before any step is open, so no undo may take it away.
    const el::Element_record kept = place(8);
    ASSERT_EQ(host().open_undo_step(fixture_context, "Edit"), api::err_ok);
    const el::Element_record added = place(8);
    // One step holds a create, a change and a delete. The slab is first changed and then deleted,
    // so the rollback has to bring it back and also restore its old layer.
    el::Element_record values = kept;
    values.header.layer = 9;
    el::Element_mask mask;
    std::memset(mask.bytes, 0xFF, sizeof mask.bytes);
    api::Element_header header = kept.header;
    api::Element_header* list = &header;
    ASSERT_EQ(host_call<api::slot_host_element_change>(&list, 1u, &values, nullptr, &mask),
              api::err_ok);
    ASSERT_EQ(remove(kept.header), api::err_ok);
    host().close_undo_step(fixture_context);

    // Marks the journal between the step and its undo, so the changes read below are those of the
    // rollback alone.
    const std::size_t mark = store().journal_mark();
    ASSERT_EQ(store().undo_last(), std::optional<std::size_t>(1));
    EXPECT_EQ(store().find(added.header.guid), nullptr);
    ASSERT_NE(store().find(kept.header.guid), nullptr);
    // Layer 0 rather than 9 shows that the entries were undone back to the first, not just the
    // deletion.
    EXPECT_EQ(store().find(kept.header.guid)->record.header.layer, 0);
    const host::Element_changes changes = store().changes_since(mark);
    // The rollback is journaled like any edit, seen from the other side: the restored slab counts
    // as created and the removed one as deleted.
    EXPECT_EQ(changes.created, std::vector<api::Host_guid>{kept.header.guid});
    EXPECT_EQ(changes.deleted, std::vector<api::Host_guid>{added.header.guid});
    EXPECT_EQ(store().undo_last(), std::nullopt) << "the change before any step stays";
}

} // namespace
