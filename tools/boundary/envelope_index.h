#pragma once

// The spatial index of an envelope engine's terrain: the vertex set, the top faces' boxes and
// the terrain edges' boxes in uniform grids (envelope_grid, built in linear time), each entry
// carrying its position in the engine's sequence, so that a query answers what a walk in
// sequence order would while looking only at the entries near the point or edge; with them the
// two outlines the queries test against, the search outline and the terrain outline. Built once
// per engine.

#include "framework/geometry/arc_edge.h"
#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"
#include "framework/geometry/segment.h"

#include "tools/boundary/envelope_contour.h"

#include <cstdint>
#include <memory>
#include <vector>

class envelope_index
{
  public:
    envelope_index(const std::vector<Archi_frame::Archi_point>& vertices,
                   const std::vector<Archi_frame::Archi_point>& face_points,
                   const std::vector<std::uint32_t>& face_starts,
                   const std::vector<Archi_frame::Archi_arc_edge>& edges,
                   const Archi_frame::Archi_polygon& search_outline,
                   const Archi_frame::Archi_polygon& terrain_outline);
    envelope_index(const envelope_index&) = delete;
    envelope_index& operator=(const envelope_index&) = delete;
    ~envelope_index();

    // The position of the first vertex equal to the point in plan at 3 decimals; -1 for none.
    std::int64_t first_vertex_at(const Archi_frame::Archi_point& point) const;
    // The positions, ascending, of the faces whose box reaches the point (every face that can
    // contain it).
    void faces_near(const Archi_frame::Archi_point& point, std::vector<std::uint32_t>& out) const;
    // The positions, ascending, of the edges whose box comes within reach (1e-4) of the segment
    // (every edge that can touch or cross it).
    void edges_near(const Archi_frame::Archi_segment& segment,
                    std::vector<std::uint32_t>& out) const;

    const envelope_contour& search() const { return search_contour; }
    const envelope_contour& outline() const { return outline_contour; }

  private:
    struct trees;

    const std::vector<Archi_frame::Archi_point>& vertices;
    std::unique_ptr<trees> index;
    envelope_contour search_contour;
    envelope_contour outline_contour;
};
