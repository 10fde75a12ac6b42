// The envelope engine on terrain surfaces built in the test: heights on faces (a first triple
// on one line in plan included), the vertex match at 3 decimals, the first face winning, the
// outline's extended slope outside and inside the terrain, the indexed queries against the
// walks in sequence order on random points, and draping: corners, crossings, short edges and
// the level lines clipped to the envelope's outline.

#include "tools/boundary/envelope_builder.h"

#include "framework/geometry/path.h"
#include "framework/geometry/path_point.h"
#include "tools/boundary/envelope_contour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{

using Archi_frame::Archi_arc_edge;
using Archi_frame::Archi_mesh;
using Archi_frame::Archi_path;
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using Archi_frame::Archi_segment;

Archi_polygon polygon_of(const std::vector<Archi_point>& points)
{
    Archi_path path;
    for (const Archi_point& p : points)
        path.add_vertex(Archi_path_point(p.get_x(), p.get_y(), p.get_z(), 0.0));
    return Archi_polygon(path);
}

Archi_path line_of(const std::vector<Archi_point>& points)
{
    Archi_path path(5, false);
    for (const Archi_point& p : points)
        path.add_vertex(Archi_path_point(p.get_x(), p.get_y(), p.get_z(), 0.0));
    return path;
}

// A terrain as the 3D model gives it: faces, their edges (each once) and their vertices.
struct Surface
{
    Archi_mesh mesh;
    std::vector<Archi_polygon> faces;
    std::vector<Archi_arc_edge> edges;
    std::vector<Archi_point> vertices;

    void add_face(const std::vector<Archi_point>& corners)
    {
        faces.push_back(polygon_of(corners));
        for (std::size_t i = 0; i < corners.size(); ++i)
        {
            const Archi_point& a = corners[i];
            const Archi_point& b = corners[(i + 1) % corners.size()];
            const bool known = std::any_of(edges.begin(), edges.end(),
                                           [&](const Archi_arc_edge& e) {
                                               return (e.start() == a && e.end() == b) ||
                                                      (e.start() == b && e.end() == a);
                                           });
            if (!known)
                edges.emplace_back(a, b, 0.0);
            vertices.push_back(a);
        }
    }
    void init(envelope_builder& builder)
    {
        builder.init_from_surface(mesh, faces, edges, vertices);
    }
};

// The square 0..10 sloping up along x by 0.1 per metre, in two triangles.
Surface sloped_square()
{
    Surface s;
    s.mesh.set_polygon(polygon_of({{0, 0, 0}, {10, 0, 1}, {10, 10, 1}, {0, 10, 0}}));
    s.add_face({{0, 0, 0}, {10, 0, 1}, {10, 10, 1}});
    s.add_face({{0, 0, 0}, {10, 10, 1}, {0, 10, 0}});
    return s;
}

TEST(EnvelopeFaceHeight, TheFacesPlaneGivesTheHeightWhicheverVerticesComeFirst)
{
    struct Case
    {
        std::vector<Archi_point> face;
        Archi_point at;
        double height;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}, {0.3, 0.6, 0}, 0.6}, // a level first edge
        {{{0, 0, 0}, {1, 0, 1}, {0, 1, 0}}, {0.3, 0.6, 0}, 0.3},
        {{{0, 0, 2}, {1, 0, 2}, {0, 1, 2}}, {0.3, 0.6, 0}, 2.0},    // a level face
        {{{0, 0, 5}, {1, 0, 5}, {0, 1, 3}}, {0.2, 0.5, 0}, 4.0},    // falling across the level edge
        {{{0, 0, 1}, {1, 0, 3}, {0, 1, 4}}, {0.25, 0.25, 0}, 2.25}, // z = 1 + 2x + 3y
        {{{0, 1, 4}, {1, 0, 3}, {0, 0, 1}}, {0.25, 0.25, 0}, 2.25}, // the same turned round
        {{{0, 0, 1}, {1, 0, 3}, {0, 1, 4}}, {2, 2, 0}, 11.0},       // the plane beyond the face
        // The first triple lies on one line in plan: the next one spans the plane.
        {{{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {0, 2, 0}}, {0.5, 0.5, 0}, 0.5},
        {{{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {0, 2, 1}}, {0.5, 0.5, 0}, 1.0},
        {{{0, 0, 7}, {1, 0, 1}}, {0.5, 0, 0}, 0.0}, // fewer than 3 vertices
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.face.size() << " vertices, first z "
                                        << c.face[0].get_z() << ", at " << c.at.get_x());
        const double height = envelope_builder::face_height(polygon_of(c.face), c.at);
        EXPECT_TRUE(std::isfinite(height));
        EXPECT_NEAR(height, c.height, 1e-9);
    }
}

TEST(EnvelopeFaceHeight, OrientingUphillTurnsTheDirectionTowardsTheRise)
{
    Archi_point u(0, 1, 0);
    envelope_builder::orient_uphill({0, 0, 0}, {3, 2, 1}, u);
    EXPECT_EQ(u, Archi_point(0, 1, 0));
    envelope_builder::orient_uphill({0, 0, 0}, {3, 2, -1}, u);
    EXPECT_EQ(u, Archi_point(0, -1, 0)) << "falling towards b: u points away from it";
    envelope_builder::orient_uphill({0, 0, 0}, {3, 0, 1}, u);
    EXPECT_EQ(u, Archi_point(0, 1, 0)) << "no component along u: turned round";
}

TEST(EnvelopeGroundHeight, AVertexWithin3DecimalsBeatsTheFaces)
{
    Surface s = sloped_square();
    s.vertices.push_back({1.0001, 5, 7}); // a vertex off the faces' plane
    s.vertices.push_back({1.0001, 5, 9}); // the same plan position: the first stays
    envelope_builder builder;
    s.init(builder);
    EXPECT_EQ(builder.get_vertex_set().size(), 5u);
    EXPECT_DOUBLE_EQ(builder.ground_height({1.0004, 5, 0}), 7.0);
    EXPECT_NEAR(builder.ground_height({1.0006, 5, 0}), 0.10006, 1e-9) << "the face's plane";
    EXPECT_NEAR(builder.ground_height({5, 2, 0}), 0.5, 1e-9);
    EXPECT_TRUE(std::is_sorted(builder.get_vertex_set().begin(), builder.get_vertex_set().end(),
                               envelope_builder::point_key_less));
}

TEST(EnvelopeGroundHeight, OnASharedEdgeTheFirstFaceDecides)
{
    Surface s;
    s.mesh.set_polygon(polygon_of({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}));
    s.add_face({{0, 0, 0}, {2, 0, 2}, {2, 2, 2}}); // z = x
    s.add_face({{0, 0, 0}, {2, 2, 4}, {0, 2, 4}}); // z = 2y, meeting the first one badly
    envelope_builder builder;
    s.init(builder);
    EXPECT_NEAR(builder.ground_height({1, 1, 0}), 1.0, 1e-9);
    EXPECT_NEAR(builder.ground_height({0.5, 1.5, 0}), 3.0, 1e-9);
}

TEST(EnvelopeGroundHeight, OutsideTheTerrainTheOutlinesSlopeGoesOn)
{
    Surface s = sloped_square();
    envelope_builder builder;
    s.init(builder);
    // 5 cm beyond the edge at height 1: the edge's height, not the reference plane's.
    EXPECT_NEAR(builder.ground_height({10.05, 5, 0}), 1.0, 1e-9);
    EXPECT_NEAR(builder.outline_height({5, -0.05, 0}), 0.5, 1e-9);
    EXPECT_NEAR(builder.ground_height({5, -0.05, 0}), 0.5, 1e-9);
    // Beyond a corner both edges are equally near: the first in contour order, extended.
    EXPECT_NEAR(builder.outline_height({-1, -1, 0}), -0.1, 1e-9);
    // Inside the outline but on no face: along the nearest outline edge.
    Surface bare = sloped_square();
    bare.faces.clear();
    bare.edges.clear();
    bare.vertices.clear();
    envelope_builder flat;
    bare.init(flat);
    EXPECT_NEAR(flat.ground_height({9, 5, 0}), 1.0, 1e-9);
    EXPECT_NEAR(flat.ground_height({5, 1, 0}), 0.5, 1e-9);
    envelope_builder empty;
    EXPECT_EQ(empty.outline_height({1, 1, 0}), 0.0) << "no outline, no edge";
}

// ---- The indexed answers against the walks in sequence order.

// A grid of cells of two triangles each over 0..n, random heights, the outline its border.
Surface random_terrain(int n, std::mt19937& random)
{
    std::uniform_real_distribution<double> height(-2.0, 5.0);
    std::vector<std::vector<double>> z(n + 1, std::vector<double>(n + 1));
    for (auto& row : z)
        for (double& value : row)
            value = height(random);
    Surface s;
    std::vector<Archi_point> outline;
    for (int i = 0; i < n; ++i)
        outline.push_back({double(i), 0, z[i][0]});
    for (int j = 0; j < n; ++j)
        outline.push_back({double(n), double(j), z[n][j]});
    for (int i = n; i > 0; --i)
        outline.push_back({double(i), double(n), z[i][n]});
    for (int j = n; j > 0; --j)
        outline.push_back({0, double(j), z[0][j]});
    s.mesh.set_polygon(polygon_of(outline));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            const Archi_point a(i, j, z[i][j]), b(i + 1, j, z[i + 1][j]),
                c(i + 1, j + 1, z[i + 1][j + 1]), d(i, j + 1, z[i][j + 1]);
            s.add_face({a, b, c});
            s.add_face({a, c, d});
        }
    return s;
}

double literal_outline_height(const Archi_polygon& outline, const Archi_point& p)
{
    const std::int32_t n = outline.edge_count(false);
    if (n == 0)
        return 0.0;
    std::int32_t best = 0;
    double best_distance = 0.0;
    for (std::int32_t k = 0; k < n; ++k)
    {
        const Archi_point& a = outline.get_vertex(k);
        const Archi_point& b = outline.get_vertex(k + 1);
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double t =
            std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        const double d = std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
        if (k == 0 || d < best_distance)
        {
            best = k;
            best_distance = d;
        }
    }
    const Archi_point& s = outline.get_vertex(best);
    const Archi_point& e = outline.get_vertex(best + 1);
    const double length = std::hypot(e.x - s.x, e.y - s.y);
    const double along = ((p.x - s.x) * (e.x - s.x) + (p.y - s.y) * (e.y - s.y)) / length;
    return s.z + (e.z - s.z) * along / length;
}

double literal_ground_height(const envelope_builder& builder, const Archi_point& p)
{
    Archi_polygon outline = *const_cast<Archi_mesh&>(builder.get_terrain()).get_polygon();
    if (!builder.get_search_outline().contains(p))
        return literal_outline_height(outline, p);
    for (const Archi_point& v : builder.get_vertex_set())
        if (v.equal_2d(p, 3))
            return v.z;
    for (std::size_t i = 0; i < builder.get_top_face_count(); ++i)
    {
        const Archi_polygon face = builder.get_top_face(i);
        if (face.contains(p))
            return envelope_builder::face_height(face, p);
    }
    return literal_outline_height(outline, p);
}

void literal_crossings(const envelope_builder& builder, const Archi_arc_edge& e,
                       std::vector<Archi_point>& out)
{
    out.clear();
    const Archi_segment s = e.chord();
    for (const Archi_arc_edge& t : builder.get_terrain_edges())
    {
        if (s.contains(t.start(), true, 5))
            out.push_back(t.start());
        else if (s.contains(t.end(), true, 5))
            out.push_back(t.end());
        else if (t.intersects(Archi_arc_edge(s), false))
        {
            std::vector<Archi_point> met;
            t.intersect(e, met, false);
            for (Archi_point x : met)
            {
                x.z =
                    t.start().z + (t.end().z - t.start().z) * t.start().distance_2d(x) / t.length();
                out.push_back(x);
            }
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [&](const Archi_point& a, const Archi_point& b)
                     { return e.start().distance_2d(a) < e.start().distance_2d(b); });
}

TEST(EnvelopeIndex, EveryQueryAnswersWhatTheWalkInSequenceOrderAnswers)
{
    std::mt19937 random(20261227);
    Surface s = random_terrain(12, random);
    envelope_builder builder;
    s.init(builder);
    ASSERT_EQ(builder.get_top_face_count(), 288u);

    std::uniform_real_distribution<double> coordinate(-1.0, 13.0);
    std::uniform_int_distribution<int> grid(0, 12);
    std::uniform_real_distribution<double> jitter(-0.0008, 0.0008);
    std::vector<Archi_point> points;
    for (int i = 0; i < 1500; ++i)
        points.push_back({coordinate(random), coordinate(random), 0});
    for (int i = 0; i < 300; ++i) // near the vertices, on the grid lines, on the outline
    {
        points.push_back({grid(random) + jitter(random), grid(random) + jitter(random), 0});
        points.push_back({grid(random) + 0.5, double(grid(random)), 0});
        points.push_back({12.0005, coordinate(random), 0});
    }
    for (const Archi_point& p : points)
    {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        ASSERT_EQ(builder.ground_height(p), literal_ground_height(builder, p));
    }

    std::vector<Archi_point> indexed, walked;
    for (int i = 0; i < 300; ++i)
    {
        const Archi_point a(coordinate(random), coordinate(random), 0);
        const Archi_point b = i % 3 == 0 ? Archi_point(grid(random), a.y, 0) // along grid rows
                                         : Archi_point(coordinate(random), coordinate(random), 0);
        const Archi_arc_edge edge(a, b, 0.0);
        builder.edge_crossings(edge, indexed);
        literal_crossings(builder, edge, walked);
        ASSERT_EQ(indexed.size(), walked.size());
        for (std::size_t k = 0; k < indexed.size(); ++k)
            EXPECT_EQ(indexed[k], walked[k]);
    }
}

TEST(EnvelopeIndex, TheContourAnswersAsThePolygonDoes)
{
    std::mt19937 random(7);
    // A star of 40 points, its vertices at heights: inside, outside, on edges and vertices.
    std::vector<Archi_point> star;
    for (int i = 0; i < 40; ++i)
    {
        const double angle = 2 * 3.141592653589793 * i / 40;
        const double radius = i % 2 == 0 ? 10 : 4;
        star.push_back({radius * std::cos(angle), radius * std::sin(angle), double(i % 3)});
    }
    const Archi_polygon polygon = polygon_of(star);
    const envelope_contour contour(polygon);
    std::uniform_real_distribution<double> coordinate(-11, 11);
    std::uniform_real_distribution<double> t(0, 1);
    for (int i = 0; i < 3000; ++i)
    {
        Archi_point p(coordinate(random), coordinate(random), 0);
        if (i % 3 == 1) // on an edge
        {
            const Archi_point& a = star[i % 40];
            const Archi_point& b = star[(i + 1) % 40];
            p = a + (b - a) * t(random);
            p.z = 0;
        }
        if (i % 3 == 2) // on a vertex, in plan or in space
            p = Archi_point(star[i % 40].x, star[i % 40].y, i % 2 == 0 ? star[i % 40].z : 9);
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
        ASSERT_EQ(contour.contains(p), polygon.contains(p));
        std::int32_t first_equal = -1;
        for (std::int32_t k = 0; k < 40 && first_equal < 0; ++k)
            if (star[std::size_t(k)].equal_2d(p, 6))
                first_equal = k;
        ASSERT_EQ(contour.vertex_at(p), first_equal);
        ASSERT_EQ(contour.holds(p), first_equal >= 0 || polygon.contains(p));
        std::int32_t nearest = 0;
        for (std::int32_t k = 1; k < 40; ++k)
            if (contour.edge_distance(k, p) < contour.edge_distance(nearest, p))
                nearest = k;
        ASSERT_EQ(contour.nearest_edge(p), nearest);
    }
}

// ---- Draping.

// Flat at height 2 over 0..10, the diagonal from (0, 0) to (10, 10).
Surface flat_square()
{
    Surface s;
    s.mesh.set_polygon(polygon_of({{0, 0, 2}, {10, 0, 2}, {10, 10, 2}, {0, 10, 2}}));
    s.add_face({{0, 0, 2}, {10, 0, 2}, {10, 10, 2}});
    s.add_face({{0, 0, 2}, {10, 10, 2}, {0, 10, 2}});
    return s;
}

std::vector<Archi_point> outline_points(Archi_mesh& mesh)
{
    std::vector<Archi_point> out;
    const Archi_polygon* outline = mesh.get_polygon();
    for (std::int32_t i = 0; outline != nullptr && i < outline->vertex_count(0); ++i)
        out.push_back(outline->get_vertex(i));
    return out;
}

TEST(EnvelopeCompute, CornersTakeTheGroundHeightAndSidesTheirCrossingsInOrder)
{
    struct Case
    {
        const char* what;
        std::vector<Archi_point> boundary;
        std::vector<Archi_point> outline;
    };
    const Case cases[] = {
        {"a square crossed by the diagonal twice",
         {{2, 1, 0}, {9, 1, 0}, {9, 8, 0}, {2, 8, 0}},
         {{2, 1, 2}, {9, 1, 2}, {9, 8, 2}, {8, 8, 2}, {2, 8, 2}, {2, 2, 2}}},
        {"a side along the diagonal gains only its ends",
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}},
         {{0, 0, 2}, {10, 0, 2}, {10, 10, 2}}},
        {"a crossing 0.0004 from a corner goes with the short edge",
         {{2, 1.9996, 0}, {9, 1.9996, 0}, {9, 8, 0}, {2, 8, 0}},
         {{2, 1.9996, 2}, {9, 1.9996, 2}, {9, 8, 2}, {8, 8, 2}, {2, 8, 2}}},
        {"a corner 5 cm outside the terrain continues it",
         {{2, 1, 0}, {10.05, 1, 0}, {2, 8, 0}},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Surface s = flat_square();
        envelope_builder builder;
        s.init(builder);
        Archi_mesh envelope;
        ASSERT_TRUE(builder.compute(polygon_of(c.boundary), envelope));
        const std::vector<Archi_point> got = outline_points(envelope);
        if (std::string(c.what).find("outside") != std::string::npos)
        {
            // Every vertex at the terrain's height, none at the reference plane.
            for (const Archi_point& p : got)
                EXPECT_DOUBLE_EQ(p.z, 2.0);
            continue;
        }
        ASSERT_EQ(got.size(), c.outline.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], c.outline[i]) << i;
    }
}

TEST(EnvelopeCompute, LevelPointsAndLinesAreClippedToTheEnvelopesOutline)
{
    // A plot inside a larger terrain: what lies outside the plot stays out of the envelope.
    Surface s = sloped_square();
    s.mesh.add_level_point({5, 3, 0.5});      // inside the plot
    s.mesh.add_level_point({0.5, 0.5, 0.05}); // inside the terrain, outside the plot
    s.mesh.add_level_line(line_of({{5, 4, 3}, {5, 9.5, 4.1}})); // leaves the plot at y = 8
    s.mesh.add_level_line(line_of({{0.5, 9, 0}, {1, 9.5, 0}})); // wholly outside the plot
    envelope_builder builder;
    s.init(builder);
    Archi_mesh envelope;
    envelope.add_level_point({7, 7, 7}); // replaced
    ASSERT_TRUE(
        builder.compute(polygon_of({{2, 1, 0}, {9, 1, 0}, {9, 8, 0}, {2, 8, 0}}), envelope));

    ASSERT_EQ(envelope.get_level_line_count(), 2);
    const Archi_path* point = envelope.get_level_line(0);
    ASSERT_EQ(point->vertex_count(), 1);
    EXPECT_EQ(point->get_vertex(0), Archi_point(5, 3, 0.5));
    const Archi_path* cut = envelope.get_level_line(1);
    ASSERT_EQ(cut->vertex_count(), 2);
    EXPECT_EQ(cut->get_vertex(0), Archi_point(5, 4, 3));
    // The outline has no vertex at (5, 8): the height along the level line, not 0.
    EXPECT_EQ(cut->get_vertex(1), Archi_point(5, 8, 3 + 1.1 * 4 / 5.5));
}

TEST(EnvelopeCompute, ASurveysFlatLevelPointsAreCarriedInOrderBeforeTheLinesAfterThem)
{
    // A survey's points held as one block, then a line, then a point after the line: the
    // envelope keeps those inside the plot in the terrain's order.
    Surface s = sloped_square();
    s.mesh.add_level_points({{5, 3, 0.5}, {0.5, 0.5, 0.05}, {3, 7, 1.5}, {2, 1, 0.25}});
    s.mesh.add_level_line(line_of({{5, 4, 3}, {5, 9.5, 4.1}}));
    s.mesh.add_level_point({8, 2, 1});
    envelope_builder builder;
    s.init(builder);
    Archi_mesh envelope;
    ASSERT_TRUE(
        builder.compute(polygon_of({{2, 1, 0}, {9, 1, 0}, {9, 8, 0}, {2, 8, 0}}), envelope));

    // (2, 1) is the plot's corner: on the outline, so held.
    const std::vector<std::vector<Archi_point>> expected = {
        {{5, 3, 0.5}}, {{3, 7, 1.5}}, {{2, 1, 0.25}},
        {{5, 4, 3}, {5, 8, 3 + 1.1 * 4 / 5.5}}, {{8, 2, 1}}};
    ASSERT_EQ(envelope.get_level_line_count(), std::int32_t(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const Archi_path* line = envelope.get_level_line(std::int32_t(i));
        ASSERT_EQ(line->vertex_count(), std::int32_t(expected[i].size())) << i;
        for (std::size_t k = 0; k < expected[i].size(); ++k)
            EXPECT_EQ(line->get_vertex(std::int32_t(k)), expected[i][k]) << i << ", " << k;
    }
}

TEST(EnvelopeCompute, ACutWhereTheOutlineHasAVertexTakesThatVertexsHeight)
{
    // The level line is a terrain edge too, so the plot side crossing it carries the
    // terrain's height there, which the cut point takes.
    Surface s = sloped_square();
    s.edges.emplace_back(Archi_point(5, 4, 3), Archi_point(5, 12, 3), 0.0);
    s.mesh.add_level_line(line_of({{5, 4, 3}, {5, 12, 5}}));
    envelope_builder builder;
    s.init(builder);
    Archi_mesh envelope;
    ASSERT_TRUE(
        builder.compute(polygon_of({{2, 1, 0}, {9, 1, 0}, {9, 8, 0}, {2, 8, 0}}), envelope));
    const std::vector<Archi_point> outline = outline_points(envelope);
    ASSERT_NE(std::find(outline.begin(), outline.end(), Archi_point(5, 8, 3)), outline.end());
    ASSERT_EQ(envelope.get_level_line_count(), 1);
    EXPECT_EQ(envelope.get_level_line(0)->get_vertex(1), Archi_point(5, 8, 3));
}

} // namespace
