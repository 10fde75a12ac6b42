// The stand-in's doors and windows: defaults per variation, openings only in walls, a wall's
// opening lists and bytes as the host keeps them, a wall's openings deleted with it, and the
// holes openings cut through a wall's body.

#include "host/element_store.h"
#include "host/model3d.h"
#include "host/opening_slots.h"
#include "host/wall_model3d.h"
#include "host/wall_outline.h"
#include "host/wall_slots.h"

#include "platform/api/result_codes.h"
#include "platform/api/slots.h"
#include "platform/gsroot/memory.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;

class OpeningSlots : public Host_fixture
{
  protected:
    template <std::size_t Slot> platform::api::slot_function_t<Slot> slot()
    {
        return api::slot_cast<platform::api::slot_function_t<Slot>>(host().slot(Slot));
    }

    // A wall from (0, 0) to (4, 0) created through the slots; its GUID.
    api::Host_guid wall(double y = 0.0)
    {
        el::Wall_record wall = host::default_wall();
        wall.begin_y = wall.end_y = y;
        wall.end_x = 4.0;
        el::Element_record record;
        host::put_wall(record, wall);
        EXPECT_EQ(slot<api::slot_host_element_create>()(&record, nullptr), 0u);
        return record.header.guid;
    }

    // An opening of the type in the wall, through the slots; the code and the record.
    api::Host_result opening(std::uint32_t type, const api::Host_guid& owner, double position,
                             el::Element_record& record, double bottom = 0.0)
    {
        el::Opening_record opening = host::default_opening(type);
        opening.owner = owner;
        opening.position = position;
        opening.bottom_level = bottom;
        opening.header.has_memo = 0;
        record = el::Element_record{};
        std::memcpy(static_cast<void*>(&record), &opening, sizeof opening);
        return slot<api::slot_host_element_create>()(&record, nullptr);
    }
    api::Host_guid placed(std::uint32_t type, const api::Host_guid& owner, double position,
                          double bottom = 0.0)
    {
        el::Element_record record;
        EXPECT_EQ(opening(type, owner, position, record, bottom), 0u);
        return record.header.guid;
    }

    std::vector<api::Host_guid> list(const api::Host_guid& wall, std::uint32_t mask, bool doors)
    {
        el::Memo_record memo;
        EXPECT_EQ(slot<api::slot_host_element_call_116>()(&wall, &memo, mask), 0u);
        GSHandle handle = doors ? memo.door_guids : memo.window_guids;
        std::vector<api::Host_guid> guids;
        if (handle != nullptr)
        {
            guids.resize(std::size_t(BMGetHandleSize(handle)) / sizeof(api::Host_guid));
            std::memcpy(guids.data(), *handle, guids.size() * sizeof(api::Host_guid));
        }
        host::dispose_memo_record(memo);
        return guids;
    }

    std::uint8_t byte(const api::Host_guid& wall, std::size_t at)
    {
        const host::Stored_element* stored = host::element_store(host()).find(wall);
        return stored == nullptr ? 0xEE
                                 : reinterpret_cast<const std::uint8_t*>(&stored->record)[at];
    }

    api::Host_result remove(const api::Host_guid& guid)
    {
        api::Element_header header = host::element_store(host()).find(guid)->record.header;
        api::Element_header* headers = &header;
        return slot<api::slot_host_element_call_128>()(&headers, 1);
    }

    std::size_t count(std::uint32_t type)
    {
        return host::element_store(host()).guids_of_type(type).size();
    }
};

TEST_F(OpeningSlots, DoorsAndWindowsHaveDefaultsOfVariationZeroOnly)
{
    for (const std::uint32_t type : {4u, 5u})
    {
        el::Element_record record;
        record.header.type = type;
        el::Memo_record memo;
        ASSERT_EQ(slot<api::slot_host_element_read_defaults>()(&record, &memo), 0u);
        el::Opening_record opening;
        std::memcpy(static_cast<void*>(&opening), &record, sizeof opening);
        EXPECT_DOUBLE_EQ(opening.width, type == 5 ? 0.9 : 1.2);
        EXPECT_DOUBLE_EQ(opening.height, type == 5 ? 2.1 : 1.5);
        host::dispose_memo_record(memo);
        record = el::Element_record{};
        record.header.type = type;
        record.header.variation = 3;
        EXPECT_NE(slot<api::slot_host_element_read_defaults>()(&record, &memo), 0u);
        host::dispose_memo_record(memo);
    }
}

TEST_F(OpeningSlots, AnOpeningIsPlacedOnlyInTheWallItsOwnerNames)
{
    const api::Host_guid w = wall();
    el::Element_record record;
    EXPECT_EQ(opening(5, api::Host_guid{}, 1.0, record), api::err_bad_argument);
    EXPECT_EQ(opening(4, api::Host_guid{99, 99}, 1.0, record), api::err_bad_argument);
    ASSERT_EQ(opening(4, w, 1.0, record), 0u);
    EXPECT_EQ(count(4), 1u);
    // Neither may a change move it out of a wall.
    el::Opening_record moved;
    std::memcpy(static_cast<void*>(&moved), &record, sizeof moved);
    moved.owner = record.header.guid;
    el::Element_record values;
    std::memcpy(static_cast<void*>(&values), &moved, sizeof moved);
    el::Element_mask mask;
    std::memset(mask.bytes, 0xFF, sizeof mask.bytes);
    api::Element_header header = record.header;
    api::Element_header* headers = &header;
    EXPECT_EQ(slot<api::slot_host_element_change>()(&headers, 1, &values, nullptr, &mask),
              api::err_bad_argument);
    EXPECT_EQ(host::wall_state(host()).refusals.size(), 3u);
}

TEST_F(OpeningSlots, TheListsAnswerEachKindInPlacementOrderUnderItsMask)
{
    const api::Host_guid w = wall();
    const api::Host_guid other = wall(5.0);
    const api::Host_guid d1 = placed(5, w, 3.0);
    const api::Host_guid win = placed(4, w, 2.0, 0.9);
    placed(5, other, 1.0);
    const api::Host_guid d2 = placed(5, w, 0.5);
    EXPECT_EQ(list(w, el::memo_part_doors, true), (std::vector<api::Host_guid>{d1, d2}));
    EXPECT_TRUE(list(w, el::memo_part_doors, false).empty()) << "windows not asked for";
    EXPECT_EQ(list(w, el::memo_part_windows, false), (std::vector<api::Host_guid>{win}));
    EXPECT_EQ(list(w, el::memo_all_parts, true).size(), 2u);
    EXPECT_TRUE(list(d1, el::memo_all_parts, true).empty()) << "only walls hold openings";

    host::element_store(host()).inject(api::slot_host_element_call_116, api::err_not_found, 1);
    el::Memo_record memo;
    EXPECT_EQ(slot<api::slot_host_element_call_116>()(&w, &memo, el::memo_part_doors),
              api::err_not_found);
    EXPECT_EQ(memo.door_guids, nullptr);
}

TEST_F(OpeningSlots, TheOpeningBytesAreTheHostsWhateverTheAddOnWrites)
{
    const std::size_t doors = offsetof(el::Wall_record, openings1);
    const std::size_t windows = offsetof(el::Wall_record, openings2);
    const api::Host_guid w = wall();
    EXPECT_EQ(byte(w, doors), 0);
    const api::Host_guid d = placed(5, w, 1.0);
    EXPECT_EQ(byte(w, doors), 1);
    EXPECT_EQ(byte(w, windows), 0);
    placed(4, w, 2.5);
    EXPECT_EQ(byte(w, windows), 1);

    // A change that writes 0 into both bytes keeps the host's.
    el::Element_record values = host::element_store(host()).find(w)->record;
    reinterpret_cast<std::uint8_t*>(&values)[doors] = 0;
    reinterpret_cast<std::uint8_t*>(&values)[windows] = 0;
    el::Element_mask mask;
    std::memset(mask.bytes, 0xFF, sizeof mask.bytes);
    api::Element_header header = values.header;
    api::Element_header* headers = &header;
    ASSERT_EQ(slot<api::slot_host_element_change>()(&headers, 1, &values, nullptr, &mask), 0u);
    EXPECT_EQ(byte(w, doors), 1);
    EXPECT_EQ(byte(w, windows), 1);

    ASSERT_EQ(remove(d), 0u);
    EXPECT_EQ(byte(w, doors), 0) << "its last door is gone";
    EXPECT_EQ(byte(w, windows), 1);
}

TEST_F(OpeningSlots, DeletingAWallDeletesItsOpeningsOnly)
{
    const api::Host_guid w = wall();
    const api::Host_guid other = wall(5.0);
    placed(5, w, 1.0);
    placed(4, w, 2.5);
    const api::Host_guid kept = placed(5, other, 1.0);
    ASSERT_EQ(remove(w), 0u);
    EXPECT_EQ(count(1), 1u);
    EXPECT_EQ(count(4), 0u);
    ASSERT_EQ(count(5), 1u);
    EXPECT_EQ(host::element_store(host()).guids_of_type(5).front(), kept);
}

TEST_F(OpeningSlots, EachOpeningCutsAHoleThroughAStraightWall)
{
    const api::Host_guid w = wall();
    const host::Stored_element* stored = host::element_store(host()).find(w);
    const auto bare = host::wall_model(host(), *stored, 0.0);
    ASSERT_TRUE(bare.has_value());
    const std::size_t faces = bare->front().polygons.size();
    EXPECT_EQ(faces, 6u);

    placed(5, w, 1.0);      // from the base: cut short 1 mm above it
    placed(4, w, 2.5, 0.9); // within the face
    placed(4, w, 2.6, 1.0); // overlaps the window: no hole
    placed(4, w, 9.0, 1.0); // beyond the wall's end: nothing left
    stored = host::element_store(host()).find(w);
    const auto holed = host::wall_model(host(), *stored, 0.0);
    ASSERT_TRUE(holed.has_value());
    const host::Model_body& body = holed->front();
    EXPECT_EQ(body.polygons.size(), faces + 2 * 4) << "four faces round each hole";
    EXPECT_EQ(body.vertices.size(), 8u + 2 * 8) << "each hole's corners on both long faces";
    // The door's hole: 0.55 to 1.45 along the wall, 0.001 to 2.1 up.
    bool door_corner = false;
    for (const api::Coord_3d& v : body.vertices)
        door_corner =
            door_corner || (std::fabs(v.x - 0.55) < 1e-12 && std::fabs(v.z - 0.001) < 1e-12);
    EXPECT_TRUE(door_corner);
    EXPECT_NE(host::wall_model_key(host(), *stored), "") << "the model follows its openings";
}

TEST_F(OpeningSlots, APolygonWallsOutlineAndBodyAreItsMemosPolygon)
{
    el::Wall_record wall = host::default_wall();
    wall.kind = 2;
    wall.outline_points = 5;
    wall.outline_contours = 1;
    el::Element_record record;
    host::put_wall(record, wall);
    record.header.has_memo = 1;
    const std::vector<api::Coord_2d> square = {{0, 0}, {0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}};
    const std::vector<std::uint32_t> ends = {0, 5};
    el::Memo_record memo;
    memo.coordinates = BMAllocateHandle(GSSize(square.size() * sizeof(api::Coord_2d)), 2, 0);
    std::memcpy(*memo.coordinates, square.data(), square.size() * sizeof(api::Coord_2d));
    memo.contour_ends = BMAllocateHandle(GSSize(ends.size() * 4), 2, 0);
    std::memcpy(*memo.contour_ends, ends.data(), ends.size() * 4);
    ASSERT_EQ(slot<api::slot_host_element_create>()(&record, &memo), 0u)
        << "begin and end may meet in a polygon wall";
    host::dispose_memo_record(memo);

    const host::Stored_element* stored = host::element_store(host()).find(record.header.guid);
    const auto model = host::wall_model(host(), *stored, 0.0);
    ASSERT_TRUE(model.has_value());
    EXPECT_EQ(model->front().polygons.size(), 6u);
    EXPECT_FLOAT_EQ(model->front().max[0], 2.0f);
    EXPECT_FLOAT_EQ(model->front().max[2], 3.0f);
}

} // namespace
