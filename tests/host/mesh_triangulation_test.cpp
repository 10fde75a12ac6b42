// The stand-in's triangulation of a mesh: the surface over outline and level points, the
// constraints split where they cross, holes and outside dropped, refused meshes, and the store
// refusing them.

#include "framework/base/host_api.h"

#include "host/element_store.h"
#include "host/mesh_triangulation.h"
#include "platform/api/element_records.h"
#include "platform/api/result_codes.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{

namespace api = platform::api;
namespace el = platform::api::element;
using api::Coord_3d;

using Contour = std::vector<Coord_3d>;

// A mesh record and its stored memo: contours (each given once round) and level lines.
struct Mesh_input
{
    // The bytes of a mesh record lie in this general element record, so mesh fields beyond the
    // header are written by copy or by offset.
    el::Element_record record;
    host::Stored_memo memo;
};

// The items are copied as raw memory, in the machine's own byte order and with any padding, so T
// must be a plain record or number.
template <class T> std::string bytes_of(const std::vector<T>& items)
{
    return std::string(reinterpret_cast<const char*>(items.data()), items.size() * sizeof(T));
}

// Lays a mesh out as the host stores it. The square alone gives six coordinates, six heights and
// the ends {0, 5}, with counts of five points and one contour.
Mesh_input mesh_of(const std::vector<Contour>& contours,
                   const std::vector<std::vector<Coord_3d>>& lines = {})
{
    // Coordinates, heights and ends each begin with an unused entry, so points and contours are
    // numbered from 1 and an end is simply the number of a contour's last point.
    std::vector<api::Coord_2d> coordinates(1);
    std::vector<double> heights(1);
    std::vector<std::int32_t> ends{0};
    for (const Contour& contour : contours)
    {
        // The loop runs one step past the last vertex and the remainder brings it back to the
        // first, so four corners are stored as five points with the contour closed. A contour
        // needs at least one point, since its size is the divisor.
        for (std::size_t k = 0; k <= contour.size(); ++k)
        {
            const Coord_3d& point = contour[k % contour.size()];
            coordinates.push_back({point.x, point.y});
            heights.push_back(point.z);
        }
        ends.push_back(std::int32_t(coordinates.size() - 1));
    }
    // Unlike the contour arrays these two have no unused first entry. An end is the running total
    // of points, so lines of two points and one point give the ends {2, 3}.
    std::vector<el::Mesh_level_point> levels;
    std::vector<std::uint32_t> level_ends;
    for (const auto& line : lines)
    {
        for (const Coord_3d& point : line)
            levels.push_back({point.x, point.y, point.z, std::uint32_t(levels.size() + 1), 0});
        level_ends.push_back(std::uint32_t(levels.size()));
    }
    el::Mesh_record mesh;
    // The unused first entry is not a point and is left out of the count.
    mesh.counts.points = std::int32_t(coordinates.size() - 1);
    mesh.counts.contours = std::int32_t(contours.size());
    mesh.level_points = std::int32_t(levels.size());
    mesh.level_lines = std::int32_t(level_ends.size());
    Mesh_input input;
    // The copy covers the header as well, so the type and the memo flag must be set after it or
    // they would be overwritten.
    std::memcpy(static_cast<void*>(&input.record), &mesh, sizeof mesh);
    input.record.header.type = 10;
    input.record.header.has_memo = 1;
    input.memo.fields[0] = bytes_of(coordinates);
    input.memo.fields[1] = bytes_of(ends);
    input.memo.fields[7] = bytes_of(heights);
    // A mesh without level points leaves both fields unset rather than present and empty.
    if (!levels.empty())
    {
        input.memo.fields[8] = bytes_of(levels);
        input.memo.fields[9] = bytes_of(level_ends);
    }
    return input;
}

host::Mesh_surface surface_of(const Mesh_input& input)
{
    return host::triangulate_mesh(input.record, input.memo);
}

// Half the cross product of two sides, positive when the corners run counter-clockwise: (0, 0),
// (10, 0), (5, 5) gives (10 * 5 - 5 * 0) / 2 = 25.
double signed_area(const host::Mesh_surface& surface, const std::array<std::uint32_t, 3>& t)
{
    const Coord_3d& a = surface.vertices[t[0]];
    const Coord_3d& b = surface.vertices[t[1]];
    const Coord_3d& c = surface.vertices[t[2]];
    return ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
}

// Every triangle counter-clockwise; answers the plan area they cover.
double covered_area(const host::Mesh_surface& surface)
{
    double area = 0.0;
    for (const auto& triangle : surface.triangles)
    {
        const double part = signed_area(surface, triangle);
        // Triangles without area and clockwise ones both fail here. As no part can be negative, an
        // overlap shows up as a sum that is too large instead of cancelling out.
        EXPECT_GT(part, 0.0);
        area += part;
    }
    return area;
}

// The height of the surface at a plan point inside it (linear over its triangle).
double height_at(const host::Mesh_surface& surface, double x, double y)
{
    for (const auto& t : surface.triangles)
    {
        const Coord_3d& a = surface.vertices[t[0]];
        const Coord_3d& b = surface.vertices[t[1]];
        const Coord_3d& c = surface.vertices[t[2]];
        // This is twice the signed area of the triangle, so it is not zero for the
        // counter-clockwise triangles that covered_area demands.
        const double d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        // The three weights say how near the point is to each corner and add up to 1. At corner a
        // they are 1, 0, 0 and the height is exactly a's.
        const double u = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / d;
        const double v = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / d;
        const double w = 1.0 - u - v;
        // The small tolerance keeps a point on an edge or a corner from falling between triangles
        // through rounding. The first triangle that holds it answers; its neighbour has the same
        // height along the shared edge.
        if (u >= -1e-12 && v >= -1e-12 && w >= -1e-12)
            return u * a.z + v * b.z + w * c.z;
    }
    // NaN compares equal to nothing, so a height expected at an uncovered point fails, and the
    // hole tests can ask for it with isnan.
    return std::numeric_limits<double>::quiet_NaN();
}

// The corners lie in one plane, rising by 1 over each side, so a height that differs from (x + y)
// / 10 comes from a level point.
const Contour square{{0, 0, 0}, {10, 0, 1}, {10, 10, 2}, {0, 10, 1}};

TEST(MeshTriangulation, ASquareWithALevelPointIsCoveredWithItsHeights)
{
    const auto surface = surface_of(mesh_of({square}, {{{5, 5, 7}}}));
    ASSERT_FALSE(surface.refused) << surface.why;
    // The centre point is joined to the four corners, which gives four triangles of area 25.
    EXPECT_EQ(surface.triangles.size(), 4u);
    EXPECT_DOUBLE_EQ(covered_area(surface), 100.0);
    EXPECT_DOUBLE_EQ(height_at(surface, 5, 5), 7.0);
    EXPECT_DOUBLE_EQ(height_at(surface, 10, 10), 2.0);
    ASSERT_EQ(surface.outline.size(), 1u);
    // The outline lists each corner once, without the closing point that the stored contour
    // repeats.
    EXPECT_EQ(surface.outline[0].size(), 4u);
}

TEST(MeshTriangulation, HolesAndPointsOutsideAreDropped)
{
    const Contour hole{{4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}};
    // Each level point is a line of its own and so adds no constraint. One lies outside the
    // outline, the other inside the hole, whose area of 4 is missing from the 100.
    const auto surface = surface_of(mesh_of({square, hole}, {{{20, 20, 5}}, {{5, 5, 9}}}));
    ASSERT_FALSE(surface.refused) << surface.why;
    EXPECT_DOUBLE_EQ(covered_area(surface), 96.0);
    EXPECT_TRUE(std::isnan(height_at(surface, 5, 5)));
    // The outside point must be gone from the vertex list too, not merely unused by the triangles.
    for (const auto& vertex : surface.vertices)
        EXPECT_NE(vertex.x, 20.0);
}

TEST(MeshTriangulation, AConcaveOutlineKeepsItsNotch)
{
    const Contour notch{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 3, 0}, {0, 10, 0}};
    const auto surface = surface_of(mesh_of({notch}));
    ASSERT_FALSE(surface.refused) << surface.why;
    // The notch is the triangle (10, 10), (5, 3), (0, 10), with base 10 and depth 7, so its area
    // is 35. Filling it would give the full 100.
    EXPECT_DOUBLE_EQ(covered_area(surface), 100.0 - 35.0);
}

TEST(MeshTriangulation, CrossingConstraintsAreSplitWithInterpolatedHeights)
{
    // A level line from (2, 5) at 4 to (8, 5) at 10 crosses one from (5, 2) at 0 to (5, 8)
    // at 0; a third line runs out through the outline's east edge.
    const auto surface = surface_of(mesh_of(
        {square}, {{{2, 5, 4}, {8, 5, 10}}, {{5, 2, 0}, {5, 8, 0}}, {{8, 8, 3}, {12, 8, 3}}}));
    ASSERT_FALSE(surface.refused) << surface.why;
    EXPECT_DOUBLE_EQ(covered_area(surface), 100.0);
    bool crossing = false;
    bool on_edge = false;
    for (const auto& vertex : surface.vertices)
    {
        if (vertex.x == 5.0 && vertex.y == 5.0)
        {
            crossing = true;
            // Halfway along the first line the height is (4 + 10) / 2 = 7, along the second it is
            // 0. Which line gives its height to the new vertex is left open.
            EXPECT_TRUE(vertex.z == 7.0 || vertex.z == 0.0) << vertex.z;
        }
        if (std::abs(vertex.x - 10.0) < 1e-9 && std::abs(vertex.y - 8.0) < 1e-9)
        {
            on_edge = true;
            // The level line is at 3 all along, while the east edge rises from 1 to 2 and stands
            // at 1.8 at y = 8. Here too either height is accepted.
            EXPECT_TRUE(std::abs(vertex.z - 3.0) < 1e-9 || std::abs(vertex.z - 1.8) < 1e-9)
                << vertex.z;
        }
    }
    EXPECT_TRUE(crossing);
    EXPECT_TRUE(on_edge);
    // The east edge is split at the crossing, so the side follows it.
    EXPECT_EQ(surface.outline[0].size(), 5u);
}

TEST(MeshTriangulation, TheFirstPointAtAPlanPositionKeepsItsHeight)
{
    // The outline's points come before the level points, so the corner keeps 2 against the later
    // 9, just as the centre keeps 3 against 8.
    const auto surface = surface_of(mesh_of({square}, {{{5, 5, 3}}, {{5, 5, 8}}, {{10, 10, 9}}}));
    ASSERT_FALSE(surface.refused) << surface.why;
    EXPECT_DOUBLE_EQ(height_at(surface, 5, 5), 3.0);
    EXPECT_DOUBLE_EQ(height_at(surface, 10, 10), 2.0);
}

// On a grid every four neighbours are cocircular, so which diagonal a cell gets depends on the
// order the points go in; what must not depend on it is the cover: the count of triangles, their
// area and the heights, here of a plane, which every triangulation of the grid carries exactly.
TEST(MeshTriangulation, AGridIsCoveredTheSameWhateverOrderItsPointsComeIn)
{
    const Contour corners{{0, 0, 0}, {10, 0, 10}, {10, 10, 20}, {0, 10, 10}};
    std::vector<std::vector<Coord_3d>> forwards;
    for (int y = 0; y <= 10; ++y)
        for (int x = 0; x <= 10; ++x)
            forwards.push_back({{double(x), double(y), double(x + y)}});
    auto backwards = forwards;
    std::reverse(backwards.begin(), backwards.end());
    for (auto* points : {&forwards, &backwards})
    {
        // Added only after the second list was copied and reversed, so this point comes last in
        // both orders and the grid point at (5, 5) is already there.
        points->push_back({{5, 5, 99}}); // later at a place already given: loses
        const auto surface = surface_of(mesh_of({corners}, *points));
        ASSERT_FALSE(surface.refused) << surface.why;
        // The grid has 11 * 11 points, four of which coincide with the corners and add no
        // vertices. Its 10 * 10 cells of two triangles each make 200.
        EXPECT_EQ(surface.vertices.size(), 121u);
        EXPECT_EQ(surface.triangles.size(), 200u);
        EXPECT_DOUBLE_EQ(covered_area(surface), 100.0);
        for (const double x : {0.5, 3.25, 5.0, 9.75})
            for (const double y : {0.3, 5.0, 7.6})
                EXPECT_NEAR(height_at(surface, x, y), x + y, 1e-9) << x << ", " << y;
        ASSERT_EQ(surface.outline.size(), 1u);
        EXPECT_EQ(surface.outline[0].size(), 40u); // every grid point on the sides
    }
}

TEST(MeshTriangulation, ALevelLineAcrossAHoleLeavesTheHoleOpen)
{
    // The hole at the lines' height, so a crossing has one height along either constraint.
    const Contour hole{{4, 4, 3}, {6, 4, 3}, {6, 6, 3}, {4, 6, 3}};
    const auto surface =
        surface_of(mesh_of({square, hole}, {{{1, 5, 3}, {9, 5, 3}}, {{5, 1, 3}, {5, 9, 3}}}));
    ASSERT_FALSE(surface.refused) << surface.why;
    EXPECT_DOUBLE_EQ(covered_area(surface), 96.0);
    EXPECT_TRUE(std::isnan(height_at(surface, 5, 5)));
    EXPECT_NEAR(height_at(surface, 2, 5), 3.0, 1e-9);
    ASSERT_EQ(surface.outline.size(), 2u);
    // The lines end at 1 and 9, short of the square's sides, so the outer outline is not cut. The
    // hole is cut at (4, 5), (6, 5), (5, 4) and (5, 6).
    EXPECT_EQ(surface.outline[0].size(), 4u);
    EXPECT_EQ(surface.outline[1].size(), 8u); // each side cut where a line crosses it
}

TEST(MeshTriangulation, MeshesTheHostDoesNotAcceptAreRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        Mesh_input input;
    };
    Mesh_input short_memo = mesh_of({square});
    // The unused entry and two points remain, while the record still counts five.
    short_memo.memo.fields[0]->resize(3 * sizeof(api::Coord_2d));
    Mesh_input bad_ends = mesh_of({square}, {{{5, 5, 1}, {6, 6, 1}}});
    // The only line would end at point 3, but just two level points are stored.
    std::vector<std::uint32_t> ends{3};
    bad_ends.memo.fields[9] = bytes_of(ends);
    // The shapes fail in different ways: too few points, no area, crossing edges, edges that only
    // touch, and contours that cross each other. The vertex given twice is a loop that meets
    // itself at (2, 2) without crossing.
    const std::vector<Case> cases{
        {"two vertices", mesh_of({{{0, 0, 0}, {1, 0, 0}}})},
        {"three collinear vertices", mesh_of({{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}})},
        {"a bow tie", mesh_of({{{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}}})},
        {"a vertex on another edge", mesh_of({{{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {5, 5, 0}}})},
        {"a vertex twice",
         mesh_of({{{0, 0, 0}, {4, 0, 0}, {2, 2, 0}, {4, 4, 0}, {0, 4, 0}, {2, 2, 0}}})},
        {"a hole crossing the outline",
         mesh_of({square, {{8, 8, 0}, {12, 8, 0}, {12, 12, 0}, {8, 12, 0}}})},
        {"an infinite height", mesh_of({{{0, 0, inf}, {1, 0, 0}, {1, 1, 0}}})},
        {"a NaN coordinate", mesh_of({{{0, nan, 0}, {1, 0, 0}, {1, 1, 0}}})},
        {"an infinite level point", mesh_of({square}, {{{5, 5, inf}}})},
        {"no outline", mesh_of({})},
        {"a short memo", short_memo},
        {"level ends past the points", bad_ends},
    };
    for (const Case& c : cases)
    {
        const auto surface = surface_of(c.input);
        EXPECT_TRUE(surface.refused) << c.name;
        EXPECT_FALSE(surface.why.empty()) << c.name;
        // The check of a scenario's meshes gives the same reason without the triangulation.
        EXPECT_EQ(host::mesh_refusal(c.input.record, c.input.memo), surface.why) << c.name;
    }
    // The second line passes straight through the level point at (5, 5), so a point lying on
    // another line is no reason to refuse a mesh.
    const Mesh_input accepted = mesh_of({square}, {{{5, 5, 7}}, {{2, 2, 1}, {8, 8, 1}}});
    EXPECT_EQ(host::mesh_refusal(accepted.record, accepted.memo), "");
}

TEST(MeshTriangulation, PointsAfterTheLastLineEndAreLevelPointsOfTheirOwn)
{
    // The ends name one line of two points; the two points after it are lines of their own.
    Mesh_input input = mesh_of({square}, {{{2, 2, 4}, {2, 8, 4}}, {{5, 5, 9}}, {{8, 5, 6}}});
    const std::vector<std::uint32_t> ends{2};
    // The ends were {2, 3, 4}; only the first line keeps its end, while all four points stay
    // stored.
    input.memo.fields[9] = bytes_of(ends);
    // The record's count of lines has to go down from 3 to 1 with the ends, or the two would
    // contradict each other.
    std::int32_t lines = 1;
    std::memcpy(reinterpret_cast<std::uint8_t*>(&input.record) +
                    offsetof(el::Mesh_record, level_lines),
                &lines, sizeof lines);
    const auto surface = surface_of(input);
    ASSERT_FALSE(surface.refused) << surface.why;
    EXPECT_DOUBLE_EQ(height_at(surface, 5, 5), 9.0);
    EXPECT_DOUBLE_EQ(height_at(surface, 8, 5), 6.0);
    EXPECT_DOUBLE_EQ(height_at(surface, 2, 5), 4.0); // along the line's constraint
    // Four corners and four level points; no constraints cross, so no vertex is added.
    EXPECT_EQ(surface.vertices.size(), 8u);
}

class MeshTriangulationStore : public Host_fixture
{
  protected:
    host::Element_store& store() { return host::element_store(host()); }
};

TEST_F(MeshTriangulationStore, TheStoreRefusesAMeshItCannotTriangulateAndKeepsTheSurface)
{
    Mesh_input bow = mesh_of({{{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}}});
    el::Memo_record memo;
    // The filled memo belongs to the test, which disposes of it after each create or change,
    // accepted or refused. The record is then filled anew for the next call.
    ASSERT_TRUE(bow.memo.to(memo));
    EXPECT_EQ(store().create(bow.record, &memo), api::err_bad_argument);
    EXPECT_TRUE(store().all().empty());
    // The create writes the new guid into the record it is given, so a null guid shows that the
    // refusal came before an identity was handed out.
    EXPECT_TRUE(bow.record.header.guid.is_null());
    host::dispose_memo_record(memo);

    Mesh_input good = mesh_of({square}, {{{5, 5, 7}}});
    ASSERT_TRUE(good.memo.to(memo));
    ASSERT_EQ(store().create(good.record, &memo), api::err_ok);
    host::dispose_memo_record(memo);
    const host::Stored_element* stored = store().find(good.record.header.guid);
    ASSERT_NE(stored, nullptr);
    const host::Mesh_surface* first = host::mesh_surface(host(), *stored);
    ASSERT_NE(first, nullptr);
    // The same address on a second request means that the surface is kept with the mesh and not
    // made again.
    EXPECT_EQ(host::mesh_surface(host(), *stored), first);
    EXPECT_DOUBLE_EQ(height_at(*first, 5, 5), 7.0);

    // A change into a bow tie is refused and the mesh keeps its surface.
    ASSERT_TRUE(bow.memo.to(memo));
    el::Element_mask mask;
    // Every byte of the mesh record is marked as changed, so the change takes all of its fields
    // and not only the memo.
    std::memset(mask.bytes, 0xFF, sizeof(el::Mesh_record));
    EXPECT_EQ(store().change(stored->record.header, bow.record, &memo, mask),
              api::err_bad_argument);
    host::dispose_memo_record(memo);
    // The element is looked up again after each change instead of trusting the earlier pointer to
    // still hold.
    stored = store().find(good.record.header.guid);
    EXPECT_DOUBLE_EQ(height_at(*host::mesh_surface(host(), *stored), 5, 5), 7.0);

    // A change it accepts makes the surface again.
    Mesh_input higher = mesh_of({square}, {{{5, 5, 11}}});
    ASSERT_TRUE(higher.memo.to(memo));
    ASSERT_EQ(store().change(stored->record.header, higher.record, &memo, mask), api::err_ok);
    host::dispose_memo_record(memo);
    stored = store().find(good.record.header.guid);
    EXPECT_DOUBLE_EQ(height_at(*host::mesh_surface(host(), *stored), 5, 5), 11.0);
}

} // namespace
