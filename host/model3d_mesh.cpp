// The stand-in's 3D model of a mesh: its triangulated surface on top, a side face per outline
// edge where the mesh has height, and one bottom face.

#include "host/element_store.h"
#include "host/mesh_triangulation.h"
#include "host/model3d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host
{

namespace api = platform::api;

namespace
{

// Shoelace sum over the plan coordinates, heights ignored; the modulo closes the loop back to its
// first vertex. Positive means counter-clockwise from above: (0,0), (1,0), (1,1), (0,1) sums to 2
// and gives 1, and the same square walked backwards gives -1.
double signed_area(const Mesh_surface& surface, const std::vector<std::uint32_t>& loop)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i)
    {
        const api::Coord_3d& a = surface.vertices[loop[i]];
        const api::Coord_3d& b = surface.vertices[loop[(i + 1) % loop.size()]];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

} // namespace

std::optional<std::vector<Model_body>> mesh_model(Host& host, const Stored_element& element,
                                                  double story_level)
{
    const Mesh_surface* surface = mesh_surface(host, element);
    if (surface == nullptr || surface->refused || surface->triangles.empty())
        return std::nullopt;
    double reference = 0.0;
    double depth = 0.0;
    // Copied bytewise because the value is read at a raw byte offset, where a cast pointer would
    // break alignment and aliasing rules.
    std::memcpy(&reference, reinterpret_cast<const std::uint8_t*>(&element.record) + 136,
                sizeof reference);
    std::memcpy(&depth, reinterpret_cast<const std::uint8_t*>(&element.record) + 144, sizeof depth);
    // Surface heights are relative to this level. With story level 3.0, reference 0.5 and depth
    // 0.2, base is 3.5 and bottom_z 3.3, and a surface vertex at height 0.1 ends up at 3.6.
    const double base = story_level + reference;
    const double bottom_z = base - depth;
    std::int16_t materials[3] = {0, 0, 0};
    // Three adjacent 16-bit values, used below in the order top, bottom, side.
    std::memcpy(materials, reinterpret_cast<const std::uint8_t*>(&element.record) + 118,
                sizeof materials);

    Body_builder builder;
    // Maps a surface vertex index to its body vertex index, so triangles, side faces and the
    // bottom share vertices and therefore edges.
    std::vector<std::int32_t> top(surface->vertices.size());
    for (std::size_t i = 0; i < surface->vertices.size(); ++i)
    {
        const api::Coord_3d& v = surface->vertices[i];
        top[i] = builder.vertex(v.x, v.y, base + v.z);
    }
    for (const auto& triangle : surface->triangles)
    {
        const api::Coord_3d& a = surface->vertices[triangle[0]];
        const api::Coord_3d& b = surface->vertices[triangle[1]];
        const api::Coord_3d& c = surface->vertices[triangle[2]];
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        double nx = uy * vz - uz * vy;
        double ny = uz * vx - ux * vz;
        double nz = ux * vy - uy * vx;
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        // A triangle without area keeps a zero normal; dividing by its length would put NaN into
        // the body.
        if (length > 0.0)
        {
            nx /= length;
            ny /= length;
            nz /= length;
        }
        const std::int32_t normal = builder.vector(nx, ny, nz);
        builder.face({{top[triangle[0]], top[triangle[1]], top[triangle[2]]}}, normal,
                     materials[0]);
    }

    // The outline counter-clockwise from above, the holes clockwise.
    std::vector<std::vector<std::uint32_t>> outline = surface->outline;
    // Only contour 0 may have positive area. The side faces rely on this direction: with it, the
    // solid lies to the left of each edge, for holes as well.
    for (std::size_t c = 0; c < outline.size(); ++c)
        if ((signed_area(*surface, outline[c]) > 0.0) != (c == 0))
            std::reverse(outline[c].begin(), outline[c].end());

    std::vector<std::vector<std::int32_t>> bottom(outline.size());
    for (std::size_t c = 0; c < outline.size(); ++c)
    {
        const auto& loop = outline[c];
        for (const std::uint32_t i : loop)
        {
            const api::Coord_3d& v = surface->vertices[i];
            // A vertex whose top is not above bottom_z reuses its top index, which is how the side
            // loop recognises an end without height.
            bottom[c].push_back(base + v.z > bottom_z ? builder.vertex(v.x, v.y, bottom_z)
                                                      : top[i]);
        }
        for (std::size_t k = 0; k < loop.size(); ++k)
        {
            const std::size_t n = (k + 1) % loop.size();
            // Runs along the bottom and back along the top, counter-clockwise seen from outside.
            // An end without height adds no top vertex, so the face has four corners, three, or is
            // dropped at two.
            std::vector<std::int32_t> side{bottom[c][k], bottom[c][n]};
            if (top[loop[n]] != bottom[c][n])
                side.push_back(top[loop[n]]);
            if (top[loop[k]] != bottom[c][k])
                side.push_back(top[loop[k]]);
            if (side.size() < 3)
                continue; // no height along this edge
            const api::Coord_3d& a = surface->vertices[loop[k]];
            const api::Coord_3d& b = surface->vertices[loop[n]];
            const double dx = b.x - a.x;
            const double dy = b.y - a.y;
            const double length = std::hypot(dx, dy);
            // The edge direction turned clockwise in plan points away from the solid: an outline
            // edge along +x gives (0, -1, 0).
            const std::int32_t out = builder.vector(length > 0.0 ? dy / length : 0.0,
                                                    length > 0.0 ? -dx / length : 0.0, 0.0);
            builder.face({side}, out, materials[2]);
        }
    }
    // Reversed only now, because the side loop pairs bottom[c][k] with loop[k]. The bottom face is
    // seen from below, so it must use each shared edge the opposite way from the side face.
    for (auto& loop : bottom)
        std::reverse(loop.begin(), loop.end());
    builder.face(bottom, builder.vector(0.0, 0.0, -1.0), materials[1]);
    return std::vector<Model_body>{builder.finish()};
}

} // namespace host
