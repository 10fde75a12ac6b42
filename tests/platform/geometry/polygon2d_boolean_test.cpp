// Union, intersection and difference of polygon records on hand-worked cases.

#include "polygon_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using namespace polygon_test;
using Geometry::Coord2D;
using Geometry::Polygon2DData;

namespace
{

constexpr double pi = std::numbers::pi;

enum class Op
{
    unify,
    intersect,
    subtract
};

// Gives the three operations one signature for the table of cases. The intersection runs with
// tolerance 1e-5 and without asking for the relation.
Geometry::GeomErr run(Op op, const Polygon2DData& a, const Polygon2DData& b, Results& results)
{
    switch (op)
    {
    case Op::unify:
        return Geometry::UnifyPolygon2DData(a, b, results.array);
    case Op::intersect:
        return Geometry::IntersectPolygon2DData(a, b, results.array, nullptr, 1e-5);
    case Op::subtract:
        return Geometry::SubstractPolygon2DData(a, b, results.array);
    }
    // No operation matched. The value differs from 0, so the caller's check on the error code
    // fails.
    return -1;
}

// What one result piece must look like. The area is net of holes: a 4 by 4 square with a unit hole
// is {15, 1}.
struct Piece
{
    double area;
    int holes;
};

struct Boolean_case
{
    const char* name;
    std::vector<Contour> a;
    std::vector<Contour> b;
    Op op;
    std::vector<Piece> pieces; // in the order the results must come
};

// These two must stay above the table: it copies them during static initialisation, which follows
// the order of definition within a file. As a second contour `small_hole` is a hole, as the only
// contour of an operand it is a filled unit square.
const Contour big = rectangle(0, 0, 4, 4);
const Contour small_hole = rectangle(1, 1, 2, 2);

// The areas follow from counting squares. The overlapping union is 4 + 4 - 1 = 7. The union beside
// a hole is 15 + 12 - 4 = 23. The cut hole leaves 1.5 * 4 - 0.5 = 5.5 and no hole, since the cut
// opens it to the edge. The comb's teeth join only at y = 1.5, above the bar, so its pieces stay
// separate with areas 1, 1 and 0.5.
const Boolean_case boolean_cases[] = {
    {"overlapping union", {rectangle(0, 0, 2, 2)}, {rectangle(1, 1, 3, 3)}, Op::unify, {{7, 0}}},
    {"overlapping intersection",
     {rectangle(0, 0, 2, 2)},
     {rectangle(1, 1, 3, 3)},
     Op::intersect,
     {{1, 0}}},
    {"overlapping difference",
     {rectangle(0, 0, 2, 2)},
     {rectangle(1, 1, 3, 3)},
     Op::subtract,
     {{3, 0}}},
    {"disjoint union, larger first",
     {rectangle(0, 0, 1, 1)},
     {rectangle(5, 5, 7, 7)},
     Op::unify,
     {{4, 0}, {1, 0}}},
    {"disjoint intersection", {rectangle(0, 0, 1, 1)}, {rectangle(5, 5, 7, 7)}, Op::intersect, {}},
    {"disjoint difference",
     {rectangle(0, 0, 1, 1)},
     {rectangle(5, 5, 7, 7)},
     Op::subtract,
     {{1, 0}}},
    {"inside union", {big}, {small_hole}, Op::unify, {{16, 0}}},
    {"inside intersection", {big}, {small_hole}, Op::intersect, {{1, 0}}},
    {"inside difference makes a hole", {big}, {small_hole}, Op::subtract, {{15, 1}}},
    {"outer minus larger is empty", {small_hole}, {big}, Op::subtract, {}},
    {"touching edges unite into one",
     {rectangle(0, 0, 1, 1)},
     {rectangle(1, 0, 2, 1)},
     Op::unify,
     {{2, 0}}},
    {"touching edges have no common area",
     {rectangle(0, 0, 1, 1)},
     {rectangle(1, 0, 2, 1)},
     Op::intersect,
     {}},
    {"touching edges leave the first whole",
     {rectangle(0, 0, 1, 1)},
     {rectangle(1, 0, 2, 1)},
     Op::subtract,
     {{1, 0}}},
    {"a hole survives a union beside it",
     {big, small_hole},
     {rectangle(3, 0, 6, 4)},
     Op::unify,
     {{23, 1}}},
    {"a hole cut by the intersection",
     {big, small_hole},
     {rectangle(0, 0, 1.5, 4)},
     Op::intersect,
     {{5.5, 0}}},
    {"filling the hole", {big, small_hole}, {small_hole}, Op::unify, {{16, 0}}},
    {"a bar cuts a square into two pieces, larger first",
     {rectangle(0, 0, 5, 1)},
     {rectangle(1, -1, 2, 2)},
     Op::subtract,
     {{3, 0}, {1, 0}}},
    {"a comb across a bar leaves three pieces",
     {rectangle(0, 0, 5, 1)},
     {Contour{{{0, -1},
               {1, -1},
               {1, 1.5},
               {2, 1.5},
               {2, -1},
               {3, -1},
               {3, 1.5},
               {4, 1.5},
               {4, -1},
               {4.5, -1},
               {4.5, 2},
               {0, 2}}}},
     Op::intersect,
     {{1, 0}, {1, 0}, {0.5, 0}}},
};

class BooleanOperation : public ::testing::TestWithParam<Boolean_case>
{
};

TEST_P(BooleanOperation, GivesTheExpectedPiecesInOrder)
{
    const Boolean_case& c = GetParam();
    // Counted before any record exists. The inner block destroys operands and results before the
    // second count, so a handle the library or a helper forgot to release shows up as a
    // difference.
    const std::int64_t live_before = BMLiveHandleCount();
    {
        Record a(c.a);
        Record b(c.b);
        Results results;
        ASSERT_EQ(run(c.op, a.data, b.data, results), 0);
        // Must be fatal: the loop below indexes the results by the expected count.
        ASSERT_EQ(results.size(), static_cast<std::int64_t>(c.pieces.size()));
        for (std::size_t i = 0; i < c.pieces.size(); ++i)
        {
            SCOPED_TRACE(i + 1);
            // The result array counts from 1, the table from 0.
            const Polygon2DData& r = results[static_cast<std::int64_t>(i) + 1];
            EXPECT_EQ(r.nArcs, 0);
            EXPECT_EQ(r.nContours, 1 + c.pieces[i].holes);
            EXPECT_NEAR(region_area(r), c.pieces[i].area, 1e-9);
            const auto contours = contours_of(r);
            // The direction carries meaning in a result: outlines run counterclockwise and have
            // positive area, holes run clockwise and have negative area.
            EXPECT_GT(signed_area(contours[0]), 0.0);
            for (std::size_t h = 1; h < contours.size(); ++h)
                EXPECT_LT(signed_area(contours[h]), 0.0);
        }
    }
    EXPECT_EQ(BMLiveHandleCount(), live_before);
}

INSTANTIATE_TEST_SUITE_P(Cases, BooleanOperation, ::testing::ValuesIn(boolean_cases),
                         [](const ::testing::TestParamInfo<Boolean_case>& info)
                         {
                             // Googletest accepts only letters, digits and underscores here, so
                             // "disjoint union, larger first" becomes
                             // disjoint_union__larger_first. Case names must still differ after
                             // this replacement.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(PolygonBoolean, IntersectionOfOverlappingSquaresHasTheExactCorners)
{
    Record a({rectangle(0, 0, 2, 2)});
    // The second operand runs the other way round, so the result must not depend on the direction
    // of the input.
    Record b({reversed(rectangle(1, 1, 3, 3))});
    Results results;
    ASSERT_EQ(Geometry::IntersectPolygon2DData(a.data, b.data, results.array, nullptr, 1e-5), 0);
    ASSERT_EQ(results.size(), 1);
    const auto outline = contours_of(results[1])[0];
    // The order is part of the check: the outline starts at its lower left corner and runs
    // counterclockwise.
    const Coord2D expected[] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
    ASSERT_EQ(outline.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_DOUBLE_EQ(outline[i].x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(outline[i].y, expected[i].y) << i;
    }
}

// The overlay itself moves computed corners by up to 1e-7 of the extent (150.4999994 for
// 150.5); every corner must be exactly where the operand edges cross.
TEST(PolygonBoolean, ComputedCornersAreExactCrossingsOfTheOperandEdges)
{
    Record a({rectangle(100.1234567, 200.7654321, 150.5, 260.25)});
    Record b({rectangle(120.333333, 190.1, 170.777777, 230.9)});
    Results common;
    ASSERT_EQ(Geometry::IntersectPolygon2DData(a.data, b.data, common.array, nullptr, 1e-5), 0);
    ASSERT_EQ(common.size(), 1);
    const auto outline = contours_of(common[1])[0];
    // Each corner takes its x from a vertical edge and its y from a horizontal one, so no rounding
    // is due and the comparison is exact. The left side is the larger of the two left edges,
    // 120.333333, and the top the smaller of the two top edges, 230.9.
    const Coord2D expected[] = {
        {120.333333, 200.7654321}, {150.5, 200.7654321}, {150.5, 230.9}, {120.333333, 230.9}};
    ASSERT_EQ(outline.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(outline[i].x, expected[i].x) << i;
        EXPECT_EQ(outline[i].y, expected[i].y) << i;
    }
    Results unite;
    ASSERT_EQ(Geometry::UnifyPolygon2DData(a.data, b.data, unite.array), 0);
    ASSERT_EQ(unite.size(), 1);
    // Only two corners of the union are computed: where the right edge of the first rectangle
    // meets the top of the second, and where the left edge of the second meets the bottom of the
    // first. The others are corners of the operands.
    int corners_found = 0;
    const auto united = contours_of(unite[1]);
    for (const Coord2D& p : united[0])
    {
        corners_found += (p.x == 150.5 && p.y == 230.9) ? 1 : 0;
        corners_found += (p.x == 120.333333 && p.y == 200.7654321) ? 1 : 0;
    }
    EXPECT_EQ(corners_found, 2);
}

TEST(PolygonBoolean, EmptyOperandsAreTheEmptyRegion)
{
    Polygon2DData empty;
    // An initialised record without contours is a valid operand, not an error.
    Geometry::InitPolygon2DData(&empty);
    Record square({rectangle(0, 0, 1, 1)});
    Results results;
    ASSERT_EQ(Geometry::UnifyPolygon2DData(empty, square.data, results.array), 0);
    ASSERT_EQ(results.size(), 1);
    EXPECT_NEAR(region_area(results[1]), 1.0, 1e-12);
    // Needed because results are appended. The later difference needs no clearing, since the
    // intersection before it has added nothing.
    results.clear();
    ASSERT_EQ(Geometry::IntersectPolygon2DData(square.data, empty, results.array, nullptr, 0.0), 0);
    EXPECT_EQ(results.size(), 0);
    ASSERT_EQ(Geometry::SubstractPolygon2DData(empty, square.data, results.array), 0);
    EXPECT_EQ(results.size(), 0);
}

TEST(PolygonBoolean, ResultsAreAppendedAfterWhatTheArrayHolds)
{
    Record a({rectangle(0, 0, 1, 1)});
    Record b({rectangle(2, 0, 3, 1)});
    Results results;
    // A square united with itself gives one piece, which takes index 1. The two pieces of the next
    // union must land at 2 and 3 and leave it in place.
    ASSERT_EQ(Geometry::UnifyPolygon2DData(a.data, a.data, results.array), 0);
    ASSERT_EQ(Geometry::UnifyPolygon2DData(a.data, b.data, results.array), 0);
    ASSERT_EQ(results.size(), 3);
    // Equal areas: the piece whose box starts further left comes first.
    EXPECT_EQ(results[2].boundBox.xMin, 0.0);
    EXPECT_EQ(results[3].boundBox.xMin, 2.0);
}

// A disc of two half circles: the chords stay within the sagitta of the circle and the result
// holds no arc.
TEST(PolygonBoolean, ArcsAreFlattenedWithinTheSagitta)
{
    const double r = 10.0;
    // Two vertices are enough for a disc: each edge is an arc of angle pi, a half circle of radius
    // 10.
    Record disc({Contour{{{r, 0}, {-r, 0}}, {pi, pi}}});
    Record square({rectangle(-20, -20, 20, 20)});
    Results results;
    ASSERT_EQ(
        Geometry::IntersectPolygon2DData(disc.data, square.data, results.array, nullptr, 1e-5), 0);
    ASSERT_EQ(results.size(), 1);
    const Polygon2DData& result = results[1];
    EXPECT_EQ(result.nArcs, 0);
    const auto outline = contours_of(result)[0];
    ASSERT_GT(outline.size(), 100u);
    for (std::size_t i = 0; i < outline.size(); ++i)
    {
        const Coord2D& p = outline[i];
        // The modulo closes the outline, so the chord from the last point back to the first is
        // checked too.
        const Coord2D& q = outline[(i + 1) % outline.size()];
        EXPECT_NEAR(std::hypot(p.x, p.y), r, 1e-9);
        // The midpoint is the point of a chord nearest to the centre, so r - mid is the largest
        // distance between the chord and its arc.
        const double mid = std::hypot((p.x + q.x) / 2, (p.y + q.y) / 2);
        EXPECT_LE(r - mid, Geometry::ArcSagitta * (1 + 1e-9));
    }
    const double area = region_area(result);
    EXPECT_LT(area, pi * r * r);
    // The outline contains the disc of radius r - s, where s is the sagitta. Its area pi * (r -
    // s)^2 is more than pi * r^2 - 2 * pi * r * s, which gives the lower bound. The upper bound
    // holds because chords lie inside the circle.
    EXPECT_GT(area, pi * r * r - 2 * pi * r * Geometry::ArcSagitta);
}

// An arc bulging less than a rounding of its radius is its chord: none of its points is
// computed from a centre so far away that the points would land off the arc.
TEST(PolygonBoolean, AnArcOfANearlyInfiniteRadiusIsItsChord)
{
    for (const double angle : {1e-15, 1e-40, 1e-300})
    {
        // Only the first edge is an arc. With a chord of 1 its radius is about 1 / angle, from
        // 1e15 up to 1e300, and at 1e-15 it bulges by only about 1.25e-16.
        Record square({Contour{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {angle, 0, 0, 0}}});
        Results results;
        ASSERT_EQ(Geometry::UnifyPolygon2DData(square.data, square.data, results.array), 0)
            << angle;
        ASSERT_EQ(results.size(), 1) << angle;
        // Four vertices mean that no point was inserted on the arc.
        EXPECT_EQ(contours_of(results[1])[0].size(), 4u) << angle;
        EXPECT_NEAR(region_area(results[1]), 1.0, 1e-12) << angle;
    }
}

TEST(PolygonBoolean, IntersectionDropsPiecesThinnerThanTheTolerance)
{
    Record a({rectangle(0, 0, 1, 1)});
    // The overlap is a strip 1e-6 wide and 1 high, ten times thinner than the tolerance of 1e-5,
    // but kept when the tolerance is 0.
    Record b({rectangle(1 - 1e-6, 0, 2, 1)});
    Results results;
    ASSERT_EQ(Geometry::IntersectPolygon2DData(a.data, b.data, results.array, nullptr, 1e-5), 0);
    EXPECT_EQ(results.size(), 0);
    EXPECT_DOUBLE_EQ(Geometry::LastIntersectTolerance(), 1e-5);
    ASSERT_EQ(Geometry::IntersectPolygon2DData(a.data, b.data, results.array, nullptr, 0.0), 0);
    EXPECT_EQ(results.size(), 1);
    EXPECT_EQ(Geometry::LastIntersectTolerance(), 0.0);
    // Emptied so that the last check can show that the two refused calls added nothing.
    results.clear();
    EXPECT_EQ(Geometry::IntersectPolygon2DData(a.data, b.data, results.array, nullptr, -1.0),
              Geometry::ErrBadArgument);
    // NaN needs its own case: it compares false with everything, so a plain test for a negative
    // tolerance would let it through.
    EXPECT_EQ(
        Geometry::IntersectPolygon2DData(a.data, b.data, results.array, nullptr, std::nan("")),
        Geometry::ErrBadArgument);
    EXPECT_EQ(results.size(), 0);
}

TEST(PolygonBoolean, IntersectionReportsHowTheOperandsStand)
{
    struct Case
    {
        const char* name;
        Contour a;
        Contour b;
        Geometry::PolyRelation relation;
    };
    // Contact along the boundary does not prevent containment: in "second in first" both squares
    // share a corner and parts of two sides. In "equal" the second square runs the other way, so
    // the relation concerns regions and not vertex order.
    const Case cases[] = {
        {"disjoint", rectangle(0, 0, 1, 1), rectangle(3, 3, 4, 4), Geometry::PolyRel_Disjoint},
        {"touching", rectangle(0, 0, 1, 1), rectangle(1, 0, 2, 1), Geometry::PolyRel_Touching},
        {"overlapping", rectangle(0, 0, 2, 2), rectangle(1, 1, 3, 3),
         Geometry::PolyRel_Overlapping},
        {"first in second", rectangle(1, 1, 2, 2), rectangle(0, 0, 4, 4),
         Geometry::PolyRel_FirstInSecond},
        {"second in first", rectangle(0, 0, 4, 4), rectangle(0, 0, 2, 2),
         Geometry::PolyRel_SecondInFirst},
        {"equal", rectangle(0, 0, 1, 1), reversed(rectangle(0, 0, 1, 1)), Geometry::PolyRel_Equal},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Record a({c.a});
        Record b({c.b});
        Results results;
        // Starting from a definite value means that a call which never writes the relation fails
        // every case but the last.
        Geometry::PolyRelation relation = Geometry::PolyRel_Equal;
        ASSERT_EQ(Geometry::IntersectPolygon2DData(a.data, b.data, results.array, &relation, 1e-5),
                  0);
        EXPECT_EQ(relation, c.relation);
    }
}

TEST(PolygonBoolean, LargeCountsDoNotOverflowTheSizeCheck)
{
    Record square({rectangle(0, 0, 1, 1)});
    Polygon2DData huge = square.data;
    // The largest signed 32-bit value: adding one to it, or multiplying it by an element size in
    // 32 bits, would wrap to a small number that could pass a size check. Only the counts are
    // changed, so they claim far more than the square's data holds.
    huge.nVertices = 0x7FFFFFFF;
    huge.nContours = 0x7FFFFFFF;
    Results results;
    EXPECT_EQ(Geometry::UnifyPolygon2DData(huge, square.data, results.array),
              Geometry::ErrBadRecord);
    EXPECT_EQ(results.size(), 0);
}

} // namespace

namespace
{

// Star-shaped outlines around a centre with radii drawn from a fixed generator.
Contour star(std::mt19937& generator, double cx, double cy, int n, double scale)
{
    // The angles increase steadily around the centre, so the outline runs counterclockwise and
    // does not cross itself, whatever the radii.
    Contour contour;
    for (int i = 0; i < n; ++i)
    {
        // The generator gives 32 bits, and dividing by 2^32 maps them to [0, 1), so radii lie
        // between 0.3 and 1 times the scale. The standard fixes the output of mt19937 but not that
        // of its distributions, so drawing directly gives the same numbers with every library.
        const double r = (0.3 + 0.7 * (generator() / 4294967296.0)) * scale;
        const double a = 2.0 * pi * i / n;
        contour.points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return contour;
}

double total_area(const Results& results)
{
    double area = 0.0;
    for (std::int64_t i = 1; i <= results.size(); ++i)
        area += region_area(results[i]);
    return area;
}

// Pairs sharing vertices and nearly sharing edges (a star and its copy squeezed towards the y
// axis) are where a plain floating-point overlay traces wrong outlines; every answer must still
// satisfy |a ∪ b| + |a ∩ b| = |a| + |b| and |a − b| + |a ∩ b| = |a|.
TEST(PolygonBoolean, NearDegeneratePairsKeepTheAreaIdentities)
{
    // The seed is fixed, but one generator feeds all rounds: the star of a round depends on all
    // draws before it, so changing the vertex count or the number of draws changes every later
    // pair.
    std::mt19937 generator(42);
    int checked = 0;
    for (int t = 0; t < 160; ++t)
    {
        // Multiples of 12 vertices put some on the y axis up to rounding (x about 1e-17),
        // where the squeezed copy almost meets them.
        const int n = 12 * (1 + t % 4);
        // Scales run from 1 to 601, so absolute thresholds in the library would show up at one end
        // or the other.
        const double scale = 1.0 + (t % 7) * 100.0;
        Contour a = star(generator, 0, 0, n, scale);
        Contour b = a;
        for (Coord2D& p : b.points)
            p.x = p.x * 0.5 + ((t / 4) % 3 == 0 ? 1e-9 : 0.0);
        Record ra({a});
        Record rb({b});
        Results unite;
        Results common;
        Results rest;
        SCOPED_TRACE(t);
        ASSERT_EQ(Geometry::UnifyPolygon2DData(ra.data, rb.data, unite.array), 0);
        // Tolerance 0 keeps even the thinnest pieces; dropping any would take area out of both
        // sums below.
        ASSERT_EQ(Geometry::IntersectPolygon2DData(ra.data, rb.data, common.array, nullptr, 0.0),
                  0);
        ASSERT_EQ(Geometry::SubstractPolygon2DData(ra.data, rb.data, rest.array), 0);
        // Taken from the input points directly, so the expected sums do not depend on the
        // operations under test.
        const double area_a = std::fabs(signed_area(a.points));
        const double area_b = std::fabs(signed_area(b.points));
        // Results computed on the fallback grid are within a grid step (extent / 2^26); a
        // wrongly traced outline is off by far more.
        const double slack = 1e-6 * (area_a + area_b);
        EXPECT_NEAR(total_area(unite) + total_area(common), area_a + area_b, slack);
        EXPECT_NEAR(total_area(rest) + total_area(common), area_a, slack);
        ++checked;
    }
    EXPECT_EQ(checked, 160);
}

} // namespace
