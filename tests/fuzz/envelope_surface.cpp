// The envelope engine over a terrain surface as the host's 3D model may give it: faces of any
// shape (on one line in plan, level, repeated points, huge slopes), edges and vertices anywhere,
// an outline and a boundary of a few corners, level points and lines.
// Input: the counts (faces, extra edges, outline corners, boundary corners, level lines, each a
// byte), then every coordinate as an i16 in centimetres (0x7FFF: not a number). Properties: with
// every coordinate a number, every ground height is one; draping answers true, and every corner
// of the envelope's outline is a boundary corner or lies on a boundary side. No handle outlives
// the input.

#include "framework/database/mesh.h"
#include "framework/geometry/path.h"
#include "framework/geometry/path_point.h"
#include "framework/geometry/polygon.h"
#include "fuzz/support/fuzz_support.h"
#include "tools/boundary/envelope_builder.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{

using Archi_frame::Archi_point;

struct Reader
{
    fuzz::Byte_reader& bytes;
    bool all_numbers = true;

    double coordinate()
    {
        const std::int16_t raw = bytes.take<std::int16_t>();
        if (raw == 0x7FFF)
        {
            all_numbers = false;
            return std::numeric_limits<double>::quiet_NaN();
        }
        return raw / 100.0;
    }
    Archi_point point() { return {coordinate(), coordinate(), coordinate()}; }
    std::vector<Archi_point> points(std::size_t count)
    {
        std::vector<Archi_point> out;
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(point());
        return out;
    }
};

Archi_frame::Archi_polygon polygon_of(const std::vector<Archi_point>& points)
{
    Archi_frame::Archi_path path;
    for (const Archi_point& p : points)
        path.add_vertex(Archi_frame::Archi_path_point(p, 0.0, 0));
    return Archi_frame::Archi_polygon(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::No_leak no_leak;
    fuzz::Byte_reader bytes(data, size);
    const std::size_t faces = bytes.take_below(24);
    const std::size_t extra_edges = bytes.take_below(8);
    const std::size_t outline_corners = 3 + bytes.take_below(6);
    const std::size_t boundary_corners = 3 + bytes.take_below(6);
    const std::size_t level_lines = bytes.take_below(6);
    Reader read{bytes};

    Archi_frame::Archi_mesh terrain;
    terrain.set_polygon(polygon_of(read.points(outline_corners)));
    std::vector<Archi_frame::Archi_polygon> face_list;
    std::vector<Archi_frame::Archi_arc_edge> edges;
    std::vector<Archi_point> vertices;
    for (std::size_t f = 0; f < faces; ++f)
    {
        const std::vector<Archi_point> corners = read.points(3 + bytes.take_below(3));
        face_list.push_back(polygon_of(corners));
        for (std::size_t i = 0; i < corners.size(); ++i)
        {
            edges.emplace_back(corners[i], corners[(i + 1) % corners.size()], 0.0);
            vertices.push_back(corners[i]);
        }
    }
    for (std::size_t e = 0; e < extra_edges; ++e)
        edges.emplace_back(read.point(), read.point(), 0.0);
    for (std::size_t l = 0; l < level_lines; ++l)
    {
        Archi_frame::Archi_path line(5, false);
        for (const Archi_point& p : read.points(1 + bytes.take_below(3)))
            line.add_vertex(Archi_frame::Archi_path_point(p, 0.0, 0));
        terrain.add_level_line(line);
    }
    const std::vector<Archi_point> corners = read.points(boundary_corners);
    const std::vector<Archi_point> probes = read.points(4);

    envelope_builder builder;
    builder.init_from_surface(terrain, face_list, edges, vertices);
    for (const Archi_point& p : probes)
    {
        const double height = builder.ground_height(p);
        FUZZ_CHECK(!read.all_numbers || std::isfinite(height));
    }

    const Archi_frame::Archi_polygon boundary = polygon_of(corners);
    Archi_frame::Archi_mesh envelope;
    FUZZ_CHECK(builder.compute(boundary, envelope));
    const Archi_frame::Archi_polygon* outline = envelope.get_polygon();
    if (read.all_numbers && outline != nullptr)
        for (std::int32_t i = 0; i < outline->vertex_count(0); ++i)
        {
            const Archi_point& v = outline->get_vertex(i);
            FUZZ_CHECK(std::isfinite(v.get_z()));
            bool placed = false;
            for (std::int32_t k = 0; k < boundary.edge_count(false) && !placed; ++k)
                placed = v.equal_2d(boundary.get_vertex(k), 6) ||
                         boundary.get_segment(k).contains(v, true, 4);
            FUZZ_CHECK(placed);
        }
    return 0;
}
