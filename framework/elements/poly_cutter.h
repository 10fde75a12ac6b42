#pragma once

// The polygon cut behind every element cutter whose element's outline is a polygon with holes.
// It holds the contours (the outer contour without its holes, then each hole as a polygon of its
// own), the crossings of the path with them, and the pieces found for each side.
//
// A side's pieces are traced from crossing to crossing: along the path to the next crossing of
// the side, then forward around the contour to the next crossing met there, until the trace
// returns to where it began. Contours that the path does not cross go whole to the side they lie
// on; holes that it does not cross go back into the piece that holds them.

#include "framework/elements/elem_cutter.h"
#include "framework/geometry/polygon.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Archi_frame
{

class Archi_poly_cutter : public Archi_elem_cutter
{
  public:
    Archi_poly_cutter();
    ~Archi_poly_cutter() override;

    // Forgets the crossings and the pieces, then keeps the path.
    void set_cutting_path(Archi_cutting_path* path) override;
    // Deletes the contours, then clears.
    void reset() override;

    // Piece `index` of side `side`, the side's pieces cut first when it has none; null for a
    // side other than 1 and 2, when the side has no pieces or the index is out of range. The
    // cutter keeps the polygon.
    Archi_polygon* piece(std::int32_t side, std::int32_t index);
    // The pieces of the side into the list; false when it stays empty. Crossings that name a
    // contour or an edge the cutter does not hold, or whose offsets are not numbers, are refused
    // as a whole: nothing is cut.
    bool cut_polygons(std::vector<std::unique_ptr<Archi_polygon>>& pieces, std::int32_t side);
    // Deletes the crossings and both sides' pieces; the contours stay.
    void clear();

    std::int32_t contour_count() const { return static_cast<std::int32_t>(contours.size()); }
    const Archi_polygon& get_contour(std::int32_t index) const { return *contours.at(index); }
    // The crossings as computed, in the order along the path.
    std::int32_t node_count() const { return static_cast<std::int32_t>(nodes.size()); }
    const Archi_cut_node& get_node(std::int32_t index) const { return *nodes.at(index); }

  protected:
    // The outline's outer contour and each of its holes join the contours, each made to run its
    // own way (outer counterclockwise, holes clockwise); the contours already held stay.
    void add_contours(const Archi_polygon& outline);
    std::vector<std::unique_ptr<Archi_polygon>>& pieces_of(std::int32_t side);
    // The number of pieces of the side, cut first when it has none; 0 for a side other than 1
    // and 2 and when the side yields none.
    std::int32_t count_pieces(std::int32_t side);

  private:
    // One crossing in the look-up by contour and edge.
    struct Edge_entry
    {
        std::int32_t contour;
        std::int32_t edge;
        double offset;
        std::int32_t node;
    };

    bool compute_crossings();
    bool nodes_fit_contours() const;
    void sort_nodes();
    void index_nodes();
    std::int32_t next_node(std::int32_t from, std::int32_t side, std::int32_t opposite) const;
    std::int32_t follow(Archi_cut_position at, Archi_polygon& piece, std::int32_t side) const;
    std::int32_t nearest_ahead(const Archi_cut_position& at, std::int32_t side) const;
    void add_node_point(Archi_polygon& piece, Archi_cut_node& node) const;
    std::int32_t side_of_contour(const Archi_polygon& contour) const;

    Archi_cut_nodes nodes;
    Archi_cut_contours contours;
    std::vector<std::unique_ptr<Archi_polygon>> side_1;
    std::vector<std::unique_ptr<Archi_polygon>> side_2;
    // Computed with the crossings: the crossings by contour, edge, offset and list position, and
    // which contours some crossing lies on.
    std::vector<Edge_entry> by_edge;
    std::vector<bool> crossed;
};

} // namespace Archi_frame
