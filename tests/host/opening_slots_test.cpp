// The stand-in's doors and windows: defaults per variation, openings only in walls, a wall's
// opening lists and bytes as the host keeps them, a wall's openings deleted with it, and the
// holes openings cut through the whole band of straight and curved walls, clipped at the
// wall and merged where they overlap.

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
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;

// Creates walls and openings through the element slots and checks what the host then stores,
// lists, deletes and models. A wall's GUID is the thread through the tests: it is the owner
// written into each opening, the key for the opening lists and for the stored bytes, and the way
// to the element whose body is built. Type 4 is a window and type 5 a door, and an opening's
// position is its middle along the wall. Walls must be created before their openings, as an
// opening with an unknown owner is refused.
class OpeningSlots : public Host_fixture
{
  protected:
    // The slot number is a template argument, so the same number picks both the pointer and the
    // signature it is cast to.
    template <std::size_t Slot> platform::api::slot_function_t<Slot> slot()
    {
        return api::slot_cast<platform::api::slot_function_t<Slot>>(host().slot(Slot));
    }

    // A wall from (0, 0) to (4, 0) created through the slots; its GUID.
    api::Host_guid wall(double y = 0.0)
    {
        el::Wall_record wall = host::default_wall();
        // Both ends get the same y, which keeps the wall parallel to the x axis and lets a test
        // set several walls apart.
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
        // No memo is passed to the slot below, so the header says that there is none.
        opening.header.has_memo = 0;
        // Callers reuse one record for several openings. The reset keeps bytes of an earlier one
        // out of the part that the opening does not cover.
        record = el::Element_record{};
        std::memcpy(static_cast<void*>(&record), &opening, sizeof opening);
        return slot<api::slot_host_element_create>()(&record, nullptr);
    }
    // For tests in which the opening is only the setup: success is expected here and just the GUID
    // is handed back.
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
        // A missing handle means no openings of that kind and gives an empty list. Otherwise the
        // handle is a packed row of GUIDs and its byte size gives their number. They are copied
        // out before the memo is disposed of, which frees the handle.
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
        // 0xEE marks a wall that is not in the store. It differs from the 0 and 1 the tests
        // expect, so a lost wall cannot pass as one without openings.
        return stored == nullptr ? 0xEE
                                 : reinterpret_cast<const std::uint8_t*>(&stored->record)[at];
    }

    // The element must still be in the store, because the header sent to the delete slot is a copy
    // of the stored one. The slot takes a list of headers, here of length 1.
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
        // These sizes, 0.9 x 2.1 for a door and 1.2 x 1.5 for a window, are also what the hole
        // volumes further down are worked out from.
        EXPECT_DOUBLE_EQ(opening.width, type == 5 ? 0.9 : 1.2);
        EXPECT_DOUBLE_EQ(opening.height, type == 5 ? 2.1 : 1.5);
        host::dispose_memo_record(memo);
        // A fresh record keeps the defaults just read from being taken for an answer to the second
        // question.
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
    // An empty owner and an owner that no element has are both refused, once for a door and once
    // for a window.
    EXPECT_EQ(opening(5, api::Host_guid{}, 1.0, record), api::err_bad_argument);
    EXPECT_EQ(opening(4, api::Host_guid{99, 99}, 1.0, record), api::err_bad_argument);
    ASSERT_EQ(opening(4, w, 1.0, record), 0u);
    EXPECT_EQ(count(4), 1u);
    // Neither may a change move it out of a wall.
    el::Opening_record moved;
    std::memcpy(static_cast<void*>(&moved), &record, sizeof moved);
    // The opening is made its own owner. That GUID does exist, so the refusal has to come from the
    // check that the owner is a wall.
    moved.owner = record.header.guid;
    el::Element_record values;
    std::memcpy(static_cast<void*>(&values), &moved, sizeof moved);
    el::Element_mask mask;
    // With all bits set the change takes in every field of the record, the owner included.
    std::memset(mask.bytes, 0xFF, sizeof mask.bytes);
    api::Element_header header = record.header;
    api::Element_header* headers = &header;
    EXPECT_EQ(slot<api::slot_host_element_change>()(&headers, 1, &values, nullptr, &mask),
              api::err_bad_argument);
    // Two creations and one change were refused, and each left one entry. The opening that was
    // accepted left none.
    EXPECT_EQ(host::wall_state(host()).refusals.size(), 3u);
}

TEST_F(OpeningSlots, TheListsAnswerEachKindInPlacementOrderUnderItsMask)
{
    const api::Host_guid w = wall();
    const api::Host_guid other = wall(5.0);
    // The door at 3.0 is placed before the one at 0.5, so the expected order d1, d2 cannot be
    // mistaken for an order along the wall. The door in the other wall must not turn up in the
    // list.
    const api::Host_guid d1 = placed(5, w, 3.0);
    const api::Host_guid win = placed(4, w, 2.0, 0.9);
    placed(5, other, 1.0);
    const api::Host_guid d2 = placed(5, w, 0.5);
    EXPECT_EQ(list(w, el::memo_part_doors, true), (std::vector<api::Host_guid>{d1, d2}));
    EXPECT_TRUE(list(w, el::memo_part_doors, false).empty()) << "windows not asked for";
    EXPECT_EQ(list(w, el::memo_part_windows, false), (std::vector<api::Host_guid>{win}));
    EXPECT_EQ(list(w, el::memo_all_parts, true).size(), 2u);
    // The slot answers a door with success and empty lists, not with an error, since list expects
    // the result 0.
    EXPECT_TRUE(list(d1, el::memo_all_parts, true).empty()) << "only walls hold openings";

    // An injected failure must reach the caller with its own code and leave the memo without a
    // handle.
    host::element_store(host()).inject(api::slot_host_element_call_116, api::err_not_found, 1);
    el::Memo_record memo;
    EXPECT_EQ(slot<api::slot_host_element_call_116>()(&w, &memo, el::memo_part_doors),
              api::err_not_found);
    EXPECT_EQ(memo.door_guids, nullptr);
}

TEST_F(OpeningSlots, TheOpeningBytesAreTheHostsWhateverTheAddOnWrites)
{
    // The test looks at raw bytes of the stored record, so it needs their offsets: openings1
    // follows the doors and openings2 the windows.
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
    // The change as a whole succeeds. The two bytes are passed over and do not cause a refusal.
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
    // One wall and one door are left, both from the second wall, while the only window went with
    // the first wall.
    EXPECT_EQ(count(1), 1u);
    EXPECT_EQ(count(4), 0u);
    ASSERT_EQ(count(5), 1u);
    EXPECT_EQ(host::element_store(host()).guids_of_type(5).front(), kept);
}

TEST_F(OpeningSlots, OpeningsCutHolesThroughTheWholeBandClippedAtTheWallAndMerged)
{
    // A wall 4 m long, 3 m high and 0.3 m thick: 3.6 cubic metres.
    struct Opening
    {
        std::uint32_t type;
        double position, bottom;
    };
    struct Case
    {
        const char* name;
        std::vector<Opening> openings;
        // A plain wall is a box with 6 faces and 8 vertices. A rectangular hole adds four faces
        // through the band and four corners on each long face, giving 10 and 16. A notch at an
        // edge gives the same numbers, because the outline then has eight corners: eight faces
        // through the band and two long ones.
        std::size_t faces, vertices;
        double volume;
    };
    // Clipping and merging worked out: the window at 3.8 spans 3.2 to 4.4 and keeps 0.8 up to the
    // wall's end at 4. The one starting at height 2.0 keeps 1.0 of its 1.5 below the top at 3. The
    // windows at 2.0 and 2.3 span 1.4 to 2.6 and 1.7 to 2.9, together 1.5 wide. At different
    // heights they share 0.9 x 1.2, which is taken off only once.
    const Case cases[] = {
        {"none", {}, 6, 8, 3.6},
        {"a window within the face", {{4, 2.0, 0.9}}, 10, 16, 3.6 - 1.2 * 1.5 * 0.3},
        {"a door from the base", {{5, 1.0, 0.0}}, 10, 16, 3.6 - 0.9 * 2.1 * 0.3},
        {"a window through the top", {{4, 2.0, 2.0}}, 10, 16, 3.6 - 1.2 * 1.0 * 0.3},
        {"a window over the wall's end", {{4, 3.8, 0.9}}, 10, 16, 3.6 - 0.8 * 1.5 * 0.3},
        {"overlapping windows", {{4, 2.0, 0.9}, {4, 2.3, 0.9}}, 10, 16, 3.6 - 1.5 * 1.5 * 0.3},
        // One hole of eight corners: both windows less the part they share.
        {"overlapping at different heights",
         {{4, 2.0, 0.9}, {4, 2.3, 1.2}},
         6 + 8,
         2 * (4 + 8),
         3.6 - (1.2 * 1.5 * 2 - 0.9 * 1.2) * 0.3},
        {"beyond the wall's end", {{4, 9.0, 0.9}}, 6, 8, 3.6},
        // A notch in the base and one in the top meeting at a corner, which alone joins the
        // wall's two parts: the body has the corner once for each part, so no edge is shared by
        // four faces; twelve faces through the band, two long faces a part.
        {"notches meeting at a corner",
         {{4, 1.0, 0.0}, {4, 2.2, 1.5}},
         12 + 4,
         2 * (4 + 8),
         3.6 - 2 * 1.2 * 1.5 * 0.3},
    };
    std::vector<api::Host_guid> walls;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Walls are set 10 apart in y and all start at x = 0, so positions along the wall can be
        // read as x.
        const api::Host_guid w = wall(10.0 * double(walls.size()));
        walls.push_back(w);
        for (const Opening& o : c.openings)
            placed(o.type, w, o.position, o.bottom);
        const host::Stored_element* stored = host::element_store(host()).find(w);
        const auto model = host::wall_model(host(), *stored, 0.0);
        ASSERT_TRUE(model.has_value());
        ASSERT_EQ(model->size(), 1u);
        const host::Model_body& body = model->front();
        // The enclosed volume means something only for a closed body, so this is checked along
        // with the counts.
        EXPECT_TRUE(host::is_closed_shell(body));
        EXPECT_EQ(body.polygons.size(), c.faces);
        EXPECT_EQ(body.vertices.size(), c.vertices);
        EXPECT_NEAR(host::enclosed_volume(body), c.volume, 1e-9);
    }
    // The door's hole runs from 0.55 to 1.45 along the wall and from its base: no margin.
    const host::Stored_element* door_wall = host::element_store(host()).find(walls[2]);
    ASSERT_NE(door_wall, nullptr);
    const auto door_model = host::wall_model(host(), *door_wall, 0.0);
    ASSERT_TRUE(door_model.has_value());
    bool door_corner = false;
    // The height is compared exactly, since the hole has to start on the base itself, while x
    // comes out of a calculation and gets a tolerance.
    for (const api::Coord_3d& v : door_model->front().vertices)
        door_corner = door_corner || (std::fabs(v.x - 0.55) < 1e-12 && v.z == 0.0);
    EXPECT_TRUE(door_corner);
    EXPECT_NE(host::wall_model_key(host(), *door_wall), "") << "the model follows its openings";
}

TEST_F(OpeningSlots, OpeningsCutHolesThroughACurvedWall)
{
    el::Wall_record curved = host::default_wall();
    curved.end_x = 4.0;
    curved.arc_angle = 1.5707963267948966; // a quarter turn: nine chords
    el::Element_record record;
    host::put_wall(record, curved);
    ASSERT_EQ(slot<api::slot_host_element_create>()(&record, nullptr), 0u);
    const api::Host_guid w = record.header.guid;
    const auto bare = host::wall_model(host(), *host::element_store(host()).find(w), 0.0);
    ASSERT_TRUE(bare.has_value());
    EXPECT_TRUE(host::is_closed_shell(bare->front()));
    // The other four faces are the base, the top and the two ends, so 2 x 9 + 4 = 22.
    EXPECT_EQ(bare->front().polygons.size(), 2u * 9 + 4) << "two long faces per chord";
    const double whole = host::enclosed_volume(bare->front());
    EXPECT_GT(whole, 0.0);

    placed(5, w, 1.0, 0.0);
    placed(4, w, 3.0, 0.9);
    const auto holed = host::wall_model(host(), *host::element_store(host()).find(w), 0.0);
    ASSERT_TRUE(holed.has_value());
    EXPECT_TRUE(host::is_closed_shell(holed->front()));
    EXPECT_GT(holed->front().polygons.size(), bare->front().polygons.size());
    // Each hole takes its share of the arc through the band, which lies inside the reference
    // line (on the outer face): a ring sector, less the chords' little bends.
    const double radius = 2.0 / std::sin(0.7853981633974483);
    const double cut = whole - host::enclosed_volume(holed->front());
    // The middle of the band lies 0.15 inside the reference line, so widths measured there shrink
    // by 1 - 0.15 / 2.83, about 0.947. The holes cover 1.89 + 1.80 = 3.69 square metres, times 0.3
    // and 0.947 makes about 1.048. The tolerance takes up what the chords differ from a true arc.
    EXPECT_NEAR(cut, (0.9 * 2.1 + 1.2 * 1.5) * 0.3 * (1.0 - 0.15 / radius), 0.01);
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
    // The first point and the first contour end only fill index 0. The contour runs over points 1
    // to 5 and repeats its first corner at the end, which is why a wall of four corners has
    // outline_points 5 and a contour end of 5.
    const std::vector<api::Coord_2d> square = {{0, 0}, {0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}};
    const std::vector<std::uint32_t> ends = {0, 5};
    el::Memo_record memo;
    memo.coordinates = BMAllocateHandle(GSSize(square.size() * sizeof(api::Coord_2d)), 2, 0);
    std::memcpy(*memo.coordinates, square.data(), square.size() * sizeof(api::Coord_2d));
    memo.contour_ends = BMAllocateHandle(GSSize(ends.size() * 4), 2, 0);
    std::memcpy(*memo.contour_ends, ends.data(), ends.size() * 4);
    ASSERT_EQ(slot<api::slot_host_element_create>()(&record, &memo), 0u)
        << "begin and end may meet in a polygon wall";
    // The memo is gone before the model is built, so the outline has to come from the host's own
    // copy.
    host::dispose_memo_record(memo);

    const host::Stored_element* stored = host::element_store(host()).find(record.header.guid);
    const auto model = host::wall_model(host(), *stored, 0.0);
    ASSERT_TRUE(model.has_value());
    // Four sides, base and top over a rectangle of 2 x 1. The largest x comes from the polygon,
    // the largest z from the default wall's height of 3.
    EXPECT_EQ(model->front().polygons.size(), 6u);
    EXPECT_FLOAT_EQ(model->front().max[0], 2.0f);
    EXPECT_FLOAT_EQ(model->front().max[2], 3.0f);
}

} // namespace
