// A polygonal wall's body with the holes of its openings: every hole the polygon clipped by the
// opening's band across the reference line, between its heights, overlapping holes one. The
// body must stay one closed shell, and its volume must be the polygon's prism less the holes'
// volumes as Boost.Geometry clips them, whichever way the line runs in plan. The plan draws the
// polygon less the bands.

#include "host/plan_wall.h"
#include "host/wall_polygon_body.h"

#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace
{

namespace api = platform::api;
namespace bg = boost::geometry;
using Bg_point = bg::model::d2::point_xy<double>;
using Bg_polygon = bg::model::polygon<Bg_point>;
using Bg_shapes = bg::model::multi_polygon<Bg_polygon>;

struct Hole
{
    double u0, u1, z0, z1; // along the line from its begin point, above the base
};

// The plan turned by the angle about the origin.
api::Coord_2d turned(const api::Coord_2d& p, double angle)
{
    return {p.x * std::cos(angle) - p.y * std::sin(angle),
            p.x * std::sin(angle) + p.y * std::cos(angle)};
}

Bg_polygon bg_of(const host::Plan_contours& contours)
{
    Bg_polygon out;
    out.inners().resize(contours.size() - 1);
    for (std::size_t c = 0; c < contours.size(); ++c)
    {
        auto& ring = c == 0 ? out.outer() : out.inners()[c - 1];
        for (const api::Coord_2d& p : contours[c])
            ring.push_back(Bg_point(p.x, p.y));
        ring.push_back(ring.front());
    }
    bg::correct(out);
    return out;
}

// The ring clipped to the side of the line through p along the direction where
// (q - p) x direction >= 0 (Sutherland and Hodgman): its area is that of the ring's part there.
std::vector<Bg_point> clipped(const std::vector<Bg_point>& ring, Bg_point p, api::Coord_2d d)
{
    const auto side = [&](const Bg_point& q)
    { return (q.x() - p.x()) * d.y - (q.y() - p.y()) * d.x; };
    std::vector<Bg_point> out;
    for (std::size_t k = 0; k < ring.size(); ++k)
    {
        const Bg_point& a = ring[k];
        const Bg_point& b = ring[(k + 1) % ring.size()];
        const double sa = side(a), sb = side(b);
        if (sa >= 0.0)
            out.push_back(a);
        if ((sa >= 0.0) != (sb >= 0.0))
        {
            const double f = sa / (sa - sb);
            out.emplace_back(a.x() + (b.x() - a.x()) * f, a.y() + (b.y() - a.y()) * f);
        }
    }
    return out;
}

double ring_area(const std::vector<Bg_point>& ring)
{
    double twice = 0.0;
    for (std::size_t k = 0; k < ring.size(); ++k)
    {
        const Bg_point& a = ring[k];
        const Bg_point& b = ring[(k + 1) % ring.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::fabs(twice) / 2.0;
}

// The polygon's area between u0 and u1 along the line (begin, direction): each ring clipped
// to the strip, the holes' parts taken off the outer one's.
double area_between(const Bg_polygon& polygon, api::Coord_2d begin, api::Coord_2d d, double u0,
                    double u1)
{
    const Bg_point from(begin.x + d.x * u0, begin.y + d.y * u0);
    const Bg_point to(begin.x + d.x * u1, begin.y + d.y * u1);
    // Across the line: at u0 keep what lies ahead, at u1 what lies behind.
    const api::Coord_2d ahead{-d.y, d.x}, behind{d.y, -d.x};
    const auto part = [&](const auto& ring)
    {
        std::vector<Bg_point> points(ring.begin(), ring.end() - 1);
        return ring_area(clipped(clipped(points, from, ahead), to, behind));
    };
    double area = part(polygon.outer());
    for (const auto& inner : polygon.inners())
        area -= part(inner);
    return area;
}

struct Case
{
    const char* what;
    host::Plan_contours polygon;
    api::Coord_2d begin, end;
    std::vector<Hole> holes;
    // The holes' volume as the clipping gives it: each hole's, less the overlap of the first
    // two when they overlap.
    bool first_two_overlap = false;
};

// A wall 6 long along its line thickening from 0.2 to 0.5 with a bend at 3; a U whose two
// legs a band across the line crosses separately; a wall with a ring cut through it.
const host::Plan_contours tapered = {{{0, 0}, {6, 0}, {6, 0.5}, {3, 0.35}, {0, 0.2}}};
const host::Plan_contours u_shape = {
    {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 2}, {4, 2}, {4, 3}, {0, 3}}};
const host::Plan_contours ringed = {{{0, 0}, {5, 0}, {5, 1}, {0, 1}},
                                    {{1, 0.3}, {1.5, 0.3}, {1.5, 0.7}, {1, 0.7}}};
constexpr double height = 2.4;

// A quarter ring 0.3 thick of many short edges, every vertex a cut of its own.
host::Plan_contours quarter_ring()
{
    host::Plan_contours out(1);
    constexpr int steps = 200;
    for (int k = 0; k <= steps; ++k)
    {
        const double a = std::numbers::pi / 2.0 * k / steps;
        out[0].push_back({5.3 * std::cos(a), 5.3 * std::sin(a)});
    }
    for (int k = steps; k >= 0; --k)
    {
        const double a = std::numbers::pi / 2.0 * k / steps;
        out[0].push_back({5.0 * std::cos(a), 5.0 * std::sin(a)});
    }
    return out;
}

std::vector<Case> cases()
{
    return {
        {"one window", tapered, {0, 0}, {6, 0}, {{1.2, 2.4, 0.9, 1.9}}},
        {"a door to the ground and a window past the polygon's end",
         tapered,
         {0, 0},
         {6, 0},
         {{3.95, 4.85, 0.0, 2.1}, {5.5, 6.8, 1.0, 2.0}}},
        {"two overlapping windows made one",
         tapered,
         {0, 0},
         {6, 0},
         {{1.0, 2.0, 0.8, 1.6}, {1.5, 2.8, 1.2, 2.0}},
         true},
        {"two windows meeting at a corner",
         tapered,
         {0, 0},
         {6, 0},
         {{1.0, 2.0, 0.5, 1.2}, {2.0, 3.0, 1.2, 2.0}}},
        {"a band through both legs of a U", u_shape, {0, 0}, {4, 0}, {{2.0, 3.0, 0.5, 1.5}}},
        {"a hole above the top is cut there", u_shape, {0, 0}, {4, 0}, {{0.5, 1.5, 1.0, 3.0}}},
        {"a line running the other way, begun off the polygon",
         tapered,
         {8, 0.1},
         {7, 0.1},
         {{3.0, 4.0, 0.5, 1.5}}},
        {"a band across a ring in the wall", ringed, {0, 0}, {5, 0}, {{0.8, 1.7, 0.5, 2.0}}},
        {"windows in a wall of many edges",
         quarter_ring(),
         {5.3, 0},
         {0, 5.3},
         {{1.0, 2.0, 0.9, 1.9}, {3.0, 4.5, 0.0, 2.1}}},
    };
}

TEST(PolygonalWallBody, HolesAreThePolygonClippedByTheirBandsAndTheBodyStaysClosed)
{
    for (const double angle : {0.0, 0.7, 2.5})
        for (const Case& given : cases())
        {
            SCOPED_TRACE(std::string(given.what) + ", turned " + std::to_string(angle));
            Case c = given;
            for (auto& contour : c.polygon)
                for (auto& p : contour)
                    p = turned(p, angle);
            c.begin = turned(c.begin, angle);
            c.end = turned(c.end, angle);

            const auto axis = host::polygon_wall_axis(c.begin, c.end, c.polygon);
            ASSERT_TRUE(axis.has_value());
            std::vector<host::Wall_hole> holes;
            for (const Hole& h : c.holes)
                holes.push_back({h.u0 - axis->first, h.u1 - axis->first, h.z0, h.z1});
            const std::vector<double> cuts = host::polygon_wall_cuts(*axis, c.polygon);
            const host::Wall_elevation elevation(cuts.back(), height, cuts, holes);
            const host::Model_body body =
                host::polygon_wall_body(c.polygon, *axis, elevation, 10.0, {3, 4});
            EXPECT_TRUE(host::is_closed_shell(body));

            const Bg_polygon plan = bg_of(c.polygon);
            const api::Coord_2d d{axis->dx, axis->dy};
            const auto removed = [&](const Hole& h)
            {
                const double top = std::min(h.z1, height);
                return area_between(plan, c.begin, d, h.u0, h.u1) * (top - std::max(h.z0, 0.0));
            };
            double expected = bg::area(plan) * height;
            for (const Hole& h : c.holes)
                expected -= removed(h);
            if (c.first_two_overlap)
            {
                const Hole& a = c.holes[0];
                const Hole& b = c.holes[1];
                expected += removed({std::max(a.u0, b.u0), std::min(a.u1, b.u1),
                                     std::max(a.z0, b.z0), std::min(a.z1, b.z1)});
            }
            EXPECT_NEAR(host::enclosed_volume(body), expected, 1e-9);
            for (const api::Coord_3d& v : body.vertices)
                ASSERT_TRUE(v.z >= 10.0 && v.z <= 10.0 + height);
        }
}

// A line without direction, or a polygon without extent along it, gives no frame to cut in.
TEST(PolygonalWallBody, AWallWhoseLineGivesNoDirectionHasNoFrame)
{
    EXPECT_FALSE(host::polygon_wall_axis({1, 1}, {1, 1}, tapered).has_value());
    EXPECT_FALSE(host::polygon_wall_axis({0, 0}, {1, 0}, {{{0, 0}, {0, 2}, {0, 3}}}).has_value());
    EXPECT_FALSE(host::polygon_wall_axis({0, 0}, {1, 0}, {}).has_value());
    // A line too short for its coordinates, or so far from the polygon that distances along and
    // across it lose the polygon's vertices.
    EXPECT_FALSE(host::polygon_wall_axis({1e9, 0}, {1e9, 1e-4}, tapered).has_value());
    EXPECT_FALSE(host::polygon_wall_axis({-9e61, 0}, {-9e61, 1}, tapered).has_value());
    EXPECT_FALSE(host::polygon_wall_axis({0, 0}, {1, 0}, {{{1e12, 0}, {1e12 + 1, 0}, {1e12, 1}}})
                     .has_value());
    // Far, but with digits to spare.
    EXPECT_TRUE(host::polygon_wall_axis({0, 1e5}, {6, 1e5}, tapered).has_value());
}

// The plan cuts the bands out of the polygon: what is left has the polygon's area less the
// bands', and an opening's jambs are the polygon's section across the line.
TEST(PolygonalWallBody, ThePlanDrawsThePolygonLessTheBands)
{
    using ojson = nlohmann::ordered_json;
    ojson wall = {{"polygonal", true}, {"begin", {0, 0}}, {"end", {6, 0}}};
    ojson points = ojson::array();
    for (const api::Coord_2d& p : tapered[0])
        points.push_back({p.x, p.y});
    wall["outline"] = ojson::array({{{"points", points}}});
    const auto plan = host::Plan_wall::of(wall);
    ASSERT_TRUE(plan.has_value());
    ASSERT_TRUE(plan->polygonal());
    EXPECT_EQ(plan->from(), 0.0);
    EXPECT_EQ(plan->length(), 6.0);
    const host::Plan_point lo = plan->lo_at(1.0), hi = plan->hi_at(1.0);
    EXPECT_NEAR(lo.x, 1.0, 1e-12);
    EXPECT_NEAR(lo.y, 0.0, 1e-12);
    EXPECT_NEAR(hi.y, 0.25, 1e-12) << "the section across the line at 1";

    const ojson holes = {{1.2, 2.4, 0.9, 1.9}, {2.0, 3.0, 0.0, 2.1}, {5.5, 7.0, 1.0, 2.0}};
    const auto rings = plan->polygon_less(holes);
    ASSERT_EQ(rings.size(), 2u) << "the pieces before and between the bands (the first two one)";
    double area = 0.0;
    for (const auto& ring : rings)
    {
        Bg_polygon piece;
        for (const host::Plan_point& p : ring)
            piece.outer().push_back(Bg_point(p.x, p.y));
        piece.outer().push_back(piece.outer().front());
        bg::correct(piece);
        area += bg::area(piece);
    }
    const Bg_polygon whole = bg_of(tapered);
    const double expected = bg::area(whole) - area_between(whole, {0, 0}, {1, 0}, 1.2, 3.0) -
                            area_between(whole, {0, 0}, {1, 0}, 5.5, 6.0);
    EXPECT_NEAR(area, expected, 1e-6) << "as the library's overlay rounds";
}

} // namespace
