// Arcs, the conversion of contours into Boost.Geometry regions and the writing of results.

#include "platform/geometry/polygon2d_detail.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace Geometry::detail
{
namespace
{

constexpr double two_pi = 2.0 * std::numbers::pi;

// The angle brought into [0, 2π).
double wrap(double angle)
{
    double a = std::fmod(angle, two_pi);
    if (a < 0.0)
        a += two_pi;
    return a;
}

// Ring buffers given back by the operations on this thread, kept for the next operands: a long
// outline's fresh buffer costs a page fault every 4 KB, more than the walk that fills it. A few
// rings and a few million points at most stay.
struct Spare_rings
{
    static constexpr std::size_t most_rings = 16;
    static constexpr std::size_t most_points = std::size_t{1} << 22;
    std::vector<Ring> rings;
    std::size_t points = 0;
};

Spare_rings& spare_rings()
{
    thread_local Spare_rings spares;
    return spares;
}

// An empty ring with room for `size` points: the smallest spare with that room, else the
// largest spare grown to it, else a new one.
Ring take_ring(std::size_t size)
{
    Spare_rings& spares = spare_rings();
    auto& rings = spares.rings;
    auto better = [size](const Ring& a, const Ring& b)
    {
        const bool a_fits = a.capacity() >= size;
        const bool b_fits = b.capacity() >= size;
        if (a_fits != b_fits)
            return a_fits;
        return a_fits ? a.capacity() < b.capacity() : a.capacity() > b.capacity();
    };
    Ring ring;
    if (!rings.empty())
    {
        auto best = std::min_element(rings.begin(), rings.end(), better);
        ring = std::move(*best);
        if (best + 1 != rings.end())
            *best = std::move(rings.back());
        rings.pop_back();
        spares.points -= ring.capacity();
    }
    ring.reserve(size);
    return ring;
}

void give_back(Ring& ring)
{
    Spare_rings& spares = spare_rings();
    const std::size_t room = ring.capacity();
    if (room == 0 || spares.rings.size() >= Spare_rings::most_rings ||
        spares.points + room > Spare_rings::most_points)
        return;
    ring.clear();
    spares.points += room;
    spares.rings.push_back(std::move(ring));
}

void include(Box2DData& box, bool& empty, double x, double y)
{
    if (empty)
    {
        box = Box2DData{x, y, x, y};
        empty = false;
        return;
    }
    box.xMin = std::min(box.xMin, x);
    box.yMin = std::min(box.yMin, y);
    box.xMax = std::max(box.xMax, x);
    box.yMax = std::max(box.yMax, y);
}

// Number of chords for the arc so that no chord lies further than `sagitta` from it, but never
// more than `MaxChordsPerArc`: on a circle so large that more would be needed (an arc of nearly
// a full turn between close points), the chords' sagitta is relative to the radius instead.
std::int64_t chord_count(double radius, double angle, double sagitta)
{
    // The angle one chord may span, 2 acos(1 - s / r), written as 4 asin(sqrt(s / 2r)): on a
    // radius far beyond the sagitta 1 - s / r rounds to 1, which left no step at all and so the
    // most chords, their points computed far off the arc.
    const double step =
        sagitta >= 2.0 * radius ? two_pi : 4.0 * std::asin(std::sqrt(sagitta / (2.0 * radius)));
    // A radius so large that no angle is left to step: the arc is its chord.
    if (!(step > 0.0))
        return 1;
    const double n = std::ceil(std::fabs(angle) / step);
    if (!(n < static_cast<double>(MaxChordsPerArc)))
        return MaxChordsPerArc;
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(n));
}

bool same(const Point& a, const Point& b)
{
    return a.x() == b.x() && a.y() == b.y();
}

bool lower_left(const Point& a, const Point& b)
{
    return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
}

// The position of the closed ring's lower-left vertex: results start their rings there, so
// that they do not depend on where the overlay happened to start a ring.
std::size_t lower_left_start(const Ring& ring)
{
    if (ring.size() < 2)
        return 0;
    return static_cast<std::size_t>(std::min_element(ring.begin(), ring.end() - 1, lower_left) -
                                    ring.begin());
}

// Lets the closed ring start at its lower-left vertex.
void start_lower_left(Ring& ring)
{
    const std::size_t start = lower_left_start(ring);
    if (start == 0)
        return;
    ring.pop_back();
    std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(start), ring.end());
    ring.push_back(ring.front());
}

double mean_width(double area, double perimeter)
{
    return perimeter > 0.0 ? 2.0 * area / perimeter : 0.0;
}

// One result record, its outline written from the vertex at `outer_start` (the holes as they
// stand); false (nothing left allocated) when a handle cannot be had.
bool write_record(const Polygon& polygon, std::size_t outer_start, Polygon2DData& record)
{
    InitPolygon2DData(&record);
    const std::size_t n_contours = 1 + polygon.inners().size();
    std::size_t n_coords = polygon.outer().size();
    for (const Ring& hole : polygon.inners())
        n_coords += hole.size();

    record.vertices = BMAllocateHandle(static_cast<GSSize>((n_coords + 1) * sizeof(Coord2D)), 2, 0);
    record.arcs = BMAllocateHandle(static_cast<GSSize>(sizeof(PolyArcRec)), 2, 0);
    record.contourEnds =
        BMAllocateHandle(static_cast<GSSize>((n_contours + 1) * sizeof(std::uint32_t)), 2, 0);
    if (record.vertices == nullptr || record.arcs == nullptr || record.contourEnds == nullptr)
    {
        FreePolygon2DData(&record);
        return false;
    }
    std::memset(*record.arcs, 0, sizeof(PolyArcRec));
    std::memset(*record.contourEnds, 0, (n_contours + 1) * sizeof(std::uint32_t));

    // Every coordinate is written (entry 0 stays zero), the box on the way along the outline.
    auto* coords = reinterpret_cast<Coord2D*>(*record.vertices);
    auto* ends = reinterpret_cast<std::uint32_t*>(*record.contourEnds);
    coords[0] = Coord2D{0.0, 0.0};
    Box2DData box{};
    bool empty = true;
    std::uint32_t k = 0;
    std::uint32_t c = 0;
    auto put = [&](const Point& p)
    {
        ++k;
        coords[k] = Coord2D{p.x(), p.y()};
    };
    const Ring& outer = polygon.outer();
    if (!outer.empty())
    {
        // The closed ring from its start round to the start again.
        const std::size_t n = outer.size() - 1;
        for (std::size_t j = 0; j < n; ++j)
        {
            const Point& p = outer[outer_start + j < n ? outer_start + j : outer_start + j - n];
            put(p);
            include(box, empty, p.x(), p.y());
        }
        put(outer[outer_start]);
    }
    ++c;
    ends[c] = k;
    for (const Ring& hole : polygon.inners())
    {
        for (const Point& p : hole)
            put(p);
        ++c;
        ends[c] = k;
    }

    record.nVertices = static_cast<std::int32_t>(n_coords);
    record.nArcs = 0;
    record.nContours = static_cast<std::int32_t>(n_contours);
    record.status = Polygon2DStatus_Region;
    record.boundBox = box;
    return true;
}

} // namespace

bool is_arc(const Coord2D& p, const Coord2D& q, double angle)
{
    // An arc of a smaller angle bulges less than a trillionth of its chord, far below any
    // lattice, while its centre lies so far out that points worked out from it land off the arc.
    constexpr double straight_angle = 1e-12;
    return std::fabs(angle) > straight_angle && !(p.x == q.x && p.y == q.y);
}

Arc_circle arc_circle(const Coord2D& p, const Coord2D& q, double angle)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double chord = std::hypot(dx, dy);
    const double half = angle / 2.0;
    // The centre lies on the chord's left for a counter-clockwise arc under a half turn.
    const double offset = (chord / 2.0) / std::tan(half);
    const double nx = -dy / chord;
    const double ny = dx / chord;
    Arc_circle circle{};
    circle.cx = (p.x + q.x) / 2.0 + offset * nx;
    circle.cy = (p.y + q.y) / 2.0 + offset * ny;
    circle.radius = (chord / 2.0) / std::fabs(std::sin(half));
    circle.start_angle = std::atan2(p.y - circle.cy, p.x - circle.cx);
    return circle;
}

double contour_area(const Contour& contour)
{
    const std::size_t n = contour.points.size();
    double twice = 0.0;
    double segments = 0.0;
    for (std::size_t v = 0; v < n; ++v)
    {
        const Coord2D& p = contour.points[v];
        const Coord2D& q = contour.points[(v + 1) % n];
        twice += p.x * q.y - q.x * p.y;
        const double angle = contour.angles[v];
        if (is_arc(p, q, angle))
        {
            // The circular segment between chord and arc: on the right of the chord (outside a
            // counter-clockwise contour) for a positive angle.
            const double r = arc_circle(p, q, angle).radius;
            segments += r * r / 2.0 * (angle - std::sin(angle));
        }
    }
    return twice / 2.0 + segments;
}

void reverse_contour(Contour& contour)
{
    const std::size_t n = contour.points.size();
    if (n < 2)
        return;
    Contour turned = contour;
    for (std::size_t j = 0; j < n; ++j)
    {
        turned.points[j] = contour.points[(n - j) % n];
        turned.angles[j] = -contour.angles[n - 1 - j];
    }
    contour.points.swap(turned.points);
    contour.angles.swap(turned.angles);
}

void extend_box(const Contour& contour, Box2DData& box, bool& empty)
{
    const std::size_t n = contour.points.size();
    for (std::size_t v = 0; v < n; ++v)
    {
        const Coord2D& p = contour.points[v];
        const Coord2D& q = contour.points[(v + 1) % n];
        include(box, empty, p.x, p.y);
        const double angle = contour.angles[v];
        if (!is_arc(p, q, angle))
            continue;
        // The arc reaches the circle's extreme in a direction lying within its sweep.
        const Arc_circle circle = arc_circle(p, q, angle);
        for (int quarter = 0; quarter < 4; ++quarter)
        {
            const double direction = quarter * std::numbers::pi / 2.0;
            const double swept = angle > 0.0 ? wrap(direction - circle.start_angle)
                                             : wrap(circle.start_angle - direction);
            if (swept <= std::fabs(angle))
                include(box, empty, circle.cx + circle.radius * std::cos(direction),
                        circle.cy + circle.radius * std::sin(direction));
        }
    }
}

GeomErr flatten_contour(const Contour& contour, std::vector<Point>& points,
                        std::vector<std::size_t>* vertex_position, double sagitta)
{
    points.clear();
    const std::size_t n = contour.points.size();
    points.reserve(n);
    if (vertex_position != nullptr)
        vertex_position->assign(n, 0);
    auto add = [&points](const Point& p)
    {
        if (points.empty() || !same(points.back(), p))
            points.push_back(p);
    };
    for (std::size_t v = 0; v < n; ++v)
    {
        const Coord2D& p = contour.points[v];
        const Coord2D& q = contour.points[(v + 1) % n];
        add(Point(p.x, p.y));
        if (vertex_position != nullptr)
            (*vertex_position)[v] = points.size() - 1;
        const double angle = contour.angles[v];
        if (!is_arc(p, q, angle))
            continue;
        const Arc_circle circle = arc_circle(p, q, angle);
        const std::int64_t chords = chord_count(circle.radius, angle, sagitta);
        for (std::int64_t i = 1; i < chords; ++i)
        {
            const double a =
                circle.start_angle + angle * static_cast<double>(i) / static_cast<double>(chords);
            add(Point(circle.cx + circle.radius * std::cos(a),
                      circle.cy + circle.radius * std::sin(a)));
        }
    }
    while (points.size() > 1 && same(points.back(), points.front()))
    {
        points.pop_back();
        if (vertex_position != nullptr)
        {
            for (std::size_t& position : *vertex_position)
            {
                if (position == points.size())
                    position = 0;
            }
        }
    }
    return NoError;
}

Ring close_ring(const std::vector<Point>& points)
{
    Ring ring(points.begin(), points.end());
    if (!points.empty())
        ring.push_back(points.front());
    return ring;
}

namespace
{

// Whether the closed ring lies within `width` of itself everywhere, as far as a cheap bound
// tells: the triangles of a fan from its first point, each taken by its magnitude, cover less
// than `width` along its outline. Such a ring is a sliver that the cleaning drops, whatever
// its area rounds to; a ring whose lobes cancel (a figure eight) is not.
bool sliver(const Ring& ring, double width)
{
    const Point& o = ring.front();
    double covered = 0.0;
    for (std::size_t i = 1; i + 1 < ring.size(); ++i)
    {
        const Point& p = ring[i];
        const Point& q = ring[i + 1];
        covered += std::fabs((p.x() - o.x()) * (q.y() - o.y()) - (q.x() - o.x()) * (p.y() - o.y()));
    }
    return covered / 2 < width * bg::perimeter(ring) / 2;
}

// Closes the open point list into the polygon's next ring (the outer one first), turned
// counter-clockwise for the outer ring and clockwise for a hole; a ring of fewer than three
// points or of no area is refused, unless the caller cleans away what is narrower than
// `thin_width` and the ring is such a sliver: it goes on as it runs, for the cleaning to drop.
// `twice` and `magnitude`, when the caller summed them on the way, are twice the open ring's
// signed area from its first point and the sum of the magnitudes of the products summed: a sum
// beyond its rounding decides the orientation without a further walk.
GeomErr add_ring(Polygon& polygon, Ring&& ring, bool outer, double thin_width, double twice = 0.0,
                 double magnitude = -1.0)
{
    if (ring.size() < 3)
        return ErrInvalidPolygon;
    ring.push_back(ring.front());
    // Every difference, product and partial sum is off by at most an ulp of itself.
    const double rounding = 8.0 * static_cast<double>(ring.size() + 8) *
                            std::numeric_limits<double>::epsilon() * magnitude;
    const double area = magnitude >= 0.0 && std::isfinite(twice) && std::fabs(twice) > rounding &&
                                std::isfinite(rounding)
                            ? twice / 2
                            : bg::area(ring);
    if (!std::isfinite(area) || (area == 0.0 && !(thin_width > 0.0 && sliver(ring, thin_width))))
        return ErrInvalidPolygon;
    if (outer ? area < 0.0 : area > 0.0)
        bg::reverse(ring);
    if (outer)
        polygon.outer() = std::move(ring);
    else
        polygon.inners().push_back(std::move(ring));
    return NoError;
}

// The polygon as the region, cleaned below the lattice and judged (see contours_to_region).
GeomErr judge_region(Polygon&& polygon, MultiPolygon& region, double lattice, bool* boost_valid)
{
    region.push_back(std::move(polygon));
    // What lies below the lattice goes before the verdict; an outline that is nothing but such
    // detail leaves the empty region.
    if (lattice > 0.0)
        clean_region(region, lattice, lattice / 2);
    if (region_valid(region))
        return NoError;
    // Boost's grid test refuses simple outlines whose vertices lie a hair from other edges; the
    // exact test decides, and such an operand goes to the exact overlay.
    if (exact_valid(region))
    {
        if (boost_valid != nullptr)
            *boost_valid = false;
        return NoError;
    }
    region.clear();
    return ErrInvalidPolygon;
}

// The region of a checked record without arcs, its coordinates moved into the frame: what
// contours_to_region makes of its contours, read straight from the record.
GeomErr straight_record_region(const Record_view& view, const Frame& frame, MultiPolygon& region,
                               double lattice, bool* boost_valid)
{
    region.clear();
    if (boost_valid != nullptr)
        *boost_valid = true;
    if (view.n_contours == 0)
        return NoError;
    Polygon polygon;
    for (std::int64_t c = 1; c <= view.n_contours; ++c)
    {
        const std::uint32_t first = view.ends[c - 1] + 1;
        const std::uint32_t closing = view.ends[c];
        Ring ring = take_ring(closing - first + 1);
        // The orientation's area summed on the way (from the first point, the closing edge
        // adding nothing).
        double twice = 0.0;
        double magnitude = 0.0;
        for (std::uint32_t k = first; k < closing; ++k)
        {
            const Point p = frame.local(view.coords[k].x, view.coords[k].y);
            if (ring.empty())
                ring.push_back(p);
            else if (!same(ring.back(), p))
            {
                const Point& o = ring.front();
                const Point& q = ring.back();
                const double left = (q.x() - o.x()) * (p.y() - o.y());
                const double right = (p.x() - o.x()) * (q.y() - o.y());
                twice += left - right;
                magnitude += std::fabs(left) + std::fabs(right);
                ring.push_back(p);
            }
        }
        while (ring.size() > 1 && same(ring.back(), ring.front()))
            ring.pop_back();
        if (const GeomErr err =
                add_ring(polygon, std::move(ring), c == 1, lattice / 2, twice, magnitude);
            err != NoError)
            return err;
    }
    return judge_region(std::move(polygon), region, lattice, boost_valid);
}

} // namespace

GeomErr contours_to_region(const std::vector<Contour>& contours, MultiPolygon& region,
                           double sagitta, double lattice, bool* boost_valid)
{
    region.clear();
    if (boost_valid != nullptr)
        *boost_valid = true;
    if (contours.empty())
        return NoError;
    Polygon polygon;
    for (std::size_t c = 0; c < contours.size(); ++c)
    {
        // Flattened straight into the ring, which is then closed (with room for the closing
        // point when no arc adds points).
        Ring ring;
        ring.reserve(contours[c].points.size() + 1);
        if (const GeomErr err = flatten_contour(contours[c], ring, nullptr, sagitta);
            err != NoError)
            return err;
        if (const GeomErr err = add_ring(polygon, std::move(ring), c == 0, lattice / 2);
            err != NoError)
            return err;
    }
    return judge_region(std::move(polygon), region, lattice, boost_valid);
}

bool polygon_valid(const Polygon& polygon)
{
    return surely_valid(polygon) || boost_valid(polygon);
}

bool boost_valid(const Polygon& polygon)
{
    // Boost sizes its integer grid by the box of the outer ring alone; a hole reaching beyond
    // that box (it cannot lie inside its outline then) would land outside the grid, where the
    // products of grid coordinates overflow. Such a polygon is refused before Boost sees it.
    using Box = bg::model::box<Point>;
    const Box outline = bg::return_envelope<Box>(polygon.outer());
    for (const Ring& hole : polygon.inners())
    {
        const Box box = bg::return_envelope<Box>(hole);
        if (box.min_corner().x() < outline.min_corner().x() ||
            box.min_corner().y() < outline.min_corner().y() ||
            box.max_corner().x() > outline.max_corner().x() ||
            box.max_corner().y() > outline.max_corner().y())
            return false;
    }
    bg::validity_failure_type failure = bg::no_failure;
    return bg::is_valid(polygon, failure);
}

bool region_valid(const MultiPolygon& region)
{
    if (region.size() == 1)
        return polygon_valid(region[0]);
    for (const Polygon& polygon : region)
    {
        if (!polygon_valid(polygon))
            return false;
    }
    bg::validity_failure_type failure = bg::no_failure;
    return bg::is_valid(region, failure);
}

GeomErr read_regions(std::initializer_list<const Polygon2DData*> records, double margin,
                     Frame& frame, std::vector<MultiPolygon>& regions,
                     std::vector<std::vector<Contour>>* contours, std::vector<char>* boost_valid)
{
    // Records without arcs (the common case) are read where they lie, straight into their
    // regions; the contours are read only where arcs are flattened or the caller asks for them.
    std::vector<Record_view> views(records.size());
    bool straight = contours == nullptr;
    std::size_t i = 0;
    for (const Polygon2DData* record : records)
    {
        if (const GeomErr err = view_record(*record, views[i]); err != NoError)
            return err;
        straight = straight && views[i].n_arcs == 0;
        ++i;
    }
    std::vector<std::vector<Contour>> read(straight ? 0 : records.size());
    Box2DData box{};
    bool empty = true;
    for (i = 0; i < records.size(); ++i)
    {
        if (straight)
        {
            const Record_view& view = views[i];
            if (view.n_contours == 0)
                continue;
            const Coord2D* const end = view.coords + view.ends[view.n_contours] + 1;
            const Coord2D* p = view.coords + 1;
            include(box, empty, p->x, p->y);
            for (++p; p != end; ++p)
            {
                box.xMin = std::min(box.xMin, p->x);
                box.yMin = std::min(box.yMin, p->y);
                box.xMax = std::max(box.xMax, p->x);
                box.yMax = std::max(box.yMax, p->y);
            }
            continue;
        }
        if (const GeomErr err = read_record(*records.begin()[i], read[i]); err != NoError)
            return err;
        for (const Contour& contour : read[i])
            extend_box(contour, box, empty);
    }
    if (!empty)
    {
        box.xMin -= margin;
        box.yMin -= margin;
        box.xMax += margin;
        box.yMax += margin;
        // Coordinates whose box is not finite (near the largest double) have no frame.
        if (!std::isfinite(box.xMin) || !std::isfinite(box.yMin) || !std::isfinite(box.xMax) ||
            !std::isfinite(box.yMax) || !std::isfinite(box.xMax / 2 - box.xMin / 2) ||
            !std::isfinite(box.yMax / 2 - box.yMin / 2))
            return ErrBadRecord;
        frame = frame_for(box);
    }
    else
        frame = Frame{};
    regions.assign(records.size(), MultiPolygon{});
    if (boost_valid != nullptr)
        boost_valid->assign(records.size(), 1);
    for (i = 0; i < records.size(); ++i)
    {
        bool by_boost = true;
        if (straight)
        {
            if (const GeomErr err = straight_record_region(views[i], frame, regions[i],
                                                           Lattice * frame.scale, &by_boost);
                err != NoError)
                return err;
        }
        else
        {
            contours_to_frame(read[i], frame);
            if (const GeomErr err =
                    contours_to_region(read[i], regions[i], ArcSagitta * frame.scale,
                                       Lattice * frame.scale, &by_boost);
                err != NoError)
                return err;
        }
        if (boost_valid != nullptr)
            (*boost_valid)[i] = by_boost ? 1 : 0;
    }
    if (contours != nullptr)
        contours->swap(read);
    return NoError;
}

void give_back_rings(std::vector<MultiPolygon>& regions)
{
    for (MultiPolygon& region : regions)
    {
        for (Polygon& polygon : region)
        {
            give_back(polygon.outer());
            for (Ring& inner : polygon.inners())
                give_back(inner);
        }
    }
    regions.clear();
}

Ring_sums ring_sums(const Ring& ring)
{
    Ring_sums sums;
    const double x0 = ring[0].x();
    const double y0 = ring[0].y();
    sums.x0 = sums.x1 = x0;
    sums.y0 = sums.y1 = y0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
    {
        const double x = ring[i].x();
        const double y = ring[i].y();
        sums.x0 = std::min(sums.x0, x);
        sums.y0 = std::min(sums.y0, y);
        sums.x1 = std::max(sums.x1, x);
        sums.y1 = std::max(sums.y1, y);
        const double ax = x - x0;
        const double ay = y - y0;
        const double bx = ring[i + 1].x() - x0;
        const double by = ring[i + 1].y() - y0;
        sums.twice += ax * by - bx * ay;
        sums.outline += std::fabs(bx - ax) + std::fabs(by - ay);
    }
    return sums;
}

void drop_thin(MultiPolygon& pieces, double min_width)
{
    // The ring's signed area and a bound on its perimeter from one walk (the bound grown well
    // beyond the rounding of either sum): a ring wide enough by that bound needs no square
    // roots.
    auto thin = [min_width](const Ring& ring, bool outer)
    {
        if (ring.size() < 2)
            return true;
        const Ring_sums sums = ring_sums(ring);
        const double twice = sums.twice;
        const double bound = sums.outline;
        // An outline must run counter-clockwise; a hole may run either way here.
        if (outer ? !(twice > 0.0) : !(std::fabs(twice) > 0.0))
            return true;
        if (!(min_width > 0.0))
            return false;
        const double area = std::fabs(twice) / 2;
        if (mean_width(area, bound * (1.0 + 1e-9)) >= min_width)
            return false;
        return mean_width(std::fabs(bg::area(ring)), bg::perimeter(ring)) < min_width;
    };
    for (Polygon& polygon : pieces)
    {
        auto& holes = polygon.inners();
        holes.erase(std::remove_if(holes.begin(), holes.end(),
                                   [&](const Ring& ring) { return thin(ring, false); }),
                    holes.end());
    }
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [&](const Polygon& polygon)
                                { return thin(polygon.outer(), true); }),
                 pieces.end());
}

GeomErr store_results(MultiPolygon pieces, GS::VAArray<Polygon2DData>& results, double min_width,
                      const Frame& frame)
{
    struct Piece
    {
        Polygon polygon;
        double area;
        Point corner;
        std::size_t outer_start;
    };
    if (!frame.identity())
        map_points(pieces, [&frame](const Point& p) { return frame.world(p); });
    drop_thin(pieces, min_width);
    std::vector<Piece> kept;
    kept.reserve(pieces.size());
    for (Polygon& polygon : pieces)
    {
        auto& holes = polygon.inners();
        const std::size_t outer_start = lower_left_start(polygon.outer());
        for (Ring& hole : holes)
            start_lower_left(hole);
        std::sort(holes.begin(), holes.end(),
                  [](const Ring& a, const Ring& b) { return lower_left(a.front(), b.front()); });
        // The order of several pieces goes by area, then by the box's lower-left corner.
        double area = 0.0;
        Point corner(0.0, 0.0);
        if (pieces.size() > 1)
        {
            bg::model::box<Point> box;
            bg::envelope(polygon.outer(), box);
            area = bg::area(polygon);
            corner = box.min_corner();
        }
        kept.push_back(Piece{std::move(polygon), area, corner, outer_start});
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Piece& a, const Piece& b)
                     {
                         if (a.area != b.area)
                             return a.area > b.area;
                         return lower_left(a.corner, b.corner);
                     });

    std::vector<Polygon2DData> records;
    records.reserve(kept.size());
    const std::int64_t size_before = results.GetSize();
    auto release = [&records]
    {
        for (Polygon2DData& record : records)
            FreePolygon2DData(&record);
    };
    for (const Piece& piece : kept)
    {
        Polygon2DData record{};
        if (!write_record(piece.polygon, piece.outer_start, record))
        {
            release();
            return ErrOutOfMemory;
        }
        records.push_back(record);
    }
    try
    {
        for (const Polygon2DData& record : records)
            results.Push(record);
    }
    catch (...)
    {
        while (results.GetSize() > size_before)
            results.Delete(results.GetSize());
        release();
        return ErrOutOfMemory;
    }
    return NoError;
}

} // namespace Geometry::detail
