#pragma once

// The terrain the benchmarks that read a mesh's 3D model start from: one mesh of n points, a
// square outline of side sqrt(n) * 10 and n - 4 level points scattered inside on a wavy
// surface, placed straight into the stand-in's element store. Header only: every bench/*.cpp
// is a program of its own.

#include "host/element_store.h"
#include "host/host.h"
#include "platform/api/element_records.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace bench
{

// The side of the square outline of a terrain of n points.
inline double terrain_side(std::int64_t n)
{
    return std::sqrt(double(n)) * 10.0;
}

// Places the terrain of n points in the host's store; answers the placed record's header.
inline platform::api::Element_header place_terrain(host::Host& host, std::int64_t n)
{
    namespace api = platform::api;
    namespace el = platform::api::element;
    const auto bytes_of = [](const auto& items)
    {
        return std::string(reinterpret_cast<const char*>(items.data()),
                           items.size() * sizeof items[0]);
    };
    const double side = terrain_side(n);
    std::vector<api::Coord_2d> points{{0, 0}, {0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}};
    std::vector<double> heights{0, 0, 1, 2, 1, 0};
    std::vector<std::int32_t> ends{0, 5};
    std::vector<el::Mesh_level_point> levels;
    std::vector<std::uint32_t> level_ends;
    std::mt19937 random(42);
    std::uniform_real_distribution<double> inside(1.0, side - 1.0);
    for (std::int64_t i = 4; i < n; ++i)
    {
        const double x = inside(random);
        const double y = inside(random);
        levels.push_back(
            {x, y, std::sin(x / 7.0) + std::cos(y / 5.0), std::uint32_t(levels.size() + 1), 0});
        level_ends.push_back(std::uint32_t(levels.size()));
    }
    el::Mesh_record mesh;
    mesh.counts.points = 5;
    mesh.counts.contours = 1;
    mesh.level_points = std::int32_t(levels.size());
    mesh.level_lines = std::int32_t(level_ends.size());
    mesh.value_144 = 3.0;
    el::Element_record record;
    std::memcpy(static_cast<void*>(&record), &mesh, sizeof mesh);
    record.header.type = 10;
    record.header.has_memo = 1;
    host::Stored_memo memo;
    memo.fields[0] = bytes_of(points);
    memo.fields[1] = bytes_of(ends);
    memo.fields[7] = bytes_of(heights);
    memo.fields[8] = bytes_of(levels);
    memo.fields[9] = bytes_of(level_ends);
    el::Memo_record handles;
    memo.to(handles);
    host::element_store(host).create(record, &handles, false);
    host::dispose_memo_record(handles);
    return record.header;
}

} // namespace bench
