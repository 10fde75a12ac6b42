/*
 * Writes level lines into a memo, reads them back, and uses level points to give heights to
 * outline vertices. The memo holds one run of points for all lines, with a running end for each
 * line, and the counts travel beside it, so writing and reading have to be given the same pair.
 * Bad counts and ends are tried as well, to see what a failed read leaves behind. The fixture's
 * memo is written by most of the tests and freed at teardown, while a second memo is freed by the
 * test that makes it.
 */
#include "framework/database/mesh_memo.h"

#include "platform/api/element_records.h"
#include "platform/gsroot/memory.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace
{

using Archi_frame::Archi_mesh_memo;
using Archi_frame::Archi_path;
using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Memo_record;
using Archi_frame::Mesh_level_counts;
namespace element = platform::api::element;

// Level lines alone, loaded from the start, as a mesh that is not placed keeps them.
class Level_lines : public Archi_mesh_memo
{
  public:
    bool ensure_loaded() override { return true; }
    bool reload() override { return true; }
    bool load_from_host() override { return true; }
    bool export_memo(Memo_record&) override { return false; }
};

// A bare outline polygon with loading switched off in the same way, serving as source and target
// for the heights.
class Outline : public Archi_frame::Archi_polygon_memo
{
  public:
    bool ensure_loaded() override { return true; }
    bool reload() override { return true; }
    bool load_from_host() override { return true; }
    bool export_memo(Memo_record&) override { return false; }
};

class MeshMemo : public Host_fixture
{
  protected:
    void TearDown() override
    {
        // The handles are freed while the host fixture still stands.
        Archi_frame::host_dispose_memo(memo);
        Host_fixture::TearDown();
    }
    template <class T> std::vector<T> entries(GSHandle handle)
    {
        // Counts whole entries only. The handle must not be null, as it is read without a check.
        std::vector<T> out(std::size_t(BMGetHandleSize(handle)) / sizeof(T));
        std::memcpy(out.data(), *handle, out.size() * sizeof(T));
        return out;
    }
    Memo_record memo;
};

// Gives each vertex its own x, y and z: the third vertex from start 10 is (12, 4, 1).
Archi_path line_of(std::int32_t count, double start)
{
    Archi_path path;
    for (std::int32_t i = 0; i < count; ++i)
        path.add_vertex(Archi_path_point(start + i, 2.0 * i, 0.5 * i, 0.0));
    return path;
}

// Ids run on across the lines starting at 1, and each end is the number of points up to and
// including that line. Lines of 4 and 2 points give ids 1 to 6 and ends 4 and 6.
TEST_F(MeshMemo, LevelLinesAreWrittenWithRunningIdsAndEnds)
{
    struct Case
    {
        std::vector<std::int32_t> lines;
        Mesh_level_counts counts;
        std::vector<std::uint32_t> ends;
    };
    // Single points are held as a flat block until a longer line comes; the order of the lines
    // is kept either way.
    for (const Case& c :
         {Case{{1, 1, 1}, {3, 3}, {1, 2, 3}}, Case{{4, 2}, {6, 2}, {4, 6}},
          Case{{1, 1, 3, 1}, {6, 4}, {1, 2, 5, 6}}, Case{{2, 1, 1}, {4, 3}, {2, 3, 4}}})
    {
        Level_lines lines;
        for (std::int32_t count : c.lines)
        {
            if (count == 1)
                lines.add_level_point(Archi_point(1.0, 2.0, 3.0));
            else
                lines.add_level_line(line_of(count, 10.0));
        }
        // Starts from wrong values so that counts left unwritten would show.
        Mesh_level_counts counts{99, 99};
        // Frees the handles of the case before, which the next write would otherwise replace.
        Archi_frame::host_dispose_memo(memo);
        ASSERT_TRUE(lines.write_level_lines(counts, memo));
        EXPECT_EQ(counts.points, c.counts.points);
        EXPECT_EQ(counts.lines, c.counts.lines);
        EXPECT_EQ(entries<std::uint32_t>(memo.mesh_level_ends), c.ends);
        const auto points = entries<element::Mesh_level_point>(memo.mesh_levels);
        ASSERT_EQ(points.size(), std::size_t(c.counts.points));
        std::vector<double> xs;
        // Single points were all added at x 1.0, while a longer line runs 10, 11, 12 and so on, so
        // the x values reveal the order of the lines.
        for (std::int32_t count : c.lines)
            for (std::int32_t i = 0; i < count; ++i)
                xs.push_back(count == 1 ? 1.0 : 10.0 + i);
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            EXPECT_EQ(points[i].id, i + 1);
            EXPECT_EQ(points[i].x, xs[i]) << i;
        }
        // And back: the same lines.
        Level_lines read;
        ASSERT_TRUE(read.read_level_lines(counts, memo));
        ASSERT_EQ(read.get_level_line_count(), std::int32_t(c.lines.size()));
        for (std::size_t l = 0; l < c.lines.size(); ++l)
            EXPECT_EQ(read.get_level_line(std::int32_t(l))->vertex_count(), c.lines[l]);
        // The heights survive the round trip too: 3.0 for a single point, 0.0 for the start of a
        // longer line.
        EXPECT_EQ(read.get_level_line(0)->get_vertex(0).get_z(), points[0].z);
    }
}

// A survey's points moved in as one block give the memo of as many one-point lines, and the
// lines read one by one are theirs.
TEST_F(MeshMemo, PointsMovedInAsABlockAreOneLevelLineEach)
{
    std::vector<Archi_point> block;
    for (int i = 0; i < 5; ++i)
        block.emplace_back(double(i), 2.0 * i, 0.25 * i);
    Level_lines moved;
    moved.add_level_points(block);
    Level_lines one_by_one;
    for (const Archi_point& point : block)
        one_by_one.add_level_point(point);
    Mesh_level_counts counts;
    ASSERT_TRUE(moved.write_level_lines(counts, memo));
    const auto points = entries<element::Mesh_level_point>(memo.mesh_levels);
    const auto ends = entries<std::uint32_t>(memo.mesh_level_ends);
    Memo_record other;
    Mesh_level_counts other_counts;
    ASSERT_TRUE(one_by_one.write_level_lines(other_counts, other));
    EXPECT_EQ(counts.points, 5);
    EXPECT_EQ(counts.lines, 5);
    EXPECT_EQ(BMGetHandleSize(other.mesh_levels), BMGetHandleSize(memo.mesh_levels));
    // Comparing the bytes covers ids, coordinates and the rest of each record at once. The sizes
    // were compared just before, so neither side is read past its end.
    EXPECT_EQ(std::memcmp(*other.mesh_levels, *memo.mesh_levels, points.size() * sizeof points[0]),
              0);
    EXPECT_EQ(entries<std::uint32_t>(other.mesh_level_ends), ends);
    Archi_frame::host_dispose_memo(other);
    // A copy keeps the block; a line added after it comes last.
    Level_lines copy = moved;
    copy.add_level_line(line_of(2, 10.0));
    ASSERT_EQ(copy.get_level_line_count(), 6);
    // Point 3 of the block has z 0.25 * 3 = 0.75. Asking for it by index must work after the
    // longer line has joined the block.
    EXPECT_EQ(copy.get_level_line(3)->get_vertex(0).get_z(), 0.75);
    EXPECT_EQ(copy.get_level_line(5)->vertex_count(), 2);
    // The line went to the copy alone.
    EXPECT_EQ(moved.get_level_line_count(), 5);
    // Taken over, the block leaves its memo empty.
    Level_lines taken;
    // Unlike the copy above, this empties the source: the five lines change hands.
    taken.take_level_lines(moved);
    EXPECT_EQ(taken.get_level_line_count(), 5);
    EXPECT_EQ(moved.get_level_line_count(), 0);
    taken.clear_level_lines();
    EXPECT_EQ(taken.get_level_line_count(), 0);
}

TEST_F(MeshMemo, EmptyPathsAndIndicesPastTheEndGiveNothing)
{
    Level_lines lines;
    // A path without vertices is dropped, as a line needs at least one point.
    lines.add_level_line(Archi_path());
    EXPECT_EQ(lines.get_level_line_count(), 0);
    Mesh_level_counts counts{7, 7};
    EXPECT_TRUE(lines.write_level_lines(counts, memo));
    // With no lines the write succeeds but touches neither counts nor handles, so the 7 set
    // beforehand remains.
    EXPECT_EQ(counts.points, 7);
    EXPECT_EQ(memo.mesh_levels, nullptr);
    lines.add_level_point(Archi_point(1.0, 1.0, 1.0));
    EXPECT_NE(lines.get_level_line(0), nullptr);
    // With one line, index 0 alone is valid. Indices on either side give null.
    EXPECT_EQ(lines.get_level_line(1), nullptr);
    EXPECT_EQ(lines.get_level_line(-1), nullptr);
    // Copies are deep.
    Level_lines copy(lines);
    copy.get_level_line(0)->get_vertex(0) = Archi_path_point(5.0, 5.0, 5.0, 0.0);
    EXPECT_EQ(lines.get_level_line(0)->get_vertex(0).get_x(), 1.0);
}

TEST_F(MeshMemo, HandlesShorterThanTheCountsFailTheReadAndKeepTheLines)
{
    Level_lines lines;
    lines.add_level_line(line_of(4, 0.0));
    lines.add_level_line(line_of(2, 0.0));
    Mesh_level_counts counts;
    ASSERT_TRUE(lines.write_level_lines(counts, memo));
    Level_lines read;
    read.add_level_point(Archi_point(9.0, 9.0, 9.0));
    // The memo holds 6 points and 2 ends. Each claim asks for more than that of one or the other:
    // 7 points, 3 lines, or a million points.
    for (const Mesh_level_counts& claimed :
         {Mesh_level_counts{7, 2}, Mesh_level_counts{6, 3}, Mesh_level_counts{1000000, 2}})
    {
        EXPECT_FALSE(read.read_level_lines(claimed, memo));
        // The sizes have to be checked before the old lines are given up, so the point at 9.0 is
        // still there after each failure.
        ASSERT_EQ(read.get_level_line_count(), 1);
        EXPECT_EQ(read.get_level_line(0)->get_vertex(0).get_x(), 9.0);
    }
    Memo_record without_ends;
    // Borrowed from the fixture's memo, which frees it at teardown. This record must not be
    // disposed as well.
    without_ends.mesh_levels = memo.mesh_levels;
    EXPECT_FALSE(read.read_level_lines(counts, without_ends));
    EXPECT_EQ(read.get_level_line_count(), 1);
}

TEST_F(MeshMemo, EndsThatDoNotMakeTheLineCountGiveNoLines)
{
    Level_lines lines;
    lines.add_level_line(line_of(4, 0.0));
    lines.add_level_line(line_of(2, 0.0));
    Mesh_level_counts counts;
    ASSERT_TRUE(lines.write_level_lines(counts, memo));
    // The first end runs past every point: one line is made where two were promised.
    const std::uint32_t past = 50;
    // Overwrites the first of the ends 4 and 6, leaving the handle sizes right, so that the fault
    // can show only while the lines are being built.
    std::memcpy(*memo.mesh_level_ends, &past, sizeof past);
    Level_lines read;
    EXPECT_FALSE(read.read_level_lines(counts, memo));
    EXPECT_EQ(read.get_level_line_count(), 0);
}

TEST_F(MeshMemo, OutlineVerticesTakeTheHeightOfTheFirstLevelPointWithinAMillionth)
{
    Archi_path square;
    // The first corner is 0.0000004 off 10, inside the tolerance. All corners start at height 1.0,
    // the height kept where no level point matches.
    for (auto [x, y] : {std::pair{10.0000004, 5.0}, {20.0, 5.0}, {20.0, 15.0}, {10.0, 15.0}})
        square.add_vertex(Archi_path_point(x, y, 1.0, 0.0));
    Outline outline;
    outline.set_polygon(Archi_frame::Archi_polygon(square));
    Archi_frame::Polygon_counts outline_counts;
    ASSERT_TRUE(outline.write_memo(outline_counts, memo, true, true));
    // The level points go into the same memo as the outline, in handles of their own.
    Level_lines lines;
    lines.add_level_point(Archi_point(10.0, 5.0, 3.5));
    lines.add_level_point(Archi_point(10.0, 5.0, 8.0));      // later: not taken
    lines.add_level_point(Archi_point(20.000002, 5.0, 7.0)); // too far
    // Off by 0.0000004 in both x and y, which is still close enough, so the corner (20, 15) takes
    // height -1.
    lines.add_level_point(Archi_point(19.9999996, 15.0000004, -1.0));
    Mesh_level_counts counts;
    ASSERT_TRUE(lines.write_level_lines(counts, memo));
    auto height_at = [](Outline& read, double x, double y)
    {
        const auto& polygon = *read.get_polygon();
        for (std::int32_t v = 0; v < polygon.vertex_count(0); ++v)
        {
            // A wider tolerance than the one under test, so that the corner slightly off 10 is
            // found. The -100 returned for no match differs from every height expected below.
            if (std::abs(polygon.get_vertex(v).get_x() - x) < 1e-3 &&
                std::abs(polygon.get_vertex(v).get_y() - y) < 1e-3)
                return polygon.get_vertex(v).get_z();
        }
        return -100.0;
    };
    Outline read;
    ASSERT_TRUE(Archi_mesh_memo::read_outline(read, counts, outline_counts, memo));
    EXPECT_EQ(height_at(read, 10.0, 5.0), 3.5);
    // The level point meant for this corner is 0.000002 away, twice the tolerance, so the corner
    // keeps its 1.0.
    EXPECT_EQ(height_at(read, 20.0, 5.0), 1.0);
    EXPECT_EQ(height_at(read, 20.0, 15.0), -1.0);
    EXPECT_EQ(height_at(read, 10.0, 15.0), 1.0);
    // Level counts beyond the handle fail the read and keep the outline.
    EXPECT_FALSE(
        Archi_mesh_memo::read_outline(read, Mesh_level_counts{5, 4}, outline_counts, memo));
    EXPECT_EQ(height_at(read, 10.0, 5.0), 3.5);
    // Without heights every vertex is at 0, level points or not.
    BMKillHandle(&memo.heights);
    Outline flat;
    ASSERT_TRUE(Archi_mesh_memo::read_outline(flat, counts, outline_counts, memo));
    EXPECT_EQ(height_at(flat, 10.0, 5.0), 0.0);
    EXPECT_EQ(height_at(flat, 20.0, 15.0), 0.0);
}

} // namespace
