// The collection's passes against the plain walks they replace (the union pass by pass, the
// nesting and the containment over all pairs): on random layouts of rectangles and triangles
// (overlapping, touching, nested, far apart) both give the same polygons with the same vertices
// in the same order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/geometry/box.h"
#include "framework/geometry/path.h"
#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"

using namespace Archi_frame;

namespace
{

using Owned = std::vector<std::unique_ptr<Archi_polygon>>;

bool boxes_meet(const Archi_box& a, const Archi_box& b)
{
    for (std::uint32_t axis = 0; axis < 2; ++axis)
        if (a.get_max(axis) + 1e-5 < b.get_min(axis) || b.get_max(axis) + 1e-5 < a.get_min(axis))
            return false;
    return true;
}

// The walk as it was: pass after pass from the first polygon, each merging every later one
// that overlaps the union so far and moving it to the end, until a whole round merges nothing.
void reference_unify(Owned& polygons)
{
    std::size_t quiet_passes = 0;
    while (polygons.size() >= 2 && quiet_passes < polygons.size())
    {
        const std::size_t count = polygons.size();
        const Archi_polygon& first = *polygons.front();
        std::unique_ptr<Archi_polygon> grown;
        Archi_box grown_box = first.get_bounds();
        std::vector<bool> merged(count, false);
        for (std::size_t i = 1; i < count; ++i)
        {
            const Archi_polygon& current = grown ? *grown : first;
            const Archi_polygon& q = *polygons[i];
            if (!boxes_meet(grown_box, q.get_bounds()) || !current.overlaps(q))
                continue;
            auto next = std::make_unique<Archi_polygon>();
            if (current.unify(q, *next))
            {
                grown = std::move(next);
                grown_box = grown->get_bounds();
                merged[i] = true;
            }
        }
        Owned rest;
        for (std::size_t i = 1; i < count; ++i)
            if (!merged[i])
                rest.push_back(std::move(polygons[i]));
        if (grown)
            polygons.front() = std::move(grown);
        rest.push_back(std::move(polygons.front()));
        polygons = std::move(rest);
        quiet_passes = polygons.size() < count ? 0 : quiet_passes + 1;
    }
}

// The nesting and the containment pass as they were: every polygon tested against every
// larger (or later) one whose box meets its own.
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

void reference_make_holes(Owned& polygons)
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
    std::vector<Archi_box> boxes;
    boxes.reserve(nodes.size());
    for (const Nest_node& n : nodes)
    {
        boxes.push_back(n.shape->get_bounds());
    }
    for (std::size_t s = 0; s < by_area.size(); ++s)
    {
        Nest_node& node = nodes[by_area[s]];
        if (!node.shape->is_valid())
        {
            continue;
        }
        for (std::size_t t = 0; t < s; ++t)
        {
            const std::size_t c = by_area[t];
            const std::int32_t parent = node.parent;
            if (parent != -1 && nodes[c].depth < nodes[static_cast<std::size_t>(parent)].depth)
            {
                continue;
            }
            if (nodes[c].shape->is_valid() && boxes_meet(boxes[c], boxes[by_area[s]]) &&
                nodes[c].shape->contains_polygon(*node.shape))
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
    Owned result;
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        if (nodes[i].depth % 2 == 1)
        {
            continue;
        }
        auto outer = plain_copy(*nodes[i].shape);
        std::vector<Archi_polygon> hole_list;
        for (std::size_t c : children[i])
        {
            hole_list.push_back(*plain_copy(*nodes[c].shape));
        }
        // Holes of one polygon never overlap: overlapping ones become one hole.
        Archi_poly_collection holes(hole_list);
        holes.unify();
        Owned islands;
        for (std::int32_t n = 0; n < holes.size(); ++n)
        {
            const Archi_polygon* h = holes.get_polygon(n);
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

void reference_remove_contained(Owned& polygons)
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
    for (std::size_t i = 0; i < count; ++i)
    {
        if (removed[i])
        {
            continue;
        }
        for (std::size_t j = i + 1; j < count && !removed[i]; ++j)
        {
            if (removed[j] || !boxes_meet(boxes[i], boxes[j]))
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
    Owned kept;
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

// Every vertex of every contour, as text, so that a difference shows where it lies.
std::string describe(const Archi_polygon& p)
{
    std::string text;
    for (std::int32_t k = 0; k <= p.hole_count(); ++k)
    {
        const Archi_polygon& contour = k == 0 ? p : p.get_hole(k);
        text += k == 0 ? "[" : " hole [";
        for (std::int32_t i = 0; i < contour.vertex_count(0); ++i)
            text += "(" + std::to_string(contour.get_vertex(i).get_x()) + " " +
                    std::to_string(contour.get_vertex(i).get_y()) + ")";
        text += "]";
    }
    return text;
}

Archi_polygon random_shape(std::mt19937& random, double extent, double largest)
{
    // Whole and half coordinates make touching edges and shared corners common.
    std::uniform_int_distribution<int> place(0, int(2 * extent));
    std::uniform_int_distribution<int> size(1, int(2 * largest));
    const double x = place(random) / 2.0;
    const double y = place(random) / 2.0;
    const double w = size(random) / 2.0;
    const double h = size(random) / 2.0;
    if (random() % 4 == 0)
        return Archi_polygon(Archi_path({{x, y, 0}, {x + w, y, 0}, {x, y + h, 0}}, true));
    return Archi_polygon(Archi_path({{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}},
                                    true));
}

struct Layout
{
    const char* name;
    int count;
    double extent;  // the side of the square the shapes start in
    double largest; // the largest side of a shape
};

const Layout layouts[] = {
    {"sparse", 60, 100, 4},
    {"clusters", 60, 30, 5},
    {"dense", 40, 10, 4},
    {"few", 5, 6, 3},
    {"strips", 80, 60, 12},
    {"crowd", 150, 40, 3},
};

// Runs the pass and the walk it replaces on every seed of a layout and compares the results.
template <class Pass, class Reference>
void expect_same(const Layout& layout, Pass pass, Reference reference)
{
    for (unsigned seed = 1; seed <= 12; ++seed)
    {
        std::mt19937 random(seed);
        std::vector<Archi_polygon> shapes;
        for (int i = 0; i < layout.count; ++i)
            shapes.push_back(random_shape(random, layout.extent, layout.largest));

        const std::string where = std::string(layout.name) + " seed " + std::to_string(seed);
        Owned expected;
        for (const Archi_polygon& shape : shapes)
            expected.push_back(std::make_unique<Archi_polygon>(shape));
        Archi_poly_collection collection(shapes);
        // Where the polygon library refuses a union (its checks are stricter in some
        // builds), the pass meets the same union and refuses too.
        bool refused = false;
        try
        {
            reference(expected);
        }
        catch (...)
        {
            refused = true;
        }
        if (refused)
        {
            EXPECT_ANY_THROW(pass(collection)) << where;
            continue;
        }
        pass(collection);
        ASSERT_EQ(std::size_t(collection.size()), expected.size()) << where;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(describe(*collection.get_polygon(std::int32_t(i))),
                      describe(*expected[i]))
                << where << ", polygon " << i;
    }
}

// One test per layout, so the sanitizer builds run them side by side.
class PolyCollectionUnify : public testing::TestWithParam<Layout>
{
};

TEST_P(PolyCollectionUnify, GivesWhatThePassByPassWalkGives)
{
    expect_same(GetParam(), [](Archi_poly_collection& c) { c.unify(); }, reference_unify);
}

TEST_P(PolyCollectionUnify, NestingAndContainmentGiveWhatTheWalkOverAllPairsGives)
{
    expect_same(GetParam(), [](Archi_poly_collection& c) { c.make_holes(); },
                reference_make_holes);
    expect_same(GetParam(), [](Archi_poly_collection& c) { c.remove_contained(); },
                reference_remove_contained);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PolyCollectionUnify, testing::ValuesIn(layouts),
                         [](const testing::TestParamInfo<Layout>& info)
                         { return std::string(info.param.name); });

} // namespace
