/*
 * Turns flat memo handles into a polygon and back through Archi_polygon_memo, with a subclass that
 * counts as loaded without asking a host. The tests build handles from vectors, pass the counts
 * beside them to read_memo or write_memo, and compare the held polygon or the handles' entries.
 * Coordinates, ids and heights keep entry 0 apart from the points, and a contour ends where its
 * first point comes again. Where a failed read must keep the old polygon, a triangle is held
 * beforehand. A test releases the handles it made or received with dispose.
 */
#include "framework/database/polygon_memo.h"

#include "platform/gsroot/memory.h"
#include "support/host_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using Archi_frame::Archi_path_point;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using Archi_frame::Archi_polygon_memo;
using Archi_frame::Memo_record;
using Archi_frame::Polygon_counts;
namespace api = platform::api;

// A polygon memo that counts as loaded: what the element classes do for an element that is
// not placed and has a polygon.
class Held_polygon : public Archi_polygon_memo
{
  public:
    // The loading calls only set the flag and fetch nothing, so a polygon set or read here is
    // handed out as it stands.
    bool ensure_loaded() override
    {
        set_loaded(true);
        return true;
    }
    bool reload() override { return ensure_loaded(); }
    bool load_from_host() override { return ensure_loaded(); }
    bool export_memo(Memo_record&) override { return false; }
    // Gives the polygon without going through the loading calls, so it also shows what a failed
    // read left behind.
    const Archi_polygon& held() const { return polygon; }
};

// The data sits behind a second pointer, hence *handle. An empty vector still gives a handle, one
// of size 0, which read_memo treats differently from a null one.
template <class T> GSHandle handle_of(const std::vector<T>& entries)
{
    GSHandle handle = BMAllocateHandle(GSSize(entries.size() * sizeof(T)), 2, 0);
    if (!entries.empty())
        std::memcpy(*handle, entries.data(), entries.size() * sizeof(T));
    return handle;
}

template <class T> std::vector<T> entries_of(GSConstHandle handle)
{
    std::vector<T> entries(std::size_t(BMGetHandleSize(handle)) / sizeof(T));
    if (!entries.empty())
        std::memcpy(entries.data(), *handle, entries.size() * sizeof(T));
    return entries;
}

// Null fields are skipped because the optional handles are often absent. A test that fills a memo
// field other than these five has to release it itself.
void dispose(Memo_record& memo)
{
    for (GSHandle* handle :
         {&memo.coordinates, &memo.contour_ends, &memo.arcs, &memo.vertex_ids, &memo.heights})
    {
        if (*handle != nullptr)
            BMKillHandle(handle);
    }
}

// Coordinates 1-based: entry 0 is no point.
std::vector<api::Coord_2d> coordinates(std::vector<api::Coord_2d> points)
{
    points.insert(points.begin(), api::Coord_2d{});
    return points;
}

// The first point is repeated at the end, so five points make four vertices.
const std::vector<api::Coord_2d> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
const std::vector<api::Coord_2d> hole = {{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}};

std::vector<api::Coord_2d> joined(std::initializer_list<std::vector<api::Coord_2d>> parts)
{
    std::vector<api::Coord_2d> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Polygon_counts counts_of(std::int32_t points, std::int32_t contours, std::int32_t arcs = 0)
{
    Polygon_counts counts;
    counts.points = points;
    counts.contours = contours;
    counts.arcs = arcs;
    return counts;
}

class PolygonMemo : public Host_fixture
{
  protected:
    // A polygon the reads that fail must leave in place.
    void hold_triangle(Held_polygon& memo)
    {
        // The corner (9, 9) is in none of the outlines read here, so finding it afterwards shows
        // that the failed read changed nothing.
        Archi_polygon triangle;
        triangle.add_point(Archi_point(9, 9, 0));
        triangle.add_point(Archi_point(10, 9, 0));
        triangle.add_point(Archi_point(10, 10, 0));
        memo.set_polygon(triangle);
    }
};

struct Read_case
{
    const char* name;
    std::vector<api::Coord_2d> points; // without entry 0
    std::int32_t contours;
    bool read;
    std::int32_t outer; // vertices of the outer contour
    std::int32_t holes;
};

TEST_F(PolygonMemo, ReadsContoursByTheirClosingPoints)
{
    const std::vector<api::Coord_2d> open = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 5}};
    const std::vector<api::Coord_2d> repeat = {{0, 0}, {4, 0}, {4, 4}, {4, 0}, {0, 4}, {0, 0}};
    // The outer contour must close, and with one contour declared no points may follow it. Trouble
    // in or after a hole costs only the holes: 5 + 5 + 2 points with two contours still read, as
    // four vertices and no hole. A second contour declared without any points does fail the read.
    // In the repeat case (4, 0) comes twice and the second is dropped, so six points give four
    // vertices.
    const Read_case cases[] = {
        {"square", square, 1, true, 4, 0},
        {"square with hole", joined({square, hole}), 2, true, 4, 1},
        {"two contours declared, one given", square, 2, false, 0, 0},
        {"points left after the only contour", joined({square, {{7, 7}, {8, 8}}}), 1, false, 0, 0},
        {"points left after the hole", joined({square, hole, {{7, 7}, {8, 8}}}), 2, true, 4, 0},
        {"an outer contour that never closes", open, 1, false, 0, 0},
        {"a hole that never closes", joined({square, open}), 2, true, 4, 0},
        {"a repeated vertex is skipped", repeat, 1, true, 4, 0},
        {"fewer than three points", {{0, 0}, {1, 0}}, 1, false, 0, 0},
    };
    for (const Read_case& c : cases)
    {
        Held_polygon memo;
        hold_triangle(memo);
        Memo_record record;
        record.coordinates = handle_of(coordinates(c.points));
        const bool read =
            memo.read_memo(counts_of(std::int32_t(c.points.size()), c.contours), record);
        EXPECT_EQ(read, c.read) << c.name;
        if (c.read)
        {
            EXPECT_EQ(memo.held().vertex_count(0), c.outer) << c.name;
            EXPECT_EQ(memo.held().hole_count(), c.holes) << c.name;
        }
        else
        {
            EXPECT_EQ(memo.held().get_vertex(0), Archi_point(9, 9, 0)) << c.name;
        }
        dispose(record);
    }
}

// A contour may take far more points than the points left shared among the contours still
// declared; the read neither hangs nor misses a repeat then.
TEST_F(PolygonMemo, AContourPastItsShareOfThePointsReads)
{
    // Forty steps of 0.157 reach an angle of 39 * 0.157 = 6.12, short of a full turn, so no point
    // repeats by itself. The added repeat and the closing point make 42 points, of which 40 stay
    // as vertices. With 2 or 30 contours declared the read fails, because the first contour uses
    // up the points.
    std::vector<api::Coord_2d> polygon;
    for (int i = 0; i < 40; ++i)
        polygon.push_back({std::cos(i * 0.157), std::sin(i * 0.157)});
    polygon.push_back(polygon[3]); // a repeat, skipped
    polygon.push_back(polygon[0]);
    const auto points = std::int32_t(polygon.size());
    for (std::int32_t contours : {1, 2, 30})
    {
        Held_polygon memo;
        Memo_record record;
        record.coordinates = handle_of(coordinates(polygon));
        EXPECT_EQ(memo.read_memo(counts_of(points, contours), record), contours == 1) << contours;
        if (contours == 1)
        {
            EXPECT_EQ(memo.held().vertex_count(0), 40);
        }
        dispose(record);
    }
}

TEST_F(PolygonMemo, CountsBelowOneAreRefused)
{
    Held_polygon memo;
    Memo_record record;
    // The handle is whole, so it is the counts alone that make these reads fail.
    record.coordinates = handle_of(coordinates(square));
    EXPECT_FALSE(memo.read_memo(counts_of(0, 1), record));
    EXPECT_FALSE(memo.read_memo(counts_of(5, 0), record));
    EXPECT_FALSE(memo.read_memo(counts_of(-5, 1), record));
    dispose(record);
}

// The counts beside the handles cannot make the read go past them: a handle too short for its
// count fails the read and keeps the polygon; an absent optional handle means zeros.
TEST_F(PolygonMemo, AHandleShorterThanItsCountFailsTheRead)
{
    struct Short_case
    {
        const char* name;
        std::size_t coordinates; // entries, entry 0 included
        std::size_t ids;         // 0: no handle; otherwise entries
        std::size_t heights;
        std::size_t arcs; // records given, against an arc count of 1
        bool read;
    } cases[] = {
        {"all whole", 6, 6, 6, 1, true},
        {"no optional handles", 6, 0, 0, 0, true},
        {"coordinates one short", 5, 0, 0, 0, false},
        {"coordinates empty", 1, 0, 0, 0, false},
        {"ids one short", 6, 5, 0, 0, false},
        {"heights one short", 6, 0, 5, 0, false},
        {"arc handle empty against one arc", 6, 0, 0, 99, false},
    };
    // Five points need six entries in coordinates, ids and heights, as entry 0 comes on top. The
    // arc count is 1 throughout: without a handle there are simply no arcs, but a handle of size 0
    // is too short for that one record. The value 99 asks for such an empty handle.
    for (const Short_case& c : cases)
    {
        Held_polygon memo;
        hold_triangle(memo);
        Memo_record record;
        std::vector<api::Coord_2d> points = coordinates(square);
        points.resize(c.coordinates);
        record.coordinates = handle_of(points);
        if (c.ids > 0)
            record.vertex_ids = handle_of(std::vector<std::uint32_t>(c.ids, 7));
        if (c.heights > 0)
            record.heights = handle_of(std::vector<double>(c.heights, 0.0));
        if (c.arcs == 1)
            record.arcs = handle_of(std::vector<api::element::Memo_arc>{{2, 3, 0.5}});
        if (c.arcs == 99)
            record.arcs = handle_of(std::vector<api::element::Memo_arc>{});
        EXPECT_EQ(memo.read_memo(counts_of(5, 1, 1), record), c.read) << c.name;
        if (!c.read)
        {
            EXPECT_EQ(memo.held().get_vertex(0), Archi_point(9, 9, 0)) << c.name;
        }
        dispose(record);
    }
}

TEST_F(PolygonMemo, ArcsIdsAndHeightsGoToTheirVertices)
{
    Held_polygon memo;
    Memo_record record;
    record.coordinates = handle_of(coordinates(square));
    // Vertex i takes entry i + 1, so vertex 2 gets id 13 and vertex 3 gets height 4. An arc goes
    // to the vertex it begins at: a begin of 2 puts 0.5 on vertex 1.
    record.vertex_ids = handle_of(std::vector<std::uint32_t>{4, 11, 12, 13, 14, 11});
    record.heights = handle_of(std::vector<double>{0, 1, 2, 3, 4, 1});
    // The first record waits for point 2; the second matches point 3 only after it.
    record.arcs = handle_of(std::vector<api::element::Memo_arc>{{2, 3, 0.5}, {3, 4, -0.25}});
    ASSERT_TRUE(memo.read_memo(counts_of(5, 1, 2), record));
    const Archi_polygon& polygon = memo.held();
    ASSERT_EQ(polygon.vertex_count(0), 4);
    EXPECT_EQ(polygon.get_vertex(0).get_angle(), 0.0);
    EXPECT_EQ(polygon.get_vertex(1).get_angle(), 0.5);
    EXPECT_EQ(polygon.get_vertex(2).get_angle(), -0.25);
    EXPECT_EQ(polygon.get_vertex(2).get_vertex_id(), 13u);
    EXPECT_EQ(polygon.get_vertex(3).get_z(), 4.0);
    dispose(record);
}

TEST_F(PolygonMemo, WritesClosedContoursAndRenumbersIds)
{
    Held_polygon read;
    Memo_record source;
    source.coordinates = handle_of(coordinates(joined({square, hole})));
    // The source ids are all 40, so the ids written below can come only from the new numbering.
    source.vertex_ids = handle_of(std::vector<std::uint32_t>(11, 40));
    ASSERT_TRUE(read.read_memo(counts_of(10, 2), source));
    dispose(source);

    Polygon_counts counts;
    Memo_record written;
    ASSERT_TRUE(read.write_memo(counts, written, true, true));
    EXPECT_EQ(counts.points, 10);
    EXPECT_EQ(counts.contours, 2);
    EXPECT_EQ(counts.arcs, 0);
    EXPECT_EQ(entries_of<std::int32_t>(written.contour_ends),
              (std::vector<std::int32_t>{0, 5, 10}));
    const auto points = entries_of<api::Coord_2d>(written.coordinates);
    ASSERT_EQ(points.size(), 11u);
    EXPECT_EQ(points[5].x, points[1].x);
    EXPECT_EQ(points[10].y, points[6].y);
    // An id is the point's own position, except that a closing point takes the id of its contour's
    // first: point 5 gets 1 and point 10 gets 6. Entry 0 holds the highest id, 9.
    EXPECT_EQ(entries_of<std::uint32_t>(written.vertex_ids),
              (std::vector<std::uint32_t>{9, 1, 2, 3, 4, 1, 6, 7, 8, 9, 6}));
    EXPECT_EQ(BMGetHandleSize(written.heights), 11 * 8);
    EXPECT_EQ(BMGetHandleSize(written.arcs), 0);
    dispose(written);
}

TEST_F(PolygonMemo, OnlyRealArcsAreWrittenAndCounted)
{
    Held_polygon memo;
    Archi_polygon polygon;
    polygon.add_path_point(Archi_path_point(Archi_point(0, 0, 0), 0.0, 0));
    polygon.add_path_point(Archi_path_point(Archi_point(4, 0, 0), 0.75, 0));
    // An angle this small counts as straight and gets no record. The 0.75 sits on vertex 1, which
    // is point 2, so its record runs from 2 to 3.
    polygon.add_path_point(Archi_path_point(Archi_point(4, 4, 0), 0.0000004, 0));
    memo.set_polygon(polygon);
    Polygon_counts counts;
    Memo_record written;
    ASSERT_TRUE(memo.write_memo(counts, written, false, false));
    EXPECT_EQ(counts.arcs, 1);
    const auto arcs = entries_of<api::element::Memo_arc>(written.arcs);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].begin, 2);
    EXPECT_EQ(arcs[0].end, 3);
    EXPECT_EQ(arcs[0].angle, 0.75);
    EXPECT_EQ(written.vertex_ids, nullptr);
    EXPECT_EQ(written.heights, nullptr);

    // Read back, the arc lands on its vertex again.
    Held_polygon again;
    ASSERT_TRUE(again.read_memo(counts, written));
    EXPECT_EQ(again.held().get_vertex(1).get_angle(), 0.75);
    dispose(written);
}

TEST_F(PolygonMemo, AnEmptyPolygonIsNeitherSetNorWritten)
{
    Held_polygon memo;
    // Starting from 3 makes a change visible: a refused write leaves the counts alone and makes no
    // handle.
    Polygon_counts counts = counts_of(3, 3, 3);
    Memo_record written;
    EXPECT_FALSE(memo.write_memo(counts, written, true, true));
    EXPECT_EQ(counts.points, 3);
    EXPECT_EQ(written.coordinates, nullptr);
    hold_triangle(memo);
    // Setting an empty polygon is ignored, and the triangle stays.
    memo.set_polygon(Archi_polygon());
    EXPECT_TRUE(memo.has_polygon());
    EXPECT_EQ(memo.get_polygon()->vertex_count(0), 3);
}

TEST_F(PolygonMemo, AFailedAllocationWritesNothingAndHoldsNoHandle)
{
    Held_polygon memo;
    hold_triangle(memo);
    Polygon_counts counts;
    Memo_record written;
    // The write needs several handles. When one cannot be had, the memo fields must be null again
    // and the counts untouched, so that the caller has nothing to release.
    BMInjectAllocationFailure(2);
    EXPECT_FALSE(memo.write_memo(counts, written, true, true));
    BMClearAllocationFailure();
    EXPECT_EQ(written.coordinates, nullptr);
    EXPECT_EQ(written.contour_ends, nullptr);
    EXPECT_EQ(counts.points, 0);
}

TEST_F(PolygonMemo, CopiesAreDeep)
{
    Held_polygon memo;
    hold_triangle(memo);
    Held_polygon copy(memo);
    EXPECT_TRUE(copy.is_loaded());
    // This changes the original's own point; a shared polygon would show the new corner in the
    // copy as well.
    memo.get_polygon()->get_vertex(0) = Archi_point(1, 1, 1);
    EXPECT_EQ(copy.held().get_vertex(0), Archi_point(9, 9, 0));
    Held_polygon assigned;
    assigned = copy;
    EXPECT_EQ(assigned.held().vertex_count(0), 3);
}

} // namespace
