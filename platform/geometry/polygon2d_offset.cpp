// Moving one contour of a polygon record (resize) or one of its edges (edge offset).

#include "platform/geometry/polygon2d_detail.h"

#include <algorithm>
#include <cmath>

namespace Geometry
{
namespace
{

using detail::MultiPolygon;
using detail::Point;
using detail::Polygon;
using detail::Ring;
namespace bg = detail::bg;

// The hole as a region of its own (counter-clockwise).
Polygon hole_region(const Ring& hole)
{
    Polygon region;
    region.outer() = hole;
    bg::reverse(region.outer());
    return region;
}

// Puts a changed contour back among the others. For the outer contour (index 0) the result is
// the changed region less the holes; for hole `index` it is the outer region less the other
// holes and the changed hole region.
GeomErr compose(const Polygon& original, std::size_t index, const MultiPolygon& changed,
                const detail::Frame& frame, MultiPolygon& out)
{
    MultiPolygon holes;
    for (std::size_t h = 0; h < original.inners().size(); ++h)
    {
        if (h + 1 != index)
            holes.push_back(hole_region(original.inners()[h]));
    }
    if (index == 0)
        return detail::robust_overlay(detail::Overlay::subtract, changed, holes, frame, out);
    MultiPolygon cut;
    if (const GeomErr err =
            detail::robust_overlay(detail::Overlay::unite, holes, changed, frame, cut);
        err != NoError)
        return err;
    MultiPolygon outer;
    outer.resize(1);
    outer[0].outer() = original.outer();
    return detail::robust_overlay(detail::Overlay::subtract, outer, cut, frame, out);
}

// Drops vertices that lie exactly on the line through their neighbours: the buffer leaves them
// where it joined the offset edges.
void remove_collinear(Ring& ring)
{
    if (ring.size() < 5)
        return;
    // Three points on one line next to each other on a valid ring: removing every middle point
    // at once keeps the outline (a run of such points all lies on one line).
    const std::size_t n = ring.size() - 1;
    std::vector<Point> kept;
    kept.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const Point& p = ring[(i + n - 1) % n];
        const Point& q = ring[i];
        const Point& r = ring[(i + 1) % n];
        const double turn = (q.x() - p.x()) * (r.y() - q.y()) - (q.y() - p.y()) * (r.x() - q.x());
        if (turn != 0.0)
            kept.push_back(q);
    }
    if (kept.size() < 3)
        return;
    ring.assign(kept.begin(), kept.end());
    ring.push_back(kept.front());
}

double cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// The contour's point list with the edge from points[j] to points[j + 1] moved by `offset`
// along the unit normal (nx, ny); the neighbouring edges follow along their own lines.
std::vector<Point> move_edge(const std::vector<Point>& points, std::size_t j, double nx, double ny,
                             double offset)
{
    const std::size_t m = points.size();
    const std::size_t j2 = (j + 1) % m;
    const Point& a = points[j];
    const Point& b = points[j2];
    const Point& prev = points[(j + m - 1) % m];
    const Point& next = points[(j2 + 1) % m];
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    const double ux = (b.x() - a.x()) / length;
    const double uy = (b.y() - a.y()) / length;
    const Point a2(a.x() + offset * nx, a.y() + offset * ny);
    const Point b2(b.x() + offset * nx, b.y() + offset * ny);

    // Where the line through `from` and `to` meets the moved edge's line; false when the two
    // run parallel.
    auto meet = [&](const Point& from, const Point& to, Point& where)
    {
        const double wx = to.x() - from.x();
        const double wy = to.y() - from.y();
        const double denominator = cross(wx, wy, ux, uy);
        if (std::fabs(denominator) <= 1e-12 * std::hypot(wx, wy))
            return false;
        const double s = cross(a2.x() - from.x(), a2.y() - from.y(), ux, uy) / denominator;
        where = Point(from.x() + s * wx, from.y() + s * wy);
        return true;
    };

    std::vector<Point> moved;
    moved.reserve(m + 2);
    Point where;
    if (meet(prev, a, where))
        moved.push_back(where);
    else
    {
        moved.push_back(a);
        moved.push_back(a2);
    }
    if (meet(b, next, where))
        moved.push_back(where);
    else
    {
        moved.push_back(b2);
        moved.push_back(b);
    }
    for (std::size_t k = (j2 + 1) % m; k != j; k = (k + 1) % m)
        moved.push_back(points[k]);

    std::vector<Point> unique;
    for (const Point& p : moved)
    {
        if (unique.empty() || !(unique.back().x() == p.x() && unique.back().y() == p.y()))
            unique.push_back(p);
    }
    while (unique.size() > 1 && unique.back().x() == unique.front().x() &&
           unique.back().y() == unique.front().y())
        unique.pop_back();
    return unique;
}

} // namespace

GeomErr ResizePolygon2DDataContour(const Polygon2DData& poly, std::int32_t contour, double offset,
                                   GS::VAArray<Polygon2DData>& results)
{
    if (!std::isfinite(offset))
        return ErrBadArgument;
    return detail::guarded(
        [&]
        {
            // The frame holds the moved contour too: a mitre reaches at most this far.
            const double reach = ResizeMiterLimit * std::fabs(offset);
            if (!std::isfinite(reach))
                return ErrBadArgument;
            detail::Frame frame;
            std::vector<MultiPolygon> regions;
            if (const GeomErr err = detail::read_regions({&poly}, reach, frame, regions);
                err != NoError)
                return err;
            const MultiPolygon& region = regions[0];
            if (region.empty() || contour < 1 ||
                static_cast<std::size_t>(contour) > 1 + region[0].inners().size())
                return ErrBadArgument;
            const Polygon& original = region[0];
            const std::size_t index = static_cast<std::size_t>(contour) - 1;
            Polygon target;
            if (index == 0)
                target.outer() = original.outer();
            else
                target = hole_region(original.inners()[index - 1]);

            MultiPolygon changed;
            if (const GeomErr err = detail::buffer(target, offset * frame.scale, changed);
                err != NoError)
                return err;
            for (Polygon& piece : changed)
            {
                remove_collinear(piece.outer());
                for (Ring& ring : piece.inners())
                    remove_collinear(ring);
            }
            MultiPolygon out;
            if (const GeomErr err = compose(original, index, changed, frame, out); err != NoError)
                return err;
            return detail::store_results(std::move(out), results, 0.0, frame);
        });
}

namespace
{

// How far (world units) the ring reaches beyond the box.
double reach_beyond(const Ring& ring, const bg::model::box<Point>& box, const detail::Frame& frame)
{
    const auto moved = bg::return_envelope<bg::model::box<Point>>(ring);
    const double beyond = std::max({box.min_corner().x() - moved.min_corner().x(),
                                    box.min_corner().y() - moved.min_corner().y(),
                                    moved.max_corner().x() - box.max_corner().x(),
                                    moved.max_corner().y() - box.max_corner().y(), 0.0});
    return beyond / frame.scale;
}

// The edge offset computed in the frame of the record's box grown by `margin`; `needed`
// receives the margin the moved contour needs when it reaches beyond that box (the result is
// then not computed).
GeomErr offset_edge(const Polygon2DData& poly, std::int32_t edge, double offset, double margin,
                    GS::VAArray<Polygon2DData>& results, double& needed)
{
    needed = 0.0;
    detail::Frame frame;
    std::vector<MultiPolygon> regions;
    std::vector<std::vector<detail::Contour>> read;
    if (const GeomErr err = detail::read_regions({&poly}, margin, frame, regions, &read);
        err != NoError)
        return err;
    const std::vector<detail::Contour>& contours = read[0];
    const MultiPolygon& region = regions[0];
    // An outline that was nothing but detail below the lattice has no edge left to move.
    if (region.empty())
        return ErrBadArgument;

    // The contour holding the edge; a closing coordinate starts no edge.
    std::size_t index = contours.size();
    for (std::size_t c = 0; c < contours.size(); ++c)
    {
        const std::int64_t first = contours[c].first_index;
        if (edge >= first && edge < first + static_cast<std::int64_t>(contours[c].points.size()))
            index = c;
    }
    if (index == contours.size())
        return ErrBadArgument;
    const detail::Contour& contour = contours[index];
    const std::size_t n = contour.points.size();
    const std::size_t v = static_cast<std::size_t>(edge) - contour.first_index;
    // An arc has no single normal to move along.
    if (detail::is_arc(contour.points[v], contour.points[(v + 1) % n], contour.angles[v]))
        return ErrBadArgument;

    std::vector<Point> points;
    std::vector<std::size_t> position;
    if (const GeomErr err =
            detail::flatten_contour(contour, points, &position, ArcSagitta * frame.scale);
        err != NoError)
        return err;
    const std::size_t m = points.size();
    const std::size_t j = position[v];
    if (position[(v + 1) % n] != (j + 1) % m || position[(v + 1) % n] == j)
        return ErrBadArgument; // a zero-length edge has no direction

    const double area = bg::area(detail::close_ring(points));
    // The side of the region: left of a counter-clockwise outer contour, right of a
    // counter-clockwise hole.
    const bool region_left = (index == 0) == (area > 0.0);
    const Point& a = points[j];
    const Point& b = points[(j + 1) % m];
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    double nx = -(b.y() - a.y()) / length;
    double ny = (b.x() - a.x()) / length;
    if (!region_left)
    {
        nx = -nx;
        ny = -ny;
    }

    Polygon changed_region;
    changed_region.outer() = detail::close_ring(move_edge(points, j, nx, ny, offset * frame.scale));
    // Where a neighbouring edge runs nearly parallel to the moved one, the corner moves far
    // along it. The frame must hold the moved contour: beyond it Boost's integer grid
    // coordinates grow until their products overflow.
    if (const double beyond = reach_beyond(
            changed_region.outer(),
            bg::return_envelope<bg::model::box<Point>>(detail::close_ring(points)), frame);
        beyond > margin)
    {
        needed = beyond;
        return NoError;
    }
    const double moved_area = bg::area(changed_region.outer());
    // The contour must keep its sense: moved too far it folds over itself.
    if (changed_region.outer().size() < 4 || moved_area == 0.0 ||
        (moved_area > 0.0) != (area > 0.0))
        return ErrOperationFailed;
    if (moved_area < 0.0)
        bg::reverse(changed_region.outer());
    bg::validity_failure_type failure = bg::no_failure;
    if (!bg::is_valid(changed_region, failure))
        return ErrOperationFailed;

    MultiPolygon out;
    if (const GeomErr err = compose(region[0], index, MultiPolygon{changed_region}, frame, out);
        err != NoError)
        return err;
    return detail::store_results(std::move(out), results, 0.0, frame);
}

} // namespace

GeomErr OffsetPolygon2DDataEdge(const Polygon2DData& poly, std::int32_t edge, double offset,
                                GS::VAArray<Polygon2DData>& results)
{
    if (!std::isfinite(offset))
        return ErrBadArgument;
    return detail::guarded(
        [&]
        {
            double margin = std::fabs(offset) * ResizeMiterLimit;
            if (!std::isfinite(margin))
                return ErrBadArgument;
            // A second pass in a frame that holds the moved contour, when the first finds it
            // reaching beyond.
            for (int pass = 0; pass < 2; ++pass)
            {
                double needed = 0.0;
                if (const GeomErr err = offset_edge(poly, edge, offset, margin, results, needed);
                    err != NoError || needed == 0.0)
                    return err;
                margin = 2.0 * needed;
                if (!std::isfinite(margin) || margin > 1e15)
                    return ErrOperationFailed;
            }
            return ErrOperationFailed;
        });
}

} // namespace Geometry
