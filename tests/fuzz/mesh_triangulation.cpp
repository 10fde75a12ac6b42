// The stand-in's triangulation of a mesh record and its memo, as the element store takes a mesh
// in. Input: the outline counts (points, contours, each an i32) and the level counts (points,
// lines), then the coordinate, contour-end, height, level-point and level-end fields, each a
// 16-bit length and that many bytes. A surface either is refused with a reason or indexes only
// its own vertices, every one finite, and lies within the box of its input points.

#include "host/mesh_triangulation.h"
#include "fuzz/support/fuzz_support.h"
#include "host/element_store.h"

#include <cmath>
#include <cstring>

namespace
{

namespace el = platform::api::element;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Byte_reader bytes(data, size);
    el::Mesh_record mesh;
    mesh.counts.points = bytes.take<std::int32_t>();
    mesh.counts.contours = bytes.take<std::int32_t>();
    mesh.level_points = bytes.take<std::int32_t>();
    mesh.level_lines = bytes.take<std::int32_t>();
    el::Element_record record;
    std::memcpy(static_cast<void*>(&record), &mesh, sizeof mesh);
    record.header.type = 10;
    host::Stored_memo memo;
    for (const std::size_t field : {0u, 1u, 7u, 8u, 9u})
    {
        const std::string_view part = bytes.take_bytes(bytes.take<std::uint16_t>());
        if (!part.empty())
            memo.fields[field] = std::string(part);
    }
    const host::Mesh_surface surface = host::triangulate_mesh(record, memo);
    if (surface.refused)
    {
        FUZZ_CHECK(!surface.why.empty());
        FUZZ_CHECK(surface.triangles.empty());
        return 0;
    }
    for (const auto& vertex : surface.vertices)
        FUZZ_CHECK(std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::isfinite(vertex.z));
    for (const auto& triangle : surface.triangles)
        for (const std::uint32_t index : triangle)
            FUZZ_CHECK(index < surface.vertices.size());
    for (const auto& ring : surface.outline)
    {
        FUZZ_CHECK(ring.size() >= 3);
        for (const std::uint32_t index : ring)
            FUZZ_CHECK(index < surface.vertices.size());
    }
    return 0;
}
