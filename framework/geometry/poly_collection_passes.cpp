// The passes that reshape a polygon collection: nesting polygons into polygons with holes, and
// dropping polygons that lie inside others (uniting overlapping polygons has a file of its own).
//
// Each pass first decides with the polygon tests alone, on the collection as it stands, and only
// then rearranges the list, so that a test that throws leaves the collection as it was.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "framework/geometry/box.h"
#include "framework/geometry/box_tree.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"

namespace Archi_frame
{

namespace
{

// Boxes further apart than this cannot hold polygons that overlap or touch.
constexpr double box_margin = 1e-5;

// One contour of the collection in the nesting of make_holes: an outer contour of a polygon of
// the collection or one of its holes. Only its outer contour takes part in the tests.
struct Nest_node
{
    const Archi_polygon* shape = nullptr;
    double area = 0.0;
    std::int32_t parent = -1;
    std::int32_t depth = 0;
};

// A polygon without holes on the node's contour.
std::unique_ptr<Archi_polygon> plain_copy(const Archi_polygon& shape)
{
    return std::make_unique<Archi_polygon>(shape.get_path(), false);
}

} // namespace

void Archi_poly_collection::make_holes()
{
    // Every contour, outer contours and the holes the polygons bring along, in collection order.
    // A hole without vertices holds nothing and goes; a polygon without vertices stays as it is,
    // outside the nesting.
    std::vector<Nest_node> nodes;
    for (const auto& p : polygons)
    {
        nodes.push_back({p.get(), p->area(0), -1, 0});
        for (std::int32_t k = 1; k <= p->hole_count(); ++k)
        {
            const Archi_polygon& h = p->get_hole(k);
            if (h.is_valid())
            {
                nodes.push_back({&h, h.area(0), -1, 0});
            }
        }
    }
    // A container is larger than what it holds, so the nodes are nested from the largest down:
    // each node's direct parent is the deepest larger node that contains it. Of equal areas the
    // earlier node comes first and is the container of an equal outline.
    std::vector<std::size_t> by_area(nodes.size());
    for (std::size_t i = 0; i < by_area.size(); ++i)
    {
        by_area[i] = i;
    }
    std::stable_sort(by_area.begin(), by_area.end(),
                     [&](std::size_t a, std::size_t b) { return nodes[a].area > nodes[b].area; });
    // Only the larger nodes whose boxes meet the node's can contain it; the tree finds them,
    // and they are tried in the order of their areas as before.
    std::vector<Archi_box> boxes;
    boxes.reserve(nodes.size());
    for (const Nest_node& n : nodes)
    {
        boxes.push_back(n.shape->get_bounds());
    }
    std::vector<std::size_t> rank(nodes.size());
    for (std::size_t s = 0; s < by_area.size(); ++s)
    {
        rank[by_area[s]] = s;
    }
    const Archi_box_tree tree(boxes, box_margin);
    std::vector<std::size_t> near;
    std::vector<std::size_t> larger;
    for (std::size_t s = 0; s < by_area.size(); ++s)
    {
        Nest_node& node = nodes[by_area[s]];
        if (!node.shape->is_valid())
        {
            continue;
        }
        tree.meeting(boxes[by_area[s]], near);
        larger.clear();
        for (const std::size_t c : near)
        {
            if (rank[c] < s)
            {
                larger.push_back(rank[c]);
            }
        }
        std::sort(larger.begin(), larger.end());
        for (const std::size_t t : larger)
        {
            const std::size_t c = by_area[t];
            const std::int32_t parent = node.parent;
            if (parent != -1 && nodes[c].depth < nodes[static_cast<std::size_t>(parent)].depth)
            {
                continue;
            }
            if (nodes[c].shape->is_valid() && nodes[c].shape->contains_polygon(*node.shape))
            {
                node.parent = static_cast<std::int32_t>(c);
            }
        }
        if (node.parent != -1)
        {
            node.depth = nodes[static_cast<std::size_t>(node.parent)].depth + 1;
        }
    }

    // Even depth: an outer polygon; odd depth: a hole of its parent, which has even depth.
    std::vector<std::vector<std::size_t>> children(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        if (nodes[i].depth % 2 == 1)
        {
            children[static_cast<std::size_t>(nodes[i].parent)].push_back(i);
        }
    }
    owned_list result;
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        if (nodes[i].depth % 2 == 1)
        {
            continue;
        }
        auto outer = plain_copy(*nodes[i].shape);
        Archi_poly_collection holes;
        for (std::size_t c : children[i])
        {
            holes.polygons.push_back(plain_copy(*nodes[c].shape));
        }
        // Holes of one polygon never overlap: overlapping ones become one hole.
        holes.unify();
        owned_list islands;
        for (auto& h : holes.polygons)
        {
            // A united hole that closes round a piece of the region leaves that piece as an
            // island: a polygon of its own, since holes have no holes.
            for (std::int32_t k = 1; k <= h->hole_count(); ++k)
            {
                islands.push_back(plain_copy(h->get_hole(k)));
            }
            outer->add_hole(plain_copy(*h).release());
        }
        result.push_back(std::move(outer));
        for (auto& island : islands)
        {
            result.push_back(std::move(island));
        }
    }
    polygons = std::move(result);
}

void Archi_poly_collection::remove_contained()
{
    // The walk of the hole pass: each polygon in turn is tested against the later ones still
    // held; it goes when one of them contains it, and takes out every one it contains.
    const std::size_t count = polygons.size();
    std::vector<bool> removed(count, false);
    std::vector<Archi_box> boxes;
    boxes.reserve(count);
    for (const auto& p : polygons)
    {
        boxes.push_back(p->get_bounds());
    }
    // Only the later polygons whose boxes meet one can contain it or lie in it.
    const Archi_box_tree tree(boxes, box_margin);
    std::vector<std::size_t> near;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (removed[i])
        {
            continue;
        }
        tree.meeting_in_order(boxes[i], near);
        for (const std::size_t j : near)
        {
            if (removed[i])
            {
                break;
            }
            if (j <= i || removed[j])
            {
                continue;
            }
            if (polygons[j]->contains_polygon(*polygons[i]))
            {
                removed[i] = true;
            }
            else if (polygons[i]->contains_polygon(*polygons[j]))
            {
                removed[j] = true;
            }
        }
    }
    owned_list kept;
    kept.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!removed[i])
        {
            kept.push_back(std::move(polygons[i]));
        }
    }
    polygons = std::move(kept);
}

} // namespace Archi_frame
