// Doors and windows through the stand-in: what the two share as one table of cases (stores
// taking "A" and "B", the centre in the owner wall, new openings of a part, attribute fields,
// identifiers, the life cycle), and the classes as rows where they differ (placement signs, a
// copy's memo state); the outlines an opening cuts into a wall face.

#include "framework/base/story_list.h"
#include "framework/database/spec_cache.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"

#include "host/opening_slots.h"

#include "opening_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;
using Archi_frame::Archi_door;
using Archi_frame::Archi_joinery;
using Archi_frame::Archi_opening;
using Archi_frame::Archi_point;
using Archi_frame::Archi_window;

// Runs doors and windows through the same tests, each Kind being one row with the values in which
// the two classes differ. An opening is made from a library part, given an owner wall by guid, and
// placed; its geometry is then worked out from that wall's line, thickness and base. The elevation
// tests watch the temporary wall that an opening builds to get its outline, by replacing the host
// slot for element creation with one that records and passes on. They also count elements before
// and after, since nothing temporary may stay in the project.
struct Kind
{
    std::uint32_t type;
    const char* part;
    // The half extents of the box with flip 1 set and flip 2 clear, in width, thickness and
    // height units.
    double x, y;
    // A copy of a loaded opening is loaded.
    bool copy_loaded;
};

// The factors have the same size and opposite signs. With a width of 0.9 and a wall 0.3 thick, the
// door's half extents are 0.45 and -0.15, the window's -0.45 and 0.15.
const Kind door{5, "Door Plain", 0.5, -0.5, false};
const Kind window{4, "Window Plain", -0.5, 0.5, true};

// Gives the shared tests a wall of length 4 along the x axis, starting at the origin. Tests that
// need another line place a wall of their own.
class Opening : public Opening_fixture, public ::testing::WithParamInterface<Kind>
{
  protected:
    void SetUp() override
    {
        Opening_fixture::SetUp();
        wall = placed_wall(Archi_point(0, 0, 0), Archi_point(4, 0, 0));
    }
    // Type 5 is the door, 4 the window.
    std::uint32_t type() const { return GetParam().type; }

    std::unique_ptr<Archi_wall> wall;
};

TEST_P(Opening, StoringTakesTheParts_A_And_B_AndCreatingDoesNot)
{
    auto opening = new_opening(type(), GetParam().part);
    ASSERT_NE(opening, nullptr);
    opening->set_owner_guid(wall->get_guid());
    // Neither value matches the part's 0.9 and 2.1, so it can be told which side won.
    opening->set_width(2.0);
    opening->set_height(3.0);
    ASSERT_TRUE(opening->create(plan()));
    EXPECT_DOUBLE_EQ(stored_opening(opening->get_guid()).width, 2.0);
    EXPECT_DOUBLE_EQ(opening->width(), 2.0);
    // Storing a placed opening replaces its size with the part's "A" and "B". A size set by hand
    // therefore lasts through create() and is lost at the first store().
    ASSERT_TRUE(opening->store());
    EXPECT_DOUBLE_EQ(opening->width(), 0.9);
    EXPECT_DOUBLE_EQ(opening->height(), 2.1);
    EXPECT_DOUBLE_EQ(stored_opening(opening->get_guid()).height, 2.1);
    EXPECT_FALSE(opening->is_modified());
}

TEST_P(Opening, TheCentreLiesAlongTheOwnerWallAtThePosition)
{
    struct Case
    {
        Archi_point begin, end;
        double position;
        Archi_point centre;
    };
    // The third wall runs from (1, 1) to (4, 5) and is 5 long, so its direction is (0.6, 0.8). At
    // 2.5 the centre is (1 + 1.5, 1 + 2) = (2.5, 3).
    for (const Case& c :
         {Case{{0, 0, 0}, {4, 0, 0}, 1.0, {1, 0, 7}}, Case{{0, 0, 0}, {0, 2, 0}, 0.5, {0, 0.5, 7}},
          Case{{1, 1, 0}, {4, 5, 0}, 2.5, {2.5, 3, 7}}})
    {
        auto owner = placed_wall(c.begin, c.end);
        auto opening = placed_opening(type(), *owner, c.position);
        // None of the expected centres has 9 in x or y, so both must have been written, while the
        // 7 in z must remain.
        Archi_point centre(9, 9, 7);
        ASSERT_TRUE(opening->get_centre(centre));
        EXPECT_EQ(centre, c.centre) << "z is left as it was";
    }
}

TEST_P(Opening, AnOpeningOfAPartIsNewWithThePartsIndexAndAMemo)
{
    auto opening = new_opening(type(), GetParam().part);
    ASSERT_NE(opening, nullptr);
    EXPECT_FALSE(opening->is_placed());
    EXPECT_EQ(opening->get_type(), type());
    EXPECT_EQ(opening->get_libpart_index(), std::uint32_t(index.at(GetParam().part)));
    EXPECT_EQ(opening->lib_index_ref(), std::uint32_t(index.at(GetParam().part)));
    EXPECT_EQ(opening->get_header().has_memo, 1);
    // An opening gets its drawing when it is created, not when it is made from a part.
    EXPECT_EQ(opening->get_drawing(), nullptr);
    // The two branches give different class types, so both are turned into the common base pointer
    // to let the conditional compile.
    const auto unknown =
        type() == 5
            ? std::unique_ptr<Archi_opening>(Archi_door::make_from_part(part(GetParam().part), 9))
            : std::unique_ptr<Archi_opening>(
                  Archi_window::make_from_part(part(GetParam().part), 9));
    EXPECT_EQ(unknown, nullptr) << "the host has no defaults for variation 9";
}

TEST_P(Opening, AttributeFieldsAndTheIdentifier)
{
    Archi_frame::Archi_spec_cache& cache = *context().get_spec_cache();
    // The project needs attributes up to the indexes looked up below; the cache would otherwise
    // have nothing to give for composite 3 or pen 5.
    project().add_attribute(5, "Second");
    project().add_attribute(5, "Third");
    project().add_attribute(4, "Hatch");
    for (int i = 0; i < 6; ++i)
        project().add_attribute(1, "Pen " + std::to_string(i));
    // The arguments are the index and then the attribute type: 5 for composites, 4 for fills, 1
    // for pens and 6 for materials.
    Archi_frame::Archi_attribute* composite = cache.get_cached(3, 5);
    Archi_frame::Archi_attribute* fill = cache.get_cached(3, 4);
    Archi_frame::Archi_attribute* pen = cache.get_cached(5, 1);
    Archi_frame::Archi_attribute* material = cache.get_cached(2, 6);
    ASSERT_TRUE(composite && fill && pen && material);

    auto opening = new_opening(type(), GetParam().part);
    opening->set_comp_wall(*composite);
    // Composite and fill have the same index 3 and share one field. The composite is stored
    // negated, so the sign alone keeps fill 3 from matching.
    EXPECT_EQ(opening->get_record().fill, -3);
    EXPECT_FALSE(opening->uses_fill(*fill));
    EXPECT_TRUE(opening->uses_comp_wall(*composite));
    opening->set_fill(*fill);
    EXPECT_TRUE(opening->uses_fill(*fill));
    opening->set_pen(*pen);
    // Refers to the opening's live record, so the material and identifier checks further down see
    // later changes.
    const el::Opening_record& record = opening->get_record();
    // set_pen writes all four pens: 4 * 5 = 20.
    EXPECT_EQ(record.pen1 + record.pen2 + record.pen3 + record.pen4, 20);
    opening->set_pen_1(*cache.get_cached(1, 1));
    opening->set_pen_2(*cache.get_cached(1, 1));
    opening->set_pen_3(*cache.get_cached(1, 1));
    EXPECT_TRUE(opening->uses_pen(*pen)) << "pen 4 still holds it";
    opening->set_material(*material);
    EXPECT_TRUE(opening->uses_material(*material));
    EXPECT_EQ(record.material, 2);

    opening->set_id_string("ABCDEFGHIJKLMNOPQRST");
    // Of 20 characters 15 are kept, which leaves the last of the 16 bytes for the terminator.
    EXPECT_EQ(opening->get_id_string(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(record.identifier[15], 0);
}

TEST_P(Opening, PositionAndBottomLevelLeaveTheModifiedFlagAndTheGateHidesValues)
{
    auto opening = placed_opening(type(), *wall, 1.0);
    ASSERT_FALSE(opening->is_modified());
    opening->set_position(2.0);
    opening->set_bottom_level(0.4);
    // These two setters change the record without raising the flag, so is_modified() cannot be
    // used to decide whether a moved opening needs storing. store() itself does write a new
    // position, as the life-cycle test shows.
    EXPECT_FALSE(opening->is_modified());
    EXPECT_DOUBLE_EQ(opening->bottom_level_ref(), 0.4);
    opening->set_flip_2(1);
    EXPECT_TRUE(opening->is_modified());
    EXPECT_EQ(opening->get_flip_2(), 1);
    EXPECT_DOUBLE_EQ(opening->gated_value_160(), 0.0);
    EXPECT_DOUBLE_EQ(opening->gated_value_184(), 0.0);
}

TEST_P(Opening, CreatedReadChangedAndDeletedThroughTheHost)
{
    auto opening = placed_opening(type(), *wall, 1.0, 0.3);
    ASSERT_TRUE(opening->is_placed());
    EXPECT_EQ(count(type()), 1u);
    // Gives a second object for the same element. The two do not share a record, so a change
    // stored through one reaches the other when that one calls read().
    std::unique_ptr<Archi_frame::Archi_element> read =
        plan()->element_by_guid(opening->get_guid(), type());
    auto* same = dynamic_cast<Archi_opening*>(read.get());
    ASSERT_NE(same, nullptr);
    EXPECT_DOUBLE_EQ(same->position(), 1.0);
    EXPECT_DOUBLE_EQ(same->bottom_level(), 0.3);
    EXPECT_TRUE(same->get_owner_guid() == wall->get_guid());

    same->set_position(2.5);
    ASSERT_TRUE(same->store());
    ASSERT_TRUE(opening->read());
    EXPECT_DOUBLE_EQ(opening->position(), 2.5);
    // Storing changed the element in place and added no second one.
    EXPECT_EQ(count(type()), 1u);
    ASSERT_TRUE(opening->remove());
    EXPECT_EQ(count(type()), 0u);
}

TEST_P(Opening, AnOpeningStandsOnlyInAWall)
{
    auto nowhere = new_opening(type(), GetParam().part);
    EXPECT_FALSE(nowhere->create(plan())) << "no owner";
    auto in_slab = new_opening(type(), GetParam().part);
    // A guid that no element in the project has. The failed creation must leave nothing behind,
    // which the count at the end checks for both attempts.
    in_slab->set_owner_guid(api::Host_guid{77, 78});
    EXPECT_FALSE(in_slab->create(plan())) << "an owner that is no element";
    EXPECT_EQ(count(type()), 0u);
}

TEST_P(Opening, ACopyPlacedWithTheNullGuidStandsInTheSameWall)
{
    auto opening = placed_opening(type(), *wall, 1.0);
    // A null owner guid keeps the wall of the original. The copy is an element of its own with a
    // new guid, so two openings are then stored.
    std::unique_ptr<Archi_joinery> copy = opening->place_copy(api::Host_guid{});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(count(type()), 2u);
    EXPECT_NE(copy->get_guid(), opening->get_guid());
    EXPECT_TRUE(copy->get_owner_guid() == wall->get_guid());
    EXPECT_NE(store().find(copy->get_guid()), nullptr) << "the answer refers to the new element";
}

TEST_P(Opening, TheClassesDifferInTheirPlacementSignsAndTheirCopiesMemo)
{
    auto opening = placed_opening(type(), *wall, 1.0);
    // The signs in the Kind rows hold for this setting of the two flips, so both are set and not
    // left to the host's defaults.
    opening->set_flip_1(1);
    opening->set_flip_2(0);
    Archi_point reference;
    Archi_point half;
    // Starts away from the expected 0, so the check shows that the angle of the wall, which runs
    // along x, was really written.
    double angle = 1.0;
    ASSERT_TRUE(opening->get_placement(reference, angle, half));
    EXPECT_DOUBLE_EQ(angle, 0.0);
    EXPECT_DOUBLE_EQ(half.x, GetParam().x * opening->width());
    EXPECT_DOUBLE_EQ(half.y, GetParam().y * 0.3);
    EXPECT_DOUBLE_EQ(half.z, -opening->height() / 2.0);

    // The source must be loaded first: a copy of an unloaded opening would not show the
    // difference. The door's copy then starts unloaded and reads its memo from the project when
    // needed; the window's copy takes it along.
    ASSERT_TRUE(opening->ensure_loaded());
    std::unique_ptr<Archi_joinery> copy = opening->clone();
    EXPECT_EQ(copy->is_loaded(), GetParam().copy_loaded);
}

// Names the instances by type, so a failing test reads as Door or Window and not as a number.
INSTANTIATE_TEST_SUITE_P(DoorsAndWindows, Opening, ::testing::Values(door, window),
                         [](const auto& info) { return info.param.type == 5 ? "Door" : "Window"; });

class OpeningPlacement : public Opening_fixture
{
};

// With a thickness of 0.3 and an offset of 0.05 the middle lies 0.15 - 0.05 = 0.1 beside the
// wall's line. The height of the point is the wall's base, the bottom level and half the opening's
// height: 0.5 + 0.2 + 1.05 = 1.75.
TEST_F(OpeningPlacement, TheReferencePointLiesInTheMiddleOfTheWallsThickness)
{
    // Code 0: +(t/2 - o) along the left normal; code 2: -(t/2 - o); codes 1 and 3: on the line.
    struct Case
    {
        std::int32_t code;
        double across;
    };
    for (const Case c : {Case{0, 0.15 - 0.05}, Case{2, -(0.15 - 0.05)}, Case{1, 0.0}, Case{3, 0.0}})
    {
        auto owner = placed_wall(Archi_point(0, 0, 0.5), Archi_point(4, 0, 0.5), c.code, 0.05);
        auto opening = placed_opening(5, *owner, 1.5, 0.2);
        Archi_point reference;
        Archi_point half;
        double angle = 0.0;
        ASSERT_TRUE(opening->get_placement(reference, angle, half)) << "code " << c.code;
        EXPECT_NEAR(reference.x, 1.5, 1e-12) << "code " << c.code;
        EXPECT_NEAR(reference.y, c.across, 1e-12) << "code " << c.code;
        EXPECT_NEAR(reference.z, 0.5 + 0.2 + 2.1 / 2.0, 1e-12) << "code " << c.code;
    }
}

// The part has "A" but no "B". Storing therefore replaces the width, 1.5 by 0.9, and leaves the
// height at 2.4: a missing parameter must not turn into a zero size.
TEST_F(OpeningPlacement, ADoorWithoutBKeepsItsHeight)
{
    auto owner = placed_wall(Archi_point(0, 0, 0), Archi_point(4, 0, 0));
    auto opening = new_opening(5, "Door Without Height");
    opening->set_owner_guid(owner->get_guid());
    opening->set_width(1.5);
    opening->set_height(2.4);
    ASSERT_TRUE(opening->create(plan()));
    ASSERT_TRUE(opening->store());
    EXPECT_DOUBLE_EQ(opening->width(), 0.9);
    EXPECT_DOUBLE_EQ(opening->height(), 2.4);
}

TEST_F(OpeningPlacement, AWallWithoutLengthGivesNoCentreAndNoPlacement)
{
    // Put straight into the project, as a host might hold it.
    el::Wall_record flat = host::default_wall();
    // Begin and end fall together, so the wall has no direction along which a position could be
    // measured.
    flat.begin_x = flat.end_x = 2.0;
    el::Element_record record;
    std::memcpy(static_cast<void*>(&record), &flat, sizeof flat);
    ASSERT_EQ(store().create(record, nullptr, false), 0u);
    el::Opening_record opening = host::default_opening(5);
    // The store has written the new guid into the record, so the wall must be created before the
    // opening can name it as its owner.
    opening.owner = record.header.guid;
    opening.position = 1.0;
    el::Element_record placed;
    std::memcpy(static_cast<void*>(&placed), &opening, sizeof opening);
    ASSERT_EQ(store().create(placed, nullptr, false), 0u);

    std::unique_ptr<Archi_frame::Archi_element> element =
        plan()->element_by_guid(placed.header.guid, 5);
    auto* door = Archi_joinery::cast(element.get());
    ASSERT_NE(door, nullptr);
    // The out values start with recognisable numbers, because a failed call has to leave them
    // exactly as they were.
    Archi_point centre(7, 8, 9);
    EXPECT_FALSE(door->get_centre(centre));
    EXPECT_EQ(centre, Archi_point(7, 8, 9));
    Archi_point reference(1, 2, 3);
    Archi_point half(4, 5, 6);
    double angle = 0.25;
    EXPECT_FALSE(door->get_placement(reference, angle, half));
    EXPECT_EQ(reference, Archi_point(1, 2, 3));
    EXPECT_EQ(half, Archi_point(4, 5, 6));
    EXPECT_DOUBLE_EQ(angle, 0.25);
}

// Slot 302 as installed, and the walls created through it.
el::host_element_create_fn installed_302 = nullptr;
// Kept outside the fixture because the slot takes a plain function, which cannot carry a pointer
// to the test.
std::vector<el::Wall_record> created_walls;

// Notes the record of a wall and then hands the call on unchanged. The copy is taken before the
// host runs, so it shows what was asked for, even if the host then refuses it. Other element types
// and a null record pass through without a note.
api::Host_result recording_302(el::Element_record* record, const el::Memo_record* memo)
{
    if (record != nullptr && record->header.type == 1)
    {
        el::Wall_record wall;
        std::memcpy(static_cast<void*>(&wall), record, sizeof wall);
        created_walls.push_back(wall);
    }
    return installed_302(record, memo);
}

class ElevationOutlines : public Opening_fixture
{
  protected:
    void SetUp() override
    {
        Opening_fixture::SetUp();
        // The list outlives a single test, so walls from an earlier one have to be dropped.
        created_walls.clear();
        // The installed function must be saved before the slot is replaced. Read afterwards, it
        // would be the recording function, which would then call itself without end.
        installed_302 =
            api::slot_cast<el::host_element_create_fn>(host().slot(api::slot_host_element_create));
        set_slot_typed<api::slot_host_element_create>(&recording_302);
    }
    // Counts walls, windows and doors together, so a leftover temporary wall shows as well as a
    // leftover copy of the opening.
    std::size_t elements() { return count(1) + count(4) + count(5); }
};

TEST_F(ElevationOutlines, TheTemporaryWallReachesPastTheOpeningAndRisesAboveIt)
{
    auto owner = placed_wall(Archi_point(0, 0, 0), Archi_point(6, 0, 0));
    auto opening = placed_opening(5, *owner, 1.5, 0.0);
    // Placing the owner went through the recording slot too, so its wall is dropped to leave the
    // temporary one alone in the list.
    created_walls.clear();
    opening->elevation_outlines();
    ASSERT_EQ(created_walls.size(), 1u);
    const el::Wall_record& wall = created_walls.front();
    EXPECT_DOUBLE_EQ(wall.begin_x, 100.0);
    EXPECT_DOUBLE_EQ(wall.begin_y, 100.0);
    // The wall is 4.4 long, which equals position 1.5 + width 0.9 + 2.0. Its height likewise
    // passes the opening's 2.1 by 2.0.
    EXPECT_DOUBLE_EQ(wall.end_x, 104.4);
    EXPECT_DOUBLE_EQ(wall.end_y, 100.0);
    EXPECT_DOUBLE_EQ(wall.base, 0.0);
    EXPECT_DOUBLE_EQ(wall.height, 2.1 + 2.0);
    EXPECT_EQ(wall.header.layer, 1);
}

TEST_F(ElevationOutlines, TheHoleLiesAtThePositionAndTheOpeningsOwnBottomLevel)
{
    struct Case
    {
        double position, bottom;
        double story_level;
    };
    // The last case puts the opening on a story at 3.5. Its outline must still start at its own
    // bottom level, 0.8, and not at 4.3.
    for (const Case c : {Case{1.5, 1.0, 0.0}, Case{2.0, 0.4, 0.0}, Case{1.5, 0.8, 3.5}})
    {
        project().set_stories({{0, 0.0, "Ground"}, {1, 3.5, "First"}},
                              c.story_level == 0.0 ? 0 : 1);
        // The framework keeps its own list of stories, which has to be loaded again after the
        // project's stories change.
        context().get_stories()->load();
        auto owner = placed_wall(Archi_point(0, 0, 0), Archi_point(6, 0, 0));
        auto opening = placed_opening(5, *owner, c.position, c.bottom);
        const std::size_t before = elements();
        const Archi_frame::Archi_poly_collection holes = opening->elevation_outlines();
        EXPECT_EQ(elements(), before) << "the temporary wall and the copy are gone";
        ASSERT_EQ(holes.size(), 1) << "position " << c.position;
        // The box is measured in the wall's face: axis 0 runs along the wall and axis 1 upwards.
        // For position 1.5 and bottom 1.0 the hole spans 1.05 to 1.95 and 1.0 to 3.1. The place of
        // the temporary wall in the plan must not show in these numbers.
        const Archi_frame::Archi_box box = holes.get_polygon(0)->get_bounds();
        EXPECT_NEAR(box.get_min(0), c.position - 0.45, 1e-9);
        EXPECT_NEAR(box.get_max(0), c.position + 0.45, 1e-9);
        EXPECT_NEAR(box.get_min(1), c.bottom, 1e-9);
        EXPECT_NEAR(box.get_max(1), c.bottom + 2.1, 1e-9);
        // A plain rectangle has four vertices here, so the closing point is not counted a second
        // time.
        EXPECT_EQ(holes.get_polygon(0)->vertex_count(0), 4);
        // The next case places its wall on the same line, so this one is taken out first.
        owner->remove();
    }
}

// Slot 143 that throws, as a failing host library might.
api::Host_result throwing_143(std::uint32_t, std::int32_t, platform::api::model3d::Info_record*)
{
    throw std::runtime_error("3D model unavailable");
}

// Covers two ways of failing halfway: a host error, which ends in an empty collection, and an
// exception, which reaches the caller. In both the temporary elements already stand in the project
// and have to be removed.
TEST_F(ElevationOutlines, TheTemporaryWallGoesOnEveryPath)
{
    auto owner = placed_wall(Archi_point(0, 0, 0), Archi_point(6, 0, 0));
    auto opening = placed_opening(5, *owner, 2.0, 0.9);
    const std::size_t before = elements();

    // A door's copy reads its memo from the project.
    store().inject(api::slot_host_element_call_116, api::err_bad_argument);
    EXPECT_EQ(opening->elevation_outlines().size(), 0) << "the copy cannot read its memo";
    // The injected error is lifted so that the second half fails through the exception and not
    // through the memo again.
    store().clear_injections();
    EXPECT_EQ(elements(), before);

    set_slot_typed<api::slot_host_call_143>(&throwing_143);
    // The exception is passed on and not swallowed, so the removal must also happen while the
    // stack unwinds. Clean-up placed after the slot call would be skipped here.
    EXPECT_THROW(opening->elevation_outlines(), std::runtime_error);
    EXPECT_EQ(elements(), before);
}

} // namespace
