#pragma once

// A uniform grid over plan boxes, for the envelope engine's terrain: built in linear time (a
// count and a fill, no sort), it answers which boxes may meet a point, a box or a segment by
// looking only at the cells these cover. The answer is the slots (the entries' positions in the
// order given) of every box registered in those cells, ascending and each once: a superset of
// the boxes that meet the query, which the caller tests exactly.
//
// The grid has about one cell per given number of entries (one by default) over the finite
// boxes' extent: boxes as large as the cells cover about four, so a grid asked a few questions
// about many boxes is built faster with cells holding several. A box covering
// very many cells (a sliver along the whole terrain) is kept apart and offered to every query,
// so that no entry costs more than a few cells; an extent too large to divide gives one cell.

#include "tools/boundary/envelope_buckets.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class envelope_grid
{
  public:
    struct box
    {
        double x1, y1, x2, y2; // x1 <= x2, y1 <= y2, all finite
    };

    envelope_grid() = default;
    explicit envelope_grid(std::vector<box> boxes, std::size_t entries_per_cell = 1);

    const box& get_box(std::uint32_t slot) const { return boxes[slot]; }
    std::size_t size() const { return boxes.size(); }

    // The slots of the boxes registered in the cell of the point, or in the cells the box or
    // the segment a-b covers.
    void near_point(double x, double y, std::vector<std::uint32_t>& out) const;
    void near_box(const box& query, std::vector<std::uint32_t>& out) const;
    void near_segment(double ax, double ay, double bx, double by,
                      std::vector<std::uint32_t>& out) const;

  private:
    std::size_t column(double x) const;
    std::size_t row(double y) const;
    // Appends the cells [c1, c2] of row r.
    void add_cells(std::size_t r, std::size_t c1, std::size_t c2,
                   std::vector<std::uint32_t>& out) const;
    // Adds the boxes kept apart, then sorts and drops repeats.
    void finish(std::vector<std::uint32_t>& out) const;

    std::vector<box> boxes;
    double x0 = 0.0, y0 = 0.0;
    double width = 1.0, height = 1.0; // of one cell
    double per_column = 1.0, per_row = 1.0; // their inverses
    std::size_t columns = 1, rows = 1;
    envelope_buckets cells; // the slots per cell, and those kept apart
};
