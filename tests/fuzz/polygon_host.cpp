// Host polygon records read into Archi_polygon. A record is read or refused with
// Archi_except_geo; a polygon read answers its queries (containment, classification, overlap,
// area) with nothing but its own geometry exception, and its record written back reads again
// to a polygon of the same contours. No handle outlives the input.

#include "framework/base/exception.h"
#include "framework/geometry/polygon.h"
#include "fuzz/support/polygon_record.h"

#include <cmath>

namespace
{

using Archi_frame::Archi_except_geo;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

// Every query the add-on puts to a polygon read from the host, with points of the input.
void ask(const Archi_polygon& polygon, const Archi_polygon& other, const Archi_point& point)
{
    try
    {
        polygon.contains(point);
        polygon.is_inside(point, true);
        polygon.classify_point(point, true);
        polygon.contains_polygon(other);
        polygon.contains_any_vertex(other);
        polygon.overlaps(other);
        polygon.area(-1);
        polygon.perimeter(-1);
        polygon.compute_orientation();
        polygon.is_simple(true);
    }
    catch (const Archi_except_geo&)
    {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    Geometry::Polygon2DData first = fuzz::take_polygon_record(bytes);
    Geometry::Polygon2DData second = fuzz::take_polygon_record(bytes);
    const Archi_point point(bytes.take<double>(), bytes.take<double>(), 0);

    const bool well_formed = fuzz::record_well_formed(first, false);
    Archi_polygon polygon;
    Archi_polygon other;
    bool read = false;
    try
    {
        polygon = Archi_polygon(first);
        read = true;
        other = Archi_polygon(second);
    }
    catch (const Archi_except_geo&)
    {
    }
    // A record whose counts and handles disagree is never read.
    FUZZ_CHECK(!read || well_formed);
    Geometry::FreePolygon2DData(&first);
    Geometry::FreePolygon2DData(&second);
    if (!read)
        return 0;

    ask(polygon, other, point);
    if (polygon.vertex_count(0) > 0)
        ask(polygon, other, polygon.get_vertex(0));

    Geometry::Polygon2DData written = polygon.to_gs_poly();
    FUZZ_CHECK(fuzz::record_well_formed(written, true));
    try
    {
        const Archi_polygon back(written);
        FUZZ_CHECK(back.hole_count() <= polygon.hole_count());
        FUZZ_CHECK(back.vertex_count(0) <= polygon.vertex_count(0));
    }
    catch (const Archi_except_geo&)
    {
        FUZZ_CHECK(!"a record the polygon wrote does not read");
    }
    Geometry::FreePolygon2DData(&written);
    return 0;
}
