// The one-pass removal of collinear vertices must decide exactly as the vertex-by-vertex rule:
// remove vertex i when the straight edges on both sides are parallel, then test the vertex that
// moves into position i. The rule is run here literally on a path as the reference.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "framework/geometry/polygon.h"

using namespace Archi_frame;

namespace
{

Archi_path sequential_rule(Archi_path path)
{
    std::int32_t i = 0;
    while (i < path.edge_count())
    {
        if (path.edge_count() < 2)
        {
            break;
        }
        const Archi_arc_edge before = path.get_edge(i - 1);
        const Archi_arc_edge after = path.get_edge(i);
        if (before.is_straight() && after.is_straight() &&
            before.chord().is_parallel(after.chord()))
        {
            path.remove_vertices(i, 1);
            --i;
        }
        ++i;
    }
    return path;
}

// Points on a few lines with repeats, back-tracking spikes and the odd arc, so that long runs,
// reversals and wrap-round cases all occur.
Archi_path random_contour(std::mt19937& random, int count)
{
    std::uniform_int_distribution<int> step(-1, 1);
    std::uniform_int_distribution<int> arc(0, 9);
    Archi_path path(static_cast<std::uint32_t>(count), true);
    int x = 0;
    int y = 0;
    for (int k = 0; k < count; ++k)
    {
        if (k % 3 == 0)
        {
            x += step(random);
        }
        else
        {
            y += step(random);
        }
        path.add_vertex(Archi_path_point(Archi_point(x, y, 0), arc(random) == 0 ? 0.3 : 0.0, 0));
    }
    return path;
}

} // namespace

TEST(PolygonClean, CollinearRemovalMatchesTheVertexByVertexRule)
{
    std::mt19937 random(20261221);
    for (int round = 0; round < 400; ++round)
    {
        const Archi_path contour = random_contour(random, 2 + round % 40);
        Archi_polygon polygon(contour);
        polygon.remove_collinear_vertices();
        const Archi_path expected = sequential_rule(contour);
        ASSERT_EQ(polygon.vertex_count(0), expected.vertex_count()) << "round " << round;
        for (std::int32_t k = 0; k < expected.vertex_count(); ++k)
        {
            ASSERT_EQ(polygon.get_path().get_vertex(k), expected.get_vertex(k))
                << "round " << round;
            ASSERT_DOUBLE_EQ(polygon.get_path().get_vertex(k).get_angle(),
                             expected.get_vertex(k).get_angle());
        }
    }
}

TEST(PolygonClean, ALongStraightRunCollapsesToItsCorners)
{
    Archi_path path(0, true);
    const int per_side = 20000;
    for (int k = 0; k < per_side; ++k)
    {
        path.add_point(Archi_point(k, 0, 0));
    }
    for (int k = 0; k < per_side; ++k)
    {
        path.add_point(Archi_point(per_side, k, 0));
    }
    for (int k = per_side; k > 0; --k)
    {
        path.add_point(Archi_point(k, per_side, 0));
    }
    for (int k = per_side; k > 0; --k)
    {
        path.add_point(Archi_point(0, k, 0));
    }
    Archi_polygon polygon(path);
    polygon.remove_collinear_vertices();
    EXPECT_EQ(polygon.vertex_count(0), 4);
}
