// Wall copies with their openings through the stand-in: what copy_to, copy_placed and
// get_elevation_outline leave in the project, openings included, and the failures that leave
// nothing half done.

#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"
#include "platform/api/opening_record.h"

#include "opening_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;
using Archi_frame::Archi_point;
using Archi_frame::Archi_wall;

// Slot 116 as installed, and what the test makes of the opening-list queries.
el::host_element_call_116_fn installed_116 = nullptr;
// The masks of the opening-list queries, in the order they came. This and the switches below are
// globals because a slot holds a plain function pointer, which cannot carry the fixture; SetUp
// resets them for each test.
std::vector<std::uint32_t> list_masks;
bool refuse_lists = false;
bool pad_lists = false;
api::Host_guid stray_guid{0x1234, 0x5678};

bool asks_for_lists(std::uint32_t mask)
{
    // The all-parts mask is ruled out first, so reads of a whole memo are neither recorded nor
    // refused nor padded.
    return mask != el::memo_all_parts &&
           (mask & (el::memo_part_doors | el::memo_part_windows)) != 0;
}

api::Host_result watched_116(const api::Host_guid* guid, el::Memo_record* memo, std::uint32_t mask)
{
    if (asks_for_lists(mask))
    {
        // Recorded before the refusal, so a refused query still shows in list_masks, although it
        // never reaches the installed function.
        list_masks.push_back(mask);
        if (refuse_lists)
            return api::err_bad_argument;
    }
    const api::Host_result answer = installed_116(guid, memo, mask);
    if (answer == 0 && pad_lists && asks_for_lists(mask) && memo->door_guids != nullptr)
    {
        // A GUID that names no door, then half a GUID.
        const auto size = BMGetHandleSize(memo->door_guids);
        // Adds 24 bytes: 16 for the stray GUID and 8 for the half one. The old size is taken
        // beforehand as the place to write, and the handle is dereferenced again after the call
        // because growing may move the block.
        BMReallocHandle(memo->door_guids, size + 24, 0, 0);
        std::memcpy(*memo->door_guids + size, &stray_guid, sizeof stray_guid);
    }
    return answer;
}

// Slot 115 as installed; while set, reads of walls other than this one are refused.
el::host_element_get_fn installed_115 = nullptr;
api::Host_guid readable_wall{};
bool refuse_other_walls = false;

api::Host_result watched_115(el::Element_record* record)
{
    // Only type 1 records are held back, so doors and windows can still be read while the refusal
    // is on.
    if (refuse_other_walls && record->header.type == 1 && !(record->header.guid == readable_wall))
        return api::err_not_found;
    return installed_115(record);
}

class WallCopy : public Opening_fixture
{
  protected:
    void SetUp() override
    {
        Opening_fixture::SetUp();
        list_masks.clear();
        refuse_lists = pad_lists = refuse_other_walls = false;
        // The installed function must be fetched before the slot is overwritten; fetched
        // afterwards, it would be the watcher itself, which would then call itself without end.
        // The same order holds for slot 115.
        installed_116 = api::slot_cast<el::host_element_call_116_fn>(
            host().slot(api::slot_host_element_call_116));
        set_slot_typed<api::slot_host_element_call_116>(&watched_116);
        installed_115 =
            api::slot_cast<el::host_element_get_fn>(host().slot(api::slot_host_element_get));
        set_slot_typed<api::slot_host_element_get>(&watched_115);
        // Placed last, with the watchers already in their slots, which is why the refusals had to
        // be switched off first.
        wall = placed_wall(Archi_point(0, 0, 0), Archi_point(4, 0, 0));
    }

    // The wall with a door at 1.0 and a window at 2.5, read back with its opening bytes.
    void add_door_and_window()
    {
        placed_opening(5, *wall, 1.0);
        placed_opening(4, *wall, 2.5, 0.9);
        // The wall object was filled before its openings existed, so it has to be read again
        // before it reports them.
        ASSERT_TRUE(wall->read());
        ASSERT_TRUE(wall->has_openings_1());
        ASSERT_TRUE(wall->has_openings_2());
    }

    std::vector<el::Opening_record> openings_of(const api::Host_guid& owner, std::uint32_t type)
    {
        std::vector<el::Opening_record> found;
        // Goes through every opening of the type in the project and keeps those whose stored
        // record names the owner, so the answer does not rest on the wall's own lists.
        for (const api::Host_guid& guid : store().guids_of_type(type))
            if (stored_opening(guid).owner == owner)
                found.push_back(stored_opening(guid));
        return found;
    }

    std::unique_ptr<Archi_wall> wall;
};

TEST_F(WallCopy, CopyToTakesTheSourceWallsDoorAndWindowIntoTheNewWall)
{
    add_door_and_window();
    // The wall moves as a whole: its begin goes from (0, 0) to (10, 0), and its end shifts by the
    // same 10 from (4, 0) to (14, 0). Opening positions run along the wall and so stay at 1.0 and
    // 2.5.
    std::unique_ptr<Archi_wall> copy = wall->copy_to(Archi_point(10, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(count(1), 2u);
    EXPECT_EQ(count(5), 2u);
    EXPECT_EQ(count(4), 2u);
    EXPECT_EQ(copy->get_begin(), Archi_point(10, 0, 0));
    EXPECT_EQ(copy->get_end(), Archi_point(14, 0, 0));
    const auto doors = openings_of(copy->get_guid(), 5);
    const auto windows = openings_of(copy->get_guid(), 4);
    ASSERT_EQ(doors.size(), 1u);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_DOUBLE_EQ(doors[0].position, 1.0);
    EXPECT_DOUBLE_EQ(windows[0].position, 2.5);
    EXPECT_DOUBLE_EQ(windows[0].bottom_level, 0.9);
    EXPECT_TRUE(copy->has_openings_1()) << "read back with the bytes the host keeps";
    EXPECT_TRUE(copy->has_openings_2());
    EXPECT_EQ(openings_of(wall->get_guid(), 5).size(), 1u) << "the source keeps its own";
    // Doors first, then windows: the door copy was placed before the window copy.
    EXPECT_EQ(list_masks,
              (std::vector<std::uint32_t>{el::memo_part_windows | el::memo_part_doors}));
}

TEST_F(WallCopy, CopyPlacedWithOpeningsCopiesThemInPlace)
{
    add_door_and_window();
    std::unique_ptr<Archi_wall> copy = wall->copy_placed(true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->get_begin(), wall->get_begin());
    ASSERT_EQ(openings_of(copy->get_guid(), 5).size(), 1u);
    ASSERT_EQ(openings_of(copy->get_guid(), 4).size(), 1u);
    EXPECT_DOUBLE_EQ(openings_of(copy->get_guid(), 4)[0].position, 2.5);

    std::unique_ptr<Archi_wall> bare = wall->copy_placed(false);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(openings_of(bare->get_guid(), 5).empty());
    EXPECT_FALSE(bare->has_openings_1());
    // Three walls are the source, the full copy and the bare one; the two doors belong to the
    // first two.
    EXPECT_EQ(count(1), 3u);
    EXPECT_EQ(count(5), 2u);
}

TEST_F(WallCopy, AWallWithoutOpeningsIsCopiedWithoutAskingForLists)
{
    std::unique_ptr<Archi_wall> copy = wall->copy_to(Archi_point(0, 5, 1.5));
    ASSERT_NE(copy, nullptr);
    // The wall was placed without openings and its record says so, which is enough to skip the
    // list query altogether.
    EXPECT_TRUE(list_masks.empty());
    EXPECT_DOUBLE_EQ(copy->get_begin().z, 1.5) << "the point's z is the copy's base";
    EXPECT_DOUBLE_EQ(copy->get_end().y, 5.0);
    EXPECT_EQ(count(1), 2u);
}

TEST_F(WallCopy, ARefusedListLeavesNoNewWallBehind)
{
    add_door_and_window();
    // Both ways of copying need the lists, and neither may leave a wall without its openings. The
    // counts of one below are the source wall and its own door and window.
    refuse_lists = true;
    EXPECT_EQ(wall->copy_to(Archi_point(10, 0, 0)), nullptr);
    EXPECT_EQ(wall->copy_placed(true), nullptr);
    EXPECT_EQ(count(1), 1u);
    EXPECT_EQ(count(5), 1u);
    EXPECT_EQ(count(4), 1u);
}

TEST_F(WallCopy, AFailedReadBackRemovesTheNewWallAndItsOpenings)
{
    add_door_and_window();
    // The source stays readable, so the copy can start; what fails is reading the new wall. The
    // switch is set only after the openings are in place.
    readable_wall = wall->get_guid();
    refuse_other_walls = true;
    EXPECT_EQ(wall->copy_to(Archi_point(10, 0, 0)), nullptr);
    refuse_other_walls = false;
    EXPECT_EQ(count(1), 1u);
    EXPECT_EQ(count(5), 1u);
    EXPECT_EQ(count(4), 1u);
}

TEST_F(WallCopy, ListEntriesThatNameNoOpeningOrAreCutShortAreSkipped)
{
    add_door_and_window();
    // The door list now holds the real door, a GUID that names nothing and half a GUID, and the
    // copy must still end up with exactly one door. The window list is left as the host gave it.
    pad_lists = true;
    std::unique_ptr<Archi_wall> copy = wall->copy_to(Archi_point(10, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(openings_of(copy->get_guid(), 5).size(), 1u);
    EXPECT_EQ(openings_of(copy->get_guid(), 4).size(), 1u);
}

TEST_F(WallCopy, TheElevationOutlineLeavesTheProjectAsItWas)
{
    add_door_and_window();
    Archi_frame::Archi_polygon outline;
    ASSERT_TRUE(wall->get_elevation_outline(outline));
    // The sign of the area depends on the direction of the contour, so only its size is checked: 4
    // long by 3 high is 12, with nothing taken off for the door or window.
    EXPECT_NEAR(std::fabs(outline.area(0)), 4.0 * 3.0, 1e-9);
    EXPECT_EQ(outline.hole_count(), 0) << "the copy holds no openings";
    EXPECT_EQ(count(1), 1u);
    EXPECT_EQ(count(5), 1u);
    EXPECT_EQ(count(4), 1u);
}

} // namespace
