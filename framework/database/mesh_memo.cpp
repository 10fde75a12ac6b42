/*
 * Holds a mesh's level lines and converts them to and from the host's handles of points and line
 * ends. Lines live in two stores, a flat block of single points followed by a list of paths, and
 * the block is unfolded into paths as soon as a caller wants a line as an object. Reading checks
 * handle sizes against the record's counts before touching the data, and the outline's read first
 * gives vertices the heights of level points at the same place, found through a hash table of
 * cells. Writing numbers both stores in one run, flat block first.
 */
#include "framework/database/mesh_memo.h"

#include "framework/geometry/rounding.h"
#include "platform/api/element_records.h"
#include "platform/gsroot/memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Archi_frame
{

namespace element = platform::api::element;

namespace
{

// A missing handle counts as 0 bytes, so the size checks below catch it along with one that is too
// short.
std::int64_t handle_bytes(GSHandle handle)
{
    return handle == nullptr ? 0 : std::int64_t(BMGetHandleSize(handle));
}

// Numbers the cell of a millionth that holds the value: 1.2345678 gives 1234567. Rounding goes
// down, not towards zero, so -0.0000005 falls into cell -1 and cell 0 is no wider than the others.
// The limits keep the conversion to an integer in range and leave room for the step of one to a
// neighbouring cell. Callers sort out values that are not finite.
std::int64_t cell_of(double value)
{
    const double cell = std::floor(value * 1e6);
    // Beyond this a double holds no millionths: equal values share the cell.
    return std::int64_t(std::fmax(-4e18, std::fmin(4e18, cell)));
}

// Two different cells may get the same key. That costs a longer chain but no wrong match, because
// take_level_heights compares the coordinates themselves.
std::uint64_t cell_key(std::int64_t cx, std::int64_t cy)
{
    return std::uint64_t(cx) * 0x9E3779B97F4A7C15ull ^ std::uint64_t(cy);
}

// The outline's vertices by cell: an open-addressed table of cell keys, each heading a chain of
// entries (one vertex each). Made once per read; a few thousand entries at most.
class Vertex_cells
{
  public:
    explicit Vertex_cells(std::size_t entries)
    {
        std::size_t size = 16;
        // At least half the slots stay free, so a search meets an empty one and ends. One vertex
        // makes 9 entries, which need 18 slots and get 32. The size is a power of two so that the
        // mask can stand in for a division. No more entries may be added than were announced here.
        while (size < 2 * entries)
            size *= 2;
        keys.resize(size);
        heads.assign(size, -1);
        mask = size - 1;
        vertices.reserve(entries);
        next.reserve(entries);
    }
    void add(std::uint64_t key, std::int64_t vertex)
    {
        std::size_t slot = find_slot(key);
        keys[slot] = key;
        vertices.push_back(vertex);
        next.push_back(heads[slot]);
        // The new entry heads the chain and points to the former head, so a chain runs from the
        // last vertex added to the first.
        heads[slot] = std::int32_t(vertices.size() - 1);
    }
    // The first entry of the cell's chain; -1 for a cell without vertices.
    std::int32_t first(std::uint64_t key) const { return heads[find_slot(key)]; }
    std::int32_t after(std::int32_t entry) const { return next[std::size_t(entry)]; }
    std::int64_t vertex(std::int32_t entry) const { return vertices[std::size_t(entry)]; }

  private:
    // Gives the slot that holds the key or, when there is none, the free slot where it belongs, so
    // that add and first can share it.
    std::size_t find_slot(std::uint64_t key) const
    {
        // Mixes the high bits into the low ones, since the mask keeps just the low bits.
        std::uint64_t h = key;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        std::size_t slot = std::size_t(h) & mask;
        // A free slot is known by its head of -1, not by its key, as 0 can be a real key. The
        // search wraps round: in a table of 32, slot 31 is followed by slot 0.
        while (heads[slot] != -1 && keys[slot] != key)
            slot = (slot + 1) & mask;
        return slot;
    }

    std::vector<std::uint64_t> keys;
    // Index of the chain's first entry in vertices and next, which grow together; keys has a
    // meaning just where this is not -1.
    std::vector<std::int32_t> heads;
    std::vector<std::int64_t> vertices;
    std::vector<std::int32_t> next;
    std::size_t mask = 0;
};

// The level point a vertex takes is the first in memo order whose x and y differ from the
// vertex's by amounts that round to 0 at 6 decimals. Such a point lies in the vertex's cell of
// a millionth or a neighbouring one, so each outline vertex is put into its own cell and the
// eight around it, and the level points are walked once in memo order, each looking in its own
// cell only and giving its height to the vertices there that have none yet.
void take_level_heights(const element::Mesh_level_point* levels, std::int64_t level_count,
                        const double* xy, std::int64_t first, std::int64_t end, double* heights)
{
    // Also keeps a negative difference out of the table size below.
    if (end <= first)
        return;
    Vertex_cells cells(std::size_t(9 * (end - first)));
    for (std::int64_t i = first; i < end; ++i)
    {
        // Such a vertex can match no level point and keeps the height it came with.
        if (!std::isfinite(xy[2 * i]) || !std::isfinite(xy[2 * i + 1]))
            continue;
        const std::int64_t cx = cell_of(xy[2 * i]);
        const std::int64_t cy = cell_of(xy[2 * i + 1]);
        for (std::int64_t dx = -1; dx <= 1; ++dx)
        {
            // Close values can fall on both sides of a cell border: a vertex at x 2.0000001 lies
            // in cell 2000000, a level point at 1.9999998 in cell 1999999, yet their difference
            // rounds to 0.
            for (std::int64_t dy = -1; dy <= 1; ++dy)
                cells.add(cell_key(cx + dx, cy + dy), i);
        }
    }
    std::vector<bool> taken(std::size_t(end), false);
    std::int64_t waiting = end - first;
    // Ends early once each vertex has its height, which spares most of a large survey when the
    // matches come first.
    for (std::int64_t p = 0; p < level_count && waiting > 0; ++p)
    {
        const double x = levels[p].x;
        const double y = levels[p].y;
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        for (std::int32_t entry = cells.first(cell_key(cell_of(x), cell_of(y))); entry != -1;
             entry = cells.after(entry))
        {
            // The chain is followed to its end even after a match, since several vertices may lie
            // at the same place and each takes this height. A vertex already served is skipped,
            // which is what makes the first point in memo order win.
            const std::int64_t i = cells.vertex(entry);
            if (taken[std::size_t(i)] || round_to_places(x - xy[2 * i], 6) != 0.0 ||
                round_to_places(y - xy[2 * i + 1], 6) != 0.0)
                continue;
            taken[std::size_t(i)] = true;
            heights[i] = levels[p].z;
            --waiting;
        }
    }
}

} // namespace

Archi_mesh_memo::Archi_mesh_memo(const Archi_mesh_memo& other)
    : Archi_memo(other), level_points(other.level_points)
{
    // The paths are owned singly, so each is copied; sharing them would let a change to one mesh's
    // line show in the other.
    for (const auto& line : other.level_lines)
        level_lines.push_back(std::make_unique<Archi_path>(*line));
}

Archi_mesh_memo& Archi_mesh_memo::operator=(const Archi_mesh_memo& other)
{
    if (this == &other)
        return *this;
    Archi_memo::operator=(other);
    // The paths are copied aside first, so that a copy that throws leaves the old lines in place.
    std::vector<std::unique_ptr<Archi_path>> copies;
    for (const auto& line : other.level_lines)
        copies.push_back(std::make_unique<Archi_path>(*line));
    level_lines = std::move(copies);
    level_points = other.level_points;
    return *this;
}

Archi_mesh_memo::~Archi_mesh_memo() = default;

// Pointers handed out by get_level_line are dead after this.
void Archi_mesh_memo::clear_level_lines()
{
    // The block's memory goes with it: a survey's points are most of what a mesh holds.
    std::vector<Archi_point>().swap(level_points);
    level_lines.clear();
}

void Archi_mesh_memo::take_level_lines(Archi_mesh_memo& other)
{
    // Without this test the clearing below would throw away the memo's own lines.
    if (this == &other)
        return;
    // The loaded flag is not passed on; the caller sets it, as the mesh does after its read.
    level_points = std::move(other.level_points);
    other.level_points.clear();
    level_lines = std::move(other.level_lines);
    other.level_lines.clear();
}

// Indices and the line count stay the same: 3 flat points and 2 paths become 5 paths, the points
// at 0 to 2 and the former paths at 3 and 4. It costs a path for each point, so large surveys are
// better walked through get_flat_level_points.
void Archi_mesh_memo::unfold_level_points()
{
    if (level_points.empty())
        return;
    std::vector<std::unique_ptr<Archi_path>> lines;
    lines.reserve(level_points.size() + level_lines.size());
    for (const Archi_point& point : level_points)
    {
        auto line = std::make_unique<Archi_path>(5);
        line->add_vertex(Archi_path_point(point.get_x(), point.get_y(), point.get_z(), 0.0));
        lines.push_back(std::move(line));
    }
    // Moving the owners leaves the paths where they are, so pointers handed out earlier stay
    // valid.
    for (auto& line : level_lines)
        lines.push_back(std::move(line));
    level_lines = std::move(lines);
    level_points.clear();
    level_points.shrink_to_fit();
}

Archi_path* Archi_mesh_memo::get_level_line(std::int32_t index)
{
    // Loading comes before the range test, because the count means nothing until the lines are
    // there.
    if (!ensure_loaded() || index < 0 || index >= get_level_line_count())
        return nullptr;
    // Needed for a path's index too: the index counts from the start of the flat block, while
    // level_lines alone starts after it.
    unfold_level_points();
    return level_lines[std::size_t(index)].get();
}

void Archi_mesh_memo::add_level_line(const Archi_path& path)
{
    if (path.vertex_count() < 1)
        return;
    // Loading first matters, since a load that came later would replace the list and drop the new
    // line.
    ensure_loaded();
    unfold_level_points();
    level_lines.push_back(std::make_unique<Archi_path>(path));
}

void Archi_mesh_memo::add_level_point(const Archi_point& point)
{
    ensure_loaded();
    // Points before any longer line stay in the flat block.
    if (level_lines.empty())
    {
        level_points.push_back(point);
        return;
    }
    // Once a path is in the list, a point put into the flat block would jump ahead of it, so it
    // becomes a path of one vertex at the end.
    auto line = std::make_unique<Archi_path>(5);
    line->add_vertex(Archi_path_point(point.get_x(), point.get_y(), point.get_z(), 0.0));
    level_lines.push_back(std::move(line));
}

void Archi_mesh_memo::add_level_points(std::vector<Archi_point> points)
{
    ensure_loaded();
    if (level_lines.empty() && level_points.empty())
    {
        level_points = std::move(points);
        return;
    }
    for (const Archi_point& point : points)
        add_level_point(point);
}

bool Archi_mesh_memo::level_lines_valid() const
{
    // The flat block needs no test, as each of its entries is a point. A path without vertices
    // would repeat the end before it, which the read cannot take for an empty line.
    for (const auto& line : level_lines)
    {
        if (line->vertex_count() < 1)
            return false;
    }
    return true;
}

bool Archi_mesh_memo::read_level_lines(const Mesh_level_counts& counts, const Memo_record& memo)
{
    // Widened to 64 bits so that the byte sizes below cannot overflow.
    const std::int64_t points = counts.points;
    const std::int64_t lines = counts.lines;
    if (points < 1 || lines < 1)
        return true;
    // The counts come with the element record: a memo that holds less fails the load.
    if (handle_bytes(memo.mesh_levels) < points * std::int64_t(sizeof(element::Mesh_level_point)) ||
        handle_bytes(memo.mesh_level_ends) < lines * std::int64_t(sizeof(std::uint32_t)))
        return false;
    BMModifyHandleState(memo.mesh_levels, 1);
    BMModifyHandleState(memo.mesh_level_ends, 1);
    std::vector<std::unique_ptr<Archi_path>> read;
    std::int64_t p = 0;
    for (std::int64_t l = 0; l < lines && p < points; ++l)
    {
        std::uint32_t end = 0;
        std::memcpy(&end, *memo.mesh_level_ends + l * sizeof end, sizeof end);
        auto line = std::make_unique<Archi_path>(std::uint32_t((points - p) / lines));
        // An end is the number of points up to and including its line: ends 3 and 5 give points 0
        // to 2 and then 3 and 4. A line takes at least one point, so with 5 points and ends 3, 3,
        // 5 the second line misses its end and runs to the last point; two lines come out instead
        // of three, and the read fails.
        do
        {
            element::Mesh_level_point point;
            std::memcpy(&point, *memo.mesh_levels + p * sizeof point, sizeof point);
            line->add_vertex(Archi_path_point(point.x, point.y, point.z, 0.0));
            ++p;
        } while (p != std::int64_t(end) && p < points);
        read.push_back(std::move(line));
    }
    BMModifyHandleState(memo.mesh_levels, 3);
    BMModifyHandleState(memo.mesh_level_ends, 3);
    if (std::int64_t(read.size()) != lines)
        read.clear();
    // Lines are added to what the list holds, so the caller starts with an empty memo, as the mesh
    // does with its buffer.
    for (auto& line : read)
        level_lines.push_back(std::move(line));
    return !level_lines.empty() && level_lines_valid();
}

bool Archi_mesh_memo::read_outline(Archi_polygon_memo& outline, const Mesh_level_counts& counts,
                                   const Polygon_counts& outline_counts, const Memo_record& memo)
{
    // Without heights to replace or level points to take them from, the polygon's plain read is
    // enough.
    const bool search = memo.heights != nullptr && memo.mesh_levels != nullptr && counts.points > 0;
    if (search && handle_bytes(memo.mesh_levels) <
                      std::int64_t(counts.points) * std::int64_t(sizeof(element::Mesh_level_point)))
        return false;
    if (!search)
        return outline.read_memo(outline_counts, memo);
    // The heights the polygon read takes, each point's replaced by its level point's.
    const std::int64_t points =
        std::min(handle_bytes(memo.coordinates) / 16, handle_bytes(memo.heights) / 8);
    // The copy shares its handles with the caller's memo, apart from the heights allocated next.
    // That one is killed at the end; the rest stay the caller's.
    Memo_record levelled = memo;
    levelled.heights = BMAllocateHandle(GSSize(handle_bytes(memo.heights)), 2, 0);
    if (levelled.heights == nullptr)
        return false;
    // All heights are copied first, so entry 0 and the vertices without a level point keep theirs.
    std::memcpy(*levelled.heights, *memo.heights, std::size_t(handle_bytes(memo.heights)));
    BMModifyHandleState(memo.mesh_levels, 1);
    BMModifyHandleState(memo.coordinates, 1);
    // Entry 0 of coordinates and heights is not a point.
    take_level_heights(reinterpret_cast<const element::Mesh_level_point*>(*memo.mesh_levels),
                       counts.points, reinterpret_cast<const double*>(*memo.coordinates), 1, points,
                       reinterpret_cast<double*>(*levelled.heights));
    BMModifyHandleState(memo.coordinates, 3);
    BMModifyHandleState(memo.mesh_levels, 3);
    const bool read = outline.read_memo(outline_counts, levelled);
    BMKillHandle(&levelled.heights);
    return read;
}

bool Archi_mesh_memo::write_level_lines(Mesh_level_counts& counts, Memo_record& memo) const
{
    // The counts are left untouched here, so a caller that had some in them must clear them
    // itself, as export_memo does.
    if (level_lines.empty() && level_points.empty())
        return true;
    if (!level_lines_valid())
        return false;
    counts = Mesh_level_counts();
    counts.lines = get_level_line_count();
    // Two flat points and a path of 3 vertices make 5 points and 3 lines, with ends 1, 2 and 5 and
    // ids 1 to 5.
    counts.points = std::int32_t(level_points.size());
    for (const auto& line : level_lines)
        counts.points += line->vertex_count();
    GSHandle points =
        BMAllocateHandle(GSSize(counts.points * sizeof(element::Mesh_level_point)), 2, 0);
    GSHandle ends = BMAllocateHandle(GSSize(counts.lines * sizeof(std::uint32_t)), 2, 0);
    // One allocation may have worked without the other, so both are given back.
    if (points == nullptr || ends == nullptr)
    {
        BMKillHandle(&points);
        BMKillHandle(&ends);
        return false;
    }
    BMModifyHandleState(points, 1);
    BMModifyHandleState(ends, 1);
    // Runs on through both stores: before a point is written it is the point's index, afterwards
    // the count so far, which is the value a line end needs.
    std::uint32_t n = 0;
    // The flat block first, each point a line of its own, written without a copy between.
    {
        auto* out = reinterpret_cast<element::Mesh_level_point*>(*points);
        auto* out_ends = reinterpret_cast<std::uint32_t*>(*ends);
        for (const Archi_point& level : level_points)
        {
            element::Mesh_level_point point;
            point.x = level.get_x();
            point.y = level.get_y();
            point.z = level.get_z();
            point.id = n + 1;
            std::memcpy(static_cast<void*>(out + n), &point, sizeof point);
            ++n;
            std::memcpy(out_ends + (n - 1), &n, sizeof n);
        }
    }
    for (std::size_t l = 0; l < level_lines.size(); ++l)
    {
        const Archi_path& line = *level_lines[l];
        for (std::int32_t v = 0; v < line.vertex_count(); ++v)
        {
            element::Mesh_level_point point;
            point.x = line.get_vertex(v).get_x();
            point.y = line.get_vertex(v).get_y();
            point.z = line.get_vertex(v).get_z();
            point.id = n + 1;
            std::memcpy(*points + std::size_t(n) * sizeof point, &point, sizeof point);
            ++n;
        }
        // The flat block has filled the first ends, one for each point, so the paths' ends follow
        // after them.
        std::memcpy(*ends + (level_points.size() + l) * sizeof n, &n, sizeof n);
    }
    BMModifyHandleState(points, 3);
    BMModifyHandleState(ends, 3);
    // Stored last, so that a failure above leaves the memo as the caller gave it.
    memo.mesh_levels = points;
    memo.mesh_level_ends = ends;
    return true;
}

} // namespace Archi_frame
