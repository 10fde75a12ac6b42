// Coordinates far from the origin. A host record is read only within the geometry's working
// range and refused beyond it with Archi_except_geo; polygons made far beyond it still answer
// their queries without an exception of the geometry's inside (Bad_line, once, from the
// orientation at the top vertex, where a point a unit away is the vertex again).

#include "framework/base/exception.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/working_range.h"
#include "platform/geometry/polygon2d.h"

#include <gtest/gtest.h>

#include <limits>
#include <numbers>
#include <tuple>

namespace
{

using Archi_frame::Archi_except_geo;
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

// A counterclockwise square with its corner at (x, y), its top edge an arc when asked.
Archi_polygon square(double x, double y, double side, bool arc = false)
{
    Archi_polygon polygon;
    polygon.add_point(Archi_point(x, y, 0));
    polygon.add_point(Archi_point(x + side, y, 0));
    if (arc)
        polygon.add_path_point(Archi_path_point(x + side, y + side, 0, std::numbers::pi / 2));
    else
        polygon.add_point(Archi_point(x + side, y + side, 0));
    polygon.add_point(Archi_point(x, y + side, 0));
    return polygon;
}

// The polygon read back from its own host record.
Archi_polygon through_record(const Archi_polygon& polygon)
{
    Geometry::Polygon2DData record = polygon.to_gs_poly();
    struct Freed
    {
        Geometry::Polygon2DData& record;
        ~Freed() { Geometry::FreePolygon2DData(&record); }
    } freed{record};
    return Archi_polygon(record);
}

TEST(PolygonRange, SurveyCoordinatesAreReadAndAnswerTheirQueries)
{
    const double east = 5.6e6;
    const double north = 9.9e6;
    const Archi_polygon site = through_record(square(east, north, 30.0, true));
    EXPECT_EQ(site.compute_orientation(), 2u);
    EXPECT_TRUE(site.contains(Archi_point(east + 10.0, north + 10.0, 0)));
    EXPECT_FALSE(site.contains(Archi_point(east - 0.001, north + 10.0, 0)));
    EXPECT_TRUE(site.overlaps(square(east + 29.0, north, 30.0)));
    EXPECT_TRUE(site.contains_polygon(square(east + 1.0, north + 1.0, 1.0)));
}

TEST(PolygonRange, ARecordBeyondTheWorkingRangeIsRefused)
{
    const double range = Archi_frame::geometry_working_range;
    EXPECT_NO_THROW(through_record(square(range - 10.0, -range, 10.0)));
    for (double x : {range * 1.0000001, -range * 2, 1e17, 1e300})
    {
        SCOPED_TRACE(x);
        EXPECT_THROW(through_record(square(x, 0.0, 10.0)), Archi_except_geo);
        EXPECT_THROW(through_record(square(0.0, x, 10.0)), Archi_except_geo);
    }
    for (double x :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_THROW(through_record(square(x, 0.0, 1.0)), Archi_except_geo);
}

TEST(PolygonRange, QueriesFarBeyondTheRangeThrowNothingOfTheGeometrysInside)
{
    for (double origin : {0.0, 1e7, 1e16, 1e17, 1e20, 1e300})
    {
        for (double side : {1e-3, 1.0, 1e3, 1e17})
        {
            for (bool arc : {false, true})
            {
                SCOPED_TRACE(std::to_string(origin) + " " + std::to_string(side) + " " +
                             std::to_string(arc));
                const Archi_polygon a = square(origin, origin, side, arc);
                const Archi_polygon b = square(origin + side / 2, origin, side, !arc);
                const Archi_point p(origin + side / 3, origin + side / 3, 0);
                try
                {
                    a.contains(p);
                    a.classify_point(p, true);
                    a.is_inside(p, true);
                    a.overlaps(b);
                    a.contains_polygon(b);
                    a.compute_orientation();
                }
                catch (const Archi_except_geo&)
                {
                }
            }
        }
    }
}

} // namespace

namespace
{

TEST(PolygonRange, AnOutlineOfOneVertexOverlapsOnlyFromInside)
{
    // Its corner was asked for, which a single vertex does not have (Archi_except_badindex).
    const Archi_polygon square_polygon = square(0, 0, 2);
    for (const auto& [x, y, inside] : {std::tuple{1.0, 1.0, true}, std::tuple{0.0, 0.0, false},
                                       std::tuple{1.0, 0.0, false}, std::tuple{5.0, 5.0, false}})
    {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        Archi_polygon point;
        point.add_point(Archi_point(x, y, 0));
        EXPECT_EQ(square_polygon.overlaps(point), inside);
        EXPECT_EQ(point.overlaps(square_polygon), inside);
    }
}

} // namespace
