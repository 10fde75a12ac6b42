#pragma once

// The R-tree types of the envelope engine's indexes (Boost.Geometry): plan points and boxes,
// each entry carrying the position of its point, face or edge in the engine's sequences.

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace envelope_rtree
{

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using plan_point = bg::model::point<double, 2, bg::cs::cartesian>;
using plan_box = bg::model::box<plan_point>;
using point_entry = std::pair<plan_point, std::uint32_t>;
using box_entry = std::pair<plan_box, std::uint32_t>;
using point_tree = bgi::rtree<point_entry, bgi::rstar<16>>;
using box_tree = bgi::rtree<box_entry, bgi::rstar<16>>;

// The box of two corners in any order, grown by the margin on every side.
inline plan_box box_around(double x1, double y1, double x2, double y2, double margin)
{
    return plan_box(plan_point(std::min(x1, x2) - margin, std::min(y1, y2) - margin),
                    plan_point(std::max(x1, x2) + margin, std::max(y1, y2) + margin));
}

} // namespace envelope_rtree
