#include "framework/database/mesh_memo.h"

#include "platform/api/element_records.h"
#include "platform/gsroot/memory.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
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

class Mesh_memo : public Host_fixture
{
  protected:
    void TearDown() override
    {
        Archi_frame::host_dispose_memo(memo);
        Host_fixture::TearDown();
    }
    template <class T> std::vector<T> entries(GSHandle handle)
    {
        std::vector<T> out(std::size_t(BMGetHandleSize(handle)) / sizeof(T));
        std::memcpy(out.data(), *handle, out.size() * sizeof(T));
        return out;
    }
    Memo_record memo;
};

Archi_path line_of(std::int32_t count, double start)
{
    Archi_path path;
    for (std::int32_t i = 0; i < count; ++i)
        path.add_vertex(Archi_path_point(start + i, 2.0 * i, 0.5 * i, 0.0));
    return path;
}

TEST_F(Mesh_memo, LevelLinesAreWrittenWithRunningIdsAndEnds)
{
    struct Case
    {
        std::vector<std::int32_t> lines;
        Mesh_level_counts counts;
        std::vector<std::uint32_t> ends;
    };
    for (const Case& c : {Case{{1, 1, 1}, {3, 3}, {1, 2, 3}}, Case{{4, 2}, {6, 2}, {4, 6}}})
    {
        Level_lines lines;
        for (std::int32_t count : c.lines)
        {
            if (count == 1)
                lines.add_level_point(Archi_point(1.0, 2.0, 3.0));
            else
                lines.add_level_line(line_of(count, 10.0));
        }
        Mesh_level_counts counts{99, 99};
        Archi_frame::host_dispose_memo(memo);
        ASSERT_TRUE(lines.write_level_lines(counts, memo));
        EXPECT_EQ(counts.points, c.counts.points);
        EXPECT_EQ(counts.lines, c.counts.lines);
        EXPECT_EQ(entries<std::uint32_t>(memo.mesh_level_ends), c.ends);
        const auto points = entries<element::Mesh_level_point>(memo.mesh_levels);
        ASSERT_EQ(points.size(), std::size_t(c.counts.points));
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(points[i].id, i + 1);
        // And back: the same lines.
        Level_lines read;
        ASSERT_TRUE(read.read_level_lines(counts, memo));
        ASSERT_EQ(read.get_level_line_count(), std::int32_t(c.lines.size()));
        for (std::size_t l = 0; l < c.lines.size(); ++l)
            EXPECT_EQ(read.get_level_line(std::int32_t(l))->vertex_count(), c.lines[l]);
        EXPECT_EQ(read.get_level_line(0)->get_vertex(0).get_z(), points[0].z);
    }
}

TEST_F(Mesh_memo, EmptyPathsAndIndicesPastTheEndGiveNothing)
{
    Level_lines lines;
    lines.add_level_line(Archi_path());
    EXPECT_EQ(lines.get_level_line_count(), 0);
    Mesh_level_counts counts{7, 7};
    EXPECT_TRUE(lines.write_level_lines(counts, memo));
    EXPECT_EQ(counts.points, 7);
    EXPECT_EQ(memo.mesh_levels, nullptr);
    lines.add_level_point(Archi_point(1.0, 1.0, 1.0));
    EXPECT_NE(lines.get_level_line(0), nullptr);
    EXPECT_EQ(lines.get_level_line(1), nullptr);
    EXPECT_EQ(lines.get_level_line(-1), nullptr);
    // Copies are deep.
    Level_lines copy(lines);
    copy.get_level_line(0)->get_vertex(0) = Archi_path_point(5.0, 5.0, 5.0, 0.0);
    EXPECT_EQ(lines.get_level_line(0)->get_vertex(0).get_x(), 1.0);
}

TEST_F(Mesh_memo, HandlesShorterThanTheCountsFailTheReadAndKeepTheLines)
{
    Level_lines lines;
    lines.add_level_line(line_of(4, 0.0));
    lines.add_level_line(line_of(2, 0.0));
    Mesh_level_counts counts;
    ASSERT_TRUE(lines.write_level_lines(counts, memo));
    Level_lines read;
    read.add_level_point(Archi_point(9.0, 9.0, 9.0));
    for (const Mesh_level_counts& claimed :
         {Mesh_level_counts{7, 2}, Mesh_level_counts{6, 3}, Mesh_level_counts{1000000, 2}})
    {
        EXPECT_FALSE(read.read_level_lines(claimed, memo));
        ASSERT_EQ(read.get_level_line_count(), 1);
        EXPECT_EQ(read.get_level_line(0)->get_vertex(0).get_x(), 9.0);
    }
    Memo_record without_ends;
    without_ends.mesh_levels = memo.mesh_levels;
    EXPECT_FALSE(read.read_level_lines(counts, without_ends));
    EXPECT_EQ(read.get_level_line_count(), 1);
}

TEST_F(Mesh_memo, EndsThatDoNotMakeTheLineCountGiveNoLines)
{
    Level_lines lines;
    lines.add_level_line(line_of(4, 0.0));
    lines.add_level_line(line_of(2, 0.0));
    Mesh_level_counts counts;
    ASSERT_TRUE(lines.write_level_lines(counts, memo));
    // The first end runs past every point: one line is made where two were promised.
    const std::uint32_t past = 50;
    std::memcpy(*memo.mesh_level_ends, &past, sizeof past);
    Level_lines read;
    EXPECT_FALSE(read.read_level_lines(counts, memo));
    EXPECT_EQ(read.get_level_line_count(), 0);
}

} // namespace
