// Conversion of polygons to and from the host geometry library's polygon records.
//
// Record layout: coordinate 0, arc record 0 and contour end 0 are unused and zero; the contours
// follow one another from coordinate 1, each closed by a repeat of its first point; contour end
// c is the index of contour c's closing coordinate; contour 1 is the outer contour, every
// further one a hole; arc record {k, k + 1, angle} makes the edge from coordinate k an arc.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <vector>

#include "framework/base/exception.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/rounding.h"
#include "framework/geometry/working_range.h"
#include "platform/geometry/polygon2d.h"
#include "platform/gsroot/memory.h"

namespace Archi_frame
{

namespace
{

const char* const reader_name = "Archi_polygon (host polygon record)";

[[noreturn]] void bad_record()
{
    throw Archi_except_geo(reader_name);
}

// The first `entries` table entries of a handle, read where they lie, after checking that it
// holds them (nothing allocates handles while a record is read, so they stay put).
template <typename T> struct Table
{
    const T* entries = nullptr;
    std::size_t count = 0;
    const T& operator[](std::size_t i) const { return entries[i]; }
    std::size_t size() const { return count; }
    const T& back() const { return entries[count - 1]; }
};

template <typename T> Table<T> read_table(GSHandle handle, std::int64_t entries)
{
    if (entries < 0 || handle == nullptr || !BMIsValidHandle(handle) || *handle == nullptr ||
        BMGetHandleSize(handle) < entries * static_cast<std::int64_t>(sizeof(T)))
    {
        bad_record();
    }
    return Table<T>{reinterpret_cast<const T*>(*handle), static_cast<std::size_t>(entries)};
}

// The contours that a record gets: the outer one and every hole with vertices. An empty outer
// contour gives no contour at all.
std::vector<const Archi_path*> record_contours(const Archi_path& outer,
                                               const std::vector<const Archi_path*>& holes)
{
    std::vector<const Archi_path*> contours;
    if (outer.vertex_count() == 0)
    {
        return contours;
    }
    contours.push_back(&outer);
    for (const Archi_path* h : holes)
    {
        if (h->vertex_count() > 0)
        {
            contours.push_back(h);
        }
    }
    return contours;
}

bool is_arc_angle(double angle)
{
    // A straight edge, the common case, needs no rounding.
    if (angle == 0.0)
    {
        return false;
    }
    return round_to_places(std::fmod(angle, 2.0 * std::numbers::pi), 6) != 0.0;
}

// Owns freshly allocated handles until the record takes them over.
class Handle_guard
{
  public:
    GSHandle take(GSSize size)
    {
        GSHandle h = BMAllocateHandle(size, 2, 0);
        if (h == nullptr)
        {
            throw std::bad_alloc();
        }
        handles.push_back(h);
        return h;
    }
    void release() { handles.clear(); }
    ~Handle_guard()
    {
        for (GSHandle& h : handles)
        {
            BMKillHandle(&h);
        }
    }

  private:
    std::vector<GSHandle> handles;
};

} // namespace

Archi_polygon::Archi_polygon(const Geometry::Polygon2DData& data) : contour(5, true)
{
    read_record(data, false);
}

Archi_polygon Archi_polygon::without_collinear(const Geometry::Polygon2DData& data)
{
    Archi_polygon polygon;
    polygon.read_record(data, true);
    return polygon;
}

void Archi_polygon::read_record(const Geometry::Polygon2DData& data, bool drop_collinear)
{
    if (data.nContours < 0 || data.nArcs < 0 || data.nVertices < 0)
    {
        bad_record();
    }
    if (data.nContours == 0)
    {
        return;
    }
    const auto ends = read_table<std::uint32_t>(data.contourEnds, std::int64_t{data.nContours} + 1);
    // Every contour holds at least its closing coordinate, and the contours run in order.
    if (ends[0] != 0)
    {
        bad_record();
    }
    for (std::size_t c = 1; c < ends.size(); ++c)
    {
        if (ends[c] <= ends[c - 1])
        {
            bad_record();
        }
    }
    // The last contour ends on the last coordinate.
    if (ends.back() != static_cast<std::uint32_t>(data.nVertices))
    {
        bad_record();
    }
    const auto coords = read_table<Geometry::Coord2D>(data.vertices, std::int64_t{ends.back()} + 1);
    const auto arcs =
        data.nArcs > 0 ? read_table<Geometry::PolyArcRec>(data.arcs, std::int64_t{data.nArcs} + 1)
                       : Table<Geometry::PolyArcRec>{};
    for (std::size_t k = 1; k < coords.size(); ++k)
    {
        if (!within_working_range(coords[k].x, coords[k].y))
        {
            bad_record();
        }
    }

    std::size_t a = 1;
    std::vector<Plain_vertex> read;
    for (std::size_t c = 1; c < ends.size(); ++c)
    {
        // The vertices first, as plain values; the closing repeat at ends[c] is not read.
        read.clear();
        read.reserve(ends[c] - ends[c - 1] - 1);
        auto same = [](const Plain_vertex& p, const Plain_vertex& q)
        { return Archi_point(p.x, p.y, 0.0) == Archi_point(q.x, q.y, 0.0); };
        for (std::uint32_t k = ends[c - 1] + 1; k < ends[c]; ++k)
        {
            double angle = 0.0;
            if (a < arcs.size() && arcs[a].begIndex == k)
            {
                angle = arcs[a].arcAngle;
                if (!std::isfinite(angle) || arcs[a].endIndex != k + 1)
                {
                    bad_record();
                }
                ++a;
            }
            // The angle as a path point keeps it.
            const Plain_vertex vertex{coords[k].x, coords[k].y,
                                      Archi_path_point(0.0, 0.0, 0.0, angle).get_angle()};
            // Coordinates further apart than two steps of the sixth decimal never round alike:
            // the rounding compare runs only for the few that may.
            const bool near_last = !read.empty() && !(std::fabs(vertex.x - read.back().x) > 2e-6 ||
                                                      std::fabs(vertex.y - read.back().y) > 2e-6);
            if (near_last && same(read.back(), vertex))
            {
                // A repeat of the vertex just read: the edge that really leaves the point is the
                // one that starts at the repeat.
                read.back().angle = vertex.angle;
                continue;
            }
            read.push_back(vertex);
        }
        // A last vertex equal to the first closes the contour a second time.
        if (read.size() > 1 && same(read.back(), read.front()))
        {
            read.pop_back();
        }
        const bool cleaned = c == 1 && drop_collinear && read.size() >= 2;
        const std::vector<std::int32_t> order =
            cleaned ? collinear_kept(read) : std::vector<std::int32_t>{};
        const std::size_t kept = cleaned ? order.size() : read.size();
        Archi_path path(static_cast<std::uint32_t>(kept), true);
        for (std::size_t i = 0; i < kept; ++i)
        {
            const Plain_vertex& v = read[cleaned ? static_cast<std::size_t>(order[i]) : i];
            path.add_vertex(Archi_path_point(Archi_point(v.x, v.y, 0.0), v.angle, 0));
        }
        if (c == 1)
        {
            contour = std::move(path);
        }
        else
        {
            auto hole_polygon = std::make_unique<Archi_polygon>(true, 0);
            hole_polygon->contour = std::move(path);
            add_hole(hole_polygon.release());
        }
    }
}

Geometry::Polygon2DData Archi_polygon::to_gs_poly() const
{
    std::vector<const Archi_path*> hole_paths;
    hole_paths.reserve(holes.size());
    for (const auto& h : holes)
    {
        hole_paths.push_back(&h->contour);
    }
    const std::vector<const Archi_path*> contours = record_contours(contour, hole_paths);

    std::int64_t vertices = 0;
    for (const Archi_path* path : contours)
    {
        vertices += path->vertex_count();
    }
    const std::int64_t hole_total = contours.empty() ? 0 : std::int64_t(contours.size()) - 1;

    Geometry::Polygon2DData record;
    Geometry::InitPolygon2DData(&record);
    record.status =
        (record.status | Geometry::Polygon2DStatus_Region) & ~Geometry::Polygon2DStatus_Open;
    if (contours.empty())
    {
        return record;
    }

    Handle_guard guard;
    GSHandle coord_handle = guard.take((vertices + hole_total + 2) * 16);
    GSHandle end_handle = guard.take((hole_total + 2) * 4);

    // One pass over the vertices straight into the handles: entry 0 of every table zero, each
    // contour closed by its first point; the box, each contour's signed area and the arc
    // records (few, copied into their handle after) on the way.
    auto* coords = reinterpret_cast<Geometry::Coord2D*>(*coord_handle);
    auto* ends = reinterpret_cast<std::uint32_t*>(*end_handle);
    std::vector<Geometry::PolyArcRec> arcs(1, Geometry::PolyArcRec{0, 0, 0.0});
    coords[0] = Geometry::Coord2D{0.0, 0.0};
    ends[0] = 0;
    // The box, the area and the previous point are kept apart from the coordinate table, which
    // the compiler could not otherwise keep in registers across the table's stores.
    double x_min = 0.0;
    double y_min = 0.0;
    double x_max = 0.0;
    double y_max = 0.0;
    std::vector<double> twice_areas;
    twice_areas.reserve(contours.size());
    std::uint32_t k = 0;
    std::size_t c = 0;
    for (const Archi_path* path : contours)
    {
        double twice = 0.0;
        const std::uint32_t first = k + 1;
        const Archi_path_point& start = path->get_vertex(0);
        const double x0 = start.get_x();
        const double y0 = start.get_y();
        if (first == 1)
        {
            x_min = x_max = x0;
            y_min = y_max = y0;
        }
        double last_x = x0;
        double last_y = y0;
        // Every vertex, then the first again to close the contour.
        auto put = [&](double x, double y)
        {
            ++k;
            coords[k] = Geometry::Coord2D{x, y};
            x_min = std::min(x_min, x);
            y_min = std::min(y_min, y);
            x_max = std::max(x_max, x);
            y_max = std::max(y_max, y);
            twice += last_x * y - x * last_y;
            last_x = x;
            last_y = y;
        };
        path->for_each_vertex(
            [&](const Archi_path_point& vertex)
            {
                put(vertex.get_x(), vertex.get_y());
                if (is_arc_angle(vertex.get_angle()))
                {
                    arcs.push_back(Geometry::PolyArcRec{k, k + 1, vertex.get_angle()});
                }
            });
        put(x0, y0);
        ++c;
        ends[c] = k;
        twice_areas.push_back(twice);
    }
    Geometry::Box2DData box{x_min, y_min, x_max, y_max};

    const auto arc_edges = static_cast<std::int64_t>(arcs.size()) - 1;
    GSHandle arc_handle = guard.take((arc_edges + 1) * 16);
    std::memcpy(*arc_handle, arcs.data(), arcs.size() * sizeof(Geometry::PolyArcRec));

    record.nVertices = static_cast<std::int32_t>(vertices + hole_total + 1);
    record.vertices = coord_handle;
    record.nArcs = static_cast<std::int32_t>(arc_edges);
    record.arcs = arc_handle;
    record.nContours = static_cast<std::int32_t>(hole_total + 1);
    record.contourEnds = end_handle;
    guard.release();

    if (arc_edges == 0)
    {
        // The outer contour counter-clockwise, the holes clockwise, each run the other way from
        // its first vertex where needed (a contour of no area stays as it is, as the library's
        // orientation leaves it).
        for (std::size_t i = 0; i < twice_areas.size(); ++i)
        {
            const bool reverse = i == 0 ? twice_areas[i] < 0.0 : twice_areas[i] > 0.0;
            if (reverse)
                std::reverse(coords + ends[i] + 2, coords + ends[i + 1]);
        }
    }
    else
    {
        // Arcs bulge beyond their coordinates and turn with their contour: the library knows.
        Geometry::GetPolygon2DDataBoundBox(record, &box);
        Geometry::OrientPolygon2DData(&record);
    }
    record.status =
        (record.status | Geometry::Polygon2DStatus_Region) & ~Geometry::Polygon2DStatus_Open;
    record.boundBox = box;
    return record;
}

} // namespace Archi_frame
