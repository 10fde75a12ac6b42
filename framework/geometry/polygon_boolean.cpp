// Union, intersection, difference, contour resizing and edge offsets through the host's polygon
// library, and the simplicity test that uses them.
//
// The library works on host records: each operation turns its operands into records, calls one
// library function, turns the result records back into polygons and releases every record, the
// result records included, on every path out (the records own memory handles; the result array
// owns only its own storage).

#include <cstdint>
#include <utility>
#include <vector>

#include "framework/base/exception.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"
#include "platform/geometry/polygon2d.h"
#include "platform/gsroot/memory.h"
#include "platform/gsroot/vaarray.h"

namespace Archi_frame
{

namespace
{

// What the intersection hands the library: result pieces thinner than this are dropped.
constexpr double host_tolerance = 1e-5;
// The library's arrays are made with room for this many result records.
constexpr std::int64_t result_room = 50;

// A host record of a polygon, released when it goes out of scope.
class Host_record
{
  public:
    explicit Host_record(const Archi_polygon& polygon) : data(polygon.to_gs_poly()) {}
    ~Host_record() { Geometry::FreePolygon2DData(&data); }
    Host_record(const Host_record&) = delete;
    Host_record& operator=(const Host_record&) = delete;

    Geometry::Polygon2DData data;
};

// The library's result array; every record in it is released with the array.
class Host_results
{
  public:
    Host_results() : records(result_room) {}
    ~Host_results()
    {
        for (Geometry::Polygon2DData& record : records)
        {
            Geometry::FreePolygon2DData(&record);
        }
    }
    Host_results(const Host_results&) = delete;
    Host_results& operator=(const Host_results&) = delete;

    bool empty() const { return records.IsEmpty(); }
    std::int64_t size() const { return records.GetSize(); }
    // The polygon of record 1, collinear vertices removed.
    Archi_polygon first_piece() const { return Archi_polygon::without_collinear(records[1]); }
    // Every result record as a polygon, in the array's order. All records are converted before
    // any caller's collection is touched, so a record that cannot be read changes nothing.
    void store_all(Archi_poly_collection& results) const
    {
        std::vector<Archi_polygon> pieces;
        pieces.reserve(static_cast<std::size_t>(size()));
        for (const Geometry::Polygon2DData& record : records)
        {
            pieces.emplace_back(record);
        }
        results.clear();
        for (Archi_polygon& piece : pieces)
        {
            results.add_polygon(std::move(piece));
        }
    }

    GS::VAArray<Geometry::Polygon2DData> records;
};

// A library error is not an empty result: the operation answers it as an exception, before the
// caller's polygon or collection is touched (a failed difference must not read as "nothing
// left").
void answer_failure(Geometry::GeomErr error, const char* operation)
{
    if (error != Geometry::NoError)
    {
        throw Archi_except_geo(operation);
    }
}

// The empty result of a resize or offset that leaves nothing.
Archi_polygon empty_result()
{
    return Archi_polygon(false, 5);
}

// The position in the record's coordinate table of the coordinate at which the edge between the
// two points starts, in either direction: coordinate i and the one after it (the first for the
// last). The walk runs on from one contour's closing repeat into the next contour, which can
// never be taken for a real edge of the next contour. 0 when the edge is not in the table.
std::int32_t host_edge_number(const Geometry::Polygon2DData& data, const Archi_point& start,
                              const Archi_point& end)
{
    const std::int32_t count = data.nVertices;
    if (count < 1 || data.vertices == nullptr ||
        BMGetHandleSize(data.vertices) <
            static_cast<GSSize>(count + 1) * static_cast<GSSize>(sizeof(Geometry::Coord2D)))
    {
        return 0;
    }
    const auto* table = reinterpret_cast<const Geometry::Coord2D*>(*data.vertices);
    for (std::int32_t i = 1; i <= count; ++i)
    {
        const Geometry::Coord2D& a = table[i];
        const Geometry::Coord2D& b = table[i == count ? 1 : i + 1];
        const Archi_point c1(a.x, a.y, 0.0);
        const Archi_point c2(b.x, b.y, 0.0);
        if ((start == c1 || start == c2) && (end == c1 || end == c2))
        {
            return i;
        }
    }
    return 0;
}

// The edges may meet only where they must: at a vertex they share as neighbours. Meeting points
// come back from the edge intersection with the height of the frame they were found in, so
// points are compared in plan.
bool edges_keep_apart(const Archi_arc_edge& first, const Archi_arc_edge& second,
                      const std::vector<Archi_point>& shared)
{
    const auto is_shared = [&](const Archi_point& point)
    {
        for (const Archi_point& s : shared)
        {
            if (point.equal_2d(s, 6))
            {
                return true;
            }
        }
        return false;
    };
    // Edges running along each other share a stretch, which the intersection does not report
    // for straight edges.
    if (first.overlaps(second))
    {
        return false;
    }
    std::vector<Archi_point> points;
    first.intersect(second, points, false);
    for (const Archi_point& p : points)
    {
        if (!is_shared(p))
        {
            return false;
        }
    }
    // A vertex lying on the other edge: the intersection of straight edges finds it only as a
    // crossing, so it is looked for directly (ends that are shared vertices excepted).
    const Archi_point ends[4] = {second.start(), second.end(), first.start(), first.end()};
    for (int k = 0; k < 4; ++k)
    {
        const Archi_arc_edge& other = k < 2 ? first : second;
        if (!is_shared(ends[k]) && other.contains(ends[k], true, 6))
        {
            return false;
        }
    }
    return true;
}

// No two edges of the contour meet except neighbours at their shared vertex. An edge without
// length in plan (a vertex repeated) is passed over: its neighbours become neighbours.
bool contour_is_simple(const Archi_path& path)
{
    std::vector<Archi_arc_edge> edges;
    for (std::int32_t i = 0; i < path.edge_count(); ++i)
    {
        Archi_arc_edge edge = path.get_edge(i);
        if (!edge.start().equal_2d(edge.end(), 6))
        {
            edges.push_back(std::move(edge));
        }
    }
    const std::size_t count = edges.size();
    std::vector<Archi_point> shared;
    for (std::size_t i = 0; i + 1 < count; ++i)
    {
        for (std::size_t j = i + 1; j < count; ++j)
        {
            shared.clear();
            if (j == i + 1)
            {
                shared.push_back(edges[j].start());
            }
            if (path.is_closed() && i == 0 && j == count - 1)
            {
                shared.push_back(edges[0].start());
            }
            if (!edges_keep_apart(edges[i], edges[j], shared))
            {
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool Archi_polygon::unify(const Archi_polygon& other, Archi_polygon& result) const
{
    const Host_record first(*this);
    const Host_record second(other);
    Host_results results;
    answer_failure(Geometry::UnifyPolygon2DData(first.data, second.data, results.records),
                   "Archi_polygon::unify");
    // Only a union of one piece is a polygon; the caller keeps its polygons apart otherwise.
    if (results.size() != 1)
    {
        return false;
    }
    result = results.first_piece();
    return true;
}

bool Archi_polygon::unify(const Archi_polygon& other, Archi_poly_collection& results) const
{
    const Host_record first(*this);
    const Host_record second(other);
    Host_results pieces;
    answer_failure(Geometry::UnifyPolygon2DData(first.data, second.data, pieces.records),
                   "Archi_polygon::unify");
    pieces.store_all(results);
    return !pieces.empty();
}

bool Archi_polygon::intersect(const Archi_polygon& other, Archi_poly_collection& results) const
{
    const Host_record first(*this);
    const Host_record second(other);
    Host_results pieces;
    answer_failure(Geometry::IntersectPolygon2DData(first.data, second.data, pieces.records,
                                                    nullptr, host_tolerance),
                   "Archi_polygon::intersect");
    pieces.store_all(results);
    return !pieces.empty();
}

bool Archi_polygon::subtract(const Archi_polygon& other, Archi_poly_collection& results) const
{
    const Host_record first(*this);
    const Host_record second(other);
    Host_results pieces;
    answer_failure(Geometry::SubstractPolygon2DData(first.data, second.data, pieces.records),
                   "Archi_polygon::subtract");
    pieces.store_all(results);
    return !pieces.empty();
}

bool Archi_polygon::resize_contour(double distance, Archi_polygon& result) const
{
    const Host_record record(*this);
    Host_results results;
    Geometry::ResizePolygon2DDataContour(record.data, 1, distance, results.records);
    if (results.empty())
    {
        result = empty_result();
        return false;
    }
    result = results.first_piece();
    return result.is_valid();
}

bool Archi_polygon::double_resize(double distance, Archi_polygon& result) const
{
    if (!resize_contour(-distance, result) || !result.is_valid())
    {
        return false;
    }
    if (!result.resize_contour(distance, result))
    {
        return false;
    }
    return result.is_valid();
}

bool Archi_polygon::offset_edge(std::int32_t index, double distance, Archi_polygon& result) const
{
    const Archi_arc_edge edge = get_edge(index, false);
    const Host_record record(*this);
    const std::int32_t number = host_edge_number(record.data, edge.start(), edge.end());
    if (number == 0)
    {
        return false;
    }
    Host_results results;
    if (Geometry::OffsetPolygon2DDataEdge(record.data, number, -distance, results.records) !=
        Geometry::NoError)
    {
        return false;
    }
    result = results.empty() ? empty_result() : results.first_piece();
    return result.is_valid();
}

bool Archi_polygon::is_simple(bool check) const
{
    if (!check)
    {
        return is_valid();
    }
    if (!contour_is_simple(contour))
    {
        return false;
    }
    for (const auto& h : holes)
    {
        if (!contour_is_simple(h->contour))
        {
            return false;
        }
    }
    const std::int32_t edges = contour.edge_count();
    std::vector<Archi_point> points;
    for (std::int32_t i = 0; i < edges; ++i)
    {
        const Archi_arc_edge edge = contour.get_edge(i);
        for (const auto& h : holes)
        {
            points.clear();
            h->crossing_points(edge, false, points);
            if (!points.empty())
            {
                return false;
            }
        }
    }
    for (std::size_t a = 0; a < holes.size(); ++a)
    {
        for (std::size_t b = a + 1; b < holes.size(); ++b)
        {
            Archi_poly_collection common;
            if (holes[a]->intersect(*holes[b], common))
            {
                return false;
            }
        }
    }
    return true;
}

} // namespace Archi_frame
