#pragma once

// Building and reading polygon records in tests, the way a caller of the library lays them out.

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

// A record with the given contours: contour 1 outer, later ones holes; handles from the memory
// manager, entry 0 of every table zero, each contour closed by a repeat of its first point.
inline Geometry::Polygon2DData make_record(const std::vector<Contour>& contours)
{
    std::size_t coords = 0;
    std::size_t arcs = 0;
    for (const Contour& c : contours)
    {
        coords += c.points.size() + 1;
        for (double a : c.angles)
            arcs += a != 0.0 ? 1 : 0;
    }
    Geometry::Polygon2DData record;
    Geometry::InitPolygon2DData(&record);
    record.vertices = BMAllocateHandle(static_cast<GSSize>((coords + 1) * 16), 2, 0);
    record.arcs = BMAllocateHandle(static_cast<GSSize>((arcs + 1) * 16), 2, 0);
    record.contourEnds = BMAllocateHandle(static_cast<GSSize>((contours.size() + 1) * 4), 2, 0);
    auto* xy = reinterpret_cast<Geometry::Coord2D*>(*record.vertices);
    auto* arc = reinterpret_cast<Geometry::PolyArcRec*>(*record.arcs);
    auto* ends = reinterpret_cast<std::uint32_t*>(*record.contourEnds);
    std::uint32_t k = 0;
    std::uint32_t a = 0;
    std::uint32_t c = 0;
    for (const Contour& contour : contours)
    {
        for (std::size_t v = 0; v <= contour.points.size(); ++v)
        {
            ++k;
            xy[k] = contour.points[v % contour.points.size()];
            if (v < contour.angles.size() && contour.angles[v] != 0.0)
            {
                ++a;
                arc[a] = Geometry::PolyArcRec{k, k + 1, contour.angles[v]};
            }
        }
        ++c;
        ends[c] = k;
    }
    record.nVertices = static_cast<std::int32_t>(k);
    record.nArcs = static_cast<std::int32_t>(a);
    record.nContours = static_cast<std::int32_t>(c);
    record.status = Geometry::Polygon2DStatus_Region;
    return record;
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
