// Polygon records: layout of results, box, orientation, release and refusal of malformed records.

#include "polygon_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace polygon_test;
using Geometry::Coord2D;
using Geometry::Polygon2DData;

namespace
{

constexpr double pi = std::numbers::pi;

// Fixture that brackets each test with a count of live handles. The locals of a test body are
// destroyed before TearDown runs, so records and results held there must have given up their
// handles by then, or the comparison fails.
class PolygonRecord : public ::testing::Test
{
  protected:
    void SetUp() override { live_before = BMLiveHandleCount(); }
    void TearDown() override
    {
        // A test that stops at a failed assertion may leave an injected allocation failure armed;
        // clearing it here keeps it from reaching the next test.
        BMClearAllocationFailure();
        EXPECT_EQ(BMLiveHandleCount(), live_before) << "a handle was not released";
    }
    std::int64_t live_before = 0;
};

TEST_F(PolygonRecord, InitGivesAnEmptyRecordAndFreeMayRunTwice)
{
    Polygon2DData record;
    // Filling the record with a non-zero pattern first means that the zeros and nulls checked
    // below can only come from InitPolygon2DData.
    std::memset(&record, 0x5A, sizeof record);
    Geometry::InitPolygon2DData(&record);
    EXPECT_EQ(record.nVertices, 0);
    EXPECT_EQ(record.nArcs, 0);
    EXPECT_EQ(record.nContours, 0);
    EXPECT_EQ(record.vertices, nullptr);
    EXPECT_EQ(record.arcs, nullptr);
    EXPECT_EQ(record.contourEnds, nullptr);
    EXPECT_EQ(record.status, 0u);

    Polygon2DData square = make_record({rectangle(0, 0, 1, 1)});
    // A record owns three handles: coordinates, contour ends and arcs. The arc handle exists even
    // here, where no edge is an arc.
    EXPECT_EQ(BMLiveHandleCount(), live_before + 3);
    Geometry::FreePolygon2DData(&square);
    EXPECT_EQ(BMLiveHandleCount(), live_before);
    EXPECT_EQ(square.vertices, nullptr);
    EXPECT_EQ(square.nContours, 0);
    // The first call left null handles and zero counts behind, which is what lets the second one
    // run on the same record; a null pointer is accepted as well.
    Geometry::FreePolygon2DData(&square);
    Geometry::FreePolygon2DData(nullptr);
}

TEST_F(PolygonRecord, LibraryWorksWithoutInitAndFreeIsIdempotent)
{
    // Free comes first, so the intersection below has to work with no Init in between, whatever
    // ran earlier in the process.
    Geometry::Free();
    Record a({rectangle(0, 0, 2, 2)});
    Record b({rectangle(1, 1, 3, 3)});
    Results results;
    // The relation pointer is optional and null here. The operands overlap in the square (1, 1) to
    // (2, 2), hence one piece.
    ASSERT_EQ(Geometry::IntersectPolygon2DData(a.data, b.data, results.array, nullptr, 1e-5), 0);
    EXPECT_EQ(results.size(), 1);
    EXPECT_DOUBLE_EQ(Geometry::LastIntersectTolerance(), 1e-5);
    Geometry::Free();
    Geometry::Free();
    // Free resets the remembered tolerance to zero, and the second Free in a row changes nothing
    // more.
    EXPECT_EQ(Geometry::LastIntersectTolerance(), 0.0);
    Geometry::Init();
    ASSERT_EQ(Geometry::UnifyPolygon2DData(a.data, b.data, results.array), 0);
    // Operations append to the result array and do not clear it: the piece from the intersection
    // is still there, and the union adds the second.
    EXPECT_EQ(results.size(), 2);
}

// A square with a square hole, as a difference hands it back: the layout every result has.
TEST_F(PolygonRecord, ResultRecordsHaveTheDocumentedLayout)
{
    Record outer({rectangle(0, 0, 4, 4)});
    Record inner({rectangle(1, 1, 2, 2)});
    Results results;
    ASSERT_EQ(Geometry::SubstractPolygon2DData(outer.data, inner.data, results.array), 0);
    ASSERT_EQ(results.size(), 1);
    const Polygon2DData& r = results[1];

    EXPECT_EQ(r.nContours, 2);
    // Closing coordinates count: four vertices and a repeat for each of the two contours make 10.
    EXPECT_EQ(r.nVertices, 10);
    EXPECT_EQ(r.nArcs, 0);
    EXPECT_EQ(r.status & Geometry::Polygon2DStatus_Region, Geometry::Polygon2DStatus_Region);
    EXPECT_EQ(r.status & Geometry::Polygon2DStatus_Open, 0u);
    // Index 0 of each table is a zeroed entry in front of the real data. Ten coordinates therefore
    // need 11 slots of 16 bytes, two contour ends need 3 slots of 4, and an arc table with no arcs
    // still holds one 16-byte record.
    ASSERT_GE(BMGetHandleSize(r.vertices), 11 * 16);
    ASSERT_GE(BMGetHandleSize(r.contourEnds), 3 * 4);
    ASSERT_GE(BMGetHandleSize(r.arcs), 16);
    EXPECT_EQ(coords(r)[0].x, 0.0);
    EXPECT_EQ(coords(r)[0].y, 0.0);
    EXPECT_EQ(arc_records(r)[0].begIndex, 0u);
    EXPECT_EQ(arc_records(r)[0].arcAngle, 0.0);
    // Contour c occupies the coordinates from ends[c - 1] + 1 to ends[c]. With ends 0, 5, 10 the
    // outer contour is 1 to 5 and the hole 6 to 10; the leading zero lets the first contour follow
    // the same formula.
    EXPECT_EQ(contour_ends(r)[0], 0u);
    EXPECT_EQ(contour_ends(r)[1], 5u);
    EXPECT_EQ(contour_ends(r)[2], 10u);

    // Closing repeats, lower-left start, outer counter-clockwise, hole clockwise.
    for (std::uint32_t c = 1; c <= 2; ++c)
    {
        const Coord2D first = coords(r)[contour_ends(r)[c - 1] + 1];
        const Coord2D closing = coords(r)[contour_ends(r)[c]];
        EXPECT_EQ(first.x, closing.x);
        EXPECT_EQ(first.y, closing.y);
    }
    const auto contours = contours_of(r);
    EXPECT_EQ(contours[0][0].x, 0.0);
    EXPECT_EQ(contours[0][0].y, 0.0);
    EXPECT_EQ(contours[1][0].x, 1.0);
    EXPECT_EQ(contours[1][0].y, 1.0);
    // The sign carries the direction: +16 for the counter-clockwise 4 by 4 square, -1 for the
    // clockwise unit hole.
    EXPECT_DOUBLE_EQ(signed_area(contours[0]), 16.0);
    EXPECT_DOUBLE_EQ(signed_area(contours[1]), -1.0);

    EXPECT_EQ(r.boundBox.xMin, 0.0);
    EXPECT_EQ(r.boundBox.yMin, 0.0);
    EXPECT_EQ(r.boundBox.xMax, 4.0);
    EXPECT_EQ(r.boundBox.yMax, 4.0);
}

// The expected boxes reach beyond the vertices. The half circle has radius 1 about the origin, so
// xMin is -1 although both vertices have x = 0. The quarter arc on a chord of 2 has radius sqrt(2)
// and rises sqrt(2) - 1 above its chord, so yMin is 1 - sqrt(2), about -0.41.
TEST_F(PolygonRecord, BoundBoxCoversTheBulgeOfArcs)
{
    struct Case
    {
        const char* name;
        Contour contour;
        Geometry::Box2DData box;
    };
    // Up the y axis, then back down along a half circle bulging to x < 0 (angle +pi: the
    // bulge lies right of the chord (0,1) -> (0,-1)). A positive quarter arc on the bottom edge
    // of a counter-clockwise square bulges out below it.
    const Case cases[] = {
        {"square", rectangle(-1, 2, 3, 5), {-1, 2, 3, 5}},
        {"half disc", Contour{{{0, -1}, {0, 1}}, {0.0, pi}}, {-1, -1, 0, 1}},
        {"quarter bulge down",
         Contour{{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {pi / 2, 0, 0, 0}},
         {0, 1 - std::sqrt(2.0), 2, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Record record({c.contour});
        Geometry::Box2DData box{};
        ASSERT_EQ(Geometry::GetPolygon2DDataBoundBox(record.data, &box), 0);
        EXPECT_NEAR(box.xMin, c.box.xMin, 1e-12);
        EXPECT_NEAR(box.yMin, c.box.yMin, 1e-12);
        EXPECT_NEAR(box.xMax, c.box.xMax, 1e-12);
        EXPECT_NEAR(box.yMax, c.box.yMax, 1e-12);
    }
    Polygon2DData empty;
    Geometry::InitPolygon2DData(&empty);
    // The box starts out as ones, so the zero checked below shows that an empty record succeeds
    // and still overwrites the output.
    Geometry::Box2DData box{1, 1, 1, 1};
    EXPECT_EQ(Geometry::GetPolygon2DDataBoundBox(empty, &box), 0);
    EXPECT_EQ(box.xMax, 0.0);
}

TEST_F(PolygonRecord, OrientTurnsOuterCounterClockwiseAndHolesClockwiseWithTheirArcs)
{
    // Clockwise outer whose first edge is an arc bulging outwards (negative on a clockwise
    // contour), and a counter-clockwise hole.
    Contour outer{{{0, 0}, {0, 4}, {4, 4}, {4, 0}}, {-pi / 2, 0, 0, 0}};
    Record record({outer, rectangle(1, 1, 2, 2)});
    bool reversed = false;
    ASSERT_EQ(Geometry::OrientPolygon2DData(&record.data, &reversed), 0);
    EXPECT_TRUE(reversed);

    const auto contours = contours_of(record.data);
    EXPECT_GT(signed_area(contours[0]), 0.0);
    EXPECT_LT(signed_area(contours[1]), 0.0);
    // Same first vertex; the arc edge (0,0)->(0,4) now runs (0,4)->(0,0), the last edge of the
    // outer contour, with the opposite sign.
    EXPECT_EQ(contours[0][0].x, 0.0);
    EXPECT_EQ(contours[0][0].y, 0.0);
    EXPECT_EQ(contours[0][3].x, 0.0);
    EXPECT_EQ(contours[0][3].y, 4.0);
    ASSERT_EQ(record.data.nArcs, 1);
    // Arc records count from 1, and the indices they hold are coordinate indices. After the turn
    // the coordinates 1 to 5 are (0,0), (4,0), (4,4), (0,4), (0,0), so the arc edge runs from 4 to
    // 5, ending on the closing coordinate.
    EXPECT_EQ(arc_records(record.data)[1].begIndex, 4u);
    EXPECT_EQ(arc_records(record.data)[1].endIndex, 5u);
    EXPECT_DOUBLE_EQ(arc_records(record.data)[1].arcAngle, pi / 2);

    // The bulge is still on the outside: the box reaches x < 0.
    Geometry::Box2DData box{};
    ASSERT_EQ(Geometry::GetPolygon2DDataBoundBox(record.data, &box), 0);
    // A quarter arc on a chord of 4 rises 2 * sqrt(2) - 2 above it, about 0.83, to the left of x =
    // 0. Had the sign of the angle not been flipped with the direction, the arc would bend into
    // the square and xMin would be 0.
    EXPECT_NEAR(box.xMin, 2.0 - 2.0 * std::sqrt(2.0), 1e-12);

    // A second call finds nothing to do.
    ASSERT_EQ(Geometry::OrientPolygon2DData(&record.data, &reversed), 0);
    EXPECT_FALSE(reversed);
}

// Three points on one line enclose no area, so there is no direction to read from the contour and
// the call answers with an error.
TEST_F(PolygonRecord, OrientRefusesADegenerateContourAndLeavesItUntouched)
{
    Record line({Contour{{{0, 0}, {1, 1}, {2, 2}}}});
    // Index 2 holds (1, 1). A reversal that keeps the first vertex would put (2, 2) there, so this
    // one coordinate gives away a contour that was turned before the refusal.
    const Coord2D before = coords(line.data)[2];
    EXPECT_EQ(Geometry::OrientPolygon2DData(&line.data), Geometry::ErrInvalidPolygon);
    EXPECT_EQ(coords(line.data)[2].x, before.x);
}

// Every way a record can disagree with its handles; each must be refused by every function
// without a crash and without a result.
struct Malformation
{
    const char* name;
    // Damages a well-formed record in place. It gets the record by reference, so it may also swap
    // a handle for another one.
    std::function<void(Polygon2DData&)> spoil;
    // The tables disagree, so even the box and the orientation refuse it; otherwise the record
    // is well formed but no valid polygon, which only the operations look into.
    bool structural = true;
};

// Not derived from PolygonRecord, so the test below keeps its own handle count.
class MalformedRecord : public ::testing::TestWithParam<Malformation>
{
};

TEST_P(MalformedRecord, IsRefusedByEveryFunction)
{
    // Taken outside the inner block, so that the good record and the results are destroyed before
    // the counts are compared at the end.
    const std::int64_t live_before = BMLiveHandleCount();
    {
        // The entries of the malformations table rely on the indices of this record: outer contour
        // at coordinates 1 to 5, hole at 6 to 10, contour ends 0, 5, 10, and one arc, at index 1
        // of the arc table, on the edge from 2 to 3.
        Contour outer{{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {0, 0.5, 0, 0}};
        Polygon2DData bad = make_record({outer, rectangle(1, 1, 2, 2)});
        GetParam().spoil(bad);
        Record good({rectangle(0, 0, 1, 1)});
        Results results;
        // Starts as Equal, so that finding Disjoint afterwards proves the refused call wrote the
        // relation.
        Geometry::PolyRelation relation = Geometry::PolyRel_Equal;
        Geometry::Box2DData box{};
        EXPECT_NE(Geometry::UnifyPolygon2DData(bad, good.data, results.array), 0);
        EXPECT_NE(Geometry::UnifyPolygon2DData(good.data, bad, results.array), 0);
        EXPECT_NE(Geometry::IntersectPolygon2DData(bad, good.data, results.array, &relation, 1e-5),
                  0);
        EXPECT_EQ(relation, Geometry::PolyRel_Disjoint);
        EXPECT_NE(Geometry::SubstractPolygon2DData(good.data, bad, results.array), 0);
        // Contour 1 and edge 1 both exist in the unspoiled record, so a refusal here comes from
        // the damage and not from a bad index.
        EXPECT_NE(Geometry::ResizePolygon2DDataContour(bad, 1, 0.1, results.array), 0);
        EXPECT_NE(Geometry::OffsetPolygon2DDataEdge(bad, 1, 0.1, results.array), 0);
        if (GetParam().structural)
        {
            EXPECT_NE(Geometry::GetPolygon2DDataBoundBox(bad, &box), 0);
            EXPECT_NE(Geometry::OrientPolygon2DData(&bad), 0);
        }
        EXPECT_EQ(results.size(), 0);
        // The spoiled record still frees what it owns.
        Geometry::FreePolygon2DData(&bad);
    }
    EXPECT_EQ(BMLiveHandleCount(), live_before);
}

// Cuts a handle's block down while the counts in the record stay as they were. Callers must store
// the returned handle back into the record.
GSHandle shrink(GSHandle handle, GSSize size)
{
    return BMReallocHandle(handle, size, 2, 0);
}

// The address of this variable stands in for a handle that the memory manager did not create. It
// has static storage, so the address stays valid when the spoiled record is freed at the end of
// the test.
char* not_a_block = nullptr;

// An entry that leaves out the third member is structural by default; the three at the end pass
// false, because their tables agree and just the geometry is wrong. The first entry leaves 10
// coordinate slots where index 0 plus ten coordinates need 11.
const Malformation malformations[] = {
    {"short coordinate handle", [](Polygon2DData& p) { p.vertices = shrink(p.vertices, 10 * 16); }},
    {"coordinate count beyond the handle", [](Polygon2DData& p) { p.nVertices = 11; }},
    {"contour count beyond the handle", [](Polygon2DData& p) { p.nContours = 3; }},
    {"arc count beyond the handle", [](Polygon2DData& p) { p.nArcs = 2; }},
    {"negative count", [](Polygon2DData& p) { p.nVertices = -1; }},
    {"no coordinate handle",
     [](Polygon2DData& p)
     {
         // The real block is released before its handle is dropped; otherwise the handle count at
         // the end of the test would report a leak.
         BMKillHandle(&p.vertices);
         p.vertices = nullptr;
     }},
    {"foreign coordinate handle",
     [](Polygon2DData& p)
     {
         BMKillHandle(&p.vertices);
         p.vertices = &not_a_block;
     }},
    {"unclosed contour",
     [](Polygon2DData& p) { reinterpret_cast<Coord2D*>(*p.vertices)[5].x = 0.5; }},
    {"contour end 0 not zero",
     [](Polygon2DData& p) { reinterpret_cast<std::uint32_t*>(*p.contourEnds)[0] = 1; }},
    {"last contour end short of the count",
     [](Polygon2DData& p) { reinterpret_cast<std::uint32_t*>(*p.contourEnds)[2] = 9; }},
    {"contour ends out of order",
     [](Polygon2DData& p) { reinterpret_cast<std::uint32_t*>(*p.contourEnds)[1] = 11; }},
    {"contour of a single coordinate",
     [](Polygon2DData& p) { reinterpret_cast<std::uint32_t*>(*p.contourEnds)[1] = 1; }},
    {"arc on a closing coordinate",
     [](Polygon2DData& p)
     {
         auto* arc = reinterpret_cast<Geometry::PolyArcRec*>(*p.arcs);
         // Coordinate 5 closes the outer contour and 6 opens the hole, so the pair 5 to 6 is
         // consecutive yet no edge of either contour.
         arc[1].begIndex = 5;
         arc[1].endIndex = 6;
     }},
    {"arc not on one edge",
     [](Polygon2DData& p) { reinterpret_cast<Geometry::PolyArcRec*>(*p.arcs)[1].endIndex = 4; }},
    {"arc beyond the coordinates",
     [](Polygon2DData& p)
     {
         auto* arc = reinterpret_cast<Geometry::PolyArcRec*>(*p.arcs);
         // The two indices are consecutive, as an edge requires, so what is wrong is that they lie
         // past the last coordinate, 10.
         arc[1].begIndex = 40;
         arc[1].endIndex = 41;
     }},
    {"arc of a full turn", [](Polygon2DData& p)
     { reinterpret_cast<Geometry::PolyArcRec*>(*p.arcs)[1].arcAngle = 2.0 * pi; }},
    {"coordinate not a number",
     [](Polygon2DData& p) { reinterpret_cast<Coord2D*>(*p.vertices)[3].y = std::nan(""); }},
    {"open polyline", [](Polygon2DData& p) { p.status |= Geometry::Polygon2DStatus_Open; }},
    {"contours but no coordinates",
     [](Polygon2DData& p)
     {
         p.nVertices = 0;
         // The last contour end is set to 0 as well, so it agrees with the coordinate count and
         // the refusal has to come from another check.
         reinterpret_cast<std::uint32_t*>(*p.contourEnds)[2] = 0;
     }},
    {"self-crossing outer contour",
     [](Polygon2DData& p)
     {
         auto* xy = reinterpret_cast<Coord2D*>(*p.vertices);
         // The outer contour becomes (0,0), (4,4), (4,0), (0,4), whose first and third edges meet
         // at (2, 2). Coordinates 1 and 5 stay equal, so the contour is still closed.
         std::swap(xy[2], xy[3]);
     },
     false},
    {"hole outside the outer contour",
     [](Polygon2DData& p)
     {
         auto* xy = reinterpret_cast<Coord2D*>(*p.vertices);
         // The closing coordinate moves along with the other four, which keeps the hole closed
         // while it shifts to x between 11 and 12, beyond the outer contour.
         for (int k = 6; k <= 10; ++k)
             xy[k].x += 10.0;
     },
     false},
    {"collinear outer contour",
     [](Polygon2DData& p)
     {
         auto* xy = reinterpret_cast<Coord2D*>(*p.vertices);
         for (int k = 1; k <= 5; ++k)
             xy[k].y = 0.0;
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(All, MalformedRecord, ::testing::ValuesIn(malformations),
                         [](const ::testing::TestParamInfo<Malformation>& info)
                         {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "short coordinate handle" becomes
                             // "short_coordinate_handle". The cast is needed because isalnum is
                             // undefined for negative char values.
                             for (char& ch : name)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// Two kinds of refusal have their own codes: a readable record whose outline crosses itself is an
// invalid polygon, while one whose tables or closing coordinates disagree is a bad record.
TEST_F(PolygonRecord, InvalidPolygonsAnswerTheInvalidPolygonCode)
{
    Record bow_tie({Contour{{{0, 0}, {1, 1}, {1, 0}, {0, 1}}}});
    Record square({rectangle(0, 0, 1, 1)});
    Results results;
    EXPECT_EQ(Geometry::UnifyPolygon2DData(bow_tie.data, square.data, results.array),
              Geometry::ErrInvalidPolygon);
    Record unclosed({rectangle(0, 0, 1, 1)});
    // Index 5 is the closing coordinate. It becomes (0, 0.25) and no longer repeats the first
    // vertex (0, 0).
    reinterpret_cast<Coord2D*>(*unclosed.data.vertices)[5].y = 0.25;
    EXPECT_EQ(Geometry::UnifyPolygon2DData(unclosed.data, square.data, results.array),
              Geometry::ErrBadRecord);
    EXPECT_EQ(results.size(), 0);
}

// Straight outlines are read as they lie in the record: repeated vertices (in a row, across the
// seam, the closing one twice) fall together, either direction is turned, and a contour left
// with fewer than three vertices is refused.
TEST_F(PolygonRecord, StraightContoursReadAsTheirDistinctVertices)
{
    const Contour square = rectangle(0, 0, 4, 4);
    const Contour hole = rectangle(1, 1, 2, 2);
    const struct
    {
        const char* name;
        std::vector<Contour> contours;
        double area;
        // Includes the closing repeat of each contour: 5 for a square, 10 for a square with a
        // hole. A repeated vertex that survived reading would raise it.
        std::int32_t coordinates; // of the one result piece
    } cases[] = {
        {"plain", {square}, 16.0, 5},
        {"clockwise", {reversed(square)}, 16.0, 5},
        {"repeats in a row", {Contour{{{0, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}}}}, 16.0, 5},
        {"repeats across the seam",
         {Contour{{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {0, 0}}}},
         16.0,
         5},
        {"hole counter-clockwise", {square, hole}, 15.0, 10},
        {"hole clockwise", {square, reversed(hole)}, 15.0, 10},
        {"hole with repeats",
         {square, Contour{{{1, 1}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}}},
         15.0,
         10},
    };
    for (const auto& c : cases)
    {
        Record record(c.contours);
        Results results;
        // The union of a region with itself is that region, so area and coordinate count of the
        // result show how the input was read.
        ASSERT_EQ(Geometry::UnifyPolygon2DData(record.data, record.data, results.array),
                  Geometry::NoError)
            << c.name;
        ASSERT_EQ(results.size(), 1) << c.name;
        EXPECT_NEAR(region_area(results[1]), c.area, 1e-12) << c.name;
        EXPECT_EQ(results[1].nVertices, c.coordinates) << c.name;
    }
    Results results;
    // Four coordinates, but just two distinct points, (0, 0) and (4, 0).
    Record two_apart({Contour{{{0, 0}, {4, 0}, {4, 0}, {0, 0}}}});
    EXPECT_EQ(Geometry::UnifyPolygon2DData(two_apart.data, two_apart.data, results.array),
              Geometry::ErrInvalidPolygon);
    // The outer contour is sound here; the hole comes down to (1, 1) and (2, 1), and that is
    // enough to refuse the whole record.
    Record collapsed_hole({square, Contour{{{1, 1}, {1, 1}, {2, 1}, {1, 1}}}});
    EXPECT_EQ(Geometry::UnifyPolygon2DData(collapsed_hole.data, collapsed_hole.data, results.array),
              Geometry::ErrInvalidPolygon);
    EXPECT_EQ(results.size(), 0);
}

TEST_F(PolygonRecord, AllocationFailureAppendsNothingAndLeaksNothing)
{
    Record a({rectangle(0, 0, 3, 1)});
    // This operand crosses the full height of the 3 by 1 strip between x = 1 and x = 2, leaving
    // one piece on either side.
    Record b({rectangle(1, -1, 2, 2)});
    Results results;
    // The difference has two pieces, six handles: let the fifth fail.
    BMInjectAllocationFailure(4, 1);
    EXPECT_EQ(Geometry::SubstractPolygon2DData(a.data, b.data, results.array),
              Geometry::ErrOutOfMemory);
    BMClearAllocationFailure();
    EXPECT_EQ(results.size(), 0);
    // Six handles belong to the two operands, three each. The four allocated before the failure,
    // among them the complete first piece, must have been released again.
    EXPECT_EQ(BMLiveHandleCount(), live_before + 6);
    // The same call with allocation working again must succeed, so the failed attempt left
    // operands and result array usable. Its two pieces add six handles to the operands' six.
    ASSERT_EQ(Geometry::SubstractPolygon2DData(a.data, b.data, results.array), 0);
    EXPECT_EQ(results.size(), 2);
    EXPECT_EQ(BMLiveHandleCount(), live_before + 12);
}

} // namespace
