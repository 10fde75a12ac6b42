// The wall's plan geometry through the stand-in: the centre vector, line and edge for every
// reference-line code, straight and curved; the box; the plan outline and its bad answers; the
// band test.

#include "framework/base/exception.h"
#include "framework/database/memo.h"
#include "framework/geometry/polygon.h"

#include "platform/api/fourcc.h"
#include "platform/api/result_codes.h"
#include "platform/api/slots.h"
#include "wall_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{

using Archi_frame::Archi_arc_edge;
using Archi_frame::Archi_box;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using Archi_frame::Archi_segment;
using Archi_frame::Archi_wall;
namespace api = platform::api;
namespace el = platform::api::element;

constexpr double pi = std::numbers::pi;
constexpr double quarter = pi / 2.0;

// Adds nothing to Wall_fixture; it only gives these tests a suite name of their own.
class WallGeometry : public Wall_fixture
{
};

// A wall from (0, 0) to (4, 0): its normal is (0, -1), its oriented normal (0, 1) for codes 0
// and 3. `mid` is where the middle of the band lies along the oriented normal; on the curved
// wall (a quarter turn to the left, centre (2, 2), or to the right, centre (2, -2)) `radius`
// is the centre edge's radius.
struct Centre_case
{
    std::int32_t code;
    // For codes 0 and 2 the band runs from -offset to thickness - offset along the oriented
    // normal, so its middle is thickness / 2 - offset: 0.15 - 0.05 = 0.1 in the first row. Codes 1
    // and 3 are centred, and an offset of 0.2 with code 1 moves nothing.
    double offset;
    double thickness;
    double arc;
    double centre_y; // the centre vector's y (its x is 0)
    double radius;   // 0 for a straight wall
};

// Radius of the reference arc: a quarter turn over a chord of 4 has half the chord, 2, over the
// sine of 45 degrees, which is 2.83.
const double r0 = 2.0 * std::sqrt(2.0);

// centre_y is the same for a straight wall and for either arc, as it follows from code, offset and
// thickness alone. The radius takes the shift with a sign: it shrinks when the band's middle moves
// towards the arc's centre and grows when it moves away.
const Centre_case centre_cases[] = {
    {0, 0.05, 0.3, 0.0, 0.1, 0.0},             // lo -0.05, hi 0.25: mid 0.1 along (0, 1)
    {0, 0.0, 0.3, 0.0, 0.15, 0.0},             // the band on the oriented normal's side
    {1, 0.2, 0.3, 0.0, 0.0, 0.0},              // centred: the reference line is the centre
    {2, 0.1, 0.3, 0.0, -0.05, 0.0},            // lo -0.1, hi 0.2: mid 0.05 along (0, -1)
    {3, 0.0, 0.4, 0.0, 0.0, 0.0},              // centred
    {2, 0.1, 0.3, quarter, -0.05, r0 + 0.05},  // code 2 on a left arc: the radius grows
    {0, 0.05, 0.3, quarter, 0.1, r0 - 0.1},    // code 0 on a left arc: it shrinks
    {2, 0.1, 0.3, -quarter, -0.05, r0 - 0.05}, // on a right arc the normal points inwards
    {0, 0.05, 0.3, -quarter, 0.1, r0 + 0.1},
    {1, 0.0, 0.3, quarter, 0.0, r0},
};

TEST_F(WallGeometry, CentreVectorLineAndEdgeForEveryReferenceCode)
{
    for (const Centre_case& c : centre_cases)
    {
        SCOPED_TRACE("code " + std::to_string(c.code) + " arc " + std::to_string(c.arc));
        // The wall has to be placed and not just filled in, because for some codes the centre line
        // is worked out from the outline the host gives.
        auto wall = placed_wall(Archi_point(0, 0, 0), Archi_point(4, 0, 0), c.code, c.offset,
                                c.thickness, c.arc);
        EXPECT_EQ(wall->centre_vector(false), Archi_point(0, c.centre_y, 0));

        Archi_arc_edge edge;
        ASSERT_TRUE(wall->get_centre_edge(edge, false));
        Archi_segment line;
        ASSERT_TRUE(wall->get_centre_line(line, false));
        // On a straight wall the centre edge and the centre line are the same shifted reference
        // line, and there is no radius or centre to compare.
        if (c.arc == 0.0)
        {
            EXPECT_EQ(edge.get_start(), Archi_point(0, c.centre_y, 0));
            EXPECT_EQ(edge.get_end(), Archi_point(4, c.centre_y, 0));
            EXPECT_EQ(line.get_start(), Archi_point(0, c.centre_y, 0));
            EXPECT_EQ(line.get_end(), Archi_point(4, c.centre_y, 0));
            continue;
        }
        EXPECT_NEAR(edge.radius(true), c.radius, 1e-9);
        EXPECT_EQ(edge.get_centre(), wall->get_arc_edge().get_centre()) << "concentric";
        EXPECT_DOUBLE_EQ(edge.get_angle(), c.arc);
        if (c.code == 0 || c.code == 2)
        {
            // From the host's outline: the middle of each end of the band.
            EXPECT_EQ(line.get_start(), edge.get_start());
            EXPECT_EQ(line.get_end(), edge.get_end());
        }
        else
            EXPECT_TRUE(line.equal_2d(wall->get_reference_line()));
    }
}

TEST_F(WallGeometry, TheCoreOfACompositeMovesTheCentre)
{
    // Code 0, offset 0, composite skins 0.1 | core 0.2 | 0.05: the core lies at 0.1 .. 0.3.
    auto wall = placed_wall(Archi_point(0, 0, 0), Archi_point(4, 0, 0), 0, 0.0, 0.35);
    // A negative fill index names a composite. Its skins add up to 0.1 + 0.2 + 0.05 = 0.35, the
    // wall's thickness, so without the core the middle lies at 0.175 and with it at 0.2.
    wall->set_fill_index(static_cast<std::int16_t>(-composite));
    EXPECT_EQ(wall->centre_vector(true), Archi_point(0, 0.2, 0));
    EXPECT_EQ(wall->centre_vector(false), Archi_point(0, 0.175, 0));
    Archi_segment line;
    ASSERT_TRUE(wall->get_centre_line(line, true));
    EXPECT_EQ(line.get_start(), Archi_point(0, 0.2, 0));
}

TEST_F(WallGeometry, ACompositeIndexThatNamesNothingThrowsForTheVectorAndFailsTheLines)
{
    auto wall = placed_wall(Archi_point(0, 0, 0), Archi_point(4, 0, 0), 0, 0.0, 0.3, quarter);
    // No composite in the project has this index. The vector returns a point and can only report
    // that by throwing, while the line and edge calls turn it into false.
    wall->set_fill_index(-9);
    try
    {
        wall->centre_vector(true);
        ADD_FAILURE() << "no exception";
    }
    catch (const Archi_frame::Archi_missing_attribute& error)
    {
        // The text is compared letter by letter, so a change of wording in the wall class has to
        // be made here as well.
        EXPECT_EQ(error.get_message(),
                  "Missing attribute.  Error rasied by class Archi_wall::centre_vector.");
    }
    Archi_segment line;
    Archi_arc_edge edge;
    EXPECT_FALSE(wall->get_centre_line(line, true));
    EXPECT_FALSE(wall->get_centre_edge(edge, true));
    EXPECT_TRUE(wall->get_centre_edge(edge, false)) << "without the core the fill plays no part";
}

TEST_F(WallGeometry, NormalsFollowTheCodeAndTheOffset)
{
    Archi_wall wall;
    wall.set_begin(Archi_point(0, 0, 0));
    wall.set_end(Archi_point(4, 0, 0));
    const Archi_point down(0, -1, 0);
    const Archi_point up(0, 1, 0);
    EXPECT_EQ(wall.get_normal(), down);
    struct Case
    {
        std::int32_t code;
        double offset;
        // With the wall running along +x the plain normal points down, and codes 0 and 3 turn it
        // up. For codes 0 and 2 the side normal equals the oriented one at offset 0 and is its
        // opposite at 0.2. `other` is the opposite of `side` in every row.
        Archi_point oriented, side, other;
    };
    for (const Case& c :
         {Case{0, 0.0, up, up, down}, Case{0, 0.2, up, down, up}, Case{1, 0.0, down, up, down},
          Case{2, 0.0, down, down, up}, Case{2, 0.2, down, up, down}, Case{3, 0.0, up, up, down}})
    {
        // The same unplaced wall serves all rows, so code and offset are both set each time and
        // nothing carries over from the row before.
        wall.set_reference_code(c.code);
        wall.set_offset(c.offset);
        EXPECT_EQ(wall.get_oriented_normal(), c.oriented) << c.code << " " << c.offset;
        EXPECT_EQ(wall.get_side_normal(), c.side) << c.code << " " << c.offset;
        EXPECT_EQ(wall.get_other_side_normal(), c.other) << c.code << " " << c.offset;
    }
    EXPECT_NEAR(wall.get_angle(), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(wall.get_radius(true), 0.0);
}

TEST_F(WallGeometry, TheBoxHoldsTheWholeBandAndTheArcsBulge)
{
    auto wall = placed_wall(Archi_point(0, 0, 0), Archi_point(4, 0, 0), 0, 0.1, 0.3);
    Archi_box box;
    // Asked as any element is: the wall answers its own box.
    Archi_frame::Archi_element& element = *wall;
    ASSERT_TRUE(element.get_box(box));
    // Code 0 with offset 0.1 and thickness 0.3 puts the band at y -0.1 to 0.2; the 3 is the
    // default wall's height.
    EXPECT_EQ(box.get_first(), Archi_point(0, -0.1, 0));
    EXPECT_EQ(box.get_second(), Archi_point(4, 0.2, 3));

    auto curved = placed_wall(Archi_point(0, 0, 0), Archi_point(4, 0, 0), 1, 0.0, 0.2, quarter);
    // The box still holds the straight wall's result and must be replaced, not extended: its old
    // top of 0.2 lies above the 0.07 expected now.
    ASSERT_TRUE(curved->get_box(box));
    // The arc about (2, 2) of radius 2.83 bulges to y = 2 - 2.83 - 0.1 below the chord.
    EXPECT_NEAR(box.get_min(1), 2.0 - r0 - 0.1, 1e-9);
    // The wall's ends are cut along the radius, which meets the chord at 45 degrees, so the inner
    // corner rises 0.1 * sqrt(0.5) = 0.07 above it.
    EXPECT_NEAR(box.get_max(1), 0.0 + 0.1 * std::sqrt(0.5), 1e-9);

    Archi_wall empty;
    EXPECT_FALSE(empty.get_box(box)) << "begin and end coincide";
}

TEST_F(WallGeometry, ThePlanOutlineComesFromTheHostAsOneContour)
{
    auto wall = placed_wall(Archi_point(0, 0, 0), Archi_point(4, 0, 0), 0, 0.0, 0.3);
    std::unique_ptr<Archi_polygon> outline = wall->get_plan_polygon();
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->vertex_count(0), 4);
    EXPECT_EQ(outline->hole_count(), 0);
    // The corners are looked up by position, so neither the start vertex nor the direction of the
    // contour matters.
    for (const Archi_point& p : {Archi_point(0, 0, 0), Archi_point(4, 0, 0), Archi_point(4, 0.3, 0),
                                 Archi_point(0, 0.3, 0)})
        EXPECT_NE(outline->find_point(p), -1) << p.x << " " << p.y;

    Archi_segment opposite;
    ASSERT_TRUE(wall->get_opposite_line(opposite));
    EXPECT_EQ(opposite.get_start(), Archi_point(0, 0.3, 0));
    EXPECT_EQ(opposite.get_end(), Archi_point(4, 0.3, 0));

    auto curved = placed_wall(Archi_point(0, 0, 0), Archi_point(4, 0, 0), 0, 0.0, 0.3, quarter);
    std::unique_ptr<Archi_polygon> arc = curved->get_plan_polygon();
    ASSERT_NE(arc, nullptr);
    // Nine chords need ten points on each face. The opposite line is made from the vertices off
    // the reference line's ends: the straight wall has 4 - 2 = 2 of them, this one 18, too many
    // for a single line.
    EXPECT_EQ(arc->vertex_count(0), 2 * 10) << "nine chords on each face";
    EXPECT_FALSE(curved->get_opposite_line(opposite)) << "more than two vertices off the ends";
}

// A memo of the host's answer: coordinates 1-based, contour ends with entry 0 = 0.
struct Answer
{
    std::vector<api::Coord_2d> points;
    std::vector<std::uint32_t> ends;
};

el::Memo_record memo_of(const Answer& answer)
{
    el::Memo_record memo;
    // One unused entry goes in front, so that the first point lands at index 1 as in the host's
    // answer. The handles belong to the caller, who disposes them.
    std::vector<api::Coord_2d> coordinates(1);
    coordinates.insert(coordinates.end(), answer.points.begin(), answer.points.end());
    memo.coordinates = BMAllocateHandle(static_cast<GSSize>(coordinates.size() * 16), 2, 0);
    std::memcpy(*memo.coordinates, coordinates.data(), coordinates.size() * 16);
    memo.contour_ends = BMAllocateHandle(static_cast<GSSize>(answer.ends.size() * 4), 2, 0);
    // With no ends the handle is empty and the copy is skipped, as data() of an empty vector may
    // be null.
    if (!answer.ends.empty())
        std::memcpy(*memo.contour_ends, answer.ends.data(), answer.ends.size() * 4);
    return memo;
}

TEST_F(WallGeometry, ThePlanOutlineRefusesRepeatsWithinAndAcrossContours)
{
    const api::Coord_2d a{0, 0}, b{1, 0}, c{1, 1}, d{2, 1}, e{2, 2};
    // Contour 1: a b a c (closed by a); contour 2: c d e (closed by c).
    el::Memo_record memo = memo_of({{a, b, a, c, a, c, d, e, c}, {0, 5, 9}});
    // Ends 5 and 9 split the points into entries 1 to 5 and 6 to 9. The second a, both closing
    // points and the c that opens contour 2 are already known and dropped, which leaves a b c d e
    // in order, so vertex 4 is e.
    std::unique_ptr<Archi_polygon> outline = Archi_wall::plan_polygon_of(2, memo);
    // The memo is released before the outline is looked at, so the outline must not depend on the
    // handles.
    host::dispose_memo_record(memo);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->vertex_count(0), 5) << "a b c d e";
    EXPECT_EQ(outline->hole_count(), 0);
    EXPECT_EQ(Archi_point(outline->get_vertex(4)), Archi_point(2, 2, 0));
}

TEST_F(WallGeometry, AnAnswerWhoseCountsExceedItsHandlesGivesNoOutline)
{
    const api::Coord_2d a{0, 0}, b{1, 0}, c{1, 1};
    struct Case
    {
        const char* what;
        std::int32_t contours;
        Answer answer;
    };
    // Each row breaks one agreement between the count, the ends and the coordinates, which must be
    // checked before any entry is read. With ends 0, 4, 2 the second contour would run from 5 back
    // to 2, and the huge end would wrap round if one were added in 32 bits.
    const Case cases[] = {
        {"more contours than ends", 2, {{a, b, c, a}, {0, 4}}},
        {"an end past the coordinates", 1, {{a, b, c, a}, {0, 9}}},
        {"a huge end", 1, {{a, b, c, a}, {0, 0xFFFFFFFFu}}},
        {"ends going backwards", 2, {{a, b, c, a}, {0, 4, 2}}},
        {"no ends at all", 1, {{a, b, c, a}, {}}},
        {"no contour", 0, {{a, b, c, a}, {0, 4}}},
        {"a negative count", -3, {{a, b, c, a}, {0, 4}}},
        {"a coordinate that is not finite", 1, {{a, {NAN, 1}, c, a}, {0, 4}}},
    };
    for (const Case& c : cases)
    {
        el::Memo_record memo = memo_of(c.answer);
        EXPECT_EQ(Archi_wall::plan_polygon_of(c.contours, memo), nullptr) << c.what;
        host::dispose_memo_record(memo);
    }
}

TEST_F(WallGeometry, TheHostsFaultsAndRefusalsGiveNoOutlineAndLeaveNoHandle)
{
    auto wall = placed_wall(Archi_point(0, 0, 0), Archi_point(4, 0, 0));
    host::Wall_host_state& state = host::wall_state(host());
    using Fault = host::Wall_host_state::Poly_fault;
    // First the host answers success with damaged data, then, with the fault cleared, it refuses
    // outright, so each kind of failure is met alone.
    for (const Fault fault : {Fault::end_past_coordinates, Fault::ends_short})
    {
        state.poly_fault = fault;
        EXPECT_EQ(wall->get_plan_polygon(), nullptr);
    }
    state.poly_fault = Fault::none;
    state.poly_answer = api::err_bad_argument;
    EXPECT_EQ(wall->get_plan_polygon(), nullptr);
    Archi_segment line;
    EXPECT_FALSE(wall->get_centre_line(line, false)) << "code 0 needs the outline";
    state.poly_answer = 0;
    EXPECT_NE(wall->get_plan_polygon(), nullptr);
    // Two damaged answers, one refusal, one for the centre line and one good answer make five:
    // each request asks the host once, with no retry and no outline kept from before.
    EXPECT_EQ(host().count_calls(api::slot_host_database_call, api::fourcc("POLY")), 5u);
}

TEST_F(WallGeometry, ContainsPointTestsTheBandAroundTheReferenceLine)
{
    Archi_wall wall;
    wall.set_begin(Archi_point(1, 1, 0));
    wall.set_end(Archi_point(1, 5, 0)); // along +y
    struct Case
    {
        Archi_point p;
        // dx is the reach beyond the wall's ends along its direction, dy the reach to either side
        // of the reference line.
        double dx, dy;
        bool inside;
    };
    // Limits are inclusive: x 1.2 is 0.2 off the line and counts with dy 0.2, while 1.3 does not.
    // Past the end, y 5.5 needs dx 0.5, and before the begin, y 0.4 is 0.6 away and too far. The
    // first point's z of 9 plays no part.
    for (const Case& c : {Case{{1, 3, 9}, 0.0, 0.0, true}, Case{{1.2, 3, 0}, 0.0, 0.2, true},
                          Case{{1.3, 3, 0}, 0.0, 0.2, false}, Case{{0.75, 3, 0}, 0.0, 0.25, true},
                          Case{{1, 5.5, 0}, 0.4, 0.1, false}, Case{{1, 5.5, 0}, 0.5, 0.1, true},
                          Case{{1, 0.6, 0}, 0.5, 0.0, true}, Case{{1, 0.4, 0}, 0.5, 0.0, false}})
        EXPECT_EQ(wall.contains_point(c.p, c.dx, c.dy), c.inside) << c.p.x << " " << c.p.y;
}

} // namespace
