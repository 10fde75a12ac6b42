// The stand-in's wall body, with the holes its openings cut.

#include "host/wall_model3d.h"

#include "host/element_store.h"
#include "host/opening_slots.h"
#include "host/wall_outline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace host
{

namespace api = platform::api;
namespace el = platform::api::element;

namespace
{

constexpr double hole_margin = 0.001;

// A hole through the long faces: fractions along the wall and heights above the bottom.
struct Hole
{
    double f0 = 0.0, f1 = 0.0;
    double z0 = 0.0, z1 = 0.0;
};

bool overlaps(const Hole& a, const Hole& b)
{
    return a.f0 < b.f1 && b.f0 < a.f1 && a.z0 < b.z1 && b.z0 < a.z1;
}

// The holes of the openings in the wall, in placement order, doors first.
std::vector<Hole> holes_of(Host& host, const el::Wall_record& wall, double length)
{
    std::vector<Hole> holes;
    const Element_store& store = element_store(host);
    for (const std::uint32_t type : {el::door_element_type, el::window_element_type})
    {
        for (const api::Host_guid& guid : openings_of(host, wall.header.guid, type))
        {
            el::Opening_record opening;
            std::memcpy(static_cast<void*>(&opening), &store.find(guid)->record, sizeof opening);
            const double x0 = std::max(opening.position - opening.width / 2.0, hole_margin);
            const double x1 =
                std::min(opening.position + opening.width / 2.0, length - hole_margin);
            const double z0 = std::max(wall.base + opening.bottom_level, wall.base + hole_margin);
            const double z1 = std::min(wall.base + opening.bottom_level + opening.height,
                                       wall.base + wall.height - hole_margin);
            if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(z0) ||
                !std::isfinite(z1) || !(x1 - x0 > hole_margin) || !(z1 - z0 > hole_margin))
                continue;
            const Hole hole{x0 / length, x1 / length, z0 - wall.base, z1 - wall.base};
            if (std::none_of(holes.begin(), holes.end(),
                             [&](const Hole& h) { return overlaps(h, hole); }))
                holes.push_back(hole);
        }
    }
    return holes;
}

api::Coord_2d along(const api::Coord_2d& a, const api::Coord_2d& b, double f)
{
    return api::Coord_2d{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

std::optional<std::vector<Model_body>>
polygon_wall_model(const Stored_element& element, const el::Wall_record& wall, double story_level)
{
    const auto contours = polygon_contours(element.record, element.memo.fields,
                                           offsetof(el::Wall_record, outline_points));
    if (!contours)
        return std::nullopt;
    const double bottom = story_level + wall.base;
    return std::vector<Model_body>{prism_body(*contours, bottom, bottom + wall.height,
                                              wall.material3, wall.material3, wall.material1)};
}

} // namespace

std::string wall_model_key(Host& host, const Stored_element& element)
{
    std::string key;
    for (const std::uint32_t type : {el::door_element_type, el::window_element_type})
        for (const api::Host_guid& guid : openings_of(host, element.record.header.guid, type))
            key.append(reinterpret_cast<const char*>(&element_store(host).find(guid)->record),
                       el::opening_record_size);
    return key;
}

std::optional<std::vector<Model_body>> wall_model(Host& host, const Stored_element& element,
                                                  double story_level)
{
    const el::Wall_record wall = wall_of(element.record);
    if (wall.kind == 2)
        return polygon_wall_model(element, wall, story_level);
    if (wall.kind != 0 && wall.kind != 1)
        return std::nullopt;
    const Wall_band band = wall_band(wall);
    if (band.lo_side.size() < 2)
        return std::nullopt;
    const bool straight = band.lo_side.size() == 2;
    const double length = std::hypot(wall.end_x - wall.begin_x, wall.end_y - wall.begin_y);
    const std::vector<Hole> holes = straight ? holes_of(host, wall, length) : std::vector<Hole>{};

    // The outline once round: the lo face begin to end, the end, the hi face back, the begin;
    // each edge with the material of the face it bounds and which long face it is (0 lo, 1 hi).
    std::vector<api::Coord_2d> loop = band.lo_side;
    loop.insert(loop.end(), band.hi_side.rbegin(), band.hi_side.rend());
    const std::size_t n = band.lo_side.size();
    std::vector<std::int16_t> material(loop.size(), wall.material3);
    std::vector<int> face(loop.size(), -1);
    for (std::size_t i = 0; i + 1 < n; ++i)
    {
        material[i] = wall.material1;
        material[n + i] = wall.material2;
        face[i] = 0;
        face[n + i] = 1;
    }
    double twice_area = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i)
    {
        const api::Coord_2d& a = loop[i];
        const api::Coord_2d& b = loop[(i + 1) % loop.size()];
        twice_area += a.x * b.y - b.x * a.y;
    }
    if (twice_area < 0.0)
    {
        // Counter-clockwise seen from above, so the side faces' vectors point outwards.
        std::reverse(loop.begin(), loop.end());
        const std::size_t count = material.size();
        std::vector<std::int16_t> turned(count);
        std::vector<int> turned_face(count);
        for (std::size_t k = 0; k < count; ++k)
        {
            turned[k] = material[(2 * count - 2 - k) % count];
            turned_face[k] = face[(2 * count - 2 - k) % count];
        }
        material = turned;
        face = turned_face;
    }

    const double bottom = story_level + wall.base;
    const double top = bottom + wall.height;
    Body_builder builder;
    std::vector<std::int32_t> lower;
    std::vector<std::int32_t> upper;
    for (const api::Coord_2d& p : loop)
    {
        lower.push_back(builder.vertex(p.x, p.y, bottom));
        upper.push_back(builder.vertex(p.x, p.y, top));
    }
    // Each hole's four corners on each long face: (f0, z0), (f1, z0), (f1, z1), (f0, z1).
    std::vector<std::array<std::int32_t, 4>> corners[2];
    for (const Hole& hole : holes)
    {
        for (int side = 0; side < 2; ++side)
        {
            const std::vector<api::Coord_2d>& line = side == 0 ? band.lo_side : band.hi_side;
            const api::Coord_2d a = along(line[0], line[1], hole.f0);
            const api::Coord_2d b = along(line[0], line[1], hole.f1);
            corners[side].push_back({builder.vertex(a.x, a.y, bottom + hole.z0),
                                     builder.vertex(b.x, b.y, bottom + hole.z0),
                                     builder.vertex(b.x, b.y, bottom + hole.z1),
                                     builder.vertex(a.x, a.y, bottom + hole.z1)});
        }
    }
    const std::int32_t up = builder.vector(0.0, 0.0, 1.0);
    builder.face({upper}, up, wall.material3);
    std::vector<std::int32_t> reversed(lower.rbegin(), lower.rend());
    builder.face({reversed}, -up, wall.material3);
    const double wx = (wall.end_x - wall.begin_x) / length;
    const double wy = (wall.end_y - wall.begin_y) / length;
    for (std::size_t i = 0; i < loop.size(); ++i)
    {
        const std::size_t j = (i + 1) % loop.size();
        const double dx = loop[j].x - loop[i].x;
        const double dy = loop[j].y - loop[i].y;
        const double edge = std::hypot(dx, dy);
        if (edge == 0.0)
            continue;
        const std::int32_t out = builder.vector(dy / edge, -dx / edge, 0.0);
        std::vector<std::vector<std::int32_t>> contours{{lower[i], lower[j], upper[j], upper[i]}};
        if (face[i] >= 0)
        {
            // The holes run against the face's outline: seen from outside, the other way.
            const bool forward = dx * wx + dy * wy > 0.0;
            for (const auto& c : corners[face[i]])
                contours.push_back(forward ? std::vector<std::int32_t>{c[0], c[3], c[2], c[1]}
                                           : std::vector<std::int32_t>{c[0], c[1], c[2], c[3]});
        }
        builder.face(contours, out, material[i]);
    }
    // The hole's own faces, from the lo face through to the hi face, facing into the hole.
    for (std::size_t h = 0; h < holes.size(); ++h)
    {
        const auto& lo = corners[0][h];
        const auto& hi = corners[1][h];
        const std::int32_t faces[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
        const std::int32_t inward[4] = {
            builder.vector(0.0, 0.0, 1.0), builder.vector(-wx, -wy, 0.0),
            builder.vector(0.0, 0.0, -1.0), builder.vector(wx, wy, 0.0)};
        for (int k = 0; k < 4; ++k)
            builder.face({{lo[faces[k][0]], lo[faces[k][1]], hi[faces[k][1]], hi[faces[k][0]]}},
                         inward[k], wall.material3);
    }
    return std::vector<Model_body>{builder.finish()};
}

} // namespace host
