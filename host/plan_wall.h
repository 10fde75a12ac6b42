#pragma once

// A wall's band in plan, read back from the result document: its outline is the lo side from
// begin to end and then the hi side backwards, and a distance along the reference line lands on
// the band as the host's body puts it there, by its share of the reference line's length and
// linearly within each chord of a curved wall. This is what lets the plan cut the holes of a
// wall's openings where its body has them.
//
// A polygonal wall ("polygonal": true) is its outline polygon with its reference line (begin
// to end): a distance along the line lands on the polygon's section across the line there
// (lo_at and hi_at its two ends), and its holes are bands across the line through the whole
// polygon, taken out of it with Boost.Geometry.

#include "host/plan_shapes.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <vector>

namespace host
{

class Plan_wall
{
  public:
    // Null for an element whose outline is not one band of two matching sides with finite
    // points inside the plan's limit, or whose begin, end or arc give no length.
    static std::optional<Plan_wall> of(const nlohmann::ordered_json& wall);

    bool polygonal() const { return !polygon.empty(); }
    // Where the wall starts and ends along its reference line: 0 and the line's length for a
    // band, the polygon's extent along the line from its begin point for a polygonal wall.
    double from() const { return start; }
    double length() const { return reach; }
    Plan_point lo_at(double x) const { return polygonal() ? section_end(x, false) : at(lo, x); }
    Plan_point hi_at(double x) const { return polygonal() ? section_end(x, true) : at(hi, x); }
    // A polygonal wall's polygon less the bands of the holes ([x0, x1] along the line), as the
    // rings of its pieces (outer rings and their holes, to be filled even-odd).
    std::vector<std::vector<Plan_point>> polygon_less(const nlohmann::ordered_json& holes) const;
    // The band between x0 and x1 (clamped to the wall) as one closed contour.
    std::vector<Plan_point> piece(double x0, double x1) const;
    // What is left of [0, length] outside the holes' [x0, x1] (the body's "holes" entries).
    std::vector<std::array<double, 2>> solid_runs(const nlohmann::ordered_json& holes) const;

  private:
    static std::optional<Plan_wall> polygon_of(const nlohmann::ordered_json& wall);
    Plan_point at(const std::vector<Plan_point>& side, double x) const;
    // The polygon's section across the line at x: its lowest (`high` false) or highest end.
    Plan_point section_end(double x, bool high) const;

    std::vector<Plan_point> lo, hi;
    double start = 0.0;
    double reach = 0.0;
    // A polygonal wall: its contours, and the line's begin point and unit direction.
    std::vector<std::vector<Plan_point>> polygon;
    Plan_point origin;
    double dx = 0.0, dy = 0.0;
};

} // namespace host
