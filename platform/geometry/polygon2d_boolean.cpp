// Union, intersection and difference of two polygon records.

#include "platform/geometry/polygon2d_detail.h"

#include <cmath>

namespace Geometry
{
namespace
{

using detail::MultiPolygon;
namespace bg = detail::bg;

PolyRelation relation(const MultiPolygon& a, const MultiPolygon& b)
{
    if (a.empty() || b.empty() || bg::disjoint(a, b))
        return PolyRel_Disjoint;
    if (bg::equals(a, b))
        return PolyRel_Equal;
    if (bg::covered_by(a, b))
        return PolyRel_FirstInSecond;
    if (bg::covered_by(b, a))
        return PolyRel_SecondInFirst;
    if (bg::touches(a, b))
        return PolyRel_Touching;
    return PolyRel_Overlapping;
}

// Reads both operands; nothing is computed unless both are sound.
GeomErr read_operands(const Polygon2DData& a, const Polygon2DData& b, MultiPolygon& ra,
                      MultiPolygon& rb)
{
    if (const GeomErr err = detail::record_to_region(a, ra); err != NoError)
        return err;
    return detail::record_to_region(b, rb);
}

// Union and difference: read both records, overlay them, store every piece.
GeomErr overlay_records(detail::Overlay kind, const Polygon2DData& a, const Polygon2DData& b,
                        GS::VAArray<Polygon2DData>& results)
{
    return detail::guarded(
        [&]
        {
            MultiPolygon ra;
            MultiPolygon rb;
            if (const GeomErr err = read_operands(a, b, ra, rb); err != NoError)
                return err;
            MultiPolygon out;
            if (const GeomErr err = detail::overlay(kind, ra, rb, out); err != NoError)
                return err;
            return detail::store_results(std::move(out), results);
        });
}

} // namespace

GeomErr UnifyPolygon2DData(const Polygon2DData& a, const Polygon2DData& b,
                           GS::VAArray<Polygon2DData>& results)
{
    return overlay_records(detail::Overlay::unite, a, b, results);
}

GeomErr IntersectPolygon2DData(const Polygon2DData& a, const Polygon2DData& b,
                               GS::VAArray<Polygon2DData>& results, PolyRelation* position,
                               double tolerance)
{
    detail::set_last_tolerance(tolerance);
    if (position != nullptr)
        *position = PolyRel_Disjoint;
    if (!std::isfinite(tolerance) || tolerance < 0.0)
        return ErrBadArgument;
    return detail::guarded(
        [&]
        {
            MultiPolygon ra;
            MultiPolygon rb;
            if (const GeomErr err = read_operands(a, b, ra, rb); err != NoError)
                return err;
            MultiPolygon out;
            if (const GeomErr err = detail::overlay(detail::Overlay::intersect, ra, rb, out);
                err != NoError)
                return err;
            const PolyRelation found = position != nullptr ? relation(ra, rb) : PolyRel_Disjoint;
            if (const GeomErr err = detail::store_results(std::move(out), results, tolerance);
                err != NoError)
                return err;
            if (position != nullptr)
                *position = found;
            return NoError;
        });
}

GeomErr SubstractPolygon2DData(const Polygon2DData& a, const Polygon2DData& b,
                               GS::VAArray<Polygon2DData>& results)
{
    return overlay_records(detail::Overlay::subtract, a, b, results);
}

} // namespace Geometry
