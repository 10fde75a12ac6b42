#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "contour_shapes.h"
#include "expect_point.h"
#include "framework/base/exception.h"
#include "framework/geometry/corner.h"
#include "framework/geometry/path.h"

using namespace Archi_frame;
using namespace geometry_test;

namespace
{

constexpr double pi = std::numbers::pi;
const double half_root2 = std::sqrt(0.5);

// Up the y axis to (0, 1), then right: a right turn.
Archi_corner up_then_right()
{
    return Archi_corner(pt(0, 0), pt(0, 1), pt(1, 1));
}

TEST(Corner, PathsHandOutTheCornerAtAVertex)
{
    const Archi_path open = path_of({pt(0, 0), pt(0, 1), pt(1, 1)}, false);
    for (const std::int32_t end : {0, 2})
    {
        try
        {
            open.get_corner(end);
            ADD_FAILURE() << "no exception at vertex " << end;
        }
        catch (const Archi_except_badindex& e)
        {
            EXPECT_NE(e.get_message().find("Archi_path::get_corner"), std::string::npos);
        }
    }
    EXPECT_EQ(open.get_corner(1), up_then_right());
    EXPECT_THROW(path_of({pt(0, 0)}, true).get_corner(0), Archi_except_badindex);

    const Archi_path closed = path_of({pt(0, 0), pt(0, 1), pt(1, 1)}, true);
    const Archi_corner first = closed.get_corner(0);
    EXPECT_EQ(first.get_entry(), straight(1, 1, 0, 0));
    EXPECT_EQ(first.get_exit(), straight(0, 0, 0, 1));
    EXPECT_TRUE(near_point(first.get_vertex(), pt(0, 0)));
}

TEST(Corner, RightTurn)
{
    const Archi_corner c = up_then_right();
    EXPECT_TRUE(c.is_convex());
    EXPECT_NEAR(c.angle(1), pi / 2, 1e-12);
    EXPECT_NEAR(c.angle(2), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(c.angle(0), pi / 2, 1e-12);
    EXPECT_TRUE(near_point(c.entry_normal(0), pt(1, 0)));
    EXPECT_TRUE(near_point(c.exit_normal(0), pt(0, -1)));
    EXPECT_TRUE(near_point(c.entry_normal(1), pt(-1, 0)));
    EXPECT_TRUE(near_point(c.mitre(0), pt(half_root2, -half_root2)));
    EXPECT_TRUE(near_point(c.mitre(1), pt(-half_root2, half_root2)));
    EXPECT_TRUE(near_point(c.normal(1), pt(half_root2, -half_root2)));
    EXPECT_TRUE(near_point(c.normal(2), pt(-half_root2, half_root2)));
    EXPECT_TRUE(near_point(c.tangent(), pt(half_root2, half_root2)));
    EXPECT_EQ(c.select_side(0), 1u);
    EXPECT_EQ(c.select_side(1), 2u);
    EXPECT_EQ(c.select_side(7), 1u);
    EXPECT_EQ(c.is_reflex_side(1), 0u);
    EXPECT_EQ(c.is_reflex_side(2), 1u);
    EXPECT_EQ(c.is_reflex_side(0), 0u);
    EXPECT_NEAR(c.angle_by_mode(5), pi / 2, 1e-12);
}

TEST(Corner, LeftTurnAndStraightOn)
{
    const Archi_corner left(pt(1, 1), pt(0, 1), pt(0, 0));
    EXPECT_FALSE(left.is_convex());
    EXPECT_NEAR(left.angle(1), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(left.angle(2), pi / 2, 1e-12);
    EXPECT_EQ(left.select_side(0), 2u);
    // Both normals on the inner side of the turn point into the smaller wedge.
    EXPECT_TRUE(near_point(left.entry_normal(0), pt(0, -1)));
    EXPECT_TRUE(near_point(left.exit_normal(0), pt(1, 0)));

    const Archi_corner on(pt(0, 0), pt(1, 0), pt(2, 0));
    EXPECT_TRUE(near_point(on.mitre(0), pt(0, 0)));
    EXPECT_FALSE(on.is_convex());
    EXPECT_NEAR(on.angle(0), pi, 1e-12);
    EXPECT_EQ(on.select_side(0), 2u);
}

TEST(Corner, ArcEdgesTurnWithTheirTangents)
{
    // Along a quarter circle into (0, 1), travelling -x there, then straight on to (-1, 1).
    const Archi_corner c(arc(1, 0, 0, 1, pi / 2), straight(0, 1, -1, 1));
    EXPECT_TRUE(near_point(c.tangent(), pt(-1, 0)));
    EXPECT_NEAR(c.angle(0), pi, 1e-12);
    const Archi_corner bend(arc(1, 0, 0, 1, pi / 2), straight(0, 1, 0, 2));
    EXPECT_TRUE(bend.is_convex());
    EXPECT_NEAR(bend.angle(1), pi / 2, 1e-12);
}

TEST(Corner, TouchingAnEdge)
{
    const Archi_arc_edge edge = straight(-2, 1, 2, 1);
    EXPECT_TRUE(Archi_corner(pt(-1, 0), pt(0, 1), pt(1, 0)).touches_edge(edge));
    EXPECT_FALSE(Archi_corner(pt(-1, 0), pt(0, 1), pt(1, 2)).touches_edge(edge));
    EXPECT_FALSE(Archi_corner(pt(-1, 1), pt(0, 1), pt(1, 0)).touches_edge(edge));
    // At the edge's end the corner does not lie inside it.
    EXPECT_FALSE(Archi_corner(pt(1, 0), pt(2, 1), pt(3, 0)).touches_edge(edge));
    // A circle touching the edge from below, from its own two halves.
    const Archi_corner circle(arc(1, 0, 0, 1, pi / 2), arc(0, 1, -1, 0, pi / 2));
    EXPECT_TRUE(circle.touches_edge(edge));
}

TEST(Corner, LeadingInside)
{
    const Archi_corner c = up_then_right();
    EXPECT_TRUE(c.leads_inside(straight(0, 1, 1, 0), false));
    EXPECT_FALSE(c.leads_inside(straight(0, 1, -1, 2), false));
    EXPECT_TRUE(c.leads_inside(straight(0, 1, -1, 2), true));
    // Along the entry edge: no side at all.
    EXPECT_FALSE(c.leads_inside(straight(0, 1, 0, 0), false));
    EXPECT_FALSE(c.leads_inside(straight(0, 1, 0, 0), true));
    // An edge arriving at the vertex counts by where it comes from.
    EXPECT_TRUE(c.leads_inside(straight(0.5, 0.5, 0, 1), false));
    // An edge elsewhere leads nowhere.
    EXPECT_FALSE(c.leads_inside(straight(3, 3, 4, 4), true));
    // Side 1 is the smaller wedge of a right turn, side 2 its complement.
    EXPECT_TRUE(c.leads_to_side(straight(0, 1, 1, 0), 1));
    EXPECT_FALSE(c.leads_to_side(straight(0, 1, 1, 0), 2));
    EXPECT_TRUE(c.leads_to_side(straight(0, 1, -1, 2), 2));
}

TEST(Corner, TangentialMeetingsAreResolvedFromTheCentres)
{
    const Archi_corner c = up_then_right();
    const Archi_point nonzero(0, 1, 0);
    EXPECT_TRUE(
        near_point(c.resolve_tangent(nonzero, straight(0, 0, 0, 1), arc(0, 1, 2, 1, pi)), nonzero));
    // Straight own edge, arc other: towards the other's centre (1, 1).
    EXPECT_TRUE(near_point(
        c.resolve_tangent(Archi_point(), straight(0, 0, 0, 1), arc(0, 1, 2, 1, pi)), pt(1, 0)));
    // Arc own edge, straight other: away from the own centre.
    EXPECT_TRUE(near_point(
        c.resolve_tangent(Archi_point(), arc(0, 1, 2, 1, pi), straight(0, 0, 0, 1)), pt(-1, 0)));
    // Two arcs on different sides: towards the other's centre.
    EXPECT_TRUE(near_point(
        c.resolve_tangent(Archi_point(), arc(0, 1, 2, 1, pi), arc(0, 1, -2, 1, -pi)), pt(-1, 0)));
    // Two arcs on the same side: the smaller circle lies inside the larger one.
    EXPECT_TRUE(near_point(
        c.resolve_tangent(Archi_point(), arc(0, 1, 2, 1, pi), arc(0, 1, 4, 1, pi)), pt(-1, 0)));
    EXPECT_TRUE(near_point(
        c.resolve_tangent(Archi_point(), arc(0, 1, 4, 1, pi), arc(0, 1, 2, 1, pi)), pt(1, 0)));
    // One circle, and two straight edges: undecided.
    EXPECT_TRUE(near_point(
        c.resolve_tangent(Archi_point(), arc(0, 1, 2, 1, pi), arc(0, 1, 1, 0, pi / 2)), pt(0, 0)));
    EXPECT_TRUE(near_point(
        c.resolve_tangent(Archi_point(), straight(0, 0, 0, 1), straight(0, 1, 0, 3)), pt(0, 0)));
}

TEST(Corner, TouchingAnotherCorner)
{
    // The squares [0, 1]^2 and [1, 2]^2 meet at (1, 1) only; a triangle crosses the square's
    // outline there; a square beside the first shares an edge.
    const Archi_corner square(pt(1, 0), pt(1, 1), pt(0, 1));
    EXPECT_TRUE(square.touches_corner(Archi_corner(pt(1, 2), pt(1, 1), pt(2, 1))));
    EXPECT_FALSE(square.touches_corner(Archi_corner(pt(0.5, 0.5), pt(1, 1), pt(0.5, 1.5))));
    EXPECT_FALSE(square.touches_corner(Archi_corner(pt(2, 1), pt(1, 1), pt(1, 0))));
    EXPECT_FALSE(square.touches_corner(Archi_corner(pt(1, 2), pt(1.5, 1), pt(2, 1))));
    EXPECT_TRUE(square.same_vertex(Archi_corner(pt(5, 5), pt(1, 1), pt(7, 7))));
    EXPECT_TRUE(square.on_edge(straight(0, 1, 2, 1), false));
    EXPECT_FALSE(square.on_edge(straight(1, 1, 2, 1), false));
    EXPECT_TRUE(square.on_edge(straight(1, 1, 2, 1), true));
}

TEST(Corner, CopiesAndComparison)
{
    Archi_corner c = up_then_right();
    const Archi_corner copy(c);
    EXPECT_EQ(copy, c);
    c = c;
    EXPECT_EQ(copy, c);
    c = Archi_corner(pt(0, 0), pt(0, 1), pt(2, 1));
    EXPECT_NE(copy, c);
    EXPECT_EQ(Archi_corner(arc(0, 0, 0, 1, 0.5), straight(0, 1, 1, 1)),
              Archi_corner(arc(0, 1, 0, 0, 0.5), straight(1, 1, 0, 1)));
}

} // namespace
