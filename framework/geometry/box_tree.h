#pragma once

// The plan boxes of numbered entries (polygons of a collection, say) in an R-tree, to find the
// entries whose boxes come within a margin of a box in logarithmic time instead of testing
// every one. The test is the boxes' own (Archi_box::meets_2d), so the answer is the one a walk
// over all entries would give.

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <cstddef>
#include <utility>
#include <vector>

#include "framework/geometry/box.h"

namespace Archi_frame
{

class Archi_box_tree
{
  public:
    // Entry i has boxes[i].
    Archi_box_tree(std::vector<Archi_box> boxes, double margin);

    // The entries held whose boxes meet the box within the margin, in no particular order,
    // into the list (emptied first).
    void meeting(const Archi_box& box, std::vector<std::size_t>& entries) const;
    // The same, in ascending order of entry.
    void meeting_in_order(const Archi_box& box, std::vector<std::size_t>& entries) const;

    const Archi_box& box_of(std::size_t entry) const { return boxes[entry]; }
    // Gives the entry a new box (adding it again when it was taken out).
    void replace(std::size_t entry, const Archi_box& box);
    // Takes the entry out; it meets nothing any more.
    void remove(std::size_t entry);

  private:
    using plan_point = boost::geometry::model::point<double, 2, boost::geometry::cs::cartesian>;
    using plan_box = boost::geometry::model::box<plan_point>;
    using tree_entry = std::pair<plan_box, std::size_t>;

    static plan_box tree_box(const Archi_box& box, double grow);

    std::vector<Archi_box> boxes;
    std::vector<bool> held;
    double margin;
    boost::geometry::index::rtree<tree_entry, boost::geometry::index::rstar<16>> tree;
};

} // namespace Archi_frame
