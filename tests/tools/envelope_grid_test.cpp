// The envelope engine's uniform grid against a walk over every box: for point, box and segment
// queries on several layouts (boxes spread over a square, all on one line, all at one point,
// slivers across the whole extent, segments nearly level or nearly upright; cells of one entry,
// of several, and one cell for all), every box that
// meets the query is among the answer, which is ascending and free of repeats.

#include "tools/boundary/envelope_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{

using box = envelope_grid::box;

bool meets_point(const box& b, double x, double y)
{
    return b.x1 <= x && x <= b.x2 && b.y1 <= y && y <= b.y2;
}

bool meets_box(const box& b, const box& q)
{
    return b.x1 <= q.x2 && q.x1 <= b.x2 && b.y1 <= q.y2 && q.y1 <= b.y2;
}

// Whether the segment meets the box, by clipping the segment's parameter to the box's slabs.
bool meets_segment(const box& b, double ax, double ay, double bx, double by)
{
    double t0 = 0.0, t1 = 1.0;
    const double d[2] = {bx - ax, by - ay};
    const double a[2] = {ax, ay};
    const double lo[2] = {b.x1, b.y1};
    const double hi[2] = {b.x2, b.y2};
    for (int k = 0; k < 2; ++k)
    {
        if (d[k] == 0.0)
        {
            if (a[k] < lo[k] || a[k] > hi[k])
                return false;
            continue;
        }
        double u = (lo[k] - a[k]) / d[k], v = (hi[k] - a[k]) / d[k];
        if (u > v)
            std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
    }
    return t0 <= t1;
}

void expect_covers(const std::vector<std::uint32_t>& answer, const std::vector<box>& boxes,
                   const std::function<bool(const box&)>& meets, const std::string& what)
{
    EXPECT_TRUE(std::is_sorted(answer.begin(), answer.end())) << what;
    EXPECT_EQ(std::adjacent_find(answer.begin(), answer.end()), answer.end()) << what;
    for (std::uint32_t i = 0; i < boxes.size(); ++i)
    {
        if (!meets(boxes[i]))
            continue;
        EXPECT_TRUE(std::binary_search(answer.begin(), answer.end(), i))
            << what << ": box " << i << " missing";
    }
}

struct layout
{
    const char* name;
    double width, height; // of the extent the box corners are drawn from
    double size;          // the largest box side
    int slivers;          // boxes across the whole extent
    std::size_t per_cell = 1; // entries per cell asked of the grid
};

class envelope_grid_layouts : public testing::TestWithParam<layout>
{
};

TEST_P(envelope_grid_layouts, every_box_meeting_a_query_is_offered)
{
    const layout& l = GetParam();
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<box> boxes;
    for (int i = 0; i < 3000; ++i)
    {
        const double x = unit(random) * l.width, y = unit(random) * l.height;
        boxes.push_back({x, y, x + unit(random) * l.size, y + unit(random) * l.size});
        if (i % (3000 / (l.slivers + 1)) == 0 && l.slivers > 0)
            boxes.push_back({-1.0, y, l.width + 1.0, y + l.size * 0.01});
    }
    const envelope_grid grid(boxes, l.per_cell);
    ASSERT_EQ(grid.size(), boxes.size());

    std::vector<std::uint32_t> answer;
    for (int q = 0; q < 300; ++q)
    {
        const double x = unit(random) * l.width, y = unit(random) * l.height;
        grid.near_point(x, y, answer);
        expect_covers(answer, boxes, [&](const box& b) { return meets_point(b, x, y); },
                      "point");

        const box query{x, y, x + unit(random) * l.size * 3, y + unit(random) * l.size * 3};
        grid.near_box(query, answer);
        expect_covers(answer, boxes, [&](const box& b) { return meets_box(b, query); }, "box");

        // Long and short segments, some nearly level or upright.
        const double bx = unit(random) * l.width;
        double by = unit(random) * l.height;
        if (q % 3 == 1)
            by = y + (by - y) * 1e-9;
        const double ex = q % 3 == 2 ? x + (bx - x) * 1e-9 : bx;
        grid.near_segment(x, y, ex, by, answer);
        expect_covers(answer, boxes, [&](const box& b) { return meets_segment(b, x, y, ex, by); },
                      "segment");
    }
}

INSTANTIATE_TEST_SUITE_P(
    layouts, envelope_grid_layouts,
    testing::Values(layout{"square", 1000.0, 1000.0, 20.0, 0},
                    layout{"with_slivers", 1000.0, 1000.0, 20.0, 5},
                    layout{"flat_line", 1000.0, 0.0, 0.0, 0},
                    layout{"one_point", 0.0, 0.0, 0.0, 0},
                    layout{"long_strip", 1e6, 1.0, 5.0, 0},
                    layout{"square_coarse", 1000.0, 1000.0, 20.0, 0, 4},
                    layout{"with_slivers_coarse", 1000.0, 1000.0, 20.0, 5, 4},
                    layout{"long_strip_coarse", 1e6, 1.0, 5.0, 0, 4},
                    layout{"one_cell", 1000.0, 1000.0, 20.0, 0, 100000}),
    [](const testing::TestParamInfo<layout>& info) { return std::string(info.param.name); });

TEST(envelope_grid, empty_grid_answers_nothing)
{
    const envelope_grid grid(std::vector<box>{});
    std::vector<std::uint32_t> answer{7};
    grid.near_point(0.0, 0.0, answer);
    EXPECT_TRUE(answer.empty());
    grid.near_segment(0.0, 0.0, 1.0, 1.0, answer);
    EXPECT_TRUE(answer.empty());
}

TEST(envelope_grid, extent_too_large_to_divide_still_answers)
{
    const std::vector<box> boxes = {{-1e308, -1e308, -1e308, -1e308}, {1e308, 1e308, 1e308, 1e308},
                                    {0.0, 0.0, 1.0, 1.0}};
    const envelope_grid grid(boxes);
    std::vector<std::uint32_t> answer;
    grid.near_point(0.5, 0.5, answer);
    EXPECT_TRUE(std::binary_search(answer.begin(), answer.end(), 2u));
    grid.near_segment(-1e308, -1e308, 1e308, 1e308, answer);
    EXPECT_EQ(answer.size(), 3u);
}

} // namespace
