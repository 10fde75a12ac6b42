#pragma once

// The corner of a contour at one vertex: the edge that arrives there (entry) and the edge that
// leaves it (exit). The vertex is the entry edge's end; that the exit edge starts there is
// expected, not tested.
//
// Sides: 1 is the right of the direction of travel, 2 the left (x to the right, y up); on a
// clockwise contour side 1 is the inside. Vector equality is Archi_point::operator== (6
// decimals). A corner "turns" to the side where the contour bends; its smaller wedge is the set
// of directions with a positive component along both edge normals on that side.

#include <cstdint>

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/point.h"

namespace Archi_frame
{

class Archi_corner
{
  public:
    Archi_corner(const Archi_arc_edge& entry, const Archi_arc_edge& exit);
    // Straight edges a -> b and b -> c.
    Archi_corner(const Archi_point& a, const Archi_point& b, const Archi_point& c);
    Archi_corner(const Archi_corner& other) = default;
    Archi_corner& operator=(const Archi_corner& other) = default;
    ~Archi_corner() = default;

    // Both entry edges and both exit edges equal (Archi_arc_edge::operator==).
    bool operator==(const Archi_corner& other) const;
    bool operator!=(const Archi_corner& other) const { return !(*this == other); }

    const Archi_arc_edge& get_entry() const { return entry; }
    const Archi_arc_edge& get_exit() const { return exit; }
    const Archi_point& get_vertex() const { return entry.end(); }

    // ---- Directions at the vertex ----------------------------------------------------------

    // The unit plan bisector of the directions of travel in and out.
    Archi_point tangent() const;
    // The tangent turned to the side (right for any code but 2).
    Archi_point normal(std::uint32_t side) const;
    // unit(out - in): points into the inner side of the turn for side 0 or 2, away for side 1;
    // zero for a corner that goes straight on.
    Archi_point mitre(std::uint32_t side) const;
    // The contour turns right (to side 1) here. A straight corner is not convex.
    bool is_convex() const;
    // Selector 0: the side the corner turns to; 1: the other side; any other: 1.
    std::uint32_t select_side(std::uint32_t selector) const;
    // 1 when the corner's angle on that side is the larger one; 0 for other codes.
    std::uint32_t is_reflex_side(std::uint32_t side) const;
    // Each edge's direction of travel at the vertex turned to the side.
    Archi_point entry_normal_on(std::uint32_t side) const;
    Archi_point exit_normal_on(std::uint32_t side) const;
    // The same on the selected side: with selector 0 both point into the smaller wedge.
    Archi_point entry_normal(std::uint32_t selector) const;
    Archi_point exit_normal(std::uint32_t selector) const;

    // ---- Angles ----------------------------------------------------------------------------

    // Mode 0 the smaller, mode 1 the larger of the two angles between the edges; other modes the
    // plain difference of the polar angles.
    double angle_by_mode(std::uint32_t mode) const;
    // The angle on side 1 (right) or 2 (left); 0 gives the smaller one.
    double angle(std::uint32_t side) const;

    // ---- Relations with other edges and corners --------------------------------------------

    // The vertex lies on the edge (precision 6, ends included or not).
    bool on_edge(const Archi_arc_edge& edge, bool include_ends) const;
    bool same_vertex(const Archi_corner& other) const;
    // Decides a component that came out zero because the own edge (one of this corner's) and
    // the other edge touch tangentially at the vertex, from their centres and radii.
    Archi_point resolve_tangent(Archi_point component, Archi_arc_edge own,
                                Archi_arc_edge other) const;
    // The corner meets the edge at the vertex (inside the edge) without crossing it: both of its
    // edges leave the vertex to the same side of the edge. Edges along it do not touch.
    bool touches_edge(const Archi_arc_edge& edge) const;
    // Two contours meet at this shared vertex without crossing: both edges of the other corner
    // lie on the same side of this corner's wedge. Edges along each other do not touch.
    bool touches_corner(const Archi_corner& other) const;
    // The edge, which starts or ends at the vertex, runs into the smaller wedge (or, with invert,
    // out of it). An edge along one of the corner's rays gives false either way.
    bool leads_inside(const Archi_arc_edge& edge, bool invert) const;
    // The edge runs into the corner's region on the given side.
    bool leads_to_side(const Archi_arc_edge& edge, std::uint32_t side) const;

  private:
    // Unit directions of travel at the vertex: the entry's at its end, the exit's at its start.
    Archi_point t_in() const { return entry.tangent_vector(false); }
    Archi_point t_out() const { return exit.tangent_vector(true); }

    Archi_arc_edge entry;
    Archi_arc_edge exit;
};

} // namespace Archi_frame
