#pragma once

// Building and reading host polygon records in tests, the way the host library and its callers
// lay them out.

#include "platform/geometry/polygon2d.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace polygon_test
{

// A contour as a caller sees it: vertices without the closing repeat and the arc angle of the
// edge that starts at each vertex (empty: all straight).
struct Contour
{
    std::vector<Geometry::Coord2D> points;
    std::vector<double> angles = {};
};

inline Contour rectangle(double x0, double y0, double x1, double y1)
{
    return Contour{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}

inline Contour reversed(Contour contour)
{
    std::vector<Geometry::Coord2D> points(contour.points.rbegin(), contour.points.rend());
    return Contour{points};
}

// A record as the host library hands it over: the contours (contour 1 outer, later ones holes)
// each closed by a repeat of its first point, entry 0 of every table zero, the arc records as
// given (1-based coordinate numbers), handles from the memory manager.
inline Geometry::Polygon2DData
make_record(const std::vector<std::vector<Geometry::Coord2D>>& contours,
            const std::vector<Geometry::PolyArcRec>& arc_records)
{
    std::vector<Geometry::Coord2D> xy{{0, 0}};
    std::vector<std::uint32_t> ends{0};
    for (const std::vector<Geometry::Coord2D>& contour : contours)
    {
        xy.insert(xy.end(), contour.begin(), contour.end());
        if (!contour.empty())
            xy.push_back(contour.front());
        ends.push_back(static_cast<std::uint32_t>(xy.size() - 1));
    }
    std::vector<Geometry::PolyArcRec> arcs{{0, 0, 0.0}};
    arcs.insert(arcs.end(), arc_records.begin(), arc_records.end());
    const auto handle_of = [](const auto& entries)
    {
        const std::size_t bytes = entries.size() * sizeof entries[0];
        GSHandle handle = BMAllocateHandle(static_cast<GSSize>(bytes), 2, 0);
        std::memcpy(*handle, entries.data(), bytes);
        return handle;
    };
    Geometry::Polygon2DData record;
    Geometry::InitPolygon2DData(&record);
    record.status = Geometry::Polygon2DStatus_Region;
    record.nVertices = static_cast<std::int32_t>(xy.size() - 1);
    record.vertices = handle_of(xy);
    record.nArcs = static_cast<std::int32_t>(arc_records.size());
    record.arcs = handle_of(arcs);
    record.nContours = static_cast<std::int32_t>(contours.size());
    record.contourEnds = handle_of(ends);
    return record;
}

// The same from contours with the arc angle of the edge that starts at each vertex.
inline Geometry::Polygon2DData make_record(const std::vector<Contour>& contours)
{
    std::vector<std::vector<Geometry::Coord2D>> points;
    std::vector<Geometry::PolyArcRec> arcs;
    std::uint32_t k = 0;
    for (const Contour& contour : contours)
    {
        points.push_back(contour.points);
        for (std::size_t v = 0; v < contour.points.size(); ++v)
        {
            if (v < contour.angles.size() && contour.angles[v] != 0.0)
                arcs.push_back(Geometry::PolyArcRec{k + 1 + std::uint32_t(v),
                                                    k + 2 + std::uint32_t(v), contour.angles[v]});
        }
        k += static_cast<std::uint32_t>(contour.points.size()) + (contour.points.empty() ? 0 : 1);
    }
    return make_record(points, arcs);
}

inline const Geometry::Coord2D* coords(const Geometry::Polygon2DData& record)
{
    return reinterpret_cast<const Geometry::Coord2D*>(*record.vertices);
}
inline const std::uint32_t* contour_ends(const Geometry::Polygon2DData& record)
{
    return reinterpret_cast<const std::uint32_t*>(*record.contourEnds);
}
inline const Geometry::PolyArcRec* arc_records(const Geometry::Polygon2DData& record)
{
    return reinterpret_cast<const Geometry::PolyArcRec*>(*record.arcs);
}

// The contours of a record, without their closing repeats (the layout is trusted: check it
// before calling).
inline std::vector<std::vector<Geometry::Coord2D>> contours_of(const Geometry::Polygon2DData& r)
{
    std::vector<std::vector<Geometry::Coord2D>> result;
    for (std::int32_t c = 1; c <= r.nContours; ++c)
        result.emplace_back(coords(r) + contour_ends(r)[c - 1] + 1, coords(r) + contour_ends(r)[c]);
    return result;
}

// Shoelace area of one contour's chords, counter-clockwise positive.
inline double signed_area(const std::vector<Geometry::Coord2D>& points)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const auto& p = points[i];
        const auto& q = points[(i + 1) % points.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return twice / 2.0;
}

// Area of the region of a result record (holes subtracted whatever their direction).
inline double region_area(const Geometry::Polygon2DData& record)
{
    double area = 0.0;
    const auto contours = contours_of(record);
    for (std::size_t c = 0; c < contours.size(); ++c)
    {
        const double a = signed_area(contours[c]);
        area += c == 0 ? (a < 0 ? -a : a) : -(a < 0 ? -a : a);
    }
    return area;
}

// Result array that releases its records, as an owner of the results does.
struct Results
{
    GS::VAArray<Geometry::Polygon2DData> array{50};
    Results() = default;
    Results(const Results&) = delete;
    Results& operator=(const Results&) = delete;
    ~Results() { clear(); }
    void clear()
    {
        for (Geometry::Polygon2DData& record : array)
            Geometry::FreePolygon2DData(&record);
        array.Clear();
    }
    std::int64_t size() const { return array.GetSize(); }
    const Geometry::Polygon2DData& operator[](std::int64_t i) const { return array[i]; }
};

// A record that frees itself.
struct Record
{
    Geometry::Polygon2DData data;
    explicit Record(const std::vector<Contour>& contours) : data(make_record(contours)) {}
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    ~Record() { Geometry::FreePolygon2DData(&data); }
};

} // namespace polygon_test
