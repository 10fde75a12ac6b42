#pragma once

// Elements with a 3D model placed in the stand-in's project for the 3D model tests: slabs and
// zones of plan contours, walls and the openings in them.

#include "host/element_store.h"
#include "host/host.h"
#include "platform/api/element_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace model3d_test
{

namespace api = platform::api;
namespace el = platform::api::element;

using Contour = std::vector<api::Coord_2d>;

inline Contour square(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

template <class T> void put(el::Element_record& record, std::size_t offset, const T& value)
{
    std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + offset, &value, sizeof value);
}

template <class T> std::string bytes_of(const std::vector<T>& items)
{
    return std::string(reinterpret_cast<const char*>(items.data()), items.size() * sizeof(T));
}

// The polygon memo of the contours (each closed by a repeat of its first point) with its counts
// written into the record at the offset.
inline host::Stored_memo polygon_memo(el::Element_record& record, std::size_t counts_offset,
                                      const std::vector<Contour>& contours)
{
    std::vector<api::Coord_2d> points(1);
    std::vector<std::int32_t> ends{0};
    for (const Contour& contour : contours)
    {
        for (std::size_t k = 0; k <= contour.size(); ++k)
            points.push_back(contour[k % contour.size()]);
        ends.push_back(std::int32_t(points.size() - 1));
    }
    el::Polygon_counts counts;
    counts.points = std::int32_t(points.size() - 1);
    counts.contours = std::int32_t(contours.size());
    put(record, counts_offset, counts);
    record.header.has_memo = 1;
    host::Stored_memo memo;
    memo.fields[0] = bytes_of(points);
    memo.fields[1] = bytes_of(ends);
    return memo;
}

// Places the record (with the memo) and answers it as the store holds it.
inline el::Element_record place(host::Host& host, el::Element_record record,
                                const host::Stored_memo& memo = {})
{
    el::Memo_record handles;
    const bool with_memo = !memo.empty();
    if (with_memo)
    {
        EXPECT_TRUE(memo.to(handles));
    }
    EXPECT_EQ(host::element_store(host).create(record, with_memo ? &handles : nullptr, false),
              api::err_ok);
    if (with_memo)
        host::dispose_memo_record(handles);
    return record;
}

// A slab of the contours, its top at `level` above the story, `thickness` deep.
inline el::Element_record place_slab(host::Host& host, const std::vector<Contour>& contours,
                                     double level, double thickness)
{
    el::Element_record record;
    record.header.type = 8;
    put(record, 128, thickness);
    put(record, 136, level);
    const host::Stored_memo memo = polygon_memo(record, 208, contours);
    return place(host, record, memo);
}

// A zone of the contours from `base` above the story up by `height`.
inline el::Element_record place_zone(host::Host& host, const std::vector<Contour>& contours,
                                     double base, double height)
{
    el::Element_record record;
    record.header.type = 17;
    put(record, 528, base);
    put(record, 536, height);
    const host::Stored_memo memo = polygon_memo(record, 488, contours);
    return place(host, record, memo);
}

// A straight wall from begin to end on the story, its base above the story level.
inline el::Element_record place_wall(host::Host& host, api::Coord_2d begin, api::Coord_2d end,
                                     double base, double thickness, std::int16_t story = 0)
{
    el::Element_record record;
    record.header.type = 1;
    record.header.story = story;
    put(record, 152, base);
    put(record, 160, thickness);
    put(record, 248, begin);
    put(record, 264, end);
    return place(host, record);
}

// A window (type 4) or door (type 5) of the wall (a null GUID: none).
inline el::Element_record place_opening(host::Host& host, std::uint32_t type,
                                        const api::Host_guid& wall, double position, double width,
                                        double height, double height_offset)
{
    el::Element_record record;
    record.header.type = type;
    put(record, 128, width);
    put(record, 136, height_offset);
    put(record, 144, height);
    put(record, 264, position);
    put(record, 272, wall);
    return place(host, record);
}

// A mesh of the contours (x, y and the height of each outline point) with level points, its
// reference plane at `level` above the story and `depth` below it (@144).
inline el::Element_record place_mesh(host::Host& host,
                                     const std::vector<std::vector<api::Coord_3d>>& contours,
                                     const std::vector<api::Coord_3d>& level_points, double level,
                                     double depth)
{
    std::vector<api::Coord_2d> points(1);
    std::vector<double> heights(1);
    std::vector<std::int32_t> ends{0};
    for (const auto& contour : contours)
    {
        for (std::size_t k = 0; k <= contour.size(); ++k)
        {
            const api::Coord_3d& point = contour[k % contour.size()];
            points.push_back({point.x, point.y});
            heights.push_back(point.z);
        }
        ends.push_back(std::int32_t(points.size() - 1));
    }
    std::vector<el::Mesh_level_point> levels;
    std::vector<std::uint32_t> level_ends;
    for (const api::Coord_3d& point : level_points)
    {
        levels.push_back({point.x, point.y, point.z, std::uint32_t(levels.size() + 1), 0});
        level_ends.push_back(std::uint32_t(levels.size()));
    }
    el::Mesh_record mesh;
    mesh.counts.points = std::int32_t(points.size() - 1);
    mesh.counts.contours = std::int32_t(contours.size());
    mesh.level_points = std::int32_t(levels.size());
    mesh.level_lines = std::int32_t(level_ends.size());
    mesh.level = level;
    mesh.value_144 = depth;
    el::Element_record record;
    std::memcpy(static_cast<void*>(&record), &mesh, sizeof mesh);
    record.header.type = 10;
    record.header.has_memo = 1;
    host::Stored_memo memo;
    memo.fields[0] = bytes_of(points);
    memo.fields[1] = bytes_of(ends);
    memo.fields[7] = bytes_of(heights);
    if (!levels.empty())
    {
        memo.fields[8] = bytes_of(levels);
        memo.fields[9] = bytes_of(level_ends);
    }
    return place(host, record, memo);
}

} // namespace model3d_test
