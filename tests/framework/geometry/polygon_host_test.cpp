/*
 * Converts polygons into the host library's records with to_gs_poly, reads records back through
 * the Archi_polygon constructor, and checks both directions against hand-worked tables. The
 * record's tables count from 1 with slot 0 as filler, and a contour ends with a repeat of its
 * first vertex, which the reader drops again. The fixture compares the live handle count before
 * and after a test, so a record that a test obtains has to go through FreePolygon2DData before the
 * test ends. Later tests feed in repeated points, unordered arc records, malformed tables and
 * failing allocations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <numbers>
#include <vector>

#include "contour_shapes.h"
#include "expect_point.h"
#include "framework/base/exception.h"
#include "framework/geometry/polygon.h"
#include "platform/geometry/polygon2d.h"
#include "platform/gsroot/memory.h"
#include "support/polygon_records.h"

using namespace Archi_frame;
using namespace geometry_test;
using Geometry::Coord2D;
using Geometry::PolyArcRec;
using Geometry::Polygon2DData;

namespace
{

constexpr double pi = std::numbers::pi;

// Every test checks that the handles it took, and those the conversion took, are all gone.
class PolygonHost : public ::testing::Test
{
  protected:
    // A baseline, not zero, so handles already alive before the test do not count against it.
    void SetUp() override { handles = BMLiveHandleCount(); }
    void TearDown() override
    {
        // An injected failure outlives a test that stops early, so it is cleared here before it
        // can hit the next one.
        BMClearAllocationFailure();
        EXPECT_EQ(BMLiveHandleCount(), handles);
    }

    // Copies a handle's table into a vector. The entry count includes the filler slot 0: ten
    // coordinates are read with 11.
    template <typename T> static std::vector<T> table(GSHandle handle, std::int64_t entries)
    {
        std::vector<T> result(static_cast<std::size_t>(entries));
        EXPECT_GE(BMGetHandleSize(handle), entries * static_cast<std::int64_t>(sizeof(T)));
        std::memcpy(result.data(), *handle, result.size() * sizeof(T));
        return result;
    }

    // A record as the host library would hand it over.
    static Polygon2DData record_of(const std::vector<std::vector<Coord2D>>& contours,
                                   const std::vector<PolyArcRec>& arc_records = {})
    {
        // Coordinates are numbered from 1 in the arc records, so {3, 4, angle} is the arc leaving
        // the third point listed.
        return polygon_test::make_record(contours, arc_records);
    }

    static void expect_contour(const Archi_path& path, const std::vector<Archi_path_point>& points)
    {
        // A wrong count ends this helper before the loop can index past the expected points; the
        // calling test carries on.
        ASSERT_EQ(path.vertex_count(), static_cast<std::int32_t>(points.size()));
        EXPECT_TRUE(path.is_closed());
        for (std::int32_t i = 0; i < path.vertex_count(); ++i)
        {
            EXPECT_TRUE(near_point(path.get_vertex(i), points[i])) << i;
            EXPECT_NEAR(path.get_vertex(i).get_angle(), points[i].get_angle(), 1e-12) << i;
            // The record has no place for vertex ids, so vertices read from it are expected to
            // have id 0.
            EXPECT_EQ(path.get_vertex(i).get_vertex_id(), 0u) << i;
        }
    }

    // Live handles when the test began; the allocation test also compares against it midway.
    std::int64_t handles = 0;
};

TEST_F(PolygonHost, SquareWithHoleLayout)
{
    Archi_polygon polygon = with_hole(ccw_square(0, 0, 4), cw_square(1, 1));
    // The coordinates hold x and y only, so this height is lost: the polygon read back is expected
    // at z = 0.
    polygon.get_vertex(0).set_z(3);
    Polygon2DData record = polygon.to_gs_poly();
    EXPECT_EQ(record.status & 0x3u, 0x1u);
    // Two contours of four vertices, each with its closing repeat: 2 * (4 + 1) = 10.
    EXPECT_EQ(record.nVertices, 10);
    EXPECT_EQ(record.nContours, 2);
    EXPECT_EQ(record.nArcs, 0);
    EXPECT_DOUBLE_EQ(record.boundBox.xMin, 0);
    EXPECT_DOUBLE_EQ(record.boundBox.yMax, 4);
    // Contour k covers the coordinates from ends[k - 1] + 1 to ends[k], here 1 to 5 and 6 to 10.
    // The leading 0 lets the first contour follow the same rule.
    const auto ends = table<std::uint32_t>(record.contourEnds, 3);
    EXPECT_EQ(ends, (std::vector<std::uint32_t>{0, 5, 10}));
    const auto coords = table<Coord2D>(record.vertices, 11);
    const double expected[11][2] = {{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0},
                                    {1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}};
    for (int k = 0; k < 11; ++k)
    {
        EXPECT_EQ(coords[k].x, expected[k][0]) << k;
        EXPECT_EQ(coords[k].y, expected[k][1]) << k;
    }

    const Archi_polygon back(record);
    expect_contour(back.get_path(), {Archi_path_point(0, 0, 0, 0), Archi_path_point(4, 0, 0, 0),
                                     Archi_path_point(4, 4, 0, 0), Archi_path_point(0, 4, 0, 0)});
    // Holes are numbered from 1, since contour 0 is the outline.
    ASSERT_EQ(back.hole_count(), 1);
    EXPECT_TRUE(back.get_hole(1).is_hole());
    expect_contour(back.get_hole(1).get_path(),
                   {Archi_path_point(1, 1, 0, 0), Archi_path_point(1, 2, 0, 0),
                    Archi_path_point(2, 2, 0, 0), Archi_path_point(2, 1, 0, 0)});
    Geometry::FreePolygon2DData(&record);
}

TEST_F(PolygonHost, ArcsAndHolesRoundTrip)
{
    // Outer contour counterclockwise and holes clockwise, as the host orients them, with arcs
    // on both: the record carries them unchanged and the polygon read back equals the original.
    Archi_polygon polygon =
        polygon_with_arcs({Archi_path_point(0, 0, 0, 0), Archi_path_point(6, 0, 0, pi / 3),
                           Archi_path_point(6, 4, 0, 0), Archi_path_point(0, 4, 0, -pi / 4)});
    polygon.add_hole(new Archi_polygon(cw_square(1, 1)));
    // Two half circles of radius 1 about (4, 2), run clockwise. Two vertices are enough for a hole
    // here because both edges are arcs.
    Archi_polygon* round = new Archi_polygon(true);
    round->add_path_point(Archi_path_point(4, 1, 0, -pi));
    round->add_path_point(Archi_path_point(4, 3, 0, -pi));
    polygon.add_hole(round);

    Polygon2DData record = polygon.to_gs_poly();
    ASSERT_EQ(record.nArcs, 4);
    const auto arcs = table<PolyArcRec>(record.arcs, 5);
    // Arc indices are coordinate numbers over the whole record. Vertex 1 of the outline is
    // coordinate 2; the outline and the square hole take 1 to 10 with their repeats, so the round
    // hole's arcs begin at 11 and 12.
    EXPECT_EQ(arcs[1].begIndex, 2u);
    EXPECT_EQ(arcs[1].endIndex, 3u);
    EXPECT_DOUBLE_EQ(arcs[1].arcAngle, pi / 3);
    EXPECT_EQ(arcs[2].begIndex, 4u);
    EXPECT_EQ(arcs[3].begIndex, 11u);
    EXPECT_EQ(arcs[4].begIndex, 12u);
    EXPECT_EQ(record.nContours, 3);
    // The arcs widen the box: the right edge bulges out past x = 6.
    EXPECT_GT(record.boundBox.xMax, 6.5);

    const Archi_polygon back(record);
    EXPECT_EQ(back.get_path(), polygon.get_path());
    ASSERT_EQ(back.hole_count(), 2);
    EXPECT_EQ(back.get_hole(1).get_path(), polygon.get_hole(1).get_path());
    EXPECT_EQ(back.get_hole(2).get_path(), polygon.get_hole(2).get_path());
    Geometry::FreePolygon2DData(&record);
}

TEST_F(PolygonHost, TheRecordIsOriented)
{
    // A clockwise outline comes back counterclockwise: the same outline, run the other way.
    const Archi_polygon clockwise = cw_square(0, 0, 2);
    Polygon2DData record = clockwise.to_gs_poly();
    Archi_polygon back(record);
    // Orientation 2 is counterclockwise and 1 clockwise. The vertex order has changed, so the
    // shape is compared with same_outline, which disregards start and direction.
    EXPECT_EQ(back.get_orientation(0), 2u);
    EXPECT_TRUE(back.same_outline(clockwise));
    Geometry::FreePolygon2DData(&record);
}

TEST_F(PolygonHost, ReadsTheRecordsOfTheHostLibrary)
{
    GS::VAArray<Polygon2DData> results;
    Polygon2DData a = ccw_square(0, 0, 2).to_gs_poly();
    Polygon2DData b = ccw_square(1, 1, 2).to_gs_poly();
    ASSERT_EQ(Geometry::UnifyPolygon2DData(a, b, results), Geometry::NoError);
    ASSERT_EQ(results.GetSize(), 1);
    const Archi_polygon united(results[1]);
    // The squares [0, 2] and [1, 3] overlap in a unit square: the area is 4 + 4 - 1 = 7, and the
    // stepped union has eight corners.
    EXPECT_EQ(united.vertex_count(0), 8);
    EXPECT_NEAR(united.area(-1), 7.0, 1e-9);
    for (std::int64_t i = 1; i <= results.GetSize(); ++i)
    {
        // The result records hold handles of their own, apart from the two inputs, and the array
        // counts from 1.
        Geometry::FreePolygon2DData(&results[i]);
    }
    Geometry::FreePolygon2DData(&a);
    Geometry::FreePolygon2DData(&b);
}

TEST_F(PolygonHost, AContourThroughOnePointTwiceKeepsItsShape)
{
    // Two triangles joined at (1, 1), traced as one contour that passes the joint twice: only
    // the closing repeat is dropped, not the second visit of the joint.
    Polygon2DData record = record_of({{{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}});
    const Archi_polygon polygon(record);
    expect_contour(polygon.get_path(),
                   {Archi_path_point(0, 0, 0, 0), Archi_path_point(2, 0, 0, 0),
                    Archi_path_point(1, 1, 0, 0), Archi_path_point(2, 2, 0, 0),
                    Archi_path_point(0, 2, 0, 0), Archi_path_point(1, 1, 0, 0)});
    // Both triangles run counterclockwise with area 1, so their signed areas add up instead of
    // cancelling.
    EXPECT_NEAR(polygon.area(-1), 2.0, 1e-12);
    Geometry::FreePolygon2DData(&record);
}

TEST_F(PolygonHost, RepeatsOfTheVertexJustReadAreDropped)
{
    // (2, 0) twice in a row, the repeat carrying the arc of the edge that leaves the point; and
    // a last point equal to the first before the closing repeat.
    Polygon2DData record =
        record_of({{{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}}, {{3, 4, pi / 2}});
    // The arc starts at coordinate 3, the repeat of coordinate 2. Dropping the repeat must
    // therefore hand its angle to the vertex already kept, or the edge to (2, 2) would turn
    // straight.
    const Archi_polygon polygon(record);
    expect_contour(polygon.get_path(),
                   {Archi_path_point(0, 0, 0, 0), Archi_path_point(2, 0, 0, pi / 2),
                    Archi_path_point(2, 2, 0, 0), Archi_path_point(0, 2, 0, 0)});
    Geometry::FreePolygon2DData(&record);
}

TEST_F(PolygonHost, ArcRecordsAreMatchedInOrder)
{
    // The first record names coordinate 3, which comes after coordinate 2 of the second: the
    // second is never reached.
    Polygon2DData record =
        record_of({{{0, 0}, {2, 0}, {2, 2}, {0, 2}}}, {{3, 4, 0.5}, {2, 3, 0.25}});
    const Archi_polygon polygon(record);
    // Coordinate 3 is vertex 2, which takes 0.5. The reader waits on one record at a time, so at
    // coordinate 2 it was still looking at the record for 3 and vertex 1 stays straight.
    EXPECT_DOUBLE_EQ(polygon.get_vertex(2).get_angle(), 0.5);
    EXPECT_DOUBLE_EQ(polygon.get_vertex(1).get_angle(), 0.0);
    Geometry::FreePolygon2DData(&record);
}

TEST_F(PolygonHost, EmptyPolygonsAndEmptyHoles)
{
    Polygon2DData empty = Archi_polygon().to_gs_poly();
    EXPECT_EQ(empty.nContours, 0);
    EXPECT_EQ(empty.vertices, nullptr);
    // A record without contours is accepted and gives an empty polygon; it is not refused like a
    // malformed one.
    const Archi_polygon back(empty);
    EXPECT_FALSE(back.is_valid());
    EXPECT_EQ(back.hole_count(), 0);
    Geometry::FreePolygon2DData(&empty);

    Archi_polygon with_empty_hole = ccw_square(0, 0);
    with_empty_hole.add_hole(new Archi_polygon(true));
    Polygon2DData record = with_empty_hole.to_gs_poly();
    // A hole without vertices writes no contour, leaving the outline's four vertices and their
    // closing repeat.
    EXPECT_EQ(record.nContours, 1);
    EXPECT_EQ(record.nVertices, 5);
    Geometry::FreePolygon2DData(&record);
}

TEST_F(PolygonHost, MalformedRecordsAreRefused)
{
    Polygon2DData good = record_of({{{0, 0}, {1, 0}, {1, 1}}});
    // Only the geometry exception counts as a refusal; one of another type escapes and fails the
    // test.
    const auto refused = [](const Polygon2DData& record)
    {
        try
        {
            const Archi_polygon polygon(record);
            return false;
        }
        catch (const Archi_except_geo&)
        {
            return true;
        }
    };
    // A shallow copy that shares the handles of the good record. Only its own fields are changed,
    // and it is never freed, since that would release the same handles twice.
    Polygon2DData bad = good;
    bad.nContours = 2; // more contours than the contour-end table holds
    EXPECT_TRUE(refused(bad));
    bad = good;
    bad.nContours = -1;
    EXPECT_TRUE(refused(bad));
    bad = good;
    bad.contourEnds = nullptr;
    EXPECT_TRUE(refused(bad));
    bad = good;
    bad.nArcs = 3; // more arc records than the arc table holds
    EXPECT_TRUE(refused(bad));

    // A contour end past the coordinate table, ends out of order, a coordinate that is no
    // number.
    Polygon2DData beyond = record_of({{{0, 0}, {1, 0}, {1, 1}}});
    reinterpret_cast<std::uint32_t*>(*beyond.contourEnds)[1] = 40;
    EXPECT_TRUE(refused(beyond));
    reinterpret_cast<std::uint32_t*>(*beyond.contourEnds)[1] = 0;
    EXPECT_TRUE(refused(beyond));
    // Puts the correct end back, three points plus the closing repeat, so the NaN below is the
    // only defect left.
    reinterpret_cast<std::uint32_t*>(*beyond.contourEnds)[1] = 4;
    reinterpret_cast<Coord2D*>(*beyond.vertices)[2].x = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(refused(beyond));
    // The unaltered record still converts, so the refusals above come from the changes made to the
    // copies.
    EXPECT_FALSE(refused(good));
    Geometry::FreePolygon2DData(&beyond);
    Geometry::FreePolygon2DData(&good);
}

TEST_F(PolygonHost, AFailedAllocationLeavesNoHandle)
{
    const Archi_polygon polygon = with_hole(ccw_square(0, 0, 4), cw_square(1, 1));
    // Fails the first, second and third allocation in turn; the later rounds check that handles
    // already taken are released when the exception leaves to_gs_poly.
    for (std::int64_t skip = 0; skip < 3; ++skip)
    {
        BMInjectAllocationFailure(skip, 1);
        EXPECT_THROW(polygon.to_gs_poly(), std::bad_alloc) << skip;
        BMClearAllocationFailure();
        // Checked in each round, so a leak is reported with the allocation that caused it and not
        // just at teardown.
        EXPECT_EQ(BMLiveHandleCount(), handles) << skip;
    }
}

} // namespace
