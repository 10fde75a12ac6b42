// Union, intersection and difference of two polygon records.

#include "platform/geometry/polygon2d_detail.h"

#include <cmath>

namespace Geometry
{
namespace
{

using detail::MultiPolygon;
namespace bg = detail::bg;

// The tests run from special to general and the first match wins. Two unit squares sharing one
// full side are not disjoint, equal or covered, so they reach the touching test.
PolyRelation relation(const MultiPolygon& a, const MultiPolygon& b)
{
    // An empty operand counts as disjoint, even when both are empty, so equality is not asked of
    // them.
    if (a.empty() || b.empty() || bg::disjoint(a, b))
        return PolyRel_Disjoint;
    if (bg::equals(a, b))
        return PolyRel_Equal;
    // Equal regions cover each other, so equality has to be ruled out before either containment
    // test.
    if (bg::covered_by(a, b))
        return PolyRel_FirstInSecond;
    if (bg::covered_by(b, a))
        return PolyRel_SecondInFirst;
    if (bg::touches(a, b))
        return PolyRel_Touching;
    return PolyRel_Overlapping;
}

// Reads both records (nothing is computed unless both are sound), overlays them in their local
// frame and stores the pieces at least `min_width` wide. `position`, when given, receives how
// the operands stand to each other.
GeomErr overlay_records(detail::Overlay kind, const Polygon2DData& a, const Polygon2DData& b,
                        GS::VAArray<Polygon2DData>& results, double min_width = 0.0,
                        PolyRelation* position = nullptr)
{
    return detail::guarded(
        [&]
        {
            detail::Frame frame;
            std::vector<MultiPolygon> regions;
            std::vector<char> by_boost;
            if (const GeomErr err =
                    detail::read_regions({&a, &b}, 0.0, frame, regions, nullptr, &by_boost);
                err != NoError)
                return err;
            // The operands' ring buffers serve the next operation's operands, on every way out.
            struct Recycle
            {
                // Declared after the list it refers to, this guard is destroyed first, while the
                // regions still exist.
                std::vector<MultiPolygon>& regions;
                ~Recycle() { detail::give_back_rings(regions); }
            } recycle{regions};
            MultiPolygon out;
            // If Boost refuses either operand, the last argument sends both straight to the exact
            // overlay.
            if (const GeomErr err = detail::robust_overlay(kind, regions[0], regions[1], frame, out,
                                                           !(by_boost[0] && by_boost[1]));
                err != NoError)
                return err;
            // Computed before anything is stored, so an exception thrown here leaves the results
            // without new pieces. It compares the whole operands, so they may overlap although
            // every piece is later dropped as too narrow.
            const PolyRelation found =
                position != nullptr ? relation(regions[0], regions[1]) : PolyRel_Disjoint;
            if (const GeomErr err =
                    detail::store_results(std::move(out), results, min_width, frame);
                err != NoError)
                return err;
            if (position != nullptr)
                *position = found;
            return NoError;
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
    // Set before the tolerance check, so that a caller reads a defined value after any failure.
    if (position != nullptr)
        *position = PolyRel_Disjoint;
    if (!std::isfinite(tolerance) || tolerance < 0.0)
        return ErrBadArgument;
    // The tolerance becomes the minimum width, twice the area over the perimeter: a 10 by 0.1
    // strip measures 2 / 20.2, about 0.099, and is dropped at 0.1.
    return overlay_records(detail::Overlay::intersect, a, b, results, tolerance, position);
}

GeomErr SubstractPolygon2DData(const Polygon2DData& a, const Polygon2DData& b,
                               GS::VAArray<Polygon2DData>& results)
{
    return overlay_records(detail::Overlay::subtract, a, b, results);
}

} // namespace Geometry
