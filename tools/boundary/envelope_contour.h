#pragma once

// A polygon's outer contour under a spatial index, for the envelope engine's many point
// queries against one outline: whether a point lies inside or on it, and which of its edges is
// nearest. Each answer is the one the polygon's own walk gives (Archi_polygon::contains; the
// first nearest edge in contour order), found from the few edges near the point. The contour
// is copied; arcs or fewer than three vertices leave the answers to the polygon itself.

#include "framework/geometry/point.h"
#include "framework/geometry/polygon.h"

#include <cstdint>
#include <memory>
#include <vector>

class envelope_contour
{
  public:
    explicit envelope_contour(const Archi_frame::Archi_polygon& polygon);
    envelope_contour(const envelope_contour&) = delete;
    envelope_contour& operator=(const envelope_contour&) = delete;
    ~envelope_contour();

    // Archi_polygon::contains: inside, on an edge, or on a vertex (3D, 6 decimals).
    bool contains(const Archi_frame::Archi_point& point) const;
    // The first vertex equal to the point in plan (6 decimals); -1 for none.
    std::int32_t vertex_at(const Archi_frame::Archi_point& point) const;
    // Inside or on the outline in plan: on a vertex at whatever height, on an edge, or inside.
    // The same as vertex_at(point) >= 0 || contains(point), from one look at the near edges.
    bool holds(const Archi_frame::Archi_point& point) const;
    // The contour edge nearest to the point in plan, the first in contour order among equally
    // near ones; -1 without edges.
    std::int32_t nearest_edge(const Archi_frame::Archi_point& point) const;
    // The plan distance from the point to the chord of edge k.
    double edge_distance(std::int32_t k, const Archi_frame::Archi_point& point) const;

    const Archi_frame::Archi_polygon& get_polygon() const { return polygon; }

  private:
    struct tree;

    // The even-odd count of the chords crossing the ray from the point towards +x.
    bool inside_by_ray(double px, double py) const;

    Archi_frame::Archi_polygon polygon;
    std::vector<Archi_frame::Archi_point> vertices;
    bool literal = false; // arcs or a degenerate contour: the polygon answers itself
    std::unique_ptr<tree> edges;
};
