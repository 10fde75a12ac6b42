/*
 * Checks a polygon collection first as an ordered list that owns deep copies, then through its
 * three geometric passes: uniting overlaps, turning contained polygons into holes and dropping
 * contained ones. The tests build small shapes whose areas can be worked out by hand, run an
 * operation and compare the outer areas in collection order, so an area serves as a polygon's
 * identity. Where two areas are equal, a vertex or a hole count tells the polygons apart. The
 * tests share a fixture that compares the number of live handles before and after, so an operation
 * that leaks fails its test even when its geometry is right.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "expect_point.h"
#include "framework/base/exception.h"
#include "framework/geometry/matrix.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"
#include "platform/gsroot/memory.h"

using namespace Archi_frame;
using geometry_test::near_box;
using geometry_test::near_point;

namespace
{

// The rectangle [x0, x1] x [y0, y1], counterclockwise.
Archi_polygon rect(double x0, double y0, double x1, double y1)
{
    return Archi_polygon(Archi_path({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}, true));
}

// The square of the given side centred on (cx, cy).
Archi_polygon square(double cx, double cy, double side)
{
    return rect(cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2);
}

// The outer polygon comes in by value, so the caller's stays without the hole. The hole is copied
// to the heap and handed over as a raw pointer; nothing here deletes it.
Archi_polygon with_hole(Archi_polygon outer, const Archi_polygon& hole)
{
    outer.add_hole(new Archi_polygon(hole));
    return outer;
}

// The areas of the outer contours in collection order.
std::vector<double> outer_areas(const Archi_poly_collection& c)
{
    std::vector<double> areas;
    for (std::int32_t i = 0; i < c.size(); ++i)
    {
        // Index 0 asks for the outer contour alone, so holes do not lower these values; the hole
        // tests use area(-1) for the area with the holes taken off.
        areas.push_back(c.get_polygon(i)->area(0));
    }
    return areas;
}

// Order counts as well as value. A failed ASSERT leaves only this helper, not the test that called
// it, so later lines of the test still run.
void expect_areas(const Archi_poly_collection& c, const std::vector<double>& expected)
{
    const std::vector<double> actual = outer_areas(c);
    // The sizes must agree before the loop, which indexes both lists by the length of the first.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "polygon " << i;
    }
}

// The locals of a test body are destroyed before TearDown runs, so by then each collection and
// polygon of the test must have given back its handles.
class PolyCollection : public ::testing::Test
{
  protected:
    // The count is taken as a baseline and not assumed to be zero: handles that already live when
    // the test starts are not its leaks.
    void SetUp() override { handles = BMLiveHandleCount(); }
    void TearDown() override { EXPECT_EQ(BMLiveHandleCount(), handles) << "handles leaked"; }

    std::int64_t handles = 0;
};

// ---- List handling --------------------------------------------------------------------------

TEST_F(PolyCollection, ConstructionAndCopiesAreDeep)
{
    EXPECT_EQ(Archi_poly_collection().size(), 0);
    const Archi_polygon a = rect(0, 0, 1, 1);
    Archi_poly_collection one(a);
    ASSERT_EQ(one.size(), 1);
    EXPECT_NE(one.get_polygon(0), &a);

    Archi_poly_collection list(std::vector<Archi_polygon>{rect(0, 0, 1, 1), rect(0, 0, 2, 1)});
    expect_areas(list, {1, 2});

    Archi_poly_collection copy(list);
    // A vertex well above the unit square changes the outline of the copy. If the two collections
    // shared their polygons, the first area of the list would no longer be 1.
    copy.get_polygon(0)->add_point(Archi_point(0.5, 2, 0), 3);
    expect_areas(list, {1, 2});

    // Assignment must replace the altered outline, so the first area is 1 again, and it must again
    // make polygons of its own.
    copy = list;
    expect_areas(copy, {1, 2});
    EXPECT_NE(copy.get_polygon(0), list.get_polygon(0));
    // Source and target are the same object here and in copy_from below: code that emptied the
    // target before reading the source would lose both polygons.
    copy = copy;
    expect_areas(copy, {1, 2});
    copy.copy_from(copy);
    expect_areas(copy, {1, 2});
}

TEST_F(PolyCollection, AddAndRemoveByIndex)
{
    Archi_poly_collection c;
    c.add_polygon(rect(0, 0, 1, 1));
    // Index -1 appends, as leaving the index out does, and 0 inserts in front: the areas go {1},
    // {1, 2}, {3, 1, 2}.
    c.add_polygon(rect(0, 0, 2, 1), -1);
    c.add_polygon(rect(0, 0, 3, 1), 0);
    expect_areas(c, {3, 1, 2});

    // With three polygons, 4 lies beyond the end, and -2 is below the -1 that means append. The
    // check after the three calls shows that a refused index leaves the list untouched.
    EXPECT_THROW(c.add_polygon(rect(0, 0, 4, 1), 4), Archi_except_badindex);
    EXPECT_THROW(c.add_polygon(rect(0, 0, 4, 1), -2), Archi_except_badindex);
    EXPECT_THROW(c.add_polygons({rect(0, 0, 4, 1)}, 9), Archi_except_badindex);
    expect_areas(c, {3, 1, 2});

    // The inserted polygons keep their own order and push the rest back: 3, then 4 and 5, then 1
    // and 2.
    c.add_polygons({rect(0, 0, 4, 1), rect(0, 0, 5, 1)}, 1);
    expect_areas(c, {3, 4, 5, 1, 2});
    c.add_polygons({rect(0, 0, 6, 1)});
    expect_areas(c, {3, 4, 5, 1, 2, 6});

    c.remove_polygons(1, 2);
    expect_areas(c, {3, 1, 2, 6});
    // Only two polygons are left from index 2 on, so the request is cut off at the end and 2 and 6
    // go without an exception.
    c.remove_polygons(2, 5);
    expect_areas(c, {3, 1});
    // A start before the first polygon or just past the last removes nothing and does not throw,
    // unlike a bad index when adding.
    c.remove_polygons(-1, 1);
    c.remove_polygons(2, 1);
    expect_areas(c, {3, 1});
}

TEST_F(PolyCollection, PolygonsAreTakenCyclically)
{
    Archi_poly_collection c(
        std::vector<Archi_polygon>{rect(0, 0, 1, 1), rect(0, 0, 2, 1), rect(0, 0, 3, 1)});
    EXPECT_NEAR(c.get_polygon(-1)->area(0), 3, 1e-12);
    EXPECT_NEAR(c.get_polygon(4)->area(0), 2, 1e-12);
    // -7 plus three rounds of 3 is index 2, the polygon of area 3. A bare C++ remainder would give
    // -1 here, so negative indices need a correction. An empty collection has no round to count in
    // and throws instead.
    EXPECT_NEAR(c.get_polygon(-7)->area(0), 3, 1e-12);
    EXPECT_THROW(Archi_poly_collection().get_polygon(0), Archi_except_badindex);
}

TEST_F(PolyCollection, BoundsAndTopPoint)
{
    Archi_poly_collection c;
    // Without polygons there is no extent to report: the box shrinks to the default point and the
    // top is that point too.
    EXPECT_TRUE(near_box(c.get_bounds(), Archi_point(), Archi_point()));
    EXPECT_TRUE(near_point(c.top_point(), Archi_point()));

    c.add_polygon(rect(2, 2, 3, 4));
    c.add_polygon(Archi_polygon()); // no extent: neither widens the box nor offers a top
    c.add_polygon(rect(5, -1, 6, 4));
    c.add_polygon(rect(4, 1, 5, 3));
    // In x the box runs from the first rectangle's 2 to the 6 of the one that starts at 5, which
    // also gives the lowest y, -1. Two rectangles reach y = 4; the expected top (3, 4) is the
    // first of its polygon's two highest vertices in rect's order.
    EXPECT_TRUE(near_box(c.get_bounds(), Archi_point(2, -1, 0), Archi_point(6, 4, 0)));
    // Equally high tops: the first polygon's stays.
    EXPECT_TRUE(near_point(c.top_point(), Archi_point(3, 4, 0)));
}

TEST_F(PolyCollection, TransformationsReachEveryPolygon)
{
    Archi_poly_collection c(std::vector<Archi_polygon>{rect(0, 0, 1, 1), rect(2, 0, 3, 1)});
    c += Archi_point(1, 1, 0);
    EXPECT_TRUE(near_box(c.get_bounds(), Archi_point(1, 1, 0), Archi_point(4, 2, 0)));
    // The binary operator returns a moved copy; the second look at the box of c makes sure the
    // operand itself did not move.
    const Archi_poly_collection back = c - Archi_point(1, 1, 0);
    EXPECT_TRUE(near_box(back.get_bounds(), Archi_point(0, 0, 0), Archi_point(3, 1, 0)));
    EXPECT_TRUE(near_box(c.get_bounds(), Archi_point(1, 1, 0), Archi_point(4, 2, 0)));

    // The negative quarter turn takes (x, y) to (-y, x), so the corner (3, 1) lands on (-1, 3) and
    // the box [0, 3] x [0, 1] becomes [-1, 0] x [0, 3].
    const Archi_poly_collection turned = back * Archi_matrix::rotation(-std::numbers::pi / 2);
    EXPECT_TRUE(near_box(turned.get_bounds(), Archi_point(-1, 0, 0), Archi_point(0, 3, 0)));

    // rect lists its corners counterclockwise and 1 stands for clockwise, so both polygons have to
    // be turned round.
    c.set_orientation(1);
    EXPECT_EQ(c.get_polygon(0)->compute_orientation(), 1u);
    EXPECT_EQ(c.get_polygon(1)->compute_orientation(), 1u);
}

TEST_F(PolyCollection, JoiningCollections)
{
    Archi_poly_collection a(rect(0, 0, 1, 1));
    const Archi_poly_collection b(std::vector<Archi_polygon>{rect(0, 0, 2, 1), rect(0, 0, 3, 1)});
    expect_areas(a + b, {1, 2, 3});
    // The collection is appended to itself: a loop that ran up to the growing size would never
    // end, so the result must be exactly two polygons.
    a += a;
    expect_areas(a, {1, 1});
    a += b;
    expect_areas(a, {1, 1, 2, 3});
}

TEST_F(PolyCollection, RemoveHolesAndCrossingPoints)
{
    Archi_polygon p = rect(0, 0, 10, 10);
    for (int k = 0; k < 3; ++k)
    {
        // The holes are centred on x = 2, 5 and 8, side by side at half height, so that one
        // horizontal line cuts them all.
        p = with_hole(p, square(2 + 3 * k, 5, 1));
    }
    Archi_poly_collection c(std::vector<Archi_polygon>{p, rect(20, 0, 21, 10)});
    std::vector<Archi_point> points;
    // The line at y = 5 crosses two edges of each outer contour and two of each hole: 2 + 3 * 2 +
    // 2 = 10 points. With the holes left out, 2 + 2 = 4 remain.
    c.crossing_points(Archi_segment({-1, 5, 0}, {30, 5, 0}), true, points);
    EXPECT_EQ(points.size(), 10u);
    points.clear();
    c.crossing_points(Archi_segment({-1, 5, 0}, {30, 5, 0}), false, points);
    EXPECT_EQ(points.size(), 4u);

    c.remove_holes();
    EXPECT_EQ(c.get_polygon(0)->hole_count(), 0);
}

// ---- Union pass -----------------------------------------------------------------------------

TEST_F(PolyCollection, UnionOfTwoOverlappingPolygons)
{
    // The squares share one unit square: 4 + 4 - 1 = 7. The pair below shares only an edge, and
    // that is enough to unite it.
    Archi_poly_collection c(std::vector<Archi_polygon>{rect(0, 0, 2, 2), rect(1, 1, 3, 3)});
    c.unify();
    expect_areas(c, {7});

    Archi_poly_collection side_by_side(
        std::vector<Archi_polygon>{rect(0, 0, 1, 1), rect(1, 0, 2, 1)});
    side_by_side.unify();
    expect_areas(side_by_side, {2});
}

TEST_F(PolyCollection, UnionPassMergesOverlapsBehindTheFirstPolygon)
{
    // Only B and C overlap: a single pass from A merges nothing, yet B and C must merge.
    Archi_poly_collection c(
        std::vector<Archi_polygon>{rect(10, 10, 11, 11), rect(0, 0, 2, 2), rect(1, 1, 3, 3)});
    // The order of the result matters too: the lone square of area 1 comes first and the union of
    // B and C behind it.
    c.unify();
    expect_areas(c, {1, 7});
}

TEST_F(PolyCollection, UnionPassLeavesNoOverlapBehind)
{
    // A row of squares each overlapping its neighbours only, in a scrambled order, and two
    // polygons apart from them.
    std::vector<Archi_polygon> list;
    const int order[] = {3, 0, 5, 1, 4, 2};
    for (int k : order)
    {
        // Square k starts at 1.5 k and is 2 wide: it overlaps the next one by 0.5 and leaves a gap
        // of 1 to the one after that. The whole row joins only through its neighbours.
        list.push_back(rect(k * 1.5, 0, k * 1.5 + 2, 2));
    }
    // One of the separate polygons goes in among the row's squares, so the pass has to merge
    // across a polygon that must stay out.
    list.insert(list.begin() + 2, rect(0, 5, 1, 6));
    list.push_back(rect(0, -5, 2, -4));
    Archi_poly_collection c(list);
    c.unify();
    ASSERT_EQ(c.size(), 3);
    // The areas are sorted because this test makes no claim about where in the collection the
    // union ends up.
    std::vector<double> areas = outer_areas(c);
    std::sort(areas.begin(), areas.end());
    EXPECT_NEAR(areas[0], 1.0, 1e-9);
    EXPECT_NEAR(areas[1], 2.0, 1e-9);
    // The row runs from 0 to 5 * 1.5 + 2 = 9.5 and is 2 high, so its area is 19; each overlap
    // counts once.
    EXPECT_NEAR(areas[2], 2.0 * (5 * 1.5 + 2), 1e-9);
    for (std::int32_t i = 0; i < c.size(); ++i)
    {
        for (std::int32_t j = i + 1; j < c.size(); ++j)
        {
            EXPECT_FALSE(c.get_polygon(i)->overlaps(*c.get_polygon(j))) << i << " and " << j;
        }
    }
}

TEST_F(PolyCollection, UnionPassKeepsApartWhatOnlyTouches)
{
    // Disjoint and corner-touching squares stay as they are, in their order.
    Archi_poly_collection c(
        std::vector<Archi_polygon>{rect(0, 0, 1, 1), rect(1, 1, 3, 3), rect(5, 0, 6, 4)});
    c.unify();
    expect_areas(c, {1, 4, 4});
    // The second and third polygon both have area 4, so the areas cannot show a swap; the first
    // vertex does.
    EXPECT_TRUE(near_point(c.get_polygon(2)->get_vertex(0), Archi_point(5, 0, 0)));

    Archi_poly_collection single(rect(0, 0, 1, 1));
    single.unify();
    expect_areas(single, {1});
}

TEST_F(PolyCollection, UnionPassThatTheLibraryFailsLeavesTheCollectionAsItWas)
{
    // The first two squares merge; the bow tie that overlaps their union is refused by the
    // library, and the pass answers that failure with the collection as it was.
    Archi_poly_collection c(std::vector<Archi_polygon>{
        rect(0, 0, 2, 2), rect(1, 1, 3, 3),
        Archi_polygon(Archi_path({{0, 0, 0}, {3, 3, 0}, {3, 0, 0}, {0, 3, 0}}, true))});
    EXPECT_THROW(c.unify(), Archi_except_geo);
    // Two areas of 4 instead of one of 7 show that the merge already made was not kept. The bow
    // tie's expected area is read from the collection itself, so for that polygon the line only
    // confirms that it is still there.
    expect_areas(c, {4, 4, c.get_polygon(2)->area(0)});
    EXPECT_TRUE(near_point(c.get_polygon(1)->get_vertex(0), Archi_point(1, 1, 0)));
}

// ---- Hole pass ------------------------------------------------------------------------------

TEST_F(PolyCollection, AContainedPolygonBecomesAHoleInEitherOrder)
{
    // The second round swaps the list, so the small square comes first: the container must be
    // found by geometry, not by position.
    for (int first_small = 0; first_small < 2; ++first_small)
    {
        std::vector<Archi_polygon> list{square(0, 0, 10), square(1, 1, 2)};
        if (first_small)
        {
            std::swap(list[0], list[1]);
        }
        Archi_poly_collection c(list);
        c.make_holes();
        ASSERT_EQ(c.size(), 1);
        const Archi_polygon& p = *c.get_polygon(0);
        EXPECT_NEAR(p.area(0), 100, 1e-9);
        ASSERT_EQ(p.hole_count(), 1);
        // Index -1 takes the holes off the outer area: 100 - 4 = 96. Holes are numbered from 1,
        // since 0 means the outer contour.
        EXPECT_NEAR(p.area(-1), 96, 1e-9);
        EXPECT_TRUE(p.get_hole(1).is_hole());
    }

    Archi_poly_collection apart(std::vector<Archi_polygon>{rect(0, 0, 1, 1), rect(3, 0, 5, 1)});
    apart.make_holes();
    expect_areas(apart, {1, 2});
}

TEST_F(PolyCollection, NestingFollowsContainmentDepth)
{
    // A contains B contains C contains D, given in every order of a few: A takes B as its hole,
    // C is an island in B's hole with D as its own hole.
    const Archi_polygon a = square(0, 0, 40);
    const Archi_polygon b = square(0, 0, 30);
    const Archi_polygon c = square(0, 0, 20);
    const Archi_polygon d = square(0, 0, 10);
    const std::vector<std::vector<Archi_polygon>> orders = {
        {a, b, c}, {c, b, a}, {b, a, c}, {a, b, c, d}, {d, c, b, a}, {c, a, d, b}};
    for (const auto& order : orders)
    {
        Archi_poly_collection nest(order);
        nest.make_holes();
        // With C innermost there is no D to become its hole, so only the orders of four expect one
        // in the second polygon.
        const bool four = order.size() == 4;
        ASSERT_EQ(nest.size(), 2) << order.size();
        // Where the two polygons stand depends on the order given, so pointers to them are sorted
        // by area, largest first. They point into the collection, which must not change while they
        // are in use.
        std::vector<const Archi_polygon*> by_size{nest.get_polygon(0), nest.get_polygon(1)};
        std::sort(by_size.begin(), by_size.end(),
                  [](const Archi_polygon* x, const Archi_polygon* y)
                  { return x->area(0) > y->area(0); });
        EXPECT_NEAR(by_size[0]->area(0), 1600, 1e-9);
        ASSERT_EQ(by_size[0]->hole_count(), 1);
        EXPECT_NEAR(by_size[0]->get_hole(1).area(0), 900, 1e-9);
        // A hole has no holes of its own: C, though inside B, must not hang on B but become a
        // polygon in its own right.
        EXPECT_EQ(by_size[0]->get_hole(1).hole_count(), 0);
        EXPECT_NEAR(by_size[1]->area(0), 400, 1e-9);
        EXPECT_FALSE(by_size[1]->is_hole());
        ASSERT_EQ(by_size[1]->hole_count(), four ? 1 : 0);
        if (four)
        {
            EXPECT_NEAR(by_size[1]->get_hole(1).area(0), 100, 1e-9);
        }
    }
}

TEST_F(PolyCollection, AnIslandInAnExistingHoleStaysAPolygon)
{
    Archi_poly_collection c(
        std::vector<Archi_polygon>{with_hole(square(0, 0, 20), square(0, 0, 10)), square(0, 0, 4)});
    // The small square lies inside the outer contour but also inside its hole, two levels deep.
    // The outer polygon keeps 400 - 100 = 300, and the square stays solid with 16.
    c.make_holes();
    ASSERT_EQ(c.size(), 2);
    EXPECT_NEAR(c.get_polygon(0)->area(-1), 300, 1e-9);
    EXPECT_EQ(c.get_polygon(0)->hole_count(), 1);
    EXPECT_NEAR(c.get_polygon(1)->area(-1), 16, 1e-9);
    EXPECT_EQ(c.get_polygon(1)->hole_count(), 0);
}

TEST_F(PolyCollection, OverlappingHolesBecomeOne)
{
    Archi_poly_collection c(std::vector<Archi_polygon>{square(0, 0, 20), rect(-5, -5, 1, 1),
                                                       rect(0, 0, 5, 5), rect(6, -8, 8, -6)});
    c.make_holes();
    ASSERT_EQ(c.size(), 1);
    const Archi_polygon& p = *c.get_polygon(0);
    ASSERT_EQ(p.hole_count(), 2);
    // The first two holes share one unit square and unite to 36 + 25 - 1 = 60; the third, of area
    // 4, lies apart. That makes two holes and leaves 336.
    EXPECT_NEAR(p.area(-1), 400 - (36 + 25 - 1) - 4, 1e-9);
    EXPECT_TRUE(p.is_simple(true));
}

TEST_F(PolyCollection, HolesUnitedIntoARingLeaveTheirMiddleAsAnIsland)
{
    // Two C shapes facing each other close into a ring round [3, 7] x [3, 7].
    const Archi_polygon left(Archi_path(
        {{1, 1, 0}, {6, 1, 0}, {6, 3, 0}, {3, 3, 0}, {3, 7, 0}, {6, 7, 0}, {6, 9, 0}, {1, 9, 0}},
        true));
    const Archi_polygon right(Archi_path(
        {{4, 1, 0}, {9, 1, 0}, {9, 9, 0}, {4, 9, 0}, {4, 7, 0}, {7, 7, 0}, {7, 3, 0}, {4, 3, 0}},
        true));
    // The arms of the two shapes overlap for x from 4 to 6, below and above the middle, so their
    // union fills [1, 9] x [1, 9] except for the 4 x 4 square in the centre.
    Archi_poly_collection c(std::vector<Archi_polygon>{square(5, 5, 20), left, right});
    c.make_holes();
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c.get_polygon(0)->hole_count(), 1);
    EXPECT_EQ(c.get_polygon(0)->get_hole(1).hole_count(), 0);
    // The hole is cut with its full outer contour of 8 x 8 = 64, and the centre comes back as a
    // separate polygon of area 16. Without that polygon the region would lose its middle.
    EXPECT_NEAR(c.get_polygon(0)->area(-1), 400 - 64, 1e-9);
    EXPECT_NEAR(c.get_polygon(1)->area(-1), 16, 1e-9);
    EXPECT_FALSE(c.get_polygon(1)->is_hole());
}

TEST_F(PolyCollection, EqualOutlinesNestTheLaterInTheEarlier)
{
    // Each of the two outlines contains the other. Taken both ways, that would make both of them
    // holes with no outer polygon left, so the tie has to be broken to end with one polygon and
    // one hole.
    Archi_poly_collection c(std::vector<Archi_polygon>{square(0, 0, 2), square(0, 0, 2)});
    c.make_holes();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c.get_polygon(0)->hole_count(), 1);
}

// ---- Containment pass -----------------------------------------------------------------------

TEST_F(PolyCollection, ContainedPolygonsGo)
{
    // The largest square comes first, last and in between, so a container is met both before and
    // after what it holds. The square at x = 50 lies in none of the others and must survive.
    const std::vector<std::vector<Archi_polygon>> orders = {
        {square(0, 0, 30), square(0, 0, 20), square(0, 0, 10), square(50, 0, 1)},
        {square(0, 0, 10), square(0, 0, 20), square(50, 0, 1), square(0, 0, 30)},
        {square(0, 0, 20), square(50, 0, 1), square(0, 0, 30), square(0, 0, 10)}};
    for (const auto& order : orders)
    {
        Archi_poly_collection c(order);
        c.remove_contained();
        std::vector<double> areas = outer_areas(c);
        std::sort(areas.begin(), areas.end());
        ASSERT_EQ(areas.size(), 2u);
        EXPECT_NEAR(areas[0], 1, 1e-9);
        // Only the 30 x 30 square is left of the nested three: the middle one goes as well,
        // although it contains the smallest.
        EXPECT_NEAR(areas[1], 900, 1e-9);
    }
}

} // namespace
