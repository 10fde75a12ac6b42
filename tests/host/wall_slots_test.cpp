// The stand-in's walls: defaults, refusals on create and change, the outline counts it keeps,
// and the plan outline 'POLY' answers.

#include "host/element_store.h"
#include "host/host.h"
#include "host/wall_model3d.h"
#include "host/wall_outline.h"
#include "host/wall_slots.h"

#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"
#include "platform/api/slots.h"
#include "platform/gsroot/memory.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <numbers>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;

// Sends walls through the host's create, change and database slots and checks what comes back in
// the record, the store and the memo. The helpers chain: straight() makes a plain wall, a test
// alters a few fields, record_of() wraps it, and create() or change() calls the slot, while
// outline() copies the plan polygon out of the memo. The store and the wall state belong to the
// fixture's host, so a test can count refusals and calls or plant an answer. The last two tests
// hand an element straight to host::wall_model.
class WallSlots : public Host_fixture
{
  protected:
    el::Element_record record_of(const el::Wall_record& wall)
    {
        el::Element_record record;
        host::put_wall(record, wall);
        return record;
    }
    el::Wall_record straight(double x1, double y1, double x2, double y2)
    {
        // Fields other than the two ends keep the host's defaults, and expected numbers further
        // down rest on them: height 3, thickness 0.3 and reference code 0.
        el::Wall_record wall = host::default_wall();
        wall.begin_x = x1;
        wall.begin_y = y1;
        wall.end_x = x2;
        wall.end_y = y2;
        return wall;
    }
    // The record goes in by mutable pointer because the host writes back into it: the new guid and
    // the outline counts are read from it afterwards. No memo is sent.
    api::Host_result create(el::Element_record& record)
    {
        return api::slot_cast<el::host_element_create_fn>(
            host().slot(api::slot_host_element_create))(&record, nullptr);
    }
    // The header inside the values names the wall to change, so callers pass a record that carries
    // the header of a stored wall.
    api::Host_result change(const el::Element_record& values)
    {
        el::Element_mask mask;
        // Every mask bit set marks every field as changed, so a spoiled value cannot be skipped
        // for want of its bit.
        std::memset(mask.bytes, 0xFF, sizeof mask.bytes);
        api::Element_header header = values.header;
        // The slot takes a pointer to a pointer to the headers, so the single header needs a named
        // pointer whose address can be passed.
        api::Element_header* list = &header;
        return api::slot_cast<el::host_element_change_fn>(
            host().slot(api::slot_host_element_change))(&list, 1, &values, nullptr, &mask);
    }
    // The outline 'POLY' answers for the wall record (copied, as the add-on's copy would be).
    std::vector<api::Coord_2d> outline(const el::Wall_record& wall,
                                       std::vector<std::uint32_t>& ends, api::Host_result& code)
    {
        el::Wall_record copy = wall;
        el::Memo_record memo;
        code = host().dispatch(api::slot_host_database_call, 0, api::fourcc("POLY"), &copy.poly,
                               &memo, nullptr);
        std::vector<api::Coord_2d> points;
        // Tests reuse one vector over several calls; without this an answer with no contour ends
        // would show those of the call before.
        ends.clear();
        // A refused call leaves no coordinates, and the empty vector returned then is what the
        // refusal tests look for.
        if (memo.coordinates != nullptr)
        {
            // One coordinate is two doubles, 16 bytes, so a straight wall's 96-byte handle gives 6
            // points.
            points.resize(std::size_t(BMGetHandleSize(memo.coordinates)) / 16);
            std::memcpy(points.data(), *memo.coordinates, points.size() * 16);
        }
        if (memo.contour_ends != nullptr)
        {
            ends.resize(std::size_t(BMGetHandleSize(memo.contour_ends)) / 4);
            std::memcpy(ends.data(), *memo.contour_ends, ends.size() * 4);
        }
        // Both arrays must be copied out before this, as it releases the handles they are read
        // from.
        host::dispose_memo_record(memo);
        return points;
    }
    host::Element_store& store() { return host::element_store(host()); }
};

TEST_F(WallSlots, TheDefaultWallHasABandAFillThreeMaterialsAndTheDefaultLayer)
{
    el::Element_record record;
    // The type selects whose defaults are read, so it is set before the call; 1 is the wall.
    record.header.type = 1;
    el::Memo_record memo;
    ASSERT_EQ(store().read_defaults(record, memo), 0u);
    host::dispose_memo_record(memo);
    const el::Wall_record wall = host::wall_of(record);
    EXPECT_GT(wall.height, 0.0);
    EXPECT_GT(wall.thickness, 0.0);
    EXPECT_EQ(wall.kind, 0u);
    EXPECT_EQ(wall.reference_code, 0);
    EXPECT_NE(wall.fill, 0);
    EXPECT_TRUE(wall.material1 != 0 && wall.material2 != 0 && wall.material3 != 0);
    EXPECT_EQ(wall.header.layer, store().default_layer);
}

TEST_F(WallSlots, WallsItCannotHoldAreRefusedOnCreateAndChange)
{
    struct Case
    {
        const char* what;
        // A lambda without captures converts to this plain function pointer, so each case can
        // carry its own edit.
        void (*spoil)(el::Wall_record&);
    };
    const Case cases[] = {
        {"height 0", [](el::Wall_record& w) { w.height = 0.0; }},
        {"negative thickness", [](el::Wall_record& w) { w.thickness = -0.2; }},
        {"begin at the end",
         [](el::Wall_record& w)
         {
             // With both ends at one point the wall has no direction, and so no normal to lay its
             // band along.
             w.end_x = w.begin_x;
             w.end_y = w.begin_y;
         }},
        {"a coordinate not a number", [](el::Wall_record& w) { w.begin_y = NAN; }},
        {"an infinite base", [](el::Wall_record& w) { w.base = INFINITY; }},
        {"a trapezoid without end thickness",
         [](el::Wall_record& w)
         {
             // Kind 1 takes its thickness at the far end from end_thickness, so the default
             // thickness at the begin does not save it.
             w.kind = 1;
             w.end_thickness = 0;
         }},
        {"a band lost in the precision of its coordinates",
         [](el::Wall_record& w)
         {
             // The wall runs along y, so its band is added to x. Doubles near 1e17 lie 16 apart,
             // and adding 0.3 gives the same x again: both faces would coincide.
             w.begin_x = w.end_x = 1e17;
             w.begin_y = 0;
             w.end_y = 5;
         }},
        {"a height lost in the precision of its base",
         [](el::Wall_record& w)
         {
             // The sum of base and height rounds back to -9e61, which would put the top on the
             // bottom although the height itself is above 0.
             w.base = -9e61;
             w.height = 5e-315;
         }},
        {"a band a denormal thin along a long wall",
         [](el::Wall_record& w)
         {
             // The faces keep different y values, 0 and 5e-315, so a check that they merely differ
             // would pass this wall. The refusal has to weigh the thickness against a length of
             // 9e61.
             w.begin_x = -9e61;
             w.thickness = 5e-315;
             w.height = 5e-315;
         }},
        {"a thickness below the precision of the wall's extent",
         [](el::Wall_record& w)
         {
             // Doubles near 1e9 are about 1.2e-7 apart, so 1e-4 is still representable there. The
             // host refuses with a margin: the ratio of thickness to extent is only 1e-13.
             w.end_x = 1e9;
             w.thickness = 1e-4;
         }},
        {"a length lost in the precision of its band",
         [](el::Wall_record& w)
         {
             // Here the band is the huge part and the length of 5 the small one. Squaring 2.7e180
             // would also overflow a double.
             w.thickness = 2.7e180;
             w.offset = 2.7e180;
         }},
        {"an arc tighter than the band",
         [](el::Wall_record& w)
         {
             // Over a chord of 5 an angle of 3.1 gives a radius of 2.5 / sin(1.55), about 2.5. The
             // band lies on the centre's side, so 9 m of thickness would run through the centre.
             w.arc_angle = 3.1;
             w.thickness = 9.0;
         }},
    };
    // A sound wall is stored first, so that the changes below have a real target.
    el::Element_record good = record_of(straight(0, 0, 5, 0));
    ASSERT_EQ(create(good), 0u);
    for (const Case& c : cases)
    {
        // Each case starts from a new wall, so one spoiled field never carries over into the next
        // case.
        el::Wall_record wall = straight(0, 0, 5, 0);
        c.spoil(wall);
        el::Element_record record = record_of(wall);
        EXPECT_EQ(create(record), api::err_bad_argument) << c.what;
        el::Element_record values = record;
        // The refused record was never stored. With the good wall's header the change reaches an
        // existing wall, and the refusal can only concern the values.
        values.header = good.header;
        EXPECT_EQ(change(values), api::err_bad_argument) << c.what;
    }
    EXPECT_EQ(store().guids_of_type(1).size(), 1u);
    EXPECT_DOUBLE_EQ(host::wall_of(store().find(good.header.guid)->record).height, 3.0)
        << "the refused changes left the wall as it was";
    // Each of the 12 cases is refused twice, once by create and once by change, which makes 24.
    EXPECT_EQ(host::wall_state(host()).refusals.size(), 2 * std::size(cases));
    // Refused creates count as calls too: the good wall and 12 cases make 13. Changes go through
    // another slot.
    EXPECT_EQ(host().count_calls(api::slot_host_element_create), 1 + std::size(cases));
}

TEST_F(WallSlots, TheHostKeepsTheOutlineCountsOfTheStoredWall)
{
    el::Wall_record wall = straight(0, 0, 5, 0);
    wall.outline_contours = 7; // what the add-on sends plays no part
    el::Element_record record = record_of(wall);
    ASSERT_EQ(create(record), 0u);
    // Four corners and the closing point make 5.
    EXPECT_EQ(host::wall_of(record).outline_points, 5) << "the caller's record is filled too";
    EXPECT_EQ(host::wall_of(store().find(record.header.guid)->record).outline_contours, 1);

    // Starting from the record the host filled in keeps the guid, which the change needs to find
    // the wall.
    el::Wall_record curved = host::wall_of(record);
    curved.arc_angle = std::numbers::pi / 2.0;
    // A wrong count is sent on purpose, so the 21 below must be worked out by the host.
    curved.outline_points = 0;
    ASSERT_EQ(change(record_of(curved)), 0u);
    const el::Wall_record stored = host::wall_of(store().find(record.header.guid)->record);
    EXPECT_EQ(stored.outline_points, 21) << "ten points on each face and the closing one";
    EXPECT_EQ(stored.outline_contours, 1);
}

TEST_F(WallSlots, TheOutlineLiesFromLoToHiAlongTheOrientedNormal)
{
    struct Case
    {
        std::int32_t code;
        double offset;
        double lo_y, hi_y; // along +x the normal is (0, -1); codes 0 and 3 turn it to (0, 1)
    };
    // Codes 0 and 2 put lo at minus the offset along the oriented normal and hi one thickness
    // further: 0.1 gives -0.1 and 0.2, which code 2's downward normal turns into y 0.1 and -0.2.
    // Codes 1 and 3 centre the band at 0.15 either way; the 0.7 shows that code 1 ignores the
    // offset.
    for (const Case& c : {Case{0, 0.1, -0.1, 0.2}, Case{1, 0.7, 0.15, -0.15},
                          Case{2, 0.1, 0.1, -0.2}, Case{3, 0.0, -0.15, 0.15}})
    {
        el::Wall_record wall = straight(0, 0, 4, 0);
        wall.reference_code = c.code;
        wall.offset = c.offset;
        std::vector<std::uint32_t> ends;
        api::Host_result code = 0;
        const std::vector<api::Coord_2d> points = outline(wall, ends, code);
        ASSERT_EQ(code, 0u);
        ASSERT_EQ(points.size(), 6u) << "entry 0 unused, four corners, the closing point";
        // The ends hold the index of each contour's last point after a leading 0, so 5 is the
        // closing point.
        EXPECT_EQ(ends, (std::vector<std::uint32_t>{0, 5}));
        EXPECT_NEAR(points[1].y, c.lo_y, 1e-12) << c.code;
        EXPECT_NEAR(points[2].x, 4.0, 1e-12);
        EXPECT_NEAR(points[3].y, c.hi_y, 1e-12) << c.code;
        // The closing point is compared exactly, since a recomputed one could differ by rounding
        // and leave the outline open.
        EXPECT_EQ(points[5].x, points[1].x);
        EXPECT_EQ(points[5].y, points[1].y);
    }
}

TEST_F(WallSlots, ACurvedWallIsFollowedByChordsOnConcentricArcs)
{
    el::Wall_record wall = straight(0, 0, 4, 0);
    wall.arc_angle = -std::numbers::pi / 2.0; // turns right: the centre is (2, -2)
    // Code 2's normal points to the right of the run, which for this right turn is towards the
    // centre.
    wall.reference_code = 2;
    wall.offset = 0.0;
    std::vector<std::uint32_t> ends;
    api::Host_result code = 0;
    const std::vector<api::Coord_2d> points = outline(wall, ends, code);
    ASSERT_EQ(code, 0u);
    // The unused entry, ten points on each face and the closing point make 22.
    ASSERT_EQ(points.size(), 22u);
    // Half the chord is 2 and half the angle 45 degrees, so the radius is 2 / sin 45, or 2 times
    // the root of 2.
    const double r = 2.0 * std::sqrt(2.0);
    for (std::size_t i = 1; i <= 10; ++i)
    {
        // The lo face on the reference arc; the hi face 0.3 towards the centre.
        EXPECT_NEAR(std::hypot(points[i].x - 2, points[i].y + 2), r, 1e-9) << i;
        EXPECT_NEAR(std::hypot(points[i + 10].x - 2, points[i + 10].y + 2), r - 0.3, 1e-9) << i;
    }
}

TEST_F(WallSlots, PolyRefusesWhatItCannotAnswerAndAnswersInjectedCodes)
{
    el::Memo_record memo;
    EXPECT_EQ(host().dispatch(api::slot_host_database_call, 0, api::fourcc("POLY"), nullptr, &memo,
                              nullptr),
              api::err_bad_argument);
    std::vector<std::uint32_t> ends;
    api::Host_result code = 0;
    // Begin and end coincide, so the outline call refuses the same wall that create would.
    el::Wall_record spoiled = straight(1, 1, 1, 1);
    EXPECT_TRUE(outline(spoiled, ends, code).empty());
    EXPECT_EQ(code, api::err_bad_argument);
    el::Wall_record polygonal = straight(0, 0, 4, 0);
    polygonal.kind = 2;
    outline(polygonal, ends, code);
    EXPECT_EQ(code, api::err_bad_argument) << "a polygonal wall's outline is its memo's";

    // A planted code other than 0 replaces the answer even for a sound wall. It stays until it is
    // set back, which is why it is cleared before the fault cases.
    host::wall_state(host()).poly_answer = api::err_not_found;
    EXPECT_TRUE(outline(straight(0, 0, 4, 0), ends, code).empty());
    EXPECT_EQ(code, api::err_not_found);
    host::wall_state(host()).poly_answer = 0;

    // The faults damage the arrays of the answer: first the last contour end points past the
    // coordinates, then the ends hold one entry where a straight wall has two.
    host::wall_state(host()).poly_fault = host::Wall_host_state::Poly_fault::end_past_coordinates;
    const std::vector<api::Coord_2d> points = outline(straight(0, 0, 4, 0), ends, code);
    EXPECT_GE(ends.back(), points.size());
    host::wall_state(host()).poly_fault = host::Wall_host_state::Poly_fault::ends_short;
    outline(straight(0, 0, 4, 0), ends, code);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(WallSlots, TheWallBodyCarriesItsMaterialsOnItsFacesFromStoryLevelAndBase)
{
    el::Wall_record wall = straight(0, 0, 4, 0);
    wall.base = 0.5;
    wall.material1 = 11;
    wall.material2 = 12;
    wall.material3 = 13;
    host::Stored_element element;
    element.record = record_of(wall);
    // The last argument is the level of the wall's story, to which the wall's own base is added.
    const auto model = host::wall_model(host(), element, 3.0);
    ASSERT_TRUE(model.has_value());
    ASSERT_EQ(model->size(), 1u);
    const host::Model_body& body = model->front();
    std::map<int, int> faces;
    for (const host::Model_polygon& polygon : body.polygons)
        ++faces[polygon.material];
    // A straight wall is a box of six faces: material 1 on the lo side, material 2 on the hi side,
    // and material 3 on the top, the bottom and the two ends.
    EXPECT_EQ(faces, (std::map<int, int>{{11, 1}, {12, 1}, {13, 4}}));
    // Story level 3 plus base 0.5 gives 3.5, and the default height of 3 brings the top to 6.5.
    EXPECT_FLOAT_EQ(body.min[2], 3.5f);
    EXPECT_FLOAT_EQ(body.max[2], 6.5f);
    EXPECT_FLOAT_EQ(body.min[1], 0.0f) << "code 0: the band on the oriented normal (0, 1)";
    EXPECT_FLOAT_EQ(body.max[1], 0.3f);

    // The face at lo (y = 0) faces away from the band: its vector points to -y.
    for (const host::Model_polygon& polygon : body.polygons)
        if (polygon.material == 11)
        {
            // Vector numbers count from 1, and a negative number means the same vector reversed,
            // so the index drops the sign and the check below applies it.
            const api::Coord_3d v = body.vectors[std::size_t(std::abs(polygon.vector)) - 1];
            EXPECT_NEAR(v.y * (polygon.vector < 0 ? -1 : 1), -1.0, 1e-12);
        }

    wall.arc_angle = std::numbers::pi / 2.0;
    element.record = record_of(wall);
    // The counts of the straight wall must go first, or the curved wall's would be added to them.
    faces.clear();
    const auto curved = host::wall_model(host(), element, 0.0);
    ASSERT_TRUE(curved.has_value());
    for (const host::Model_polygon& polygon : curved->front().polygons)
        ++faces[polygon.material];
    // A quarter turn is cut into 9 chords, so each side has 9 faces, while the top and the bottom
    // stay one polygon each.
    EXPECT_EQ(faces, (std::map<int, int>{{11, 9}, {12, 9}, {13, 4}})) << "a face per chord";

    // The model is asked for directly, so no create stands before it to refuse the flat wall; it
    // answers with no value.
    wall.height = 0.0;
    element.record = record_of(wall);
    EXPECT_FALSE(host::wall_model(host(), element, 0.0).has_value());
}

TEST_F(WallSlots, ATrapezoidWallWhoseSidesTurnApartFacesOutwardsOnBothSides)
{
    // From 0.2 m thick to 3 m over its 1 m, its lo side moving 1 m off the reference line: the
    // sides run more than a right angle apart, and the hi side faces away from the band still.
    el::Wall_record wall = straight(0, 0, 1, 0);
    wall.kind = 1;
    wall.thickness = 0.2;
    wall.end_thickness = 3.0;
    wall.offset = 0.0;
    // The lo side runs from y 0 to -1 and the hi side from 0.2 to 2. Their directions (1, -1) and
    // (1, 1.8) are about 106 degrees apart.
    wall.end_offset = 1.0;
    host::Stored_element element;
    element.record = record_of(wall);
    // The wall must pass as valid first, so that a failure below is one of the model's geometry.
    ASSERT_EQ(host::wall_refusal(wall), nullptr);
    const auto model = host::wall_model(host(), element, 0.0);
    ASSERT_TRUE(model.has_value());
    EXPECT_TRUE(host::is_closed_shell(model->front()));
    // The mean thickness is 1.6 m, which over 1 m of length and 3 m of height gives 4.8 cubic
    // metres.
    EXPECT_NEAR(host::enclosed_volume(model->front()), (0.2 + 3.0) / 2.0 * wall.height, 1e-9);
}

} // namespace
