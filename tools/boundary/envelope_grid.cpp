/*
 * Sorts plan boxes into a uniform grid of cells, so that a query for a point, box or segment picks
 * up candidates from a few cells instead of walking every box. The constructor sizes the cells
 * from the boxes' common extent and files each box's slot under the cells it reaches. The queries
 * turn coordinates into cells by the same column and row functions, which is what makes the two
 * sides meet. They answer slots in ascending order without testing the boxes themselves, so an
 * answer can hold boxes that miss the query.
 */
#include "tools/boundary/envelope_grid.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{

// A box covering more cells than this is offered to every query instead.
constexpr std::size_t cells_apart = 256;

// floor((v - origin) * per_unit) held within [0, count - 1]; monotone in v, so that a point
// inside a box falls in one of the box's cells.
std::size_t cell_of(double v, double origin, double per_unit, std::size_t count)
{
    const double f = std::floor((v - origin) * per_unit);
    // Written as a negated test so that NaN lands in cell 0 as well; converting NaN or a negative
    // value to an unsigned integer is undefined.
    if (!(f > 0.0))
        return 0;
    if (f >= double(count - 1))
        return count - 1;
    return std::size_t(f);
}

} // namespace

envelope_grid::envelope_grid(std::vector<box> given, std::size_t entries_per_cell)
    : boxes(std::move(given))
{
    if (boxes.empty())
    {
        // Two equal offsets describe a single cell without entries.
        cells.starts.assign(2, 0);
        return;
    }
    double x1 = boxes[0].x1, y1 = boxes[0].y1, x2 = boxes[0].x2, y2 = boxes[0].y2;
    for (const box& b : boxes)
    {
        x1 = std::min(x1, b.x1);
        y1 = std::min(y1, b.y1);
        x2 = std::max(x2, b.x2);
        y2 = std::max(y2, b.y2);
    }
    x0 = x1;
    y0 = y1;
    const double w = x2 - x1;
    const double h = y2 - y1;
    // The number of cells aimed at: 1000 boxes at 8 per cell give 125. An entries_per_cell of 0
    // counts as 1.
    const double target =
        std::max(1.0, std::ceil(double(boxes.size()) / double(std::max<std::size_t>(entries_per_cell, 1))));
    if (std::isfinite(w) && std::isfinite(h) && std::isfinite(w * h))
    {
        if (w > 0.0 && h > 0.0)
        {
            // The side of a square cell when target cells share the area: an extent of 200 by 50
            // with target 100 gives side 10, so 20 columns and 5 rows. The clamp keeps a very thin
            // extent from asking for more than target cells along its length.
            const double side = std::sqrt(w * h / target);
            if (side > 0.0)
            {
                columns = std::size_t(std::clamp(std::ceil(w / side), 1.0, target));
                rows = std::size_t(std::clamp(std::ceil(h / side), 1.0, target));
            }
        }
        else if (w > 0.0)
            columns = std::size_t(target);
        else if (h > 0.0)
            rows = std::size_t(target);
        // A direction without extent takes width 1, so that the reciprocals below stay finite.
        width = w > 0.0 ? w / double(columns) : 1.0;
        height = h > 0.0 ? h / double(rows) : 1.0;
    }
    per_column = 1.0 / width;
    per_row = 1.0 / height;

    // Count, then fill in slot order, so that each cell lists its slots ascending.
    std::vector<std::array<std::uint32_t, 4>> spans(boxes.size()); // columns, then rows
    for (std::size_t i = 0; i < boxes.size(); ++i)
    {
        const box& b = boxes[i];
        spans[i] = {std::uint32_t(column(b.x1)), std::uint32_t(column(b.x2)),
                    std::uint32_t(row(b.y1)), std::uint32_t(row(b.y2))};
    }
    cells.fill(boxes.size(), columns * rows,
               [&](std::size_t i, auto&& in_cell)
               {
                   const auto& [c1, c2, r1, r2] = spans[i];
                   // A box over 20 by 13 cells (260) is set apart, one over 16 by 16 (256) is
                   // still filed.
                   if (std::size_t(c2 - c1 + 1) * std::size_t(r2 - r1 + 1) > cells_apart)
                       return false;
                   for (std::size_t r = r1; r <= r2; ++r)
                       for (std::size_t c = c1; c <= c2; ++c)
                           in_cell(r * columns + c);
                   return true;
               });
}

std::size_t envelope_grid::column(double x) const
{
    return cell_of(x, x0, per_column, columns);
}

std::size_t envelope_grid::row(double y) const
{
    return cell_of(y, y0, per_row, rows);
}

void envelope_grid::add_cells(std::size_t r, std::size_t c1, std::size_t c2,
                              std::vector<std::uint32_t>& out) const
{
    // Cells are numbered row by row, so the entries of neighbouring columns lie side by side and
    // one range copies them all. Needs c1 <= c2.
    out.insert(out.end(), cells.entries.begin() + cells.starts[r * columns + c1],
               cells.entries.begin() + cells.starts[r * columns + c2 + 1]);
}

void envelope_grid::finish(std::vector<std::uint32_t>& out) const
{
    out.insert(out.end(), cells.apart.begin(), cells.apart.end());
    // A box reaching several visited cells was gathered once for each; sorting brings the repeats
    // together for unique.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void envelope_grid::near_point(double x, double y, std::vector<std::uint32_t>& out) const
{
    out.clear();
    if (boxes.empty())
        return;
    const std::size_t c = column(x);
    add_cells(row(y), c, c, out);
    // One cell's list is already ascending and free of repeats, so only the boxes set apart make
    // sorting necessary.
    if (!cells.apart.empty())
        finish(out);
}

void envelope_grid::near_box(const box& query, std::vector<std::uint32_t>& out) const
{
    out.clear();
    if (boxes.empty())
        return;
    // The query's corners must be in order, x1 <= x2 and y1 <= y2.
    const std::size_t c1 = column(query.x1), c2 = column(query.x2);
    for (std::size_t r = row(query.y1); r <= row(query.y2); ++r)
        add_cells(r, c1, c2, out);
    finish(out);
}

void envelope_grid::near_segment(double ax, double ay, double bx, double by,
                                 std::vector<std::uint32_t>& out) const
{
    out.clear();
    if (boxes.empty())
        return;
    const std::size_t c1 = column(std::min(ax, bx)), c2 = column(std::max(ax, bx));
    const std::size_t r1 = row(std::min(ay, by)), r2 = row(std::max(ay, by));
    const double dy = by - ay;
    for (std::size_t r = r1; r <= r2; ++r)
    {
        std::size_t from = c1, to = c2;
        if (r1 != r2 && dy != 0.0)
        {
            // The columns the segment passes through within the row, taken over a band half a
            // cell wider on each side and one column more on each side, so that rounding in
            // the band's ends loses no cell.
            const double low = y0 + (double(r) - 0.5) * height;
            const double high = y0 + (double(r) + 1.5) * height;
            // With y0 = 0 and cells of 10 by 10 from x = 0, row 2 takes the band 15 to 35; a
            // segment from (0, 0) to (100, 50) has t from 0.3 to 0.7, x from 30 to 70, columns 3
            // to 7, widened to 2 to 8.
            const double t1 = std::clamp((low - ay) / dy, 0.0, 1.0);
            const double t2 = std::clamp((high - ay) / dy, 0.0, 1.0);
            const double xa = ax + (bx - ax) * t1;
            const double xb = ax + (bx - ax) * t2;
            if (!std::isfinite(xa) || !std::isfinite(xb))
            {
                add_cells(r, c1, c2, out);
                continue;
            }
            const std::size_t f = column(std::min(xa, xb));
            const std::size_t t = column(std::max(xa, xb));
            // The test for 0 keeps the unsigned f - 1 from wrapping round.
            from = std::max(c1, f == 0 ? 0 : f - 1);
            to = std::min(c2, t + 1);
            if (from > to)
                continue;
        }
        add_cells(r, from, to, out);
    }
    finish(out);
}
