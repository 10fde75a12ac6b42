// The stand-in polygon library: union, intersection, difference, contour resize and edge
// offset of records made from the fuzzer's bytes. A call either succeeds with well-formed,
// closed, arc-free result records of region status, or fails and appends nothing; the
// operands are never changed; every record and handle is released again.

#include "fuzz/support/polygon_record.h"

#include <cstring>
#include <vector>

namespace
{

using namespace Geometry;

// The operand's tables as bytes, to see that an operation leaves them as they were.
std::vector<char> snapshot(const Polygon2DData& record)
{
    std::vector<char> bytes(reinterpret_cast<const char*>(&record),
                            reinterpret_cast<const char*>(&record) + sizeof record);
    for (GSHandle handle : {record.vertices, record.arcs, record.contourEnds})
        if (handle != nullptr && *handle != nullptr)
            bytes.insert(bytes.end(), *handle, *handle + BMGetHandleSize(handle));
    return bytes;
}

void check_results(GeomErr error, GS::VAArray<Polygon2DData>& results)
{
    if (error != NoError)
        FUZZ_CHECK(results.GetSize() == 0);
    for (std::int64_t i = 1; i <= results.GetSize(); ++i)
    {
        Polygon2DData& piece = results[i];
        FUZZ_CHECK(fuzz::record_well_formed(piece, true));
        FUZZ_CHECK(piece.nArcs == 0 && piece.nContours > 0);
        FUZZ_CHECK(piece.status == Polygon2DStatus_Region);
        FreePolygon2DData(&piece);
    }
    results.Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    const std::uint8_t operation = bytes.take<std::uint8_t>();
    Polygon2DData a = fuzz::take_polygon_record(bytes);
    Polygon2DData b = fuzz::take_polygon_record(bytes);
    const double distance = bytes.take<std::int8_t>() * 0.25;
    const std::int32_t number = bytes.take<std::int8_t>();
    const std::vector<char> a_before = snapshot(a);
    const std::vector<char> b_before = snapshot(b);

    GS::VAArray<Polygon2DData> results;
    switch (operation % 5)
    {
    case 0:
        check_results(UnifyPolygon2DData(a, b, results), results);
        break;
    case 1:
    {
        PolyRelation position = PolyRel_Equal;
        const GeomErr error =
            IntersectPolygon2DData(a, b, results, &position, (operation >> 3) * 1e-6);
        if (error != NoError)
            FUZZ_CHECK(position == PolyRel_Disjoint);
        check_results(error, results);
        break;
    }
    case 2:
        check_results(SubstractPolygon2DData(a, b, results), results);
        break;
    case 3:
        check_results(ResizePolygon2DDataContour(a, number, distance, results), results);
        break;
    default:
        check_results(OffsetPolygon2DDataEdge(a, number, distance, results), results);
        break;
    }
    FUZZ_CHECK(snapshot(a) == a_before);
    FUZZ_CHECK(snapshot(b) == b_before);
    FreePolygon2DData(&a);
    FreePolygon2DData(&b);
    return 0;
}
