// Host polygon records whose parts disagree with each other are refused rather than read in
// part: a coordinate count other than the last contour's end, and an arc record that does not
// join its coordinate to the next. A record read without its collinear vertices is the record
// read and then cleaned.

#include "framework/base/exception.h"
#include "framework/geometry/polygon.h"
#include "platform/geometry/polygon2d.h"
#include "platform/gsroot/memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace
{

using Archi_frame::Archi_except_geo;
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using Archi_frame::Archi_segment;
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

// Polygons of points, each point with the angle of the edge it starts.
Archi_polygon polygon_of(const std::vector<std::vector<Archi_path_point>>& contours)
{
    Archi_polygon polygon;
    for (std::size_t c = 0; c < contours.size(); ++c)
    {
        Archi_polygon* target = c == 0 ? &polygon : new Archi_polygon(true, 5);
        for (const Archi_path_point& p : contours[c])
            target->add_path_point(p);
        if (c > 0)
            polygon.add_hole(target);
    }
    return polygon;
}

void expect_same_vertices(const Archi_polygon& a, const Archi_polygon& b, const char* name)
{
    ASSERT_EQ(a.hole_count(), b.hole_count()) << name;
    for (std::int32_t k = 0; k <= a.hole_count(); ++k)
    {
        const Archi_polygon& ca = k == 0 ? a : a.get_hole(k);
        const Archi_polygon& cb = k == 0 ? b : b.get_hole(k);
        ASSERT_EQ(ca.vertex_count(0), cb.vertex_count(0)) << name << ", contour " << k;
        for (std::int32_t i = 0; i < ca.vertex_count(0); ++i)
        {
            const Archi_path_point& p = ca.get_vertex(i);
            const Archi_path_point& q = cb.get_vertex(i);
            EXPECT_TRUE(p.get_x() == q.get_x() && p.get_y() == q.get_y() &&
                        p.get_angle() == q.get_angle())
                << name << ", contour " << k << ", vertex " << i;
        }
    }
}

TEST(PolygonRecord, ReadWithoutCollinearVerticesIsReadThenCleaned)
{
    using P = Archi_path_point;
    const double q = std::numbers::pi / 4;
    const struct
    {
        const char* name;
        std::vector<std::vector<P>> contours;
    } cases[] = {
        {"square with points on its edges",
         {{P(0, 0, 0, 0), P(5, 0, 0, 0), P(10, 0, 0, 0), P(10, 4, 0, 0), P(10, 10, 0, 0),
           P(0, 10, 0, 0)}}},
        {"first vertex on an edge",
         {{P(5, 0, 0, 0), P(10, 0, 0, 0), P(10, 10, 0, 0), P(0, 10, 0, 0), P(0, 0, 0, 0)}}},
        {"nearly straight within the rule's rounding",
         {{P(0, 0, 0, 0), P(5, 1e-4, 0, 0), P(10, 0, 0, 0), P(10, 10, 0, 0), P(0, 10, 0, 0)}}},
        {"repeats a rounding apart and a closing repeat",
         {{P(0, 0, 0, 0), P(10, 0, 0, 0), P(10 + 1e-7, 0, 0, 0), P(10, 10, 0, 0),
           P(0, 10, 0, 0), P(1e-7, 0, 0, 0)}}},
        {"arcs keep their vertices",
         {{P(0, 0, 0, 0), P(5, 0, 0, q), P(10, 0, 0, 0), P(10, 10, 0, 0), P(5, 10, 0, 0),
           P(0, 10, 0, 0)}}},
        {"holes keep their collinear vertices",
         {{P(0, 0, 0, 0), P(5, 0, 0, 0), P(10, 0, 0, 0), P(10, 10, 0, 0), P(0, 10, 0, 0)},
          {P(2, 2, 0, 0), P(2, 3, 0, 0), P(2, 4, 0, 0), P(4, 4, 0, 0), P(4, 2, 0, 0)}}},
        {"every vertex on one line",
         {{P(0, 0, 0, 0), P(1, 0, 0, 0), P(2, 0, 0, 0), P(3, 0, 0, 0)}}},
    };
    const std::int64_t handles = BMLiveHandleCount();
    for (const auto& c : cases)
    {
        Polygon2DData record = polygon_of(c.contours).to_gs_poly();
        Archi_polygon cleaned(record);
        cleaned.remove_collinear_vertices();
        const Archi_polygon read = Archi_polygon::without_collinear(record);
        Geometry::FreePolygon2DData(&record);
        expect_same_vertices(read, cleaned, c.name);
    }
    EXPECT_EQ(BMLiveHandleCount(), handles);
}

// The rule takes chords for parallel when their directions differ by under 0.0005 (at three
// decimals): a vertex raised h above the middle of a square's bottom edge turns it by
// 2 atan(h / 5).
TEST(PolygonRecord, CollinearMeansParallelToThreeDecimalsOfTheAngle)
{
    using P = Archi_path_point;
    const struct
    {
        double h;
        std::int32_t kept;
    } cases[] = {{5e-4, 4}, {1.2e-3, 4}, {1.3e-3, 5}, {2e-3, 5}, {-1.2e-3, 4}, {-1.3e-3, 5}};
    for (const auto& c : cases)
    {
        Polygon2DData record =
            polygon_of({{P(0, 0, 0, 0), P(5, c.h, 0, 0), P(10, 0, 0, 0), P(10, 10, 0, 0),
                         P(0, 10, 0, 0)}})
                .to_gs_poly();
        const Archi_polygon read = Archi_polygon::without_collinear(record);
        Archi_polygon cleaned(record);
        Geometry::FreePolygon2DData(&record);
        cleaned.remove_collinear_vertices();
        EXPECT_EQ(read.vertex_count(0), c.kept) << c.h;
        EXPECT_EQ(cleaned.vertex_count(0), c.kept) << c.h;
    }
}

// Lines meeting within a few millionths of the rule's angle, in every direction, at lengths from
// a hundredth to a hundred: the clean-up keeps the middle vertex exactly where the chords are not
// parallel by the segments' own test.
TEST(PolygonRecord, CollinearNearTheRulesAngleFollowsTheSegmentsTest)
{
    std::mt19937_64 random(44);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int disagreements = 0;
    for (int k = 0; k < 4000; ++k)
    {
        const double direction = 2.0 * std::numbers::pi * unit(random);
        const double turn =
            (0.499999e-3 + (unit(random) - 0.5) * 4e-9) * (unit(random) < 0.5 ? 1.0 : -1.0) +
            (unit(random) < 0.1 ? std::numbers::pi : 0.0);
        const double first = std::pow(10.0, -2.0 + 4.0 * unit(random));
        const double second = std::pow(10.0, -2.0 + 4.0 * unit(random));
        const Archi_point a(1000.0, 2000.0, 0.0);
        const Archi_point b(a.get_x() + first * std::cos(direction),
                            a.get_y() + first * std::sin(direction), 0.0);
        const Archi_point c(b.get_x() + second * std::cos(direction + turn),
                            b.get_y() + second * std::sin(direction + turn), 0.0);
        // A far vertex closes the triangle; its own corners are far from straight.
        const Archi_point far(b.get_x() + 500.0 * std::cos(direction + 2.0),
                              b.get_y() + 500.0 * std::sin(direction + 2.0), 0.0);
        if (std::fabs(turn) > 1.0)
            continue; // a chord running back would only make a spike
        Archi_polygon polygon;
        for (const Archi_point& p : {a, b, c, far})
            polygon.add_point(p);
        Polygon2DData record = polygon.to_gs_poly();
        const Archi_polygon read = Archi_polygon::without_collinear(record);
        Geometry::FreePolygon2DData(&record);
        const bool parallel = Archi_segment(a, b).is_parallel(Archi_segment(b, c));
        const bool middle_kept = read.find_point(b) >= 0;
        if (middle_kept == parallel)
            ++disagreements;
    }
    EXPECT_EQ(disagreements, 0);
}

} // namespace
