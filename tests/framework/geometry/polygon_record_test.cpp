// Host polygon records whose parts disagree with each other are refused rather than read in
// part: a coordinate count other than the last contour's end, and an arc record that does not
// join its coordinate to the next.

#include "framework/base/exception.h"
#include "framework/geometry/polygon.h"
#include "platform/geometry/polygon2d.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace
{

using Archi_frame::Archi_except_geo;
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using Geometry::PolyArcRec;
using Geometry::Polygon2DData;

// The record of the unit square with its edges from vertex 1 and vertex 2 turned into arcs:
// coordinates 1 to 5 (5 closes), arc records 1 and 2 on coordinates 2 and 3.
Polygon2DData two_arc_record()
{
    Archi_polygon polygon;
    polygon.add_point(Archi_point(0, 0, 0));
    polygon.add_path_point(Archi_path_point(1, 0, 0, std::numbers::pi / 4));
    polygon.add_path_point(Archi_path_point(1, 1, 0, std::numbers::pi / 4));
    polygon.add_point(Archi_point(0, 1, 0));
    return polygon.to_gs_poly();
}

bool refused_after(const std::function<void(Polygon2DData&)>& change)
{
    Polygon2DData record = two_arc_record();
    change(record);
    bool refused = false;
    try
    {
        const Archi_polygon polygon(record);
    }
    catch (const Archi_except_geo&)
    {
        refused = true;
    }
    Geometry::FreePolygon2DData(&record);
    return refused;
}

PolyArcRec* arcs_of(Polygon2DData& record)
{
    return reinterpret_cast<PolyArcRec*>(*record.arcs);
}

TEST(PolygonRecord, TheRecordAsWrittenReadsWithItsArcs)
{
    const std::int64_t handles = BMLiveHandleCount();
    Polygon2DData record = two_arc_record();
    ASSERT_EQ(record.nArcs, 2);
    const Archi_polygon polygon(record);
    Geometry::FreePolygon2DData(&record);
    EXPECT_EQ(polygon.vertex_count(0), 4);
    EXPECT_EQ(polygon.arc_count(), 2);
    EXPECT_FALSE(refused_after([](Polygon2DData&) {}));
    EXPECT_EQ(BMLiveHandleCount(), handles);
}

TEST(PolygonRecord, PartsThatDisagreeAreRefused)
{
    const std::int64_t handles = BMLiveHandleCount();
    // More coordinates claimed than the contours hold (the handle has room for one more).
    EXPECT_TRUE(refused_after(
        [](Polygon2DData& r)
        {
            BMReallocHandle(r.vertices, BMGetHandleSize(r.vertices) + 16, 0, 0);
            ++r.nVertices;
        }));
    EXPECT_TRUE(refused_after([](Polygon2DData& r) { --r.nVertices; }));
    // An arc that does not join its coordinate to the next.
    EXPECT_TRUE(refused_after([](Polygon2DData& r) { arcs_of(r)[1].endIndex = 4; }));
    EXPECT_EQ(BMLiveHandleCount(), handles);
}

} // namespace
