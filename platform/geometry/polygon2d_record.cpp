// Polygon records: checking and reading them, their box and orientation, their release.

#include "platform/geometry/polygon2d_detail.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace Geometry
{
namespace detail
{
namespace
{

// Whether the handle is one of the memory manager's and holds at least `bytes` bytes. Counts
// come from the record itself, so the sizes are worked out in 64 bits.
bool handle_holds(GSHandle handle, std::int64_t bytes)
{
    return handle != nullptr && BMIsValidHandle(handle) && *handle != nullptr &&
           BMGetHandleSize(handle) >= bytes;
}

// The table held by a handle that has been checked to hold it, read in place.
template <typename T> const T* table_of(GSHandle handle)
{
    return reinterpret_cast<const T*>(*handle);
}

bool same_point(const Coord2D& a, const Coord2D& b)
{
    return a.x == b.x && a.y == b.y;
}

} // namespace

GeomErr view_record(const Polygon2DData& poly, Record_view& view)
{
    view = Record_view{};
    if ((poly.status & Polygon2DStatus_Open) != 0)
        return ErrBadRecord;
    if (poly.nContours < 0 || poly.nVertices < 0 || poly.nArcs < 0)
        return ErrBadRecord;
    if (poly.nContours == 0)
        return poly.nVertices == 0 && poly.nArcs == 0 ? NoError : ErrBadRecord;

    const std::int64_t n_contours = poly.nContours;
    const std::int64_t n_coords = poly.nVertices;
    const std::int64_t n_arcs = poly.nArcs;
    if (!handle_holds(poly.contourEnds, (n_contours + 1) * 4) ||
        !handle_holds(poly.vertices, (n_coords + 1) * 16))
        return ErrBadRecord;
    if (n_arcs > 0 && !handle_holds(poly.arcs, (n_arcs + 1) * 16))
        return ErrBadRecord;

    const std::uint32_t* const ends = table_of<std::uint32_t>(poly.contourEnds);
    const Coord2D* const coords = table_of<Coord2D>(poly.vertices);
    const PolyArcRec* const arcs = n_arcs > 0 ? table_of<PolyArcRec>(poly.arcs) : nullptr;

    // Contour c runs from ends[c - 1] + 1 to its closing repeat at ends[c]: at least one vertex
    // and the repeat, and the last contour ends with the last coordinate.
    if (ends[0] != 0 || ends[n_contours] != static_cast<std::uint64_t>(n_coords))
        return ErrBadRecord;
    for (std::int64_t c = 1; c <= n_contours; ++c)
    {
        if (static_cast<std::int64_t>(ends[c]) < static_cast<std::int64_t>(ends[c - 1]) + 2)
            return ErrBadRecord;
    }
    for (std::int64_t k = 1; k <= n_coords; ++k)
    {
        if (!std::isfinite(coords[k].x) || !std::isfinite(coords[k].y))
            return ErrBadRecord;
    }
    // Only now, with the ends rising to the last coordinate, does every end lie in the table.
    for (std::int64_t c = 1; c <= n_contours; ++c)
    {
        if (!same_point(coords[ends[c - 1] + 1], coords[ends[c]]))
            return ErrBadRecord;
    }

    // Arc records in coordinate order, each on one edge of one contour.
    std::int64_t contour = 1;
    std::uint32_t previous = 0;
    for (std::int64_t a = 1; a <= n_arcs; ++a)
    {
        const PolyArcRec& arc = arcs[a];
        if (arc.begIndex <= previous || arc.endIndex != arc.begIndex + 1)
            return ErrBadRecord;
        if (!std::isfinite(arc.arcAngle) || std::fabs(arc.arcAngle) >= 2.0 * std::numbers::pi)
            return ErrBadRecord;
        while (contour <= n_contours && arc.begIndex >= ends[contour])
            ++contour;
        if (contour > n_contours)
            return ErrBadRecord;
        if (arc.begIndex < ends[contour - 1] + 1) // the closing coordinate of the contour before
            return ErrBadRecord;
        previous = arc.begIndex;
    }
    view = Record_view{ends, coords, arcs, n_contours, n_arcs};
    return NoError;
}

GeomErr read_record(const Polygon2DData& poly, std::vector<Contour>& contours)
{
    contours.clear();
    Record_view view;
    if (const GeomErr err = view_record(poly, view); err != NoError)
        return err;
    contours.resize(static_cast<std::size_t>(view.n_contours));
    for (std::int64_t c = 1; c <= view.n_contours; ++c)
    {
        const std::uint32_t first = view.ends[c - 1] + 1;
        const std::uint32_t closing = view.ends[c];
        Contour& contour = contours[c - 1];
        contour.first_index = first;
        contour.points.assign(view.coords + first, view.coords + closing);
        contour.angles.assign(contour.points.size(), 0.0);
    }
    std::int64_t contour = 1;
    for (std::int64_t a = 1; a <= view.n_arcs; ++a)
    {
        const PolyArcRec& arc = view.arcs[a];
        while (arc.begIndex >= view.ends[contour])
            ++contour;
        Contour& target = contours[contour - 1];
        target.angles[arc.begIndex - target.first_index] = arc.arcAngle;
    }
    return NoError;
}

} // namespace detail

void InitPolygon2DData(Polygon2DData* poly)
{
    if (poly == nullptr)
        return;
    *poly = Polygon2DData{};
}

void FreePolygon2DData(Polygon2DData* poly)
{
    if (poly == nullptr)
        return;
    for (GSHandle* handle : {&poly->vertices, &poly->arcs, &poly->contourEnds})
    {
        if (*handle != nullptr && BMIsValidHandle(*handle))
            BMKillHandle(handle);
        *handle = nullptr;
    }
    *poly = Polygon2DData{};
}

GeomErr GetPolygon2DDataBoundBox(const Polygon2DData& poly, Box2DData* box)
{
    if (box == nullptr)
        return ErrBadArgument;
    *box = Box2DData{};
    return detail::guarded(
        [&]
        {
            std::vector<detail::Contour> contours;
            if (const GeomErr err = detail::read_record(poly, contours); err != NoError)
                return err;
            Box2DData result{};
            bool empty = true;
            for (const detail::Contour& contour : contours)
                detail::extend_box(contour, result, empty);
            *box = result;
            return NoError;
        });
}

GeomErr OrientPolygon2DData(Polygon2DData* poly, bool* reversed)
{
    if (reversed != nullptr)
        *reversed = false;
    if (poly == nullptr)
        return ErrBadArgument;
    return detail::guarded(
        [&]
        {
            std::vector<detail::Contour> contours;
            if (const GeomErr err = detail::read_record(*poly, contours); err != NoError)
                return err;
            // Decide every contour before touching the record, so that a degenerate contour
            // leaves the record as it was.
            std::vector<bool> turn(contours.size(), false);
            for (std::size_t c = 0; c < contours.size(); ++c)
            {
                const double area = detail::contour_area(contours[c]);
                if (area == 0.0 || !std::isfinite(area))
                    return ErrInvalidPolygon;
                turn[c] = c == 0 ? area < 0.0 : area > 0.0;
            }
            bool changed = false;
            for (std::size_t c = 0; c < contours.size(); ++c)
            {
                if (turn[c])
                {
                    detail::reverse_contour(contours[c]);
                    changed = true;
                }
            }
            if (changed)
            {
                // Same counts, so the handles keep their sizes: write coordinates and arcs back.
                auto* coords = reinterpret_cast<Coord2D*>(*poly->vertices);
                auto* arcs = poly->nArcs > 0 ? reinterpret_cast<PolyArcRec*>(*poly->arcs) : nullptr;
                std::int32_t a = 0;
                for (const detail::Contour& contour : contours)
                {
                    const std::size_t n = contour.points.size();
                    for (std::size_t v = 0; v < n; ++v)
                    {
                        const std::uint32_t k = contour.first_index + static_cast<std::uint32_t>(v);
                        std::memcpy(&coords[k], &contour.points[v], sizeof(Coord2D));
                        if (contour.angles[v] != 0.0)
                        {
                            ++a;
                            const PolyArcRec arc{k, k + 1, contour.angles[v]};
                            std::memcpy(&arcs[a], &arc, sizeof(PolyArcRec));
                        }
                    }
                    const std::uint32_t closing =
                        contour.first_index + static_cast<std::uint32_t>(n);
                    std::memcpy(&coords[closing], &contour.points[0], sizeof(Coord2D));
                }
                // Arc records of angle 0 describe straight edges and are not written again.
                for (std::int32_t rest = a + 1; rest <= poly->nArcs; ++rest)
                    std::memset(&arcs[rest], 0, sizeof(PolyArcRec));
                poly->nArcs = a;
            }
            if (reversed != nullptr)
                *reversed = changed;
            return NoError;
        });
}

} // namespace Geometry
