#pragma once

// A wall's band in plan, read back from the result document: its outline is the lo side from
// begin to end and then the hi side backwards, and a distance along the reference line lands on
// the band as the host's body puts it there, by its share of the reference line's length and
// linearly within each chord of a curved wall. This is what lets the plan cut the holes of a
// wall's openings where its body has them.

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

    double length() const { return reach; }
    Plan_point lo_at(double x) const { return at(lo, x); }
    Plan_point hi_at(double x) const { return at(hi, x); }
    // The band between x0 and x1 (clamped to the wall) as one closed contour.
    std::vector<Plan_point> piece(double x0, double x1) const;
    // What is left of [0, length] outside the holes' [x0, x1] (the body's "holes" entries).
    std::vector<std::array<double, 2>> solid_runs(const nlohmann::ordered_json& holes) const;

  private:
    Plan_point at(const std::vector<Plan_point>& side, double x) const;

    std::vector<Plan_point> lo, hi;
    double reach = 0.0;
};

} // namespace host
