/*
 * Answers which numbered boxes lie near a given one by asking an R-tree for candidates and
 * settling each with meets_2d on the stored box. The tree holds ungrown plan boxes paired with
 * their index into boxes. replace and remove keep boxes, held and tree in step; a removed entry
 * keeps its last box in boxes.
 */
#include "framework/geometry/box_tree.h"

#include <algorithm>
#include <iterator>

namespace Archi_frame
{

namespace bgi = boost::geometry::index;

Archi_box_tree::Archi_box_tree(std::vector<Archi_box> boxes_in, double margin_in)
    : boxes(std::move(boxes_in)), held(boxes.size(), true), margin(margin_in)
{
    std::vector<tree_entry> entries;
    entries.reserve(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i)
        entries.emplace_back(tree_box(boxes[i], 0.0), i);
    tree = decltype(tree)(entries.begin(), entries.end());
}

Archi_box_tree::plan_box Archi_box_tree::tree_box(const Archi_box& box, double grow)
{
    return plan_box(plan_point(box.get_min(0) - grow, box.get_min(1) - grow),
                    plan_point(box.get_max(0) + grow, box.get_max(1) + grow));
}

void Archi_box_tree::meeting(const Archi_box& box, std::vector<std::size_t>& entries) const
{
    entries.clear();
    // The search box is grown by twice the margin, so that no rounding of the sums loses a box
    // the exact test takes.
    std::vector<tree_entry> hits;
    tree.query(bgi::intersects(tree_box(box, 2 * margin)), std::back_inserter(hits));
    for (const tree_entry& hit : hits)
        if (box.meets_2d(boxes[hit.second], margin))
            entries.push_back(hit.second);
}

void Archi_box_tree::meeting_in_order(const Archi_box& box, std::vector<std::size_t>& entries) const
{
    meeting(box, entries);
    std::sort(entries.begin(), entries.end());
}

void Archi_box_tree::replace(std::size_t entry, const Archi_box& box)
{
    // This has to come before boxes[entry] is overwritten: remove finds the tree's value by
    // rebuilding it from the stored box, and with the new box there the old value would stay in
    // the tree.
    remove(entry);
    boxes[entry] = box;
    tree.insert(tree_entry(tree_box(box, 0.0), entry));
    held[entry] = true;
}

void Archi_box_tree::remove(std::size_t entry)
{
    if (!held[entry])
        return;
    tree.remove(tree_entry(tree_box(boxes[entry], 0.0), entry));
    held[entry] = false;
}

} // namespace Archi_frame
