#pragma once

// A wall seen unrolled: x along its reference line from 0 to its length, z up from its base to
// its height, less the holes its openings cut through its whole band. A hole is clipped at the
// wall's ends, bottom and top (reaching one, it becomes a notch), and overlapping holes make one.
// The elevation is split into a grid at every hole edge and at the cuts given (the chord ends of
// a curved wall), so that every face made of it meets its neighbours at shared corners: the
// faces of the solid part between two cuts (a long face of the wall on one chord) and the
// straight runs of the boundary of what is left (the top, the bottom, the ends and the holes'
// sides, which go through the band).

#include <cstddef>
#include <vector>

namespace host
{

struct Wall_hole
{
    double x0 = 0.0, x1 = 0.0; // along the reference line
    double z0 = 0.0, z1 = 0.0; // above the base
};

class Wall_elevation
{
  public:
    // A grid point: indices into xs() and zs().
    struct Point
    {
        std::size_t i = 0, j = 0;
        bool operator==(const Point&) const = default;
    };
    // One face: its outer loop counter-clockwise in (x, z), then its holes clockwise.
    using Face = std::vector<std::vector<Point>>;
    // A straight run of the boundary, from its lower x (horizontal) or z (vertical) end; the
    // solid part lies below it or to its left when `solid_first`.
    struct Run
    {
        Point from, to;
        bool horizontal = false;
        bool solid_first = false;
    };

    // `cuts` rise from 0 to the length; holes with nothing left inside the wall are dropped.
    Wall_elevation(double length, double height, const std::vector<double>& cuts,
                   const std::vector<Wall_hole>& holes);

    const std::vector<double>& xs() const { return x_values; }
    const std::vector<double>& zs() const { return z_values; }
    // The grid index of each cut, in order.
    const std::vector<std::size_t>& cut_indices() const { return cut_at; }
    // The holes as they are cut: clipped to the wall, those with nothing left dropped.
    const std::vector<Wall_hole>& holes() const { return kept; }

    // Whether the grid cell from column i to i + 1 and row j to j + 1 is solid (false outside
    // the grid).
    bool solid_cell(std::size_t i, std::size_t j) const
    {
        return solid(static_cast<long>(i), static_cast<long>(j));
    }

    // The solid faces between the cuts `first` and `first` + 1.
    std::vector<Face> faces_between(std::size_t first) const;
    std::vector<Run> boundary_runs() const;
    // Whether the only solid cells around a grid point are two diagonal ones (holes meeting
    // there at a corner): a body needs the point once for each of them, or four faces would
    // share the edge through the band there.
    bool pinched(std::size_t i, std::size_t j) const;

  private:
    bool solid(long i, long j) const;
    // The boundary segments at a grid point: to the left, right, below and above it.
    bool boundary_left(std::size_t i, std::size_t j) const;
    bool boundary_right(std::size_t i, std::size_t j) const;
    bool boundary_down(std::size_t i, std::size_t j) const;
    bool boundary_up(std::size_t i, std::size_t j) const;
    // Where the boundary turns, branches or ends.
    bool corner(std::size_t i, std::size_t j) const;
    bool on_cut(std::size_t i) const;

    std::vector<Wall_hole> kept;
    std::vector<double> x_values;
    std::vector<double> z_values;
    std::vector<std::size_t> cut_at;
    std::vector<bool> cells; // by column i and row j: i * rows + j
    std::size_t rows = 0;
};

} // namespace host
