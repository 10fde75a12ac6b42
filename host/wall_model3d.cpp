// The stand-in's wall body.

#include "host/wall_model3d.h"

#include "host/element_store.h"
#include "host/wall_outline.h"

#include <algorithm>
#include <cmath>

namespace host
{

namespace api = platform::api;
namespace el = platform::api::element;

std::optional<std::vector<Model_body>> wall_model(const Stored_element& element, double story_level)
{
    const el::Wall_record wall = wall_of(element.record);
    if (wall.kind != 0 && wall.kind != 1)
        return std::nullopt;
    const Wall_band band = wall_band(wall);
    if (band.lo_side.size() < 2)
        return std::nullopt;

    // The outline once round: the lo face begin to end, the end, the hi face back, the begin;
    // each edge with the material of the face it bounds.
    std::vector<api::Coord_2d> loop = band.lo_side;
    loop.insert(loop.end(), band.hi_side.rbegin(), band.hi_side.rend());
    const std::size_t n = band.lo_side.size();
    std::vector<std::int16_t> material(loop.size(), wall.material3);
    for (std::size_t i = 0; i + 1 < n; ++i)
    {
        material[i] = wall.material1;
        material[n + i] = wall.material2;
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
        std::vector<std::int16_t> turned(material.size());
        const std::size_t count = material.size();
        for (std::size_t k = 0; k < count; ++k)
            turned[k] = material[(2 * count - 2 - k) % count];
        material = turned;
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
    const std::int32_t up = builder.vector(0.0, 0.0, 1.0);
    builder.face({upper}, up, wall.material3);
    std::vector<std::int32_t> reversed(lower.rbegin(), lower.rend());
    builder.face({reversed}, -up, wall.material3);
    for (std::size_t i = 0; i < loop.size(); ++i)
    {
        const std::size_t j = (i + 1) % loop.size();
        const double dx = loop[j].x - loop[i].x;
        const double dy = loop[j].y - loop[i].y;
        const double length = std::hypot(dx, dy);
        if (length == 0.0)
            continue;
        const std::int32_t out = builder.vector(dy / length, -dx / length, 0.0);
        builder.face({{lower[i], lower[j], upper[j], upper[i]}}, out, material[i]);
    }
    return std::vector<Model_body>{builder.finish()};
}

} // namespace host
