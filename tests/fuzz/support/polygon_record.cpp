/*
 * Builds host polygon records from fuzzer bytes and decides whether a record's counts, contours
 * and arcs fit its tables. The maker fills three vectors, each with a placeholder entry 0 because
 * indices count from 1, and only then copies them into handles. One shape byte steers the
 * irregular cases, so a single input byte can open the contours, misplace arcs or falsify the
 * counts. The checker tests sizes before it looks inside a handle, then walks the contours twice,
 * first for their ends and then for their arcs.
 */
#include "fuzz/support/polygon_record.h"

#include "platform/gsroot/memory.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace fuzz
{

namespace
{

template <typename T> GSHandle handle_of(const std::vector<T>& table)
{
    GSHandle handle = BMAllocateHandle(GSSize(table.size() * sizeof(T)), 2, 0);
    if (handle != nullptr && !table.empty())
        std::memcpy(*handle, table.data(), table.size() * sizeof(T));
    return handle;
}

// Scale 0 takes eight bytes as a raw double and ignores the origin; any other scale takes one
// signed byte as a step count. Scale 0.5, origin 5.6e6 and byte 3 give 5600001.5.
double take_coordinate(Byte_reader& bytes, double scale, double origin)
{
    if (scale == 0)
        return bytes.take<double>();
    return origin + scale * bytes.take<std::int8_t>();
}

} // namespace

Geometry::Polygon2DData take_polygon_record(Byte_reader& bytes)
{
    static const double scales[] = {1, 0.5, 1e-3, 1e-7, 10, 1e3, 1e7, 1e12, 1e17, 1e300, 0};
    static const double origins[] = {0, 0, 5.6e6, 1e7, 1e17, -3e5};
    static const double angles[] = {
        M_PI,     -M_PI, M_PI / 2, -M_PI / 2, 1e-9, 2 * M_PI - 1e-6, -(2 * M_PI - 1e-6),
        2 * M_PI, 0,     1e3,      0};
    const std::uint8_t shape = bytes.take<std::uint8_t>();
    const double scale = scales[bytes.take_below(std::size(scales))];
    const double origin = origins[bytes.take_below(std::size(origins))];

    // Contour c covers ends[c - 1] + 1 to ends[c]: a closed triangle first fills coordinates 1 to
    // 4, making ends {0, 4}, and the next contour starts at 5.
    std::vector<Geometry::Coord2D> coords{{0, 0}};
    std::vector<std::uint32_t> ends{0};
    std::vector<Geometry::PolyArcRec> arcs{{0, 0, 0}};
    const std::uint32_t contours = 1 + bytes.take_below(3);
    for (std::uint32_t c = 0; c < contours; ++c)
    {
        const std::uint32_t vertices = 3 + bytes.take_below(6);
        const std::size_t first = coords.size();
        // A braced list is evaluated left to right, so x takes its bytes before y with every
        // compiler and inputs replay alike.
        for (std::uint32_t v = 0; v < vertices; ++v)
            coords.push_back(
                {take_coordinate(bytes, scale, origin), take_coordinate(bytes, scale, origin)});
        if ((shape & 0x10) == 0) // closed by a repeat of the first point
            coords.push_back(coords[first]);
        ends.push_back(std::uint32_t(coords.size() - 1));
    }
    const std::uint32_t arc_count = bytes.take_below(4);
    std::uint32_t last = 0;
    for (std::uint32_t a = 0; a < arc_count; ++a)
    {
        // Arcs in coordinate order, each on an edge within a contour unless bit 5 says not.
        const std::uint32_t begin = last + 1 + bytes.take_below(3);
        // An arc needs a coordinate after its start: with five entries, placeholder included,
        // start 3 passes and 4 ends the loop.
        if (begin + 1 >= coords.size())
            break;
        bool closing = false;
        for (std::uint32_t end : ends)
            closing = closing || end == begin;
        // A skipped arc leaves `last` alone and takes no angle, so the next draw starts from the
        // same place.
        if (closing && (shape & 0x20) == 0)
            continue;
        const std::size_t pick = bytes.take_below(std::size(angles));
        // Table entries of 0 stand for a raw double, which may be NaN or infinite.
        const double angle = angles[pick] == 0 ? bytes.take<double>() : angles[pick];
        arcs.push_back({begin, begin + 1, angle});
        last = begin;
    }

    Geometry::Polygon2DData record;
    Geometry::InitPolygon2DData(&record);
    record.status =
        (shape & 0x40) ? Geometry::Polygon2DStatus_Open : Geometry::Polygon2DStatus_Region;
    record.nVertices = std::int32_t(coords.size() - 1);
    record.nArcs = std::int32_t(arcs.size() - 1);
    record.nContours = std::int32_t(ends.size() - 1);
    // The handles are still made from the full tables, so only the counts are off: vertices by
    // -128 to 127, arcs and contours by -3 to 3.
    if (shape & 0x80) // counts that disagree with the handles
    {
        record.nVertices += std::int8_t(bytes.take<std::int8_t>());
        record.nArcs += std::int8_t(bytes.take<std::int8_t>() % 4);
        record.nContours += std::int8_t(bytes.take<std::int8_t>() % 4);
    }
    record.vertices = handle_of(coords);
    // Without arcs the handle is null, unless bit 0 asks for one holding just the placeholder.
    record.arcs = arcs.size() > 1 || (shape & 1) ? handle_of(arcs) : nullptr;
    record.contourEnds = handle_of(ends);
    Geometry::GetPolygon2DDataBoundBox(record, &record.boundBox);
    return record;
}

bool record_well_formed(const Geometry::Polygon2DData& record, bool closed)
{
    if (record.nContours == 0) // the empty region: nothing else is read
        return true;
    // Signs and nulls are tested before sizes are computed. Each table needs one entry more than
    // its count, for entry 0: two contours need 12 bytes of ends. Null arcs are fine when the
    // count is 0.
    if (record.nVertices < 0 || record.nArcs < 0 || record.nContours < 0 ||
        record.vertices == nullptr || record.contourEnds == nullptr ||
        BMGetHandleSize(record.vertices) <
            GSSize(record.nVertices + 1) * GSSize(sizeof(Geometry::Coord2D)) ||
        BMGetHandleSize(record.contourEnds) < GSSize(record.nContours + 1) * 4 ||
        (record.nArcs > 0 && (record.arcs == nullptr ||
                              BMGetHandleSize(record.arcs) <
                                  GSSize(record.nArcs + 1) * GSSize(sizeof(Geometry::PolyArcRec)))))
        return false;
    const auto* coords = reinterpret_cast<const Geometry::Coord2D*>(*record.vertices);
    const auto* ends = reinterpret_cast<const std::uint32_t*>(*record.contourEnds);
    std::uint32_t start = 1;
    for (std::int32_t c = 1; c <= record.nContours; ++c)
    {
        const std::uint32_t end = ends[c];
        // This bound must precede the coordinate reads below. It also demands at least two
        // coordinates per contour.
        if (end < start + 1 || end > std::uint32_t(record.nVertices))
            return false;
        // NaN compares unequal to itself, so a closed contour starting on NaN is rejected.
        if (closed && (coords[end].x != coords[start].x || coords[end].y != coords[start].y))
            return false;
        start = end + 1;
    }
    if (start != std::uint32_t(record.nVertices) + 1)
        return false;
    const auto* arcs =
        record.nArcs > 0 ? reinterpret_cast<const Geometry::PolyArcRec*>(*record.arcs) : nullptr;
    // The arcs met walking the contours' coordinates in order (the closing ones left out) join
    // their coordinate to the next; with `closed`, every arc is met.
    std::int32_t a = 1;
    start = 1;
    for (std::int32_t c = 1; c <= record.nContours; ++c)
    {
        for (std::uint32_t k = start; k < ends[c]; ++k)
        {
            // `a` moves on only when its arc is met. With ends {0, 4, 8}, an arc starting at 4 is
            // never met, and those after it go unchecked; only `closed` turns that into a failure.
            if (a <= record.nArcs && arcs[a].begIndex == k)
            {
                if (arcs[a].endIndex != k + 1)
                    return false;
                ++a;
            }
        }
        start = ends[c] + 1;
    }
    if (closed && a != record.nArcs + 1)
        return false;
    return true;
}

} // namespace fuzz
