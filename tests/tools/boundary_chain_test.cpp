// Chaining boundary objects: the join test on the millimetre grid, the first-in-list rule,
// growth from both ends, and the closed polygon of a ring.

#include "support/host_fixture.h"
#include "tools/boundary/boundary_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using Archi_frame::Archi_object;
using Archi_frame::Archi_path;
using Archi_frame::Archi_point;

// A boundary object from (x1, y1) to (x2, y2): placement point and A end.
Archi_object edge(double x1, double y1, double x2, double y2)
{
    Archi_object object{Archi_frame::Libpart_record{}};
    object.set_position(Archi_point(x1, y1, 0.0));
    // The A end is not stored but follows from position, angle and length: edge(1, 1, 1, 0) is
    // placed at (1, 1), turned by -90 degrees and 1 long, so it ends at (1, 0). With equal ends
    // the angle and length are both 0.
    object.set_angle(std::atan2(y2 - y1, x2 - x1));
    object.set_a_factor(std::hypot(x2 - x1, y2 - y1));
    return object;
}

std::vector<Archi_point> points_of(const Archi_path& path)
{
    std::vector<Archi_point> points;
    for (std::int32_t i = 0; i < path.vertex_count(); ++i)
        points.push_back(path.get_vertex(i));
    return points;
}

using BoundaryChain = Host_fixture;

TEST_F(BoundaryChain, EndsJoinOnTheMillimetreGridAndOnlyTheFirstJoiningObjectIsTaken)
{
    struct Case
    {
        const char* name;
        std::vector<Archi_object> objects;
        // What chain_list returns: true when the run took in the whole list. The path holds the
        // run found in either case.
        bool all_used;
        std::vector<Archi_point> path;
    };
    // The paths read from the far end of the run back to its start, because points joined at the
    // first object's A end go in front. A joint keeps the coordinates already in the run, hence
    // 1.0001 in the first case. Rounding decides, not distance: 1.0001 and 1.0004 both give 1000
    // mm and join, while the closer 1.0004 and 1.0006 give 1000 and 1001 and do not.
    const std::vector<Case> cases = {
        {"1.0001 and 1.0004 round to one millimetre",
         {edge(0, 0, 1.0001, 0), edge(1.0004, 0, 1.0004, 1)},
         true,
         {{1.0004, 1, 0}, {1.0001, 0, 0}, {0, 0, 0}}},
        {"1.0004 and 1.0006 straddle a rounding step",
         {edge(0, 0, 1.0004, 0), edge(1.0006, 0, 1.0006, 1)},
         false,
         {{1.0004, 0, 0}, {0, 0, 0}}},
        {"two separate runs keep the first run only",
         {edge(0, 0, 1, 0), edge(5, 5, 6, 5), edge(1, 0, 1, 1)},
         false,
         {{1, 1, 0}, {1, 0, 0}, {0, 0, 0}}},
        {"three objects at one point: the earlier of the other two is joined",
         {edge(0, 0, 1, 0), edge(1, 0, 1, 1), edge(1, 0, 2, 0)},
         false,
         {{1, 1, 0}, {1, 0, 0}, {0, 0, 0}}},
        {"a zero-length object adds its A end",
         {edge(0, 0, 1, 0), edge(1, 0, 1, 0)},
         true,
         {{1, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
        {"an object placed against the run joins by its A end",
         {edge(0, 0, 1, 0), edge(1, 1, 1, 0), edge(-1, 0, 0, 0)},
         true,
         {{1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {-1, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A working copy, so the case stays as written whatever chaining does to the list.
        std::vector<Archi_object> work = c.objects;
        Archi_path path;
        EXPECT_EQ(boundary_chain().chain_list(work, path), c.all_used);
        const std::vector<Archi_point> got = points_of(path);
        // Stops here on a wrong length, since the loop below indexes the expected path by the size
        // of the result.
        ASSERT_EQ(got.size(), c.path.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(got[i].equal_2d(c.path[i], 6)) << i << ": " << got[i].x << ", " << got[i].y;
    }
}

TEST_F(BoundaryChain, ASquareInAnyOrderAndDirectionChainsToARingThatRepeatsItsFirstCorner)
{
    // The first list runs head to tail. In the other two the second object lies opposite the
    // first, so it has to be passed over and picked up later, and some sides point against the
    // run.
    const std::vector<std::vector<Archi_object>> squares = {
        {edge(0, 0, 10, 0), edge(10, 0, 10, 10), edge(10, 10, 0, 10), edge(0, 10, 0, 0)},
        {edge(10, 10, 0, 10), edge(10, 0, 0, 0), edge(0, 0, 0, 10), edge(10, 10, 10, 0)},
        {edge(0, 10, 0, 0), edge(10, 0, 10, 10), edge(0, 0, 10, 0), edge(0, 10, 10, 10)},
    };
    for (const auto& square : squares)
    {
        std::vector<Archi_object> work = square;
        Archi_path path;
        ASSERT_TRUE(boundary_chain().chain_list(work, path));
        // The first object gives two points and each of the other three adds one: 2 + 3 = 5.
        ASSERT_EQ(path.vertex_count(), 5);
        EXPECT_TRUE(path.get_vertex(0) == path.get_vertex(4));
        for (std::int32_t i = 0; i < 4; ++i)
        {
            const Archi_point& a = path.get_vertex(i);
            const Archi_point& b = path.get_vertex(i + 1);
            // Corners joined in the wrong order would show as a diagonal of about 14.14.
            EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 10.0, 1e-9) << "ring order";
        }
    }
}

TEST_F(BoundaryChain, ChainObjectsGivesARingWithoutItsClosingRepeatAndRefusesTheRest)
{
    // One chain serves all four lists, so a refused list must leave nothing behind that changes
    // the ring's result.
    boundary_chain chain;
    Archi_frame::Archi_polygon polygon;

    // These two objects do return to their starting point, but a polygon needs at least three
    // sides.
    std::vector<Archi_object> two = {edge(0, 0, 1, 0), edge(1, 0, 0, 0)};
    EXPECT_FALSE(chain.chain_objects(two, polygon));
    EXPECT_EQ(two.size(), 2u) << "the list is left as it was";

    // The run ends at (0, 10), 10 m from its start at (0, 0).
    std::vector<Archi_object> open = {edge(0, 0, 10, 0), edge(10, 0, 10, 10), edge(10, 10, 0, 10)};
    EXPECT_FALSE(chain.chain_objects(open, polygon));

    // The ends meet, but the first and third edges cross at (5, 5).
    std::vector<Archi_object> bow_tie = {edge(0, 0, 10, 10), edge(10, 10, 10, 0),
                                         edge(10, 0, 0, 10), edge(0, 10, 0, 0)};
    EXPECT_FALSE(chain.chain_objects(bow_tie, polygon));

    // The last A end lies 0.4 mm from the first placement point: closed on the grid, and the
    // sliver edge does not stay in the polygon.
    std::vector<Archi_object> ring = {edge(0, 0, 10, 0), edge(10, 0, 10, 10), edge(10, 10, 0, 10),
                                      edge(0, 10, 0.0004, 0)};
    ASSERT_TRUE(chain.chain_objects(ring, polygon));
    EXPECT_EQ(polygon.vertex_count(0), 4);
    // The sign is dropped because the ring's direction is not under test. Moving a corner by 0.4
    // mm on a 10 m side changes the area by at most about 0.002, well within the tolerance.
    EXPECT_NEAR(std::fabs(polygon.area(0)), 100.0, 1e-2);
}

} // namespace
