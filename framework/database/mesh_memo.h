#pragma once

// The level lines of a mesh: paths of 3D points (heights above the mesh's reference plane),
// a path of one vertex being a level point. A mix-in on the shared memo base; the mesh that
// derives from it decides when the lines are loaded.

#include "framework/database/memo.h"
#include "framework/database/polygon_memo.h"
#include "framework/geometry/path.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Archi_frame
{

// The level counts of a mesh record (points, then lines).
struct Mesh_level_counts
{
    std::int32_t points = 0;
    std::int32_t lines = 0;
};

class Archi_mesh_memo : public virtual Archi_memo
{
  public:
    Archi_mesh_memo() = default;
    // Copies every level line; the loaded flag belongs to the shared base.
    Archi_mesh_memo(const Archi_mesh_memo& other);
    Archi_mesh_memo& operator=(const Archi_mesh_memo& other);
    ~Archi_mesh_memo() override;

    // Empties the list; the loaded flag stays.
    void clear_level_lines();
    // Replaces the list by the other's lines, leaving the other without any.
    void take_level_lines(Archi_mesh_memo& other);
    std::int32_t get_level_line_count() const
    {
        return std::int32_t(level_points.size() + level_lines.size());
    }
    // The line itself (the memo keeps it); null when loading fails or past the last.
    Archi_path* get_level_line(std::int32_t index);
    // A copy is appended after loading; a path without vertices is ignored.
    void add_level_line(const Archi_path& path);
    // A level line of that one point.
    void add_level_point(const Archi_point& point);
    // A level line of each point, in their order; the points are moved in when the memo has
    // no level lines yet.
    void add_level_points(std::vector<Archi_point> points);
    // The lines as held, nothing loaded or unfolded: the flat block (each point a line of one
    // point, ahead of the others), then the other lines. For a reader that walks a survey's
    // level points without making a path of each.
    const std::vector<Archi_point>& get_flat_level_points() const { return level_points; }
    const std::vector<std::unique_ptr<Archi_path>>& get_other_level_lines() const
    {
        return level_lines;
    }
    // Every level line has a vertex (an empty list is valid).
    bool level_lines_valid() const;

    // The level lines from the memo's level points (handle 8) and line ends (handle 9). True
    // with nothing to read; false, with no lines kept, when the handles hold fewer points or
    // ends than the counts call for, or the ends do not make the count of lines.
    bool read_level_lines(const Mesh_level_counts& counts, const Memo_record& memo);
    // Fills the counts and handles 8 and 9 (the caller's) from the lines; with no lines, true
    // and nothing written; false for lines that are not valid.
    bool write_level_lines(Mesh_level_counts& counts, Memo_record& memo) const;

    // A mesh's outline: the polygon memo's read, then each vertex takes the height of the
    // first level point (in memo order) within a millionth in x and y, when the memo has
    // heights and level points. False, keeping the outline, when the polygon read fails or the
    // level-point handle holds fewer points than the counts call for.
    static bool read_outline(Archi_polygon_memo& outline, const Mesh_level_counts& counts,
                             const Polygon_counts& outline_counts, const Memo_record& memo);

  private:
    // Turns the flat block into level lines of their own, ahead of the others.
    void unfold_level_points();

    // The level lines are the flat block of one-point lines (a survey's millions of level
    // points held as points, not as paths), then the longer lines and any points after them.
    std::vector<Archi_point> level_points;
    std::vector<std::unique_ptr<Archi_path>> level_lines;
};

} // namespace Archi_frame
